#include "engine/render/SdlDevice.h"

#include <SDL.h>
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <X11/Xlib.h>
#define NIMBO_X11 1
#endif
#include <glob.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "engine/core/Redraw.h"
#include "engine/input/Input.h"
#include "engine/render/SdlEventReader.h"
#include "engine/util/Log.h"
#include "engine/util/StartupTimeline.h"

namespace engine {

// Index: construction · frame · textures · drawing · read-back · events

namespace {

// Set by an exit handler once exit() runs (see ~SdlDevice).
std::atomic<bool> g_exiting{false};
void MarkExiting() { g_exiting.store(true); }

#ifdef NIMBO_X11
// The X display went away (its server stopped, the session ended). Without this the program
// would go on without a window, unseen and unable to quit. Xlib allows no return from here.
int OnDisplayLost(Display*) {
  std::fprintf(stderr, "nimbo-blocks: the display went away; the game ends\n");
  std::exit(1);
}
#endif

constexpr const char* kNoDisplay = "no display: set DISPLAY, or run with --headless";

struct TextureEntry {
  SDL_Texture* texture = nullptr;
  SDL_Texture* grey = nullptr;    // made on first grey draw
  std::vector<uint8_t> pixels;    // the source pixels, for the grey copy, unless there is a source
  RenderDevice::PixelSource source;
  bool sourceSet = false;
  int width = 0, height = 0;
  bool opaque = false;            // every alpha 255: drawn unrotated and untinted without blending
};

// Every alpha 255; with `edgeApart`, those of the last column and row are not looked at: the
// raster of a full-bleed picture (a background) fitted to its rounded size ends in a part-covered
// edge, and in a format without alpha it is drawn whole, its edge in the picture's own colour.
bool Opaque(const uint8_t* rgba, int width, int height, bool edgeApart) {
  if (!rgba) return false;
  const int w = edgeApart ? width - 1 : width, h = edgeApart ? height - 1 : height;
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = rgba + size_t(y) * size_t(width) * 4;
    for (int x = 0; x < w; ++x)
      if (row[size_t(x) * 4 + 3] != 255) return false;
  }
  return w > 0 && h > 0;
}

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.f)); }

// Grey of the same lightness, alpha kept, in place.
void MakeGrey(std::vector<uint8_t>& rgba) {
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    int l = (299 * rgba[i] + 587 * rgba[i + 1] + 114 * rgba[i + 2] + 500) / 1000;
    rgba[i] = rgba[i + 1] = rgba[i + 2] = static_cast<uint8_t>(l);
  }
}

// The window fits the desktop's usable area, its aspect kept (room left for the title bar).
Vec2i FitToDesktop(Vec2i wanted) {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return wanted;
  const float roomH = std::max(1.f, float(usable.h) - 48.f);
  float scale = std::min(float(usable.w) / float(wanted.x), roomH / float(wanted.y));
  if (scale >= 1) return wanted;
  return {std::max(1, int(float(wanted.x) * scale)), std::max(1, int(float(wanted.y) * scale))};
}

// True when OpenGL here can only be Mesa's software one (llvmpipe, softpipe, swrast): it is
// forced, or no GPU render node can be opened. SDL's software renderer draws this game faster
// than software GL and starts without loading it (tens of milliseconds and megabytes).
bool OnlySoftwareGl() {
  const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE");
  if (forced && *forced && std::strcmp(forced, "0") != 0) return true;
  glob_t nodes{};
  bool gpu = false;
  if (glob("/dev/dri/renderD*", 0, nullptr, &nodes) == 0)
    for (size_t i = 0; i < nodes.gl_pathc && !gpu; ++i) gpu = access(nodes.gl_pathv[i], R_OK | W_OK) == 0;
  globfree(&nodes);
  return !gpu;
}

// The GL renderer string of an OpenGL renderer's context ("llvmpipe (LLVM 15.0.6, 256 bits)"),
// or "" for other renderers.
std::string GlRendererName(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0) return "";
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  return name ? reinterpret_cast<const char*>(name) : "";
}

bool IsSoftwareGl(const std::string& glRenderer) {
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
    if (glRenderer.find(soft) != std::string::npos) return true;
  return false;
}

// The window's renderer: the one asked for with SDL_RENDER_DRIVER; else SDL's software one
// where GL would be software; else an accelerated one, given up for software when it turns out
// to run on software GL or cannot be made.
SDL_Renderer* MakeWindowRenderer(SDL_Window* window, std::string& note) {
  auto software = [&](const char* why) {
    note = why;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // the window's pixels reach X without GL
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  };
  const char* asked = std::getenv("SDL_RENDER_DRIVER");
  if (asked && *asked) {
    note = std::string("asked for ") + asked;
    return SDL_CreateRenderer(window, -1, 0);
  }
  if (OnlySoftwareGl()) return software("no GPU: software GL would be slower");
  SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  if (!r) return software("no accelerated renderer");
  if (IsSoftwareGl(GlRendererName(r))) {
    SDL_DestroyRenderer(r);
    return software("GL is software");
  }
  return r;
}

// The format for textures with no transparent pixel. On the software renderer it is the
// window's own: such a picture drawn scaled without blending (a background) is then stretched
// straight into the window, where another format goes through a copy of the whole drawn size
// each frame.
Uint32 OpaqueFormatOf(SDL_Window* window, SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !(info.flags & SDL_RENDERER_SOFTWARE)) return SDL_PIXELFORMAT_RGBA32;
  const Uint32 format = SDL_GetWindowPixelFormat(window);
  if (format == SDL_PIXELFORMAT_UNKNOWN || SDL_ISPIXELFORMAT_INDEXED(format) || SDL_BYTESPERPIXEL(format) != 4)
    return SDL_PIXELFORMAT_RGBA32;
  return format;
}

}  // namespace

struct SdlDevice::Impl {
  DeviceKind kind = DeviceKind::Offscreen;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Surface* surface = nullptr;  // offscreen target
  bool ownsVideo = false;
  SdlEventReader reader;
  std::unordered_map<TextureId, TextureEntry> textures;
  TextureId nextId = 1;
  bool clipEmpty = false;  // a zero-sized clip: SDL would read it as "no clip", so we skip draws
  float height = 0;        // target height in pixels, read once per frame (y flips)
  std::vector<uint8_t> lastFrame;
  int lastW = 0, lastH = 0;
  Uint32 opaqueFormat = SDL_PIXELFORMAT_RGBA32;  // of textures with no transparent pixel
};

// ---- construction ----------------------------------------------------------------------

SdlDevice::SdlDevice() : impl_(std::make_unique<Impl>()) {}

std::unique_ptr<SdlDevice> SdlDevice::CreateWindowDevice(const DeviceOptions& options, std::string& error) {
  // 1. Video. The game takes no typed text, so X need not read the locale's table of compose
  //    sequences for it (some 10 ms of the window's start-up); a table the player names still
  //    counts.
  setenv("XCOMPOSEFILE", "/dev/null", 0);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    LogError(std::string("cannot start SDL video: ") + SDL_GetError());
    error = kNoDisplay;
    return nullptr;
  }
  // SDL falls back to its invisible drivers when there is no display; only take them when asked.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (driver && (!asked || !*asked) && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    error = kNoDisplay;
    return nullptr;
  }
  StartupTimeline::Mark("video started");
  std::unique_ptr<SdlDevice> d(new SdlDevice());
  d->impl_->kind = DeviceKind::Window;
  d->impl_->ownsVideo = true;
  // 2. The window, scaled down to fit a smaller desktop. The click that brings it to the front
  //    is also a press in the game, as a player expects of a desktop window.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  Vec2i size = FitToDesktop({std::max(1, options.size.x), std::max(1, options.size.y)});
  d->impl_->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x,
                                      size.y, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
  if (!d->impl_->window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  StartupTimeline::Mark("window made");
  // Registered after the engine was made, so it runs before the engine's own destruction.
  static const bool exitMarked = std::atexit(MarkExiting) == 0;
  (void)exitMarked;
#ifdef NIMBO_X11
  if (const char* driver = SDL_GetCurrentVideoDriver(); driver && std::strcmp(driver, "x11") == 0)
    XSetIOErrorHandler(OnDisplayLost);
#endif
  // 3. The renderer: accelerated on a GPU, else SDL's software one.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  std::string note;
  d->impl_->renderer = MakeWindowRenderer(d->impl_->window, note);
  if (!d->impl_->renderer) {
    error = std::string("cannot make a renderer for the window: ") + SDL_GetError();
    return nullptr;
  }
  SDL_SetRenderDrawBlendMode(d->impl_->renderer, SDL_BLENDMODE_BLEND);
  d->impl_->opaqueFormat = OpaqueFormatOf(d->impl_->window, d->impl_->renderer);
  LogInfo("render device: window " + std::to_string(d->Size().x) + "x" + std::to_string(d->Size().y) + ", " +
          d->RendererName() + (note.empty() ? "" : " (" + note + ")"));
  return d;
}

std::unique_ptr<SdlDevice> SdlDevice::CreateOffscreen(Vec2i size, std::string& error) {
  // A memory surface and SDL's software renderer: no video subsystem, no display.
  std::unique_ptr<SdlDevice> d(new SdlDevice());
  d->impl_->kind = DeviceKind::Offscreen;
  d->impl_->surface =
      SDL_CreateRGBSurfaceWithFormat(0, std::max(1, size.x), std::max(1, size.y), 32, SDL_PIXELFORMAT_RGBA32);
  if (!d->impl_->surface) {
    error = std::string("cannot make an off-screen surface: ") + SDL_GetError();
    return nullptr;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  d->impl_->renderer = SDL_CreateSoftwareRenderer(d->impl_->surface);
  if (!d->impl_->renderer) {
    error = std::string("cannot make a software renderer: ") + SDL_GetError();
    return nullptr;
  }
  SDL_SetRenderDrawBlendMode(d->impl_->renderer, SDL_BLENDMODE_BLEND);
  return d;
}

SdlDevice::~SdlDevice() {
  // Once exit() has begun (Xlib calls it when the display goes away) a window is left to the
  // system: tearing it down talks to a display that may be gone, and Xlib then waits for an
  // answer that never comes, at full speed, for good.
  if (impl_->window && g_exiting.load()) return;
  for (auto& [id, t] : impl_->textures) {
    if (t.texture) SDL_DestroyTexture(t.texture);
    if (t.grey) SDL_DestroyTexture(t.grey);
  }
  impl_->textures.clear();
  if (impl_->renderer) SDL_DestroyRenderer(impl_->renderer);
  if (impl_->window) SDL_DestroyWindow(impl_->window);
  if (impl_->surface) SDL_FreeSurface(impl_->surface);
  if (impl_->ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

DeviceKind SdlDevice::Kind() const { return impl_->kind; }

Vec2i SdlDevice::Size() const {
  if (impl_->surface) return {impl_->surface->w, impl_->surface->h};
  int w = 0, h = 0;
  if (impl_->renderer) SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
  return {w, h};
}

std::string SdlDevice::RendererName() const {
  SDL_RendererInfo info;
  if (!impl_->renderer || SDL_GetRendererInfo(impl_->renderer, &info) != 0) return "";
  return info.name ? info.name : "";
}

size_t SdlDevice::TextureCount() const { return impl_->textures.size(); }

// ---- frame -----------------------------------------------------------------------------

void SdlDevice::BeginFrame(Color clear) {
  calls_ = 0;
  inFrame_ = true;
  impl_->height = float(Size().y);
  SetClipRect(nullptr);
  SDL_SetRenderDrawColor(impl_->renderer, Byte(clear.r), Byte(clear.g), Byte(clear.b), Byte(clear.a));
  SDL_RenderClear(impl_->renderer);
}

void SdlDevice::EndFrame() {
  inFrame_ = false;
  lastCalls_ = calls_;
  SetClipRect(nullptr);
  if (impl_->kind == DeviceKind::Offscreen) {
    SDL_RenderFlush(impl_->renderer);
    return;
  }
  if (keepFrames_) CopyTarget(impl_->lastFrame, impl_->lastW, impl_->lastH);  // before present: after, it is undefined
  SDL_RenderPresent(impl_->renderer);
}

// ---- textures --------------------------------------------------------------------------

Texture SdlDevice::Insert(void* sdlTexture, int width, int height, const uint8_t* rgba, bool keepCopy, bool opaque) {
  TextureEntry e;
  e.texture = static_cast<SDL_Texture*>(sdlTexture);
  e.width = width;
  e.height = height;
  if (rgba && keepCopy) e.pixels.assign(rgba, rgba + size_t(width) * size_t(height) * 4);
  e.opaque = opaque;
  TextureId id = impl_->nextId++;
  impl_->textures.emplace(id, std::move(e));
  return {id, width, height};
}

void* SdlDevice::Upload(const uint8_t* rgba, int width, int height, bool opaque) {
  if (width <= 0 || height <= 0) return nullptr;
  const Uint32 format = opaque ? impl_->opaqueFormat : Uint32(SDL_PIXELFORMAT_RGBA32);
  SDL_Texture* t = SDL_CreateTexture(impl_->renderer, format, SDL_TEXTUREACCESS_STATIC, width, height);
  if (!t) {
    LogWarn("cannot make a " + std::to_string(width) + "x" + std::to_string(height) + " texture: " + SDL_GetError());
    return nullptr;
  }
  std::vector<uint8_t> clear;
  if (!rgba) {
    clear.assign(size_t(width) * size_t(height) * 4, 0);
    rgba = clear.data();
  }
  if (format == SDL_PIXELFORMAT_RGBA32) {
    SDL_UpdateTexture(t, nullptr, rgba, width * 4);
  } else {
    std::vector<uint8_t> native(size_t(width) * size_t(height) * 4);
    SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGBA32, rgba, width * 4, format, native.data(), width * 4);
    SDL_UpdateTexture(t, nullptr, native.data(), width * 4);
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return t;
}

Texture SdlDevice::CreateTexture(const uint8_t* rgba, int width, int height) {
  const bool opaque = Opaque(rgba, width, height, impl_->opaqueFormat != SDL_PIXELFORMAT_RGBA32);
  void* t = Upload(rgba, width, height, opaque);
  return t ? Insert(t, width, height, rgba, true, opaque) : Texture{};
}

Texture SdlDevice::CreateTextureWithSource(const uint8_t* rgba, int width, int height, PixelSource source) {
  const bool opaque = Opaque(rgba, width, height, impl_->opaqueFormat != SDL_PIXELFORMAT_RGBA32);
  void* t = Upload(rgba, width, height, opaque);
  if (!t) return {};
  Texture made = Insert(t, width, height, rgba, false, opaque);
  SetPixelSource(made.id, std::move(source));
  return made;
}

void SdlDevice::DestroyTexture(TextureId id) {
  auto it = impl_->textures.find(id);
  if (it == impl_->textures.end()) return;
  if (it->second.texture) SDL_DestroyTexture(it->second.texture);
  if (it->second.grey) SDL_DestroyTexture(it->second.grey);
  impl_->textures.erase(it);
}

void SdlDevice::SetPixelSource(TextureId id, PixelSource source) {
  auto it = impl_->textures.find(id);
  if (it == impl_->textures.end()) return;
  it->second.source = std::move(source);
  it->second.sourceSet = true;
  std::vector<uint8_t>().swap(it->second.pixels);  // its memory goes too
}

void* SdlDevice::GreyOf(TextureId id) {
  auto it = impl_->textures.find(id);
  if (it == impl_->textures.end()) return nullptr;
  TextureEntry& e = it->second;
  if (e.grey) return e.grey;
  std::vector<uint8_t> grey;
  if (!e.sourceSet) grey = e.pixels;
  else if (e.source && (!e.source(grey) || grey.size() != size_t(e.width) * size_t(e.height) * 4)) grey.clear();
  if (grey.empty()) return e.texture;
  MakeGrey(grey);
  e.grey = SDL_CreateTexture(impl_->renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, e.width, e.height);
  if (!e.grey) return e.texture;
  SDL_UpdateTexture(e.grey, nullptr, grey.data(), e.width * 4);
  SDL_SetTextureBlendMode(e.grey, SDL_BLENDMODE_BLEND);
  return e.grey;
}

// ---- drawing ---------------------------------------------------------------------------

void SdlDevice::DrawTexture(TextureId id, Rect src, Rect dst, float degrees, Color tint, bool grey) {
  DrawTextureFlipped(id, src, dst, degrees, tint, grey, false, false);
}

void SdlDevice::DrawTextureFlipped(TextureId id, Rect src, Rect dst, float degrees, Color tint, bool grey, bool flipX,
                                   bool flipY) {
  if (impl_->clipEmpty || dst.w <= 0 || dst.h <= 0 || tint.a <= 0) return;
  auto it = impl_->textures.find(id);
  if (it == impl_->textures.end()) return;
  SDL_Texture* t = grey ? static_cast<SDL_Texture*>(GreyOf(id)) : it->second.texture;
  if (!t) return;
  // 1. Source rectangle in texture pixels (top-left origin); empty means the whole texture.
  SDL_Rect s{int(src.x), int(src.y), int(src.w), int(src.h)};
  const bool whole = src.w <= 0 || src.h <= 0;
  // 2. Destination: flip y for SDL's top-left origin.
  const float screenH = inFrame_ ? impl_->height : float(Size().y);
  SDL_FRect d{dst.x, screenH - (dst.y + dst.h), dst.w, dst.h};
  // 3. Tint and draw; SDL's angle turns clockwise on screen, ours counter-clockwise.
  SDL_SetTextureColorMod(t, Byte(tint.r), Byte(tint.g), Byte(tint.b));
  SDL_SetTextureAlphaMod(t, Byte(tint.a));
  const bool copy = it->second.opaque && tint.a >= 1 && degrees == 0;  // a plain copy is much faster
  SDL_SetTextureBlendMode(t, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  if (degrees == 0 && flip == 0) SDL_RenderCopyF(impl_->renderer, t, whole ? nullptr : &s, &d);
  else SDL_RenderCopyExF(impl_->renderer, t, whole ? nullptr : &s, &d, -double(degrees), nullptr, SDL_RendererFlip(flip));
  ++calls_;
}

void SdlDevice::FillRect(Rect dst, Color color) {
  if (impl_->clipEmpty || dst.w <= 0 || dst.h <= 0 || color.a <= 0) return;
  const float screenH = inFrame_ ? impl_->height : float(Size().y);
  SDL_FRect d{dst.x, screenH - (dst.y + dst.h), dst.w, dst.h};
  SDL_SetRenderDrawBlendMode(impl_->renderer, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(impl_->renderer, Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a));
  SDL_RenderFillRectF(impl_->renderer, &d);
  ++calls_;
}

void SdlDevice::SetClipRect(const Rect* clip) {
  impl_->clipEmpty = false;
  if (!clip) {
    SDL_RenderSetClipRect(impl_->renderer, nullptr);
    return;
  }
  // Whole pixels that the rectangle touches, top-left origin.
  const float screenH = float(Size().y);
  int x0 = int(std::floor(clip->x)), x1 = int(std::ceil(clip->x + clip->w));
  int y0 = int(std::floor(screenH - (clip->y + clip->h))), y1 = int(std::ceil(screenH - clip->y));
  if (x1 <= x0 || y1 <= y0) {
    impl_->clipEmpty = true;
    return;
  }
  SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
  SDL_RenderSetClipRect(impl_->renderer, &r);
}

// ---- read-back -------------------------------------------------------------------------

bool SdlDevice::CopyTarget(std::vector<uint8_t>& rgba, int& width, int& height) {
  Vec2i s = Size();
  rgba.resize(size_t(s.x) * size_t(s.y) * 4);
  if (SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), s.x * 4) != 0) {
    rgba.clear();
    return false;
  }
  width = s.x;
  height = s.y;
  return true;
}

bool SdlDevice::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
  if (impl_->kind == DeviceKind::Offscreen) {
    // Between frames the surface holds the last finished frame.
    if (inFrame_) return false;
    SDL_Surface* s = impl_->surface;
    rgba.resize(size_t(s->w) * size_t(s->h) * 4);
    for (int y = 0; y < s->h; ++y)
      std::memcpy(rgba.data() + size_t(y) * size_t(s->w) * 4, static_cast<uint8_t*>(s->pixels) + size_t(y) * s->pitch,
                  size_t(s->w) * 4);
    width = s->w;
    height = s->h;
    return true;
  }
  // A window: only a copy kept before present is reliable; start keeping them.
  if (!keepFrames_ || impl_->lastFrame.empty()) {
    keepFrames_ = true;
    Redraw::Mark();
    return false;
  }
  rgba = impl_->lastFrame;
  width = impl_->lastW;
  height = impl_->lastH;
  return true;
}

// ---- events ----------------------------------------------------------------------------

bool SdlDevice::PollEvents(Input& input, double waitSeconds) {
  if (impl_->kind != DeviceKind::Window) return true;
  int ww = 0, wh = 0;
  SDL_GetWindowSize(impl_->window, &ww, &wh);
  impl_->reader.SetSizes({ww, wh}, Size());
  bool open = true;
  SDL_Event e;
  if (waitSeconds > 0 && SDL_WaitEventTimeout(&e, std::max(1, int(waitSeconds * 1000)))) open = impl_->reader.Handle(e, input) && open;
  while (SDL_PollEvent(&e)) open = impl_->reader.Handle(e, input) && open;
  return open;
}

}  // namespace engine

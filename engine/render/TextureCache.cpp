#include "engine/render/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/util/Md5.h"
#include "engine/util/Log.h"

namespace engine {

namespace {

struct Entry {
  RenderDevice* device = nullptr;
  uint64_t serial = 0;
  std::string asset;
  Texture texture;
  size_t bytes = 0;
  uint64_t lastUse = 0;
  uint64_t lastFrame = 0;  // the frame it was last asked for in
  bool placeholder = false;
};

std::string FullPath(const std::string& asset) {
  return !asset.empty() && asset.front() == '/' ? asset : Assets::Path(asset);
}

void EnsureImageLibrary() {
  static bool done = false;
  if (done) return;
  done = true;
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
}

// Pixels of `surface` as tightly packed RGBA8, converted when the surface is in another format.
bool SurfacePixels(SDL_Surface* surface, std::vector<uint8_t>& rgba) {
  SDL_Surface* s = surface;
  if (s->format->format != SDL_PIXELFORMAT_RGBA32) s = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (!s) return false;
  rgba.resize(size_t(s->w) * size_t(s->h) * 4);
  for (int y = 0; y < s->h; ++y)
    std::memcpy(rgba.data() + size_t(y) * size_t(s->w) * 4, static_cast<uint8_t*>(s->pixels) + size_t(y) * s->pitch,
                size_t(s->w) * 4);
  if (s != surface) SDL_FreeSurface(s);
  return true;
}

// SDL_image's SVG rasteriser reads unit-less gradient coordinates as user-space pixels even
// when the gradient is in bounding-box units (the default), so "x2=0 y2=1" would paint one
// colour. Writing those values as percentages gives what the SVG means.
std::string FixGradientUnits(std::string svg) {
  static const char* kOpen[] = {"<linearGradient", "<radialGradient"};
  static const char* kAttrs[] = {"x1", "y1", "x2", "y2", "cx", "cy", "r", "fx", "fy"};
  for (const char* open : kOpen) {
    for (size_t at = svg.find(open); at != std::string::npos; at = svg.find(open, at + 1)) {
      size_t end = svg.find('>', at);
      if (end == std::string::npos) break;
      if (svg.substr(at, end - at).find("userSpaceOnUse") != std::string::npos) continue;
      for (const char* attr : kAttrs) {
        for (char quote : {'"', '\''}) {
          for (char space : {' ', '\n', '\t', '\r'}) {
            std::string key = std::string(1, space) + attr + "=" + quote;
            size_t k = svg.find(key, at);
            if (k == std::string::npos || k > end) continue;
            size_t v = k + key.size(), close = svg.find(quote, v);
            if (close == std::string::npos || close > end) continue;
            std::string value = svg.substr(v, close - v);
            char* stop = nullptr;
            double number = std::strtod(value.c_str(), &stop);
            if (value.empty() || stop != value.c_str() + value.size()) continue;  // has a unit or "%"
            std::string percent = std::to_string(number * 100) + "%";
            svg.replace(v, close - v, percent);
            end = svg.find('>', at);
          }
        }
      }
    }
  }
  return svg;
}

SDL_Surface* RasteriseSvgFile(const std::string& path, int w, int h, bool& missing);

// ---- the disk cache of rasters ----
// One file per raster: "NBRGBA1" and the width and height as text, a newline, then RGBA8 rows.
std::string& DiskCacheDir() {
  static std::string dir;
  return dir;
}

std::string DiskCacheFile(const std::string& path, int w, int h) {
  if (DiskCacheDir().empty()) return {};
  std::error_code ec;
  auto size = std::filesystem::file_size(path, ec);
  if (ec) return {};
  auto mtime = std::filesystem::last_write_time(path, ec);
  if (ec) return {};
  std::string key = path + "|" + std::to_string(size) + "|" +
                    std::to_string(static_cast<long long>(mtime.time_since_epoch().count())) + "|" + std::to_string(w) + "x" + std::to_string(h);
  return DiskCacheDir() + "/" + Md5Hex(key) + ".rgba";
}

SDL_Surface* ReadCachedRaster(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::string magic;
  int w = 0, h = 0;
  if (!(in >> magic >> w >> h) || magic != "NBRGBA1" || w <= 0 || h <= 0 || w > 8192 || h > 8192) return nullptr;
  in.get();  // the newline
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  for (int y = 0; y < h && in; ++y) in.read(static_cast<char*>(s->pixels) + size_t(y) * s->pitch, std::streamsize(w) * 4);
  if (!in) {
    SDL_FreeSurface(s);
    return nullptr;
  }
  return s;
}

void WriteCachedRaster(const std::string& file, SDL_Surface* surface) {
  std::vector<uint8_t> rgba;
  if (!SurfacePixels(surface, rgba)) return;
  std::error_code ec;
  std::filesystem::create_directories(DiskCacheDir(), ec);
  std::string tmp = file + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << "NBRGBA1 " << surface->w << " " << surface->h << "\n";
    out.write(reinterpret_cast<const char*>(rgba.data()), std::streamsize(rgba.size()));
    if (!out) return;
  }
  std::filesystem::rename(tmp, file, ec);  // a reader sees the old file or the whole new one
}

SDL_Surface* RasteriseSvg(const std::string& path, int w, int h, bool& missing) {
  std::string cached = DiskCacheFile(path, w, h);
  if (!cached.empty())
    if (SDL_Surface* s = ReadCachedRaster(cached)) {
      missing = false;
      return s;
    }
  SDL_Surface* s = RasteriseSvgFile(path, w, h, missing);
  if (s && !cached.empty()) WriteCachedRaster(cached, s);
  return s;
}

SDL_Surface* RasteriseSvgFile(const std::string& path, int w, int h, bool& missing) {
  std::ifstream in(path, std::ios::binary);
  missing = !in;
  if (!in) return nullptr;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  text = FixGradientUnits(std::move(text));
  SDL_RWops* rw = SDL_RWFromConstMem(text.data(), int(text.size()));
  if (!rw) return nullptr;
  SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
  SDL_RWclose(rw);
  return s;
}

// The texture of a cached raster, made straight from the file mapped into memory (no copy on the
// way, which for a full-screen raster is megabytes); empty when the file is missing or damaged.
Texture TextureFromCachedRaster(RenderDevice& device, const std::string& file, RenderDevice::PixelSource source) {
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  struct stat st{};
  void* map = MAP_FAILED;
  if (fstat(fd, &st) == 0 && st.st_size > 0) map = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  close(fd);
  if (map == MAP_FAILED) return {};
  // "NBRGBA1 W H\n", then W x H pixels of RGBA8, row after row.
  const auto* bytes = static_cast<const char*>(map);
  const size_t size = size_t(st.st_size);
  const char* newline = static_cast<const char*>(std::memchr(bytes, '\n', std::min<size_t>(size, 64)));
  int w = 0, h = 0;
  char magic[8] = {};
  Texture t;
  if (newline && std::sscanf(std::string(bytes, newline).c_str(), "%7s %d %d", magic, &w, &h) == 3 &&
      std::strcmp(magic, "NBRGBA1") == 0 && w > 0 && h > 0 && w <= 8192 && h <= 8192) {
    const size_t header = size_t(newline - bytes) + 1;
    if (size >= header + size_t(w) * size_t(h) * 4)
      t = device.CreateTextureWithSource(reinterpret_cast<const uint8_t*>(bytes + header), w, h, std::move(source));
  }
  munmap(map, size);
  return t;
}

// A texture of the surface's pixels, read in place when they are packed RGBA8 already (as the
// rasteriser's and the disk cache's are), else through a converted copy.
Texture TextureFromSurface(RenderDevice& device, SDL_Surface* surface, RenderDevice::PixelSource source = nullptr) {
  if (!surface || surface->w <= 0 || surface->h <= 0) return {};
  const bool packed = surface->format->format == SDL_PIXELFORMAT_RGBA32 && surface->pitch == surface->w * 4;
  std::vector<uint8_t> converted;
  if (!packed && !SurfacePixels(surface, converted)) return {};
  const uint8_t* rgba = packed ? static_cast<const uint8_t*>(surface->pixels) : converted.data();
  if (!source) return device.CreateTexture(rgba, surface->w, surface->h);
  return device.CreateTextureWithSource(rgba, surface->w, surface->h, std::move(source));
}

}  // namespace

struct TextureCache::Impl {
  std::unordered_map<std::string, Entry> entries;         // key: serial, size, path
  std::unordered_map<uint64_t, Texture> placeholders;     // per device serial
  std::unordered_map<std::string, bool> exists;           // null device: file checked once
  std::unordered_set<std::string> reported;               // files already logged as missing
  uint64_t* generation = nullptr;  // the cache's
  size_t bytes = 0;
  size_t budget = size_t(192) << 20;
  uint64_t clock = 0;
  uint64_t frame = 1;  // the frame being drawn
  int scene = -1;      // the build index of the scene it draws

  void Evict(const std::string& keep) {
    while (bytes > budget && entries.size() > 1) {
      auto oldest = entries.end();
      for (auto it = entries.begin(); it != entries.end(); ++it)
        if (it->first != keep && (oldest == entries.end() || it->second.lastUse < oldest->second.lastUse)) oldest = it;
      if (oldest == entries.end()) return;
      Drop(oldest);
    }
  }
  void Drop(std::unordered_map<std::string, Entry>::iterator it) {
    if (!it->second.placeholder) it->second.device->DestroyTexture(it->second.texture.id);
    bytes -= it->second.bytes;
    entries.erase(it);
    ++*generation;
  }
  void DropOtherSizes(uint64_t serial, const std::string& asset) {
    for (auto it = entries.begin(); it != entries.end();) {
      auto next = std::next(it);
      const Entry& e = it->second;
      if (e.serial == serial && !e.placeholder && e.lastFrame != frame && e.asset == asset) Drop(it);
      it = next;
    }
  }
  void ReportMissing(const std::string& path, const std::string& why) {
    if (reported.insert(path).second) LogWarn("art '" + path + "' " + why + "; drawing a placeholder");
  }
};

void TextureCache::SetDiskCacheDir(std::string dir) { DiskCacheDir() = std::move(dir); }

TextureCache& TextureCache::Instance() {
  static TextureCache cache;
  return cache;
}

TextureCache::TextureCache() : impl_(new Impl()) {
  impl_->generation = &generation_;
  // A device's textures die with it: forget them without touching the device.
  RenderDevice::AddGoneListener([](uint64_t serial) {
    Impl& im = *Instance().impl_;
    for (auto it = im.entries.begin(); it != im.entries.end();) {
      if (it->second.serial != serial) {
        ++it;
        continue;
      }
      im.bytes -= it->second.bytes;
      it = im.entries.erase(it);
      ++Instance().generation_;
    }
    im.placeholders.erase(serial);
  });
}

int TextureCache::RoundUpSize(int pixels) {
  int step = pixels <= 256 ? 16 : (pixels <= 512 ? 32 : 64);
  int rounded = std::max(1, (pixels + step - 1) / step) * step;
  return std::min(rounded, kMaxSize);
}

Texture TextureCache::Placeholder(RenderDevice& device) {
  auto it = impl_->placeholders.find(device.Serial());
  if (it != impl_->placeholders.end()) return it->second;
  constexpr int kSide = 16;
  std::vector<uint8_t> magenta(kSide * kSide * 4);
  for (size_t i = 0; i < magenta.size(); i += 4) {
    magenta[i] = 255;
    magenta[i + 1] = 0;
    magenta[i + 2] = 255;
    magenta[i + 3] = 255;
  }
  Texture t = device.CreateTexture(magenta.data(), kSide, kSide);
  impl_->placeholders[device.Serial()] = t;
  return t;
}

bool TextureCache::IsPlaceholder(const Texture& texture) const {
  for (auto& [serial, t] : impl_->placeholders)
    if (t.id == texture.id && texture.id != 0) return true;
  return false;
}

Texture TextureCache::Svg(RenderDevice& device, const std::string& asset, int pixelWidth, int pixelHeight, Slot& slot) {
  const int w = RoundUpSize(std::max(1, pixelWidth)), h = RoundUpSize(std::max(1, pixelHeight));
  if (slot.entry && slot.serial == device.Serial() && slot.generation == generation_ && slot.width == w &&
      slot.height == h) {
    auto* entry = static_cast<Entry*>(slot.entry);
    entry->lastUse = ++impl_->clock;
    entry->lastFrame = impl_->frame;
    return slot.texture;
  }
  Texture t = Svg(device, asset, pixelWidth, pixelHeight);
  const std::string key = std::to_string(device.Serial()) + ":" + std::to_string(w) + "x" + std::to_string(h) + ":" + asset;
  auto it = impl_->entries.find(key);
  slot = {device.Serial(), generation_, w, h, t, it != impl_->entries.end() ? &it->second : nullptr};
  return t;
}

Texture TextureCache::Svg(RenderDevice& device, const std::string& asset, int pixelWidth, int pixelHeight) {
  // 1. The cache key: device, rounded size, file.
  const int w = RoundUpSize(std::max(1, pixelWidth)), h = RoundUpSize(std::max(1, pixelHeight));
  std::string key = std::to_string(device.Serial()) + ":" + std::to_string(w) + "x" + std::to_string(h) + ":" + asset;
  auto found = impl_->entries.find(key);
  if (found != impl_->entries.end()) {
    found->second.lastUse = ++impl_->clock;
    found->second.lastFrame = impl_->frame;
    return found->second.texture;
  }
  // 2. Make the raster (on the null device: only look that the file is there). With the rasters
  //    on disk, the other sizes of this picture not drawn in this frame go first: the sizes an
  //    animated scale went through.
  if (!DiskCacheDir().empty()) impl_->DropOtherSizes(device.Serial(), asset);
  const std::string path = FullPath(asset);
  Entry e;
  e.device = &device;
  e.serial = device.Serial();
  e.asset = asset;
  if (device.Kind() == DeviceKind::Null) {
    auto ex = impl_->exists.find(path);
    if (ex == impl_->exists.end()) ex = impl_->exists.emplace(path, std::filesystem::exists(path)).first;
    if (ex->second) e.texture = device.CreateTexture(nullptr, w, h);
    else impl_->ReportMissing(path, "is missing");
  } else {
    bool missing = false;
    // The grey copy, when one is drawn, is made from a second raster (read from the disk cache
    // when there is one) rather than from pixels kept all along.
    auto again = [path, w, h](std::vector<uint8_t>& rgba) {
      bool gone = false;
      SDL_Surface* raster = RasteriseSvg(path, w, h, gone);
      const bool ok = raster && SurfacePixels(raster, rgba);
      if (raster) SDL_FreeSurface(raster);
      return ok;
    };
    const std::string cached = DiskCacheFile(path, w, h);
    if (!cached.empty()) e.texture = TextureFromCachedRaster(device, cached, again);
    if (!e.texture) {
      SDL_Surface* s = RasteriseSvg(path, w, h, missing);
      e.texture = TextureFromSurface(device, s, again);
      if (s) SDL_FreeSurface(s);
    }
    if (missing) impl_->ReportMissing(path, "is missing");
    else if (!e.texture) impl_->ReportMissing(path, "is not a drawable SVG");
    if (e.texture) e.bytes = size_t(e.texture.width) * size_t(e.texture.height) * 4;
  }
  if (!e.texture) {
    e.texture = Placeholder(device);
    e.placeholder = true;
  }
  // 3. Keep it, and keep within the budget.
  e.lastUse = ++impl_->clock;
  e.lastFrame = impl_->frame;
  Texture t = e.texture;
  impl_->bytes += e.bytes;
  impl_->entries.emplace(key, e);
  impl_->Evict(key);
  return t;
}

void TextureCache::BeginFrame(int scene) {
  // A new scene: the rasters of the scene before (drawn in its last frame) go before the first
  // frame of this one makes its own, so that the two scenes' art is not held at once.
  if (scene != impl_->scene && !DiskCacheDir().empty()) {
    for (auto it = impl_->entries.begin(); it != impl_->entries.end();) {
      auto next = std::next(it);
      if (!it->second.placeholder) impl_->Drop(it);
      it = next;
    }
  }
  impl_->scene = scene;
}

void TextureCache::EndFrame() {
  // With the rasters kept on disk, one not drawn in this frame is read back in a moment when it
  // is drawn again: it does not stay in memory meanwhile (the sizes an animated scale went
  // through, the art of a screen or popup that is gone).
  if (!DiskCacheDir().empty()) {
    for (auto it = impl_->entries.begin(); it != impl_->entries.end();) {
      auto next = std::next(it);
      if (!it->second.placeholder && it->second.lastFrame != impl_->frame) impl_->Drop(it);
      it = next;
    }
  }
  ++impl_->frame;
}

size_t TextureCache::EntryCount() const {
  size_t n = 0;
  for (auto& [k, e] : impl_->entries)
    if (!e.placeholder) ++n;
  return n;
}

size_t TextureCache::Bytes() const { return impl_->bytes; }

void TextureCache::SetByteBudget(size_t bytes) {
  impl_->budget = bytes;
  impl_->Evict("");
}

void TextureCache::Clear() {
  while (!impl_->entries.empty()) impl_->Drop(impl_->entries.begin());
  impl_->bytes = 0;
  impl_->exists.clear();
  impl_->reported.clear();
  ++generation_;
}

Texture TextureFromImageBytes(RenderDevice& device, std::string_view bytes, std::string* error) {
  EnsureImageLibrary();
  if (bytes.empty()) {
    if (error) *error = "no image bytes";
    return {};
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
  if (!s) {
    if (error) *error = std::string("not an image: ") + IMG_GetError();
    return {};
  }
  Texture t = TextureFromSurface(device, s);
  SDL_FreeSurface(s);
  if (!t && error) *error = "cannot make a texture of the image";
  return t;
}

}  // namespace engine

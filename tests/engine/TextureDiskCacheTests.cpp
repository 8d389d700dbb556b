// The disk cache of SVG rasters: a second load reads the kept pixels, an edited SVG or a
// damaged cache file is rasterised afresh, and the pixels are the same either way.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/SdlDevice.h"
#include "engine/render/TextureCache.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class TextureDiskCache : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/nimbo-svgcache-XXXXXX";
    dir = mkdtemp(tmpl);
    std::string error;
    device = SdlDevice::CreateOffscreen({64, 64}, error);
    ASSERT_TRUE(device) << error;
    svg = dir + "/art.svg";
    fs::copy_file(std::string(NIMBO_TEST_DATA) + "/render/gradient.svg", svg);
    TextureCache::SetDiskCacheDir(dir + "/cache");
  }
  void TearDown() override {
    TextureCache::Instance().Clear();
    TextureCache::SetDiskCacheDir("");
    device.reset();
    fs::remove_all(dir);
  }
  std::vector<std::string> CacheFiles() {
    std::vector<std::string> out;
    if (fs::exists(dir + "/cache"))
      for (auto& e : fs::directory_iterator(dir + "/cache")) out.push_back(e.path().string());
    return out;
  }
  // Draws the SVG over the whole device and reads the frame back.
  std::vector<uint8_t> Pixels() {
    TextureCache::Instance().Clear();
    Texture t = TextureCache::Instance().Svg(*device, svg, 64, 64);
    device->BeginFrame(Color::Black());
    device->DrawTexture(t.id, {}, {0, 0, 64, 64}, 0, Color::White(), false);
    device->EndFrame();
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    device->ReadPixels(rgba, w, h);
    return rgba;
  }
  std::string dir, svg;
  std::unique_ptr<SdlDevice> device;
};

TEST_F(TextureDiskCache, SecondLoadReadsTheKeptRasterWithTheSamePixels) {
  auto first = Pixels();
  auto files = CacheFiles();
  ASSERT_EQ(files.size(), 1u);
  auto written = fs::last_write_time(files[0]);
  auto second = Pixels();
  EXPECT_EQ(first, second);
  EXPECT_EQ(CacheFiles().size(), 1u);
  EXPECT_EQ(fs::last_write_time(files[0]), written);  // read, not made again
}

TEST_F(TextureDiskCache, ADamagedCacheFileIsRasterisedAfresh) {
  auto first = Pixels();
  auto files = CacheFiles();
  ASSERT_EQ(files.size(), 1u);
  std::ofstream(files[0], std::ios::trunc) << "NBRGBA1 64 64\nshort";
  EXPECT_EQ(Pixels(), first);
  EXPECT_GT(fs::file_size(files[0]), 64u * 64u * 4u);  // written whole again
}

TEST_F(TextureDiskCache, AnEditedSvgGetsANewRaster) {
  Pixels();
  std::ofstream(svg, std::ios::app) << "\n<!-- edited -->\n";
  Pixels();
  EXPECT_EQ(CacheFiles().size(), 2u);
}

// With the rasters on disk, a frame frees what it did not draw (the sizes an animated scale went
// through, the art of a closed popup); drawn again, the picture is read back as it was.
TEST_F(TextureDiskCache, ARasterNotDrawnInAFrameIsFreedAndReadBackAlike) {
  TextureCache& cache = TextureCache::Instance();
  const std::vector<uint8_t> first = Pixels();
  cache.EndFrame();  // the frame that drew it
  Texture drawn = cache.Svg(*device, svg, 64, 64);
  cache.Svg(*device, svg, 32, 32);  // a second size, this frame only
  cache.EndFrame();
  EXPECT_EQ(cache.EntryCount(), 2u);
  cache.Svg(*device, svg, 64, 64);
  cache.EndFrame();
  EXPECT_EQ(cache.EntryCount(), 1u) << "the size not drawn went";
  EXPECT_EQ(cache.Bytes(), size_t(64 * 64 * 4));
  cache.EndFrame();
  EXPECT_EQ(cache.EntryCount(), 0u);
  EXPECT_EQ(device->TextureCount(), 0u) << "freed on the device too";
  EXPECT_TRUE(drawn);
  EXPECT_EQ(CacheFiles().size(), 2u);
  EXPECT_EQ(Pixels(), first);
}

}  // namespace

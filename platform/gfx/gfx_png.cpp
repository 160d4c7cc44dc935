// PNG files through LodePNG. Saving writes a temporary file and renames it,
// so a file is written whole or not at all.
#include <cstdio>
#include <lodepng.h>

#include "platform/gfx/gfx_internal.h"

namespace gfx {

using namespace detail;

// Turns PNG files into images and back, reordering between LodePNG's R, G, B, A bytes and the
// packed 0xAARRGGBB of Color: bytes 00 FF 00 80 load as 0x8000FF00. A file that cannot be decoded
// gives 0 without raising an error. Both directions hold drawMutex only around the pixel copy, so
// decoding, encoding and disk access do not stall drawing.
ImageId loadPng(const std::string& path) {
  unsigned char* rgba = nullptr;
  unsigned w = 0, h = 0;
  if (lodepng_decode32_file(&rgba, &w, &h, path.c_str()) != 0 || !rgba) {
    free(rgba);
    return 0;
  }
  // Sides of 1 to 32768 are accepted; any other size gives 0.
  ImageId id = (w > 0 && h > 0 && w <= 32768 && h <= 32768) ? createImage(int(w), int(h)) : 0;
  if (id != 0) {
    std::lock_guard lock(ctx().drawMutex);
    Image* im = image(id);
    for (size_t i = 0; i < im->pixels.size(); ++i) {
      const unsigned char* p = rgba + i * 4;
      im->pixels[i] = (Color(p[3]) << 24) | (Color(p[0]) << 16) | (Color(p[1]) << 8) | Color(p[2]);
    }
  }
  free(rgba);
  return id;
}

bool savePng(ImageId id, const std::string& path) {
  std::vector<unsigned char> rgba;
  unsigned w = 0, h = 0;
  {
    std::lock_guard lock(ctx().drawMutex);
    Image* im = checkedImage(id);
    if (!im) return false;
    w = unsigned(im->width);
    h = unsigned(im->height);
    rgba.resize(im->pixels.size() * 4);
    for (size_t i = 0; i < im->pixels.size(); ++i) {
      Color c = im->pixels[i];
      rgba[i * 4] = (unsigned char)(c >> 16);
      rgba[i * 4 + 1] = (unsigned char)(c >> 8);
      rgba[i * 4 + 2] = (unsigned char)c;
      rgba[i * 4 + 3] = (unsigned char)(c >> 24);
    }
  }
  // Kept beside the target so the rename stays within one folder.
  std::string tmp = path + ".tmp";
  if (lodepng_encode32_file(tmp.c_str(), rgba.data(), w, h) != 0) {
    std::remove(tmp.c_str());
    return false;
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

}  // namespace gfx

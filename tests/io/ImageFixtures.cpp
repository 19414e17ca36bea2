/*
 * Builds test pictures in memory from a colour function of the position, using libjpeg and
 * libpng's simplified interface. Results are fully determined by the arguments, so tests can
 * compute the pixels they expect by calling pixel() themselves.
 */
#include "ImageFixtures.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>

uint32_t ImageFixtures::pixel(int x, int y, bool alpha) {
  // Red and green step by 40 and wrap at 256, so x = 7 gives 280 & 255 = 24. Colours therefore
  // repeat in larger pictures.
  uint32_t r = uint32_t(x * 40) & 255, g = uint32_t(y * 40) & 255, b = 0x80;
  // With alpha, opaque and quarter-opaque pixels alternate like a chessboard, beginning opaque at
  // (0, 0).
  uint32_t a = alpha ? (x + y) % 2 == 0 ? 0xFFu : 0x40u : 0xFFu;
  return a << 24 | r << 16 | g << 8 | b;
}

std::string ImageFixtures::jpeg(int width, int height) {
  return jpeg(width, height, [](int x, int y) { return pixel(x, y, false); });
}

std::string ImageFixtures::jpeg(int width, int height,
                                const std::function<uint32_t(int, int)>& colour) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  // The error handler has to be in place before the compressor is created, because creation itself
  // may report through it.
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = JDIMENSION(width);
  cinfo.image_height = JDIMENSION(height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // The defaults depend on the input colour space, so that is set before; quality comes after, or
  // the defaults would overwrite it.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 95, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<unsigned char> row(size_t(width) * 3);
  while (cinfo.next_scanline < cinfo.image_height) {
    int y = int(cinfo.next_scanline);
    for (int x = 0; x < width; ++x) {
      uint32_t p = colour(x, y);
      row[size_t(x) * 3] = (p >> 16) & 255;
      row[size_t(x) * 3 + 1] = (p >> 8) & 255;
      row[size_t(x) * 3 + 2] = p & 255;
    }
    JSAMPROW rows[] = {row.data()};
    // Writing a row advances next_scanline, which is what ends the loop.
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  // Buffer and size are final only once compression has finished. The library allocated the buffer
  // with malloc, so it is copied and then freed here.
  std::string out(reinterpret_cast<char*>(buffer), size);
  free(buffer);
  return out;
}

std::string ImageFixtures::png(int width, int height, bool alpha) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(width);
  image.height = png_uint_32(height);
  image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  const int channels = alpha ? 4 : 3;
  std::vector<unsigned char> pixels(size_t(width) * height * channels);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint32_t p = pixel(x, y, alpha);
      unsigned char* out = &pixels[(size_t(y) * width + x) * channels];
      out[0] = (p >> 16) & 255;
      out[1] = (p >> 8) & 255;
      out[2] = p & 255;
      if (alpha) out[3] = p >> 24;
    }
  png_alloc_size_t size = 0;
  // A null buffer makes this call only work out the size; the second call writes. Row stride 0
  // means tightly packed rows.
  png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
  std::string out(size, '\0');
  png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr);
  out.resize(size);
  return out;
}

uint32_t ImageFixtures::crc32(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : bytes) {
    crc ^= c;
    // 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // applied without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return crc ^ 0xFFFFFFFFu;
}

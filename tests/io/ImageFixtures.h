#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Small pictures encoded with the real libraries, so tests need no binary files.
class ImageFixtures {
 public:
  // Pixels as 0xAARRGGBB (unpremultiplied), row by row; the colour of (x, y) is pixel(x, y).
  static uint32_t pixel(int x, int y, bool alpha);
  // An opaque baseline JPEG (quality 95) of pixel(x, y, false).
  static std::string jpeg(int width, int height);
  // An opaque JPEG of any colours, 0xRRGGBB by position.
  static std::string jpeg(int width, int height, const std::function<uint32_t(int, int)>& colour);
  // A PNG of pixel(x, y, alpha): RGBA with alpha, else RGB.
  static std::string png(int width, int height, bool alpha);
  // The standard CRC of PNG chunks, to build hostile headers by hand.
  static uint32_t crc32(const std::string& bytes);
};

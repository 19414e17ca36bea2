#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace platform {

class BitmapData;

// Decodes pictures from memory into premultiplied ARGB32. Every function returns null (and sets
// `error` when given) for data it cannot decode; none of them trusts the data.
class ImageDecoder {
 public:
  // Pictures larger than this on either side, or in total, are refused rather than allocated.
  static constexpr int kMaxSide = 16384;
  static constexpr long kMaxPixels = 1L << 26;

  // JPEG or PNG, told apart by their signatures.
  static std::shared_ptr<BitmapData> decode(std::string_view data, std::string* error = nullptr);
  // Always opaque.
  static std::shared_ptr<BitmapData> decodeJpeg(std::string_view data,
                                                std::string* error = nullptr);
  // Transparent when the file has an alpha channel or a transparent colour.
  static std::shared_ptr<BitmapData> decodePng(std::string_view data, std::string* error = nullptr);
  // Rasterised into a transparent picture; see LoadOptions for the size rules.
  static std::shared_ptr<BitmapData> decodeSvg(std::string_view data, int width = 0, int height = 0,
                                               std::string* error = nullptr);

  static bool looksLikeJpeg(std::string_view data);
  static bool looksLikePng(std::string_view data);
};

}  // namespace platform

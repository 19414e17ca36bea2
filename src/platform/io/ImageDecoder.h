#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/FileBytes.h"

namespace platform {

class BitmapData;
class DrawingPack;
class PictureSource;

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

  // Reads only the header and checks the file is whole; the picture keeps the file's bytes and
  // decodes them when first drawn (see BitmapData's compressed pictures).
  static std::shared_ptr<BitmapData> decodeLazy(FileBytes data, std::string* error = nullptr);

  // The pixels alone. For a JPEG, `scaleEighths` below 8 decodes at that fraction of the size
  // through the decoder's own DCT scaling, which is far cheaper than decoding and shrinking.
  static std::vector<uint32_t> decodePixels(std::string_view data, int& width, int& height,
                                            bool& transparent, int scaleEighths = 8,
                                            std::string* error = nullptr,
                                            const std::atomic<bool>* stop = nullptr);

  // The same, rasterised when first drawn. `fallbackPicture` names a picture file drawn from
  // the same art, shown (scaled) instead where librsvg cannot be opened.
  // Where `pack` holds the drawing at that size, its stored pixels are used instead.
  static std::shared_ptr<BitmapData> decodeSvgLazy(FileBytes data, int width = 0, int height = 0,
                                                   std::string* error = nullptr,
                                                   std::string fallbackPicture = {},
                                                   const DrawingPack* pack = nullptr);
  // Whether `source` is a drawing made by decodeSvgLazy.
  static bool isDrawing(const PictureSource* source);

  static bool looksLikeJpeg(std::string_view data);
  static bool looksLikePng(std::string_view data);
};

}  // namespace platform

// Pictures: JPEG and PNG by their signatures, SVG at its own size and fitted to one side.
#include "FuzzSupport.h"
#include "platform/display/BitmapData.h"
#include "platform/io/ImageDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes = fuzzsupport::text(data, size);
  using platform::ImageDecoder;
  std::string error;
  // Reads the shared error, so it must be empty before each decode: a message left by an earlier
  // refusal would hide a later one that gives none.
  auto check = [&](const std::shared_ptr<platform::BitmapData>& picture) {
    if (!picture) {
      if (error.empty()) fuzzsupport::broken("a refused picture without an error");
      return;
    }
    if (picture->width() <= 0 || picture->height() <= 0 ||
        picture->width() > ImageDecoder::kMaxSide || picture->height() > ImageDecoder::kMaxSide)
      fuzzsupport::broken("a picture outside the allowed sizes");
  };
  // Input with either signature is finished here, so the SVG reader gets only what is left.
  if (ImageDecoder::looksLikeJpeg(bytes) || ImageDecoder::looksLikePng(bytes)) {
    check(ImageDecoder::decode(bytes, &error));
    return 0;
  }
  check(ImageDecoder::decodeSvg(bytes, 0, 0, &error));
  error.clear();
  check(ImageDecoder::decodeSvg(bytes, 0, 24, &error));
  error.clear();
  check(ImageDecoder::decodeSvg(bytes, 24, 0, &error));
  return 0;
}

/*
 * Turns JPEG, PNG and SVG data held in memory into BitmapData pictures with premultiplied 32-bit
 * pixels. The eager functions decode at once. The lazy ones read only enough to learn the size,
 * then give the bitmap a PictureSource that keeps the bytes and produces the pixels when asked.
 * Pictures pass a size check before pixel memory is set aside for them. The inner helpers report
 * failure as false or an empty vector, the public decoders as null, and the error text is optional
 * throughout.
 */
#include "platform/io/ImageDecoder.h"

#include <cairo.h>
#include <png.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

// jpeglib.h needs FILE and size_t declared first.
#include <jerror.h>
#include <jpeglib.h>

#include <pugixml.hpp>

#include "platform/base/RegularFile.h"
#include "platform/base/StringHelpers.h"
#include "platform/display/BitmapData.h"
#include "platform/io/DrawingPack.h"
#include "platform/io/RsvgLibrary.h"

namespace platform {

namespace {

// On such a machine the word 0xAARRGGBB lies in memory as B, G, R, A: the order asked of libjpeg
// and libpng below, and the one cairo's ARGB32 has.
static_assert(std::endian::native == std::endian::little,
              "pixel formats below assume a little-endian ARGB32 layout");

// Lets a caller refuse in one statement; `error` may be null when nobody wants the reason.
std::shared_ptr<BitmapData> fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return nullptr;
}

// Zero and negative sides are refused too. The sides are tested first, so the product is formed
// only from values already within kMaxSide.
bool sizeAllowed(long width, long height) {
  return width > 0 && height > 0 && width <= ImageDecoder::kMaxSide &&
         height <= ImageDecoder::kMaxSide && width * height <= ImageDecoder::kMaxPixels;
}

// ---- JPEG -------------------------------------------------------------------------------------

// libjpeg reports fatal errors by calling error_exit, which must not return: it jumps back.
// Everything that must survive the jump lives in this struct, reached through a pointer.
struct JpegContext {
  // Must stay the first member: jpegErrorExit gets a pointer to this manager and casts it to the
  // whole context, which works only while both share one address.
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  // Filled after setjmp, so as a plain local of jpegRead its state could not be relied on after a
  // jump. Here the context's owner frees it on either way out.
  std::vector<uint32_t> pixels;
};

void jpegErrorExit(j_common_ptr cinfo) {
  auto* context = reinterpret_cast<JpegContext*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, context->message);
  // The 1 is what setjmp returns in jpegRead the second time, sending it into its cleanup branch.
  // The message is formatted first, into memory that outlives the jump.
  std::longjmp(context->jump, 1);
}

// libjpeg passes -1 for warnings and 0 or more for traces. The two warnings that mean missing data
// are raised to fatal errors and take the same jump.
void jpegEmitMessage(j_common_ptr cinfo, int level) {
  if (level >= 0) return;  // trace messages
  // A truncated file would otherwise come out as a picture padded with grey.
  int code = cinfo->err->msg_code;
  if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER) jpegErrorExit(cinfo);
  // Other warnings are only counted, and decoding goes on.
  cinfo->err->num_warnings++;
}

// Kept out of line: a string built in the function that called setjmp trips -Wclobbered.
[[gnu::noinline]] void jpegFailed(std::string* error, const char* message) {
  if (error) *error = std::string("JPEG: ") + message;
}

}  // namespace

// The start marker FF D8, then the FF that opens the next marker. The casts matter because char
// may be signed, and 0xFF would then compare as -1.
bool ImageDecoder::looksLikeJpeg(std::string_view data) {
  return data.size() >= 3 && uint8_t(data[0]) == 0xFF && uint8_t(data[1]) == 0xD8 &&
         uint8_t(data[2]) == 0xFF;
}

bool ImageDecoder::looksLikePng(std::string_view data) {
  // The array has a ninth byte, the terminator, so the length 8 is spelled out below.
  static const char kSignature[] = "\x89PNG\r\n\x1a\n";
  return data.size() >= 8 && std::memcmp(data.data(), kSignature, 8) == 0;
}

// Chosen by the leading bytes, never by a file name; the picture comes out at full size.
std::shared_ptr<BitmapData> ImageDecoder::decode(std::string_view data, std::string* error) {
  if (looksLikeJpeg(data)) return decodeJpeg(data, error);
  if (looksLikePng(data)) return decodePng(data, error);
  return fail(error, data.empty() ? "empty file" : "not a JPEG or PNG picture");
}

namespace {

// Reads the header, and with `pixels` the picture at scaleEighths / 8 of its size. False (with
// `error`) for data it cannot read.
bool jpegRead(std::string_view data, int scaleEighths, int& outWidth, int& outHeight,
              std::vector<uint32_t>* pixels, std::string* error,
              const std::atomic<bool>* stop = nullptr) {
  // Answered before any libjpeg state exists that would have to be destroyed.
  if (data.empty()) {
    if (error) *error = "empty file";
    return false;
  }
  auto context = std::make_unique<JpegContext>();
  jpeg_decompress_struct cinfo;
  cinfo.err = jpeg_std_error(&context->manager);
  // These replace defaults that jpeg_std_error has just filled in, so they must come after it. The
  // default error_exit would end the process.
  context->manager.error_exit = jpegErrorExit;
  context->manager.emit_message = jpegEmitMessage;
  context->message[0] = 0;
  jpeg_create_decompress(&cinfo);

  // Returns 0 when first called. A fatal error in any libjpeg call below comes back here with 1,
  // and the outputs have not been written by then.
  if (setjmp(context->jump)) {
    jpeg_destroy_decompress(&cinfo);
    jpegFailed(error, context->message);
    return false;
  }
  // libjpeg reads straight from `data` without copying, so the bytes must stay valid until the
  // decompressor is destroyed.
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(data.data()),
               static_cast<unsigned long>(data.size()));
  // TRUE makes a stream that holds only tables, without a picture, a fatal error, so the result
  // needs no test.
  jpeg_read_header(&cinfo, TRUE);
  // The limit applies to the full size in the header, even when a smaller scale is asked for.
  if (!sizeAllowed(cinfo.image_width, cinfo.image_height)) {
    jpeg_destroy_decompress(&cinfo);
    jpegFailed(error, "picture too large");
    return false;
  }
  // Header only: the full size is reported, and scaleEighths plays no part.
  if (!pixels) {
    outWidth = int(cinfo.image_width);
    outHeight = int(cinfo.image_height);
    jpeg_destroy_decompress(&cinfo);
    return true;
  }
  // A picture 1001 pixels wide read at 4 eighths comes out 501 wide, since libjpeg rounds up.
  cinfo.scale_num = unsigned(std::clamp(scaleEighths, 1, 8));
  cinfo.scale_denom = 8;
  // Bytes B, G, R, A: a little-endian 0xAARRGGBB.
  cinfo.out_color_space = JCS_EXT_BGRA;
  jpeg_start_decompress(&cinfo);
  // The scaled size, known once decompression has started; the buffer and the results both go by
  // it.
  const size_t width = cinfo.output_width;
  const size_t height = cinfo.output_height;
  context->pixels.resize(width * height);
  while (cinfo.output_scanline < cinfo.output_height) {
    // Looked at on rows 0, 16, 32 and so on. Rows are read one at a time, so no multiple of 16 is
    // stepped over.
    if (stop && (cinfo.output_scanline & 15) == 0 && *stop) {
      jpeg_destroy_decompress(&cinfo);
      jpegFailed(error, "stopped");
      return false;
    }
    // Rows are decoded in place and lie back to back, width * 4 bytes apart. This colour space
    // sets alpha to 255, so no premultiplying is needed.
    JSAMPROW row =
        reinterpret_cast<JSAMPROW>(context->pixels.data() + size_t(cinfo.output_scanline) * width);
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  // Can still raise an error while reading on to the end marker, so the outputs are assigned only
  // afterwards.
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  outWidth = int(width);
  outHeight = int(height);
  *pixels = std::move(context->pixels);
  return true;
}

// The result of jpegRead can be dropped: the vector stays empty on failure, and an allowed picture
// has at least one pixel.
std::vector<uint32_t> jpegPixels(std::string_view data, int scaleEighths, int& outWidth,
                                 int& outHeight, std::string* error,
                                 const std::atomic<bool>* stop = nullptr) {
  std::vector<uint32_t> pixels;
  jpegRead(data, scaleEighths, outWidth, outHeight, &pixels, error, stop);
  return pixels;
}

bool jpegHeader(std::string_view data, int& width, int& height, std::string* error) {
  return jpegRead(data, 8, width, height, nullptr, error);
}

// Empty on failure, with the outputs untouched. The pixels returned are premultiplied.
std::vector<uint32_t> pngPixels(std::string_view data, int& outWidth, int& outHeight,
                                bool& outAlpha, std::string* error) {
  auto failed = [&](std::string message) {
    if (error) *error = std::move(message);
    return std::vector<uint32_t>{};
  };
  if (data.empty()) return failed("empty file");
  png_image image;
  // libpng's simplified API needs the struct zeroed and its version set before the first call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data.data(), data.size()))
    return failed(std::string("PNG: ") + image.message);
  if (!sizeAllowed(image.width, image.height)) {
    png_image_free(&image);
    return failed("PNG: picture too large");
  }
  // Must be read before the format is replaced: PNG_FORMAT_BGRA has the alpha flag itself, and
  // every picture would then count as transparent.
  const bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  image.format = PNG_FORMAT_BGRA;
  std::vector<uint32_t> pixels(size_t(image.width) * image.height);
  // libpng converts palette, grey and 16-bit pictures to the format asked for. A stride of 0 means
  // rows without gaps, which matches the vector's size.
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    std::string message = image.message;
    png_image_free(&image);
    return failed("PNG: " + message);
  }
  outWidth = int(image.width);
  outHeight = int(image.height);
  outAlpha = alpha;
  png_image_free(&image);
  if (alpha)
    for (auto& p : pixels) p = BitmapData::premultiply(p);
  return pixels;
}

// A JPEG ends on its EOI marker and a PNG on its IEND chunk: a file cut short lacks them.
bool looksWhole(std::string_view data) {
  // Decides from the last bytes alone; damage in the middle goes unnoticed.
  if (ImageDecoder::looksLikeJpeg(data)) {
    size_t end = data.size();
    while (end > 2 && data[end - 1] == 0) --end;  // padding some writers leave
    // At least four bytes, so the end marker cannot overlap the start one: FF D8 FF D9 is the
    // shortest that passes.
    return end >= 4 && uint8_t(data[end - 2]) == 0xFF && uint8_t(data[end - 1]) == 0xD9;
  }
  // The closing chunk is 12 bytes: length, name and checksum of 4 each, so its name starts 8
  // before the end. With the 8-byte signature that makes at least 20.
  return data.size() >= 20 && data.substr(data.size() - 8, 4) == "IEND";
}

// Unlike in pngPixels, the outputs are already written when the size is refused, so a caller must
// go by the result.
bool pngHeader(std::string_view data, int& width, int& height, bool& alpha, std::string* error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data.data(), data.size())) {
    if (error) *error = std::string("PNG: ") + image.message;
    return false;
  }
  width = int(image.width);
  height = int(image.height);
  alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  // Only the header was read, so libpng's reading state is still held and has to be released here.
  png_image_free(&image);
  if (!sizeAllowed(width, height)) {
    if (error) *error = "PNG: picture too large";
    return false;
  }
  return true;
}

// The file's bytes, decoded on demand.
class EncodedPicture final : public PictureSource {
 public:
  explicit EncodedPicture(FileBytes bytes) : _bytes(std::move(bytes)) {}
  // A decoded picture is kept in the budget of decoded ones; its file's pages need not stay too.
  std::vector<uint32_t> decode() const override {
    // Size and alpha were learnt from the header when the bitmap was made, so they are dropped
    // here. Failure shows only as an empty vector.
    int w = 0, h = 0;
    bool alpha = false;
    std::vector<uint32_t> pixels = ImageDecoder::decodePixels(_bytes, w, h, alpha);
    _bytes.dropPages();
    return pixels;
  }
  // On entry width and height are the least size wanted; on success they become the size decoded.
  // A PNG gives an empty result, since only the JPEG path can scale.
  std::vector<uint32_t> decodeAtLeast(int& width, int& height,
                                      const std::atomic<bool>* stop) const override {
    if (!ImageDecoder::looksLikeJpeg(_bytes)) return {};
    int fw = 0, fh = 0;
    if (!jpegHeader(_bytes, fw, fh, nullptr)) return {};
    // Finds the smallest scale that covers both sides. For 4000 x 3000 with 1000 x 700 wanted, m =
    // 1 gives a width of 500, too small; m = 2 gives 1000 x 750. It ends at 8, full size, even
    // when more was wanted.
    int m = 1;
    // The decoder's scaled size is the size times m/8, rounded up.
    while (m < 8 && ((fw * m + 7) / 8 < width || (fh * m + 7) / 8 < height)) ++m;
    bool alpha = false;
    std::vector<uint32_t> pixels =
        ImageDecoder::decodePixels(_bytes, width, height, alpha, m, nullptr, stop);
    _bytes.dropPages();
    return pixels;
  }
  std::string_view compressed() const override { return _bytes; }
  void releaseCompressedPages() const override { _bytes.dropPages(); }

 private:
  FileBytes _bytes;
};

}  // namespace

// The scale and `stop` act on JPEG only; a PNG is decoded whole and at full size.
std::vector<uint32_t> ImageDecoder::decodePixels(std::string_view data, int& width, int& height,
                                                 bool& transparent, int scaleEighths,
                                                 std::string* error,
                                                 const std::atomic<bool>* stop) {
  if (looksLikeJpeg(data)) {
    transparent = false;
    return jpegPixels(data, scaleEighths, width, height, error, stop);
  }
  if (looksLikePng(data)) return pngPixels(data, width, height, transparent, error);
  if (error) *error = data.empty() ? "empty file" : "not a JPEG or PNG picture";
  return {};
}

// 8 eighths is full size. An empty vector can only mean failure, and the reason is then already in
// `error`.
std::shared_ptr<BitmapData> ImageDecoder::decodeJpeg(std::string_view data, std::string* error) {
  int w = 0, h = 0;
  auto pixels = jpegPixels(data, 8, w, h, error);
  if (pixels.empty()) return nullptr;
  return std::make_shared<BitmapData>(w, h, false, std::move(pixels));
}

std::shared_ptr<BitmapData> ImageDecoder::decodePng(std::string_view data, std::string* error) {
  int w = 0, h = 0;
  bool alpha = false;
  auto pixels = pngPixels(data, w, h, alpha, error);
  if (pixels.empty()) return nullptr;
  return std::make_shared<BitmapData>(w, h, alpha, std::move(pixels));
}

// Reads just the header, so the size is known at once and the pixels wait for
// EncodedPicture::decode.
std::shared_ptr<BitmapData> ImageDecoder::decodeLazy(FileBytes data, std::string* error) {
  int w = 0, h = 0;
  bool alpha = false;
  if (looksLikeJpeg(data)) {
    if (!jpegHeader(data, w, h, error)) return nullptr;
  } else if (looksLikePng(data)) {
    if (!pngHeader(data, w, h, alpha, error)) return nullptr;
  } else {
    return fail(error, data.empty() ? "empty file" : "not a JPEG or PNG picture");
  }
  // Checked now because the later decode passes on no error text.
  if (!looksWhole(data)) return fail(error, "picture file is cut short");
  return std::make_shared<BitmapData>(w, h, alpha,
                                      std::make_shared<EncodedPicture>(std::move(data)));
}

// ---- SVG ----------------------------------------------------------------------------------------

namespace {

// An SVG length in pixels at 96 dpi; false for a missing, relative (%) or unreadable one.
bool svgLength(const char* text, double& pixels) {
  // A missing attribute reads as empty text, which holds no number and so gives false. from_chars
  // ignores the locale, so the decimal sign is always a point.
  std::string_view v = StringHelpers::trim(text);
  double number = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), number);
  if (ec != std::errc() || end == v.data()) return false;
  // What follows the number is the unit, in any case and with spaces around it: "2em" gives 2 and
  // "em", thus 24 pixels.
  std::string unit =
      StringHelpers::lower(StringHelpers::trim(std::string_view(end, v.data() + v.size() - end)));
  // Font-relative units against the default font size of 12 px.
  static const std::pair<const char*, double> units[] = {
      {"", 1},           {"px", 1},        {"in", 96}, {"cm", 96 / 2.54}, {"mm", 96 / 25.4},
      {"pt", 96.0 / 72}, {"pc", 96.0 / 6}, {"em", 12}, {"ex", 6}};
  // "%" is not in the table, so "100%" ends as false and the viewBox decides.
  for (const auto& [name, factor] : units)
    if (unit == name) {
      pixels = number * factor;
      return true;
    }
  return false;
}

// The drawing's own size in pixels: its width and height when both are absolute, else its
// viewBox (zero when it has neither). Read from the text alone, so no SVG renderer is needed
// until the drawing is rasterised.
bool svgOwnSize(std::string_view data, double& width, double& height, std::string* error) {
  width = height = 0;
  if (data.empty()) {
    if (error) *error = "empty file";
    return false;
  }
  pugi::xml_document document;
  // No entities are expanded and nothing outside the text is read.
  pugi::xml_parse_result parsed =
      document.load_buffer(data.data(), data.size(), pugi::parse_minimal);
  // The name must match exactly, so a root written with a namespace prefix is refused.
  pugi::xml_node root = document.document_element();
  if (!parsed || std::string_view(root.name()) != "svg") {
    if (error)
      *error = parsed ? "SVG: the document is not a drawing"
                      : std::string("SVG: ") + parsed.description();
    return false;
  }
  if (svgLength(root.attribute("width").as_string(), width) &&
      svgLength(root.attribute("height").as_string(), height))
    return true;
  // The width may have been stored before the height failed, as with "50" and "100%"; a half-known
  // size must not remain.
  width = height = 0;
  std::string box = root.attribute("viewBox").as_string();
  // Commas and spaces both separate, so "0,0,24,24" and "0 0 24 24" read alike; doubled separators
  // give empty fields, skipped below.
  std::replace(box.begin(), box.end(), ',', ' ');
  std::vector<double> values;
  for (const std::string& field : StringHelpers::split(box, ' ')) {
    if (field.empty()) continue;
    double v = 0;
    auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), v);
    // An unreadable viewBox is not an error here: the size stays zero, and the drawing can still
    // be rasterised when the caller names both sides.
    if (ec != std::errc() || end != field.data() + field.size()) return true;
    values.push_back(v);
  }
  if (values.size() == 4) {
    // The first two values are the origin, which does not affect the size.
    width = values[2];
    height = values[3];
  }
  return true;
}

// The size a drawing is rasterised at, from the asked size and its own.
bool svgSize(std::string_view data, int& width, int& height, std::string* error) {
  // A side of zero or less on entry means it was not asked for; on success both hold the final
  // size in pixels.
  double ownWidth = 0, ownHeight = 0;
  if (!svgOwnSize(data, ownWidth, ownHeight, error)) return false;
  // Sizes come from the file: checked in real numbers before they become pixels.
  auto pixels = [](double v) {
    // The range is tested before the conversion, because turning a double too large for int into
    // one is undefined. A part of a pixel counts as a whole one: 23.2 becomes 24.
    return std::isfinite(v) && v > 0 && v <= ImageDecoder::kMaxSide ? int(std::ceil(v)) : -1;
  };
  if (width <= 0 && height <= 0) {
    width = pixels(ownWidth);
    height = pixels(ownHeight);
    if (width < 0 || height < 0) {
      if (error)
        *error =
            ownWidth > 0 && ownHeight > 0 ? "SVG: picture too large" : "SVG: drawing has no size";
      return false;
    }
  } else if (width <= 0 || height <= 0) {
    // One side was asked for, and the other follows from the drawing's proportions. Written as !(x
    // > 0) so that NaN, which from_chars accepts, is refused as well.
    if (!(ownWidth > 0) || !(ownHeight > 0) || !std::isfinite(ownWidth) ||
        !std::isfinite(ownHeight)) {
      if (error) *error = "SVG: drawing has no size";
      return false;
    }
    // A 200 x 100 drawing asked for at width 50 gets height round(50 * 100 / 200) = 25.
    double w = width > 0 ? width : std::round(height * ownWidth / ownHeight);
    double h = height > 0 ? height : std::round(width * ownHeight / ownWidth);
    // A very flat drawing can round to nothing: 1000 x 1 at width 100 gives height 0 and is
    // refused.
    if (!(w >= 1 && w <= ImageDecoder::kMaxSide && h >= 1 && h <= ImageDecoder::kMaxSide)) {
      if (error) *error = w >= 1 && h >= 1 ? "SVG: picture too large" : "SVG: drawing has no size";
      return false;
    }
    width = int(w);
    height = int(h);
  }
  // When both sides were asked for, this is the only check, and the drawing's own size is not
  // used. For the others it adds the limit on the pixel count.
  if (!sizeAllowed(width, height)) {
    if (error)
      *error = width <= 0 || height <= 0 ? "SVG: drawing has no size" : "SVG: picture too large";
    return false;
  }
  return true;
}

// The caller owns the returned handle and must unref it.
RsvgHandle* openSvg(const RsvgLibrary& rsvg, std::string_view data, std::string* error) {
  GError* gerror = nullptr;
  // From memory there is no base location, so the drawing cannot pull in other files.
  RsvgHandle* handle = rsvg.rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(data.data()),
                                                      gsize(data.size()), &gerror);
  if (!handle) {
    std::string message = gerror ? gerror->message : "cannot read SVG";
    if (gerror) g_error_free(gerror);
    if (error) *error = "SVG: " + message;
    return nullptr;
  }
  // Matches svgLength, where an inch is also 96 pixels.
  rsvg.rsvg_handle_set_dpi(handle, 96);
  return handle;
}

// Draws the drawing over `pixels` (ARGB32, premultiplied) at width x height.
bool renderSvg(std::string_view data, uint32_t* pixels, int width, int height, std::string* error) {
  const RsvgLibrary* rsvg = RsvgLibrary::open();
  if (!rsvg) {
    if (error) *error = "SVG: no SVG renderer (librsvg) on this system";
    return false;
  }
  RsvgHandle* handle = openSvg(*rsvg, data, error);
  if (!handle) return false;
  // cairo draws directly into the caller's memory, which must outlive the surface and hold width *
  // height pixels.
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(pixels), CAIRO_FORMAT_ARGB32, width, height, width * 4);
  cairo_t* cr = cairo_create(surface);
  // The viewport covers the whole surface, so the drawing is fitted to the asked size instead of
  // its own.
  RsvgRectangle viewport{0, 0, double(width), double(height)};
  GError* gerror = nullptr;
  gboolean ok = rsvg->rsvg_handle_render_document(handle, cr, &viewport, &gerror);
  cairo_destroy(cr);
  // Direct reads of the memory are valid only after cairo has finished pending drawing.
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
  g_object_unref(handle);
  if (!ok) {
    std::string message = gerror ? gerror->message : "cannot draw SVG";
    if (gerror) g_error_free(gerror);
    if (error) *error = "SVG: " + message;
  }
  return ok;
}

// The picture file at `path` scaled to width x height over `pixels`; false when it is unreadable.
bool drawFallback(const std::string& path, uint32_t* pixels, int width, int height) {
  // `picture` backs the source surface without a copy, so it must live until that surface is
  // destroyed.
  std::string bytes, error;
  if (RegularFile::read(path, bytes, error) != RegularFile::Status::Ok) return false;
  int w = 0, h = 0;
  bool transparent = false;
  std::vector<uint32_t> picture = ImageDecoder::decodePixels(bytes, w, h, transparent);
  if (picture.empty()) return false;
  cairo_surface_t* from = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(picture.data()), CAIRO_FORMAT_ARGB32, w, h, w * 4);
  cairo_surface_t* to = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(pixels), CAIRO_FORMAT_ARGB32, width, height, width * 4);
  cairo_t* cr = cairo_create(to);
  // Each side has its own factor, so other proportions are stretched. The scale must precede the
  // source, which is fixed to the coordinates in force when it is set.
  cairo_scale(cr, double(width) / w, double(height) / h);
  cairo_set_source_surface(cr, from, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(to);
  cairo_surface_destroy(to);
  cairo_surface_destroy(from);
  return true;
}

// A drawing kept as its text, rasterised at one size when first drawn, and again when drawn
// after the budget of decoded pictures released it; where there is no SVG renderer, the PNG
// picture drawn from it at build time stands in. Pixels rasterised at build time, when given,
// are read instead.
class VectorPicture final : public PictureSource {
 public:
  // The size must already have passed svgSize, since decode allocates from it unchecked.
  VectorPicture(FileBytes bytes, int width, int height, std::string fallback,
                std::shared_ptr<const PictureSource> prepared)
      : _bytes(std::move(bytes)),
        _width(width),
        _height(height),
        _fallback(std::move(fallback)),
        _prepared(std::move(prepared)) {}
  std::vector<uint32_t> decode() const override {
    // Stored pixels are used only when their count fits; otherwise the text is rasterised as if
    // there were none.
    if (_prepared) {
      std::vector<uint32_t> stored = _prepared->decode();
      if (stored.size() == size_t(_width) * _height) return stored;
    }
    // Starts fully transparent, because renderSvg draws over what is there.
    std::vector<uint32_t> pixels(size_t(_width) * _height, 0);
    if (renderSvg(_bytes, pixels.data(), _width, _height, nullptr)) return pixels;
    // Only a missing renderer brings in the fallback. In that case renderSvg stopped before
    // drawing, so the pixels are still clear; a drawing the renderer rejects gives an empty
    // result.
    if (!_fallback.empty() && !RsvgLibrary::open() &&
        drawFallback(_fallback, pixels.data(), _width, _height))
      return pixels;
    return {};
  }
  std::string_view compressed() const override { return _bytes; }

 private:
  FileBytes _bytes;
  int _width, _height;
  std::string _fallback;
  std::shared_ptr<const PictureSource> _prepared;
};

}  // namespace

// svgSize turns the asked size into the final one, and the drawing then goes straight into the
// bitmap's own pixels.
std::shared_ptr<BitmapData> ImageDecoder::decodeSvg(std::string_view data, int width, int height,
                                                    std::string* error) {
  if (!svgSize(data, width, height, error)) return nullptr;
  auto bitmap = std::make_shared<BitmapData>(width, height, true, 0u);
  if (!renderSvg(data, bitmap->data(), width, height, error)) return nullptr;
  bitmap->touch();
  return bitmap;
}

// Only the XML and the size are checked here; whatever the renderer objects to shows up later, as
// an empty decode.
std::shared_ptr<BitmapData> ImageDecoder::decodeSvgLazy(FileBytes data, int width, int height,
                                                        std::string* error,
                                                        std::string fallbackPicture,
                                                        const DrawingPack* pack) {
  if (!svgSize(data, width, height, error)) return nullptr;
  // Looked up by the final size, and before `data` is moved away below.
  auto prepared = pack ? pack->find(data.view(), width, height) : nullptr;
  return std::make_shared<BitmapData>(
      width, height, true,
      std::make_shared<VectorPicture>(std::move(data), width, height, std::move(fallbackPicture),
                                      std::move(prepared)));
}

// VectorPicture is local to this file, so other code cannot test for it directly. A null source
// gives false.
bool ImageDecoder::isDrawing(const PictureSource* source) {
  return dynamic_cast<const VectorPicture*>(source) != nullptr;
}

}  // namespace platform

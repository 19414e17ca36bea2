#include "platform/io/ImageDecoder.h"

#include <cairo.h>
#include <librsvg/rsvg.h>
#include <png.h>

#include <bit>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

// jpeglib.h needs FILE and size_t declared first.
#include <jerror.h>
#include <jpeglib.h>

#include "platform/display/BitmapData.h"

namespace platform {

namespace {

static_assert(std::endian::native == std::endian::little,
              "pixel formats below assume a little-endian ARGB32 layout");

std::shared_ptr<BitmapData> fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return nullptr;
}

bool sizeAllowed(long width, long height) {
  return width > 0 && height > 0 && width <= ImageDecoder::kMaxSide &&
         height <= ImageDecoder::kMaxSide && width * height <= ImageDecoder::kMaxPixels;
}

// ---- JPEG -------------------------------------------------------------------------------------

// libjpeg reports fatal errors by calling error_exit, which must not return: it jumps back.
// Everything that must survive the jump lives in this struct, reached through a pointer.
struct JpegContext {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  std::vector<uint32_t> pixels;
};

void jpegErrorExit(j_common_ptr cinfo) {
  auto* context = reinterpret_cast<JpegContext*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, context->message);
  std::longjmp(context->jump, 1);
}

void jpegEmitMessage(j_common_ptr cinfo, int level) {
  if (level >= 0) return;  // trace messages
  // A truncated file would otherwise come out as a picture padded with grey.
  int code = cinfo->err->msg_code;
  if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER) jpegErrorExit(cinfo);
  cinfo->err->num_warnings++;
}

}  // namespace

bool ImageDecoder::looksLikeJpeg(std::string_view data) {
  return data.size() >= 3 && uint8_t(data[0]) == 0xFF && uint8_t(data[1]) == 0xD8 &&
         uint8_t(data[2]) == 0xFF;
}

bool ImageDecoder::looksLikePng(std::string_view data) {
  static const char kSignature[] = "\x89PNG\r\n\x1a\n";
  return data.size() >= 8 && std::memcmp(data.data(), kSignature, 8) == 0;
}

std::shared_ptr<BitmapData> ImageDecoder::decode(std::string_view data, std::string* error) {
  if (looksLikeJpeg(data)) return decodeJpeg(data, error);
  if (looksLikePng(data)) return decodePng(data, error);
  return fail(error, data.empty() ? "empty file" : "not a JPEG or PNG picture");
}

std::shared_ptr<BitmapData> ImageDecoder::decodeJpeg(std::string_view data, std::string* error) {
  if (data.empty()) return fail(error, "empty file");
  auto context = std::make_unique<JpegContext>();
  jpeg_decompress_struct cinfo;
  cinfo.err = jpeg_std_error(&context->manager);
  context->manager.error_exit = jpegErrorExit;
  context->manager.emit_message = jpegEmitMessage;
  context->message[0] = 0;
  jpeg_create_decompress(&cinfo);

  if (setjmp(context->jump)) {
    jpeg_destroy_decompress(&cinfo);
    return fail(error, std::string("JPEG: ") + context->message);
  }
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(data.data()),
               static_cast<unsigned long>(data.size()));
  jpeg_read_header(&cinfo, TRUE);
  if (!sizeAllowed(cinfo.image_width, cinfo.image_height)) {
    jpeg_destroy_decompress(&cinfo);
    return fail(error, "JPEG: picture too large");
  }
  // Bytes B, G, R, A: a little-endian 0xAARRGGBB.
  cinfo.out_color_space = JCS_EXT_BGRA;
  jpeg_start_decompress(&cinfo);
  const size_t width = cinfo.output_width;
  const size_t height = cinfo.output_height;
  context->pixels.resize(width * height);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row =
        reinterpret_cast<JSAMPROW>(context->pixels.data() + size_t(cinfo.output_scanline) * width);
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return std::make_shared<BitmapData>(int(width), int(height), false, std::move(context->pixels));
}

// ---- PNG --------------------------------------------------------------------------------------

std::shared_ptr<BitmapData> ImageDecoder::decodePng(std::string_view data, std::string* error) {
  if (data.empty()) return fail(error, "empty file");
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data.data(), data.size()))
    return fail(error, std::string("PNG: ") + image.message);
  if (!sizeAllowed(image.width, image.height)) {
    png_image_free(&image);
    return fail(error, "PNG: picture too large");
  }
  const bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  image.format = PNG_FORMAT_BGRA;
  std::vector<uint32_t> pixels(size_t(image.width) * image.height);
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    std::string message = image.message;
    png_image_free(&image);
    return fail(error, "PNG: " + message);
  }
  const int width = int(image.width);
  const int height = int(image.height);
  png_image_free(&image);
  if (alpha)
    for (auto& p : pixels) p = BitmapData::premultiply(p);
  return std::make_shared<BitmapData>(width, height, alpha, std::move(pixels));
}

// ---- SVG --------------------------------------------------------------------------------------

std::shared_ptr<BitmapData> ImageDecoder::decodeSvg(std::string_view data, int width, int height,
                                                    std::string* error) {
  if (data.empty()) return fail(error, "empty file");
  GError* gerror = nullptr;
  // From memory there is no base location, so the drawing cannot pull in other files.
  RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(data.data()),
                                                 gsize(data.size()), &gerror);
  if (!handle) {
    std::string message = gerror ? gerror->message : "cannot read SVG";
    if (gerror) g_error_free(gerror);
    return fail(error, "SVG: " + message);
  }
  rsvg_handle_set_dpi(handle, 96);

  double ownWidth = 0, ownHeight = 0;
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &ownWidth, &ownHeight)) {
    // Only relative sizes: fall back on the viewBox.
    gboolean hasWidth, hasHeight, hasViewBox;
    RsvgLength w, h;
    RsvgRectangle viewBox;
    rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &w, &hasHeight, &h, &hasViewBox,
                                         &viewBox);
    if (hasViewBox) {
      ownWidth = viewBox.width;
      ownHeight = viewBox.height;
    }
  }
  // Sizes come from the file: checked in real numbers before they become pixels.
  auto pixels = [](double v) {
    return std::isfinite(v) && v > 0 && v <= ImageDecoder::kMaxSide ? int(std::ceil(v)) : -1;
  };
  if (width <= 0 && height <= 0) {
    width = pixels(ownWidth);
    height = pixels(ownHeight);
    if (width < 0 || height < 0) {
      g_object_unref(handle);
      return fail(error, ownWidth > 0 && ownHeight > 0 ? "SVG: picture too large"
                                                       : "SVG: drawing has no size");
    }
  } else if (width <= 0 || height <= 0) {
    if (!(ownWidth > 0) || !(ownHeight > 0) || !std::isfinite(ownWidth) ||
        !std::isfinite(ownHeight)) {
      g_object_unref(handle);
      return fail(error, "SVG: drawing has no size");
    }
    double w = width > 0 ? width : std::round(height * ownWidth / ownHeight);
    double h = height > 0 ? height : std::round(width * ownHeight / ownWidth);
    if (!(w >= 1 && w <= kMaxSide && h >= 1 && h <= kMaxSide)) {
      g_object_unref(handle);
      return fail(error, w >= 1 && h >= 1 ? "SVG: picture too large" : "SVG: drawing has no size");
    }
    width = int(w);
    height = int(h);
  }
  if (!sizeAllowed(width, height)) {
    g_object_unref(handle);
    return fail(error,
                width <= 0 || height <= 0 ? "SVG: drawing has no size" : "SVG: picture too large");
  }

  auto bitmap = std::make_shared<BitmapData>(width, height, true, 0u);
  cairo_surface_t* surface =
      cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(bitmap->data()),
                                          CAIRO_FORMAT_ARGB32, width, height, bitmap->stride());
  cairo_t* cr = cairo_create(surface);
  RsvgRectangle viewport{0, 0, double(width), double(height)};
  gboolean ok = rsvg_handle_render_document(handle, cr, &viewport, &gerror);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
  g_object_unref(handle);
  if (!ok) {
    std::string message = gerror ? gerror->message : "cannot draw SVG";
    if (gerror) g_error_free(gerror);
    return fail(error, "SVG: " + message);
  }
  bitmap->touch();
  return bitmap;
}

}  // namespace platform

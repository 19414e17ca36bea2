/*
 * Saves cairo surfaces as JPEG or PNG and reports failure through a false result and a message
 * that starts with the path. JPEG rows are converted one at a time, so only a single RGB row is
 * held besides the surface.
 */
#include "ImageFile.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace artgen {

bool ImageFile::writeJpeg(cairo_surface_t* surface, const std::string& path, std::string* error) {
  // Finishes pending drawing before the pixels are read directly.
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface);
  const int h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  if (!data || w <= 0 || h <= 0) {
    *error = path + ": nothing to write";
    return false;
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    *error = path + ": cannot be written";
    return false;
  }
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  // The error handler must be in place before the compressor is created, since creation can
  // already report errors.
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, f);
  cinfo.image_width = static_cast<JDIMENSION>(w);
  cinfo.image_height = static_cast<JDIMENSION>(h);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // Defaults depend on the input colour space, so that is set first; quality and the other choices
  // come after, or they would be overwritten.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, kJpegQuality, TRUE);
  cinfo.dct_method = JDCT_ISLOW;
  cinfo.optimize_coding = TRUE;
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<unsigned char> row(static_cast<size_t>(w) * 3);
  // jpeg_write_scanlines advances next_scanline, which ends the loop. Rows are found by stride,
  // not width, because cairo may pad them.
  while (cinfo.next_scanline < cinfo.image_height) {
    // Cairo keeps native-endian 0xAARRGGBB words.
    const auto* px = reinterpret_cast<const uint32_t*>(data + cinfo.next_scanline * stride);
    for (int x = 0; x < w; ++x) {
      row[x * 3 + 0] = static_cast<unsigned char>((px[x] >> 16) & 0xFF);
      row[x * 3 + 1] = static_cast<unsigned char>((px[x] >> 8) & 0xFF);
      row[x * 3 + 2] = static_cast<unsigned char>(px[x] & 0xFF);
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  // Buffered data may reach the disk only on closing, so a full disk can first show up here.
  const bool ok = std::fclose(f) == 0;
  if (!ok) *error = path + ": write failed";
  return ok;
}

bool ImageFile::writePng(cairo_surface_t* surface, const std::string& path, std::string* error) {
  cairo_status_t st = cairo_surface_write_to_png(surface, path.c_str());
  if (st != CAIRO_STATUS_SUCCESS) {
    *error = path + ": " + cairo_status_to_string(st);
    return false;
  }
  return true;
}

}  // namespace artgen

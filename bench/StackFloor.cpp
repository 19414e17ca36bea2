// The floor of a start-up on this stack: a process of the program's own libraries that sets up
// the fonts as the program does, decodes one card face, lays out and draws one line of text with
// Pango and draws one 450 x 974 frame of them, then ends at once as the program ends.
//   StackFloor [--app-dir DIR]
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/io/ImageDecoder.h"
#include "platform/text/FontRegistry.h"

void registerEmbeddedResources();

int main(int argc, char** argv) {
  std::string appDir = SOLTARIN_BINARY_DIR;
  for (int i = 1; i + 1 < argc; i += 2)
    if (std::string(argv[i]) == "--app-dir") appDir = argv[i + 1];
  registerEmbeddedResources();
  platform::FontRegistry& fonts = platform::FontRegistry::embedded();
  std::ifstream in(appDir + "/Assets/Card-01.jpg", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto face = platform::ImageDecoder::decodeJpeg(bytes);
  if (!face) {
    std::fprintf(stderr, "the card face does not decode\n");
    return 1;
  }
  constexpr int W = 450, H = 974;
  std::vector<uint32_t> frame(size_t(W) * H);
  cairo_surface_t* target = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(frame.data()), CAIRO_FORMAT_RGB24, W, H, W * 4);
  cairo_t* cr = cairo_create(target);
  cairo_surface_t* picture = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(face->data()), CAIRO_FORMAT_RGB24, face->width(),
      face->height(), face->stride());
  cairo_save(cr);
  cairo_scale(cr, double(W) / face->width(), double(H) / face->height());
  cairo_set_source_surface(cr, picture, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_restore(cr);
  PangoLayout* layout = pango_layout_new(fonts.context());
  PangoFontDescription* font = pango_font_description_from_string("Times New Roman 28px");
  pango_layout_set_font_description(layout, font);
  pango_layout_set_text(layout, "Draw a card", -1);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_move_to(cr, 40, 400);
  pango_cairo_show_layout(cr, layout);
  cairo_surface_flush(target);
  const uint32_t seen = frame[size_t(410) * W + 60];
  std::fflush(nullptr);
  std::_Exit(seen == 0x12345678 ? 3 : 0);
}

// svgfallback: rasterises each drawing given to a PNG beside it in the output folder, for a
// system where the program cannot open librsvg. Small drawings are drawn at twice their size,
// as the program draws them: svgfallback --out DIR FILE.svg...
#include <librsvg/rsvg.h>

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  std::string out;
  int first = 1;
  if (argc > 2 && std::string(argv[1]) == "--out") out = argv[2], first = 3;
  if (out.empty() || first >= argc) {
    std::fprintf(stderr, "usage: svgfallback --out DIR FILE.svg...\n");
    return 2;
  }
  fs::create_directories(out);
  for (int i = first; i < argc; ++i) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(argv[i], &error);
    if (!handle) {
      std::fprintf(stderr, "svgfallback: %s: %s\n", argv[i], error ? error->message : "unreadable");
      return 1;
    }
    rsvg_handle_set_dpi(handle, 96);
    double w = 0, h = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) || w <= 0 || h <= 0) {
      std::fprintf(stderr, "svgfallback: %s: the drawing has no size\n", argv[i]);
      return 1;
    }
    const double k = w * h <= 256 * 256 ? 2 : 1;
    const int pw = int(w * k + 0.5), ph = int(h * k + 0.5);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
    cairo_t* cr = cairo_create(s);
    RsvgRectangle viewport{0, 0, double(pw), double(ph)};
    bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &error);
    cairo_destroy(cr);
    g_object_unref(handle);
    const fs::path target = fs::path(out) / fs::path(argv[i]).filename().replace_extension(".png");
    if (!drawn || cairo_surface_write_to_png(s, target.c_str()) != CAIRO_STATUS_SUCCESS) {
      std::fprintf(stderr, "svgfallback: cannot draw %s into %s\n", argv[i], target.c_str());
      cairo_surface_destroy(s);
      return 1;
    }
    cairo_surface_destroy(s);
  }
  return 0;
}

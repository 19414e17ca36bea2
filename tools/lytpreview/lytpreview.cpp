// Renders layouts to PNG so artwork can be checked by eye.
//   lytpreview [--assets DIR] [--size WxH] LAYOUT.lyt OUT.png
//   lytpreview [--assets DIR] --sheet OUT.png LAYOUT.lyt...   (a contact sheet, 4 a row)
#include <cairo.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/display/Stage.h"
#include "platform/host/Runtime.h"
#include "platform/io/LayoutLoader.h"
#include "platform/text/TextField.h"

void registerEmbeddedResources();

using namespace platform;

namespace {

// A file that cannot be opened gives an empty string instead of an error, so render() learns of
// trouble only from what the parser makes of the text.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string folderOf(const std::string& path) {
  size_t p = path.rfind('/');
  return p == std::string::npos ? "." : path.substr(0, p);
}

// Draws one layout into a w x h frame; false when it cannot be read.
bool render(const std::string& path, const std::string& assets, int w, int h,
            std::vector<uint32_t>& frame) {
  std::string error;
  // Without --assets, the layout's own folder serves as the assets folder: "a/b.lyt" gives "a",
  // and a bare "b.lyt" gives ".".
  auto def = LayoutLoader::parse(readFile(path), assets.empty() ? folderOf(path) : assets, error);
  if (!def) {
    std::fprintf(stderr, "lytpreview: %s: %s\n", path.c_str(), error.c_str());
    return false;
  }
  Stage stage;
  stage.setColor(0x202020);
  stage.addChild(def->instantiate());
  // renderTo() gets only a raw pointer, so the frame must already hold w * h pixels here.
  frame.assign(size_t(w) * h, 0);
  stage.renderTo(frame.data(), w, h);
  return true;
}

// Cairo borrows the frame's memory instead of copying it, so the vector must keep its size and
// stay alive until the surface is destroyed. RGB24 takes four bytes a pixel, hence the stride of w
// * 4, and ignores the top byte, so alpha never reaches the PNG.
bool writePng(std::vector<uint32_t>& frame, int w, int h, const std::string& out) {
  cairo_surface_t* s = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(frame.data()), CAIRO_FORMAT_RGB24, w, h, w * 4);
  bool ok = cairo_surface_write_to_png(s, out.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(s);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  registerEmbeddedResources();
  platform::Runtime runtime;
  std::string assets, sheet;
  int w = 640, h = 960;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--assets" && i + 1 < argc)
      assets = argv[++i];
    else if (a == "--sheet" && i + 1 < argc)
      sheet = argv[++i];
    else if (a == "--size" && i + 1 < argc)
      std::sscanf(argv[++i], "%dx%d", &w, &h);
    else
      files.push_back(a);
  }
  if (sheet.empty()) {
    if (files.size() != 2) {
      std::fprintf(stderr,
                   "usage: lytpreview [--assets DIR] [--size WxH] LAYOUT OUT.png\n"
                   "       lytpreview [--assets DIR] --sheet OUT.png LAYOUT...\n");
      return 2;
    }
    std::vector<uint32_t> frame;
    if (!render(files[0], assets, w, h, frame)) return 1;
    return writePng(frame, w, h, files[1]) ? 0 : 1;
  }
  // Contact sheet: each layout at 320 x 480 with its name under it.
  const int cw = 320, ch = 480, label = 28, cols = 4;
  // Rounds up, so a part-filled last row still gets its height: 5 files give (5 + 3) / 4 = 2 rows.
  int rows = int((files.size() + cols - 1) / cols);
  int sw = cols * cw, sh = rows * (ch + label);
  std::vector<uint32_t> out(size_t(sw) * sh, 0xFF101010);
  Stage labels(sw, sh);
  for (size_t i = 0; i < files.size(); ++i) {
    std::vector<uint32_t> frame;
    // Cells fill row by row: file 5 lands in column 1, row 1, at cx = 320, cy = 508.
    int cx = int(i % cols) * cw, cy = int(i / cols) * (ch + label);
    // A layout that cannot be read leaves its cell in the sheet's fill colour; its name is still
    // written below.
    if (render(files[i], assets, cw, ch, frame))
      for (int y = 0; y < ch; ++y)
        std::copy(frame.begin() + y * cw, frame.begin() + (y + 1) * cw,
                  out.begin() + size_t(cy + y) * sw + cx);
    auto t = TextField::create();
    TextFormat f;
    f.size = 18;
    f.color = 0xE0E0E0;
    t->setDefaultTextFormat(f);
    // With no slash, rfind() returns npos and adding 1 wraps to 0, which keeps the whole name.
    std::string name = files[i].substr(files[i].rfind('/') + 1);
    t->setText(name);
    t->setWidth(cw);
    t->setHeight(label);
    t->setPosition(cx + 4, cy + ch + 2);
    labels.addChild(t);
  }
  // Labels drawn over the sheet (the stage's design space is the sheet itself).
  std::vector<uint32_t> text(out.size());
  // Matches the sheet's fill, so the label strips blend with the empty cells.
  labels.setColor(0x101010);
  labels.renderTo(text.data(), sw, sh);
  // The label stage covers the whole sheet, so only the strip under each picture is copied;
  // copying everything would paint over the pictures. For file 5 that is rows 988 to 1015.
  for (int i = 0; i < int(files.size()); ++i) {
    int cx = (i % cols) * cw, cy = (i / cols) * (ch + label) + ch;
    for (int y = cy; y < cy + label; ++y)
      std::copy(text.begin() + size_t(y) * sw + cx, text.begin() + size_t(y) * sw + cx + cw,
                out.begin() + size_t(y) * sw + cx);
  }
  return writePng(out, sw, sh, sheet) ? 0 : 1;
}

// artgen: draws the deck's card faces and the application's pictures.
//
//   artgen --cards cards.txt --texts CardsTexts.xml --fonts DIR --assets DIR --resources DIR
//          [--sheet FILE.png] [--full-sheet FILE.png] [--only N[,N...]]
//
// --sheet lays the faces out at thumbnail size, --full-sheet at full size; --only draws the
// listed faces alone (and none of the screen pictures), to look at them side by side.
//
// Same inputs, same bytes: every random choice comes from seeds in cards.txt.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <cairo.h>

#include "CardDescription.h"
#include "CardFace.h"
#include "ContactSheet.h"
#include "DeckTexts.h"
#include "FontLibrary.h"
#include "ImageFile.h"
#include "ScreenArt.h"

namespace {

constexpr int kCards = 44;

int usage() {
  std::fprintf(stderr,
               "usage: artgen --cards FILE --texts FILE --fonts DIR --assets DIR --resources DIR"
               " [--sheet FILE.png] [--full-sheet FILE.png] [--only N[,N...]]\n");
  return 2;
}

struct Output {
  std::string error;
  bool ok = true;

  void jpeg(cairo_surface_t* s, const std::filesystem::path& p, bool keep = false) {
    if (ok) ok = artgen::ImageFile::writeJpeg(s, p.string(), &error);
    if (!keep) cairo_surface_destroy(s);
  }
  void png(cairo_surface_t* s, const std::filesystem::path& p) {
    if (ok) ok = artgen::ImageFile::writePng(s, p.string(), &error);
    cairo_surface_destroy(s);
  }
};

// "3,12,40": card numbers of the deck, in the order wanted.
bool parseNumbers(const std::string& list, std::vector<int>* out) {
  size_t from = 0;
  while (from <= list.size()) {
    const size_t comma = std::min(list.find(',', from), list.size());
    const std::string part = list.substr(from, comma - from);
    char* end = nullptr;
    const long n = std::strtol(part.c_str(), &end, 10);
    if (part.empty() || *end != '\0' || n < 1 || n > kCards) return false;
    out->push_back(static_cast<int>(n));
    from = comma + 1;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string cardsPath, textsPath, fontDir, assetsDir, resourcesDir, sheetPath, fullSheetPath;
  std::vector<int> only;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) return usage();
    const std::string v = argv[++i];
    if (a == "--cards")
      cardsPath = v;
    else if (a == "--texts")
      textsPath = v;
    else if (a == "--fonts")
      fontDir = v;
    else if (a == "--assets")
      assetsDir = v;
    else if (a == "--resources")
      resourcesDir = v;
    else if (a == "--sheet")
      sheetPath = v;
    else if (a == "--full-sheet")
      fullSheetPath = v;
    else if (a == "--only") {
      if (!parseNumbers(v, &only)) return usage();
    } else
      return usage();
  }
  if (cardsPath.empty() || textsPath.empty() || fontDir.empty() || assetsDir.empty() ||
      resourcesDir.empty())
    return usage();

  std::string error;
  std::vector<artgen::CardDescription> descriptions;
  if (!artgen::CardDescription::readFile(cardsPath, &descriptions, &error)) {
    std::fprintf(stderr, "artgen: %s\n", error.c_str());
    return 1;
  }
  artgen::DeckTexts texts;
  if (!texts.load(textsPath, &error)) {
    std::fprintf(stderr, "artgen: %s\n", error.c_str());
    return 1;
  }
  artgen::FontLibrary fonts(fontDir);
  if (!fonts.ok()) {
    std::fprintf(stderr, "artgen: cannot load font %s\n", fonts.missing().c_str());
    return 1;
  }
  // Every card needs exactly one description and a title; a gap would ship a missing picture.
  std::vector<const artgen::CardDescription*> byNumber(kCards + 1, nullptr);
  for (const artgen::CardDescription& s : descriptions) {
    if (s.number > kCards || byNumber[s.number]) {
      std::fprintf(stderr, "artgen: %s: card %d described %s\n", cardsPath.c_str(), s.number,
                   s.number > kCards ? "but the deck has 44 cards" : "twice");
      return 1;
    }
    byNumber[s.number] = &s;
  }
  for (int n = 1; n <= kCards; ++n) {
    if (!byNumber[n]) {
      std::fprintf(stderr, "artgen: %s: card %d has no description\n", cardsPath.c_str(), n);
      return 1;
    }
    if (texts.title(n).empty()) {
      std::fprintf(stderr, "artgen: %s: card %d has no title\n", textsPath.c_str(), n);
      return 1;
    }
  }

  std::error_code ec;
  std::filesystem::create_directories(assetsDir, ec);
  std::filesystem::create_directories(resourcesDir, ec);
  const std::filesystem::path assets(assetsDir), resources(resourcesDir);

  // Faces are independent of each other, so they are drawn side by side; each has its own
  // seeded generator, so the bytes do not depend on the order.
  artgen::CardFace face(fonts);
  std::vector<cairo_surface_t*> faces(kCards + 1, nullptr);
  std::vector<std::string> errors(kCards + 1), warnings(kCards + 1);
  const bool keepFaces = !sheetPath.empty() || !fullSheetPath.empty();
  std::vector<bool> wanted(kCards + 1, only.empty());
  for (int n : only) wanted[n] = true;
  std::atomic<int> next{1};
  auto work = [&] {
    for (int n = next++; n <= kCards; n = next++) {
      if (!wanted[n]) continue;
      cairo_surface_t* s =
          face.render(*byNumber[n], texts.title(n), texts.templateName(n), &warnings[n]);
      char file[32];
      std::snprintf(file, sizeof file, "Card-%02d.jpg", n);
      artgen::ImageFile::writeJpeg(s, (assets / file).string(), &errors[n]);
      if (!keepFaces)
        cairo_surface_destroy(s);
      else
        faces[n] = s;
    }
  };
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<std::thread> pool;
  for (unsigned i = 1; i < threads; ++i) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();

  Output out;
  for (int n = 1; n <= kCards; ++n) {
    if (!warnings[n].empty()) std::fprintf(stderr, "artgen: %s", warnings[n].c_str());
    if (!errors[n].empty() && out.ok) {
      out.ok = false;
      out.error = errors[n];
    }
  }
  if (std::any_of(warnings.begin(), warnings.end(),
                  [](const std::string& w) { return !w.empty(); }))
    return 1;
  // The sheet follows the order of --only, so faces can be compared in any arrangement.
  std::vector<cairo_surface_t*> sheet;
  if (only.empty()) {
    for (int n = 1; n <= kCards; ++n) sheet.push_back(faces[n]);
  } else {
    for (int n : only) sheet.push_back(faces[n]);
  }
  const int columns = only.empty() ? 11 : static_cast<int>(std::min<size_t>(only.size(), 11));
  if (!sheetPath.empty()) out.png(artgen::ContactSheet::compose(sheet, columns), sheetPath);
  if (!fullSheetPath.empty())
    out.png(artgen::ContactSheet::compose(sheet, columns, true), fullSheetPath);
  for (cairo_surface_t* s : faces)
    if (s) cairo_surface_destroy(s);

  if (only.empty()) {
    artgen::ScreenArt art(fonts);
    cairo_surface_t* back = art.cardBack();
    out.jpeg(art.cardBackDimmed(back), assets / "CardBackDimmed.jpg");
    out.jpeg(back, assets / "CardBack.jpg");
    out.jpeg(art.background(), assets / "Background.jpg");
    out.jpeg(art.cardSlot(), assets / "CardSlot.jpg");
    out.png(art.journalEntryBackground(), assets / "JournalEntryBackground.png");
    out.png(art.button(420, 96, false), assets / "ButtonIdle.png");
    out.png(art.button(420, 96, true), assets / "ButtonPressed.png");
    out.png(art.button(520, 120, false), assets / "BigButtonIdle.png");
    out.png(art.button(520, 120, true), assets / "BigButtonPressed.png");
    cairo_surface_t* title = art.titleScreen();
    out.jpeg(title, assets / "TitleScreen.jpg", true);
    out.jpeg(title, resources / "TitleScreen.jpg");
    out.jpeg(art.splash(), resources / "Splash.jpg");
  }
  if (!out.ok) {
    std::fprintf(stderr, "artgen: %s\n", out.error.c_str());
    return 1;
  }
  return 0;
}

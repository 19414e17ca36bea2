/*
 * Draws the journal as a PDF in memory, one page for each non-null entry, or a single page with a
 * notice when there is none. The writer owns the cairo surface and two Pango contexts, and wraps
 * them in two Page objects that share one cairo context and differ only in fonts. For each entry,
 * the places from the catalogue are matched by index with the card numbers from the record, and a
 * y cursor moves down the page by the heights the text calls return. Cairo hands the PDF bytes to
 * a callback that appends them to the caller's string.
 */
#include "app/Readings/JournalBook.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <pugixml.hpp>

#include "app/Cards/CardsFactory.h"
#include "app/Readings/Reading.h"
#include "app/Tools/_.h"
#include "larkmoss/tools/AssetLoader.h"
#include "platform/display/BitmapData.h"
#include "platform/display/MovieClip.h"
#include "platform/text/FontRegistry.h"
#include "platform/text/HtmlTextParser.h"
#include "platform/text/TextField.h"

namespace app {

namespace {

// Both are in points, like the page size: the blank border on each side and the greatest height
// the spread may take.
constexpr double kMargin = 50;
constexpr double kSpreadHeight = 300;
// Pictures are embedded at about this many pixels an inch.
constexpr double kPictureDpi = 200;

struct Position {
  std::string name;
  double x = 0, y = 0, width = 0, height = 0;  // in the layout's space
};

// The whole string must be the number: "12" gives 12, while "", "12a", " 12" and "+12" give
// nothing, since from_chars skips no space and takes no plus sign. A number too large for 32 bits
// gives nothing either.
std::optional<int32_t> whole(const std::string& pText) {
  int32_t value = 0;
  auto [end, error] = std::from_chars(pText.data(), pText.data() + pText.size(), value);
  if (pText.empty() || error != std::errc() || end != pText.data() + pText.size())
    return std::nullopt;
  return value;
}

// The positions of a reading type with their places on its layout; none for a type the
// catalogue lacks.
std::vector<Position> positionsOf(int32_t pType) {
  std::vector<Position> positions;
  auto& assets = larkmoss::tools::AssetLoader::getInstance();
  auto catalogue = assets.getXML(Reading::CATALOGUE);
  if (!catalogue) return positions;
  for (pugi::xml_node reading : catalogue->child("Readings").children("Reading")) {
    // A missing or malformed type attribute yields no value, which is unequal to every number, so
    // that reading is passed over.
    if (whole(reading.attribute("type").as_string()) != pType) continue;
    platform::MovieClipPtr layout = assets.getSwf(reading.attribute("model").as_string());
    int n = 0;
    for (pugi::xml_node card : reading.children("Card")) {
      // Slot names count from 1, so the second Card node takes its place from "cardSlot2".
      ++n;
      Position p;
      p.name = card.child("Name").text().as_string();
      auto* place = layout ? dynamic_cast<const platform::TextField*>(
                                 layout->getChildByName("cardSlot" + std::to_string(n)))
                           : nullptr;
      // Without a layout or a matching text field the position keeps a box of zeros. It is still
      // added below, because the index is what ties a position to its card.
      if (place) {
        p.x = place->x();
        p.y = place->y();
        p.width = place->width();
        p.height = place->height();
      }
      positions.push_back(p);
    }
    break;
  }
  return positions;
}

// Gives one element for each part between commas, blank when the part is no valid card, so later
// cards keep their slots: "5,,-12" gives 5, nothing, -12. An empty string gives one blank element.
std::vector<std::optional<int32_t>> cardsOf(const std::string& pCards) {
  std::vector<std::optional<int32_t>> cards;
  for (size_t start = 0;;) {
    size_t comma = pCards.find(',', start);
    // For the last part `comma` is npos, and npos minus `start` is still at least the length left,
    // so substr takes the rest.
    std::optional<int32_t> card = whole(pCards.substr(start, comma - start));
    // Valid cards run from 1 to 44 with either sign. The widening to 64 bits is needed because the
    // absolute value of the lowest int32_t does not fit in 32.
    if (card && (*card == 0 || std::abs(int64_t(*card)) > 44)) card.reset();
    cards.push_back(card);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return cards;
}

// The text of HTML as a reader sees it, paragraphs on lines of their own.
std::string plainText(const std::string& pHtml) {
  std::string text;
  for (const platform::TextParagraph& p :
       platform::HtmlTextParser::parse(pHtml, platform::TextFormat::defaults())) {
    if (!text.empty()) text += "\n";
    text += p.text();
  }
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  while (!text.empty() && (text.front() == '\n' || text.front() == ' ')) text.erase(0, 1);
  return text;
}

// Borrows both contexts and frees neither; they must stay alive for as long as the object draws.
class Page {
 public:
  Page(cairo_t* pCr, PangoContext* pContext) : _cr(pCr), _context(pContext) {}

  // Draws `pText` from the current line in the given size and weight; returns its height.
  double text(const std::string& pText, double pSize, bool pBold, double pX, double pY,
              double pWidth, PangoAlignment pAlign = PANGO_ALIGN_LEFT, double pGrey = 0.1) {
    PangoLayout* layout = pango_layout_new(_context);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, platform::FontRegistry::kSerif);
    // An absolute size ignores the context's resolution, so a size of 12 means 12 units of the
    // page, which are points here.
    pango_font_description_set_absolute_size(font, pSize * PANGO_SCALE);
    pango_font_description_set_weight(font, pBold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(layout, font);
    pango_layout_set_width(layout, int(pWidth * PANGO_SCALE));
    // Breaks between words where it can, and inside a word only when that word alone is wider than
    // the line.
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(layout, pAlign);
    pango_layout_set_text(layout, pText.data(), int(pText.size()));
    int w = 0, h = 0;
    // The size covers all wrapped lines and comes in Pango units, hence the division on return.
    // Callers add the result to their y to find the next free line.
    pango_layout_get_size(layout, &w, &h);
    cairo_set_source_rgb(_cr, pGrey, pGrey, pGrey);
    cairo_move_to(_cr, pX, pY);
    pango_cairo_show_layout(_cr, layout);
    pango_font_description_free(font);
    g_object_unref(layout);
    return double(h) / PANGO_SCALE;
  }

  // The sign carries the orientation: 7 and -7 both use the picture "Card-7", and the negative one
  // is turned half round. Without a usable picture the place is filled with light grey.
  void card(int32_t pCard, double pX, double pY, double pWidth, double pHeight) {
    auto picture = larkmoss::tools::AssetLoader::getInstance().getBitmap(
        "Card-" + std::to_string(std::abs(pCard)));
    // Paired with the restore at the end, so the translation, rotation, scale and source set here
    // do not reach the next drawing.
    cairo_save(_cr);
    if (picture && picture->width() > 0 && picture->height() > 0) {
      // Fitted into the place, the proportions kept.
      const double k = std::min(pWidth / picture->width(), pHeight / picture->height());
      const double w = picture->width() * k, h = picture->height() * k;
      const double x = pX + (pWidth - w) / 2, y = pY + (pHeight - h) / 2;
      // There are 72 points to an inch, so a picture 100 points wide gets int(100 / 72 * 200) =
      // 277 pixels. The inner limit avoids enlarging a smaller original, the outer one keeps a
      // tiny place from asking for zero pixels.
      const int pw = std::max(1, std::min(picture->width(), int(w / 72 * kPictureDpi)));
      const int ph = std::max(1, std::min(picture->height(), int(h / 72 * kPictureDpi)));
      auto small = picture->downscaled(pw, ph);
      if (small && small->data()) {
        // Cairo's own copy: the document keeps the picture until the page is finished.
        cairo_surface_t* surface =
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, small->width(), small->height());
        // Cairo requires a flush before its pixels are touched directly and a dirty mark
        // afterwards. Rows are copied one at a time because each image has its own stride.
        cairo_surface_flush(surface);
        unsigned char* rows = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int row = 0; row < small->height(); ++row)
          std::memcpy(rows + size_t(row) * stride,
                      reinterpret_cast<const unsigned char*>(small->data()) +
                          size_t(row) * small->stride(),
                      size_t(small->stride()));
        cairo_surface_mark_dirty(surface);
        // The origin moves to the middle of the picture, so the half turn leaves it in the same
        // place. The source is then set back by half its size, in pixels because the scale already
        // applies.
        cairo_translate(_cr, x + w / 2, y + h / 2);
        if (pCard < 0) cairo_rotate(_cr, M_PI);
        cairo_scale(_cr, w / small->width(), h / small->height());
        cairo_set_source_surface(_cr, surface, -small->width() / 2.0, -small->height() / 2.0);
        cairo_paint(_cr);
        // Gives up only this method's reference; cairo holds its own for as long as it needs the
        // image.
        cairo_surface_destroy(surface);
      }
    } else {
      cairo_set_source_rgb(_cr, 0.85, 0.85, 0.85);
      cairo_rectangle(_cr, pX, pY, pWidth, pHeight);
      cairo_fill(_cr);
    }
    cairo_restore(_cr);
  }

 private:
  cairo_t* _cr;
  PangoContext* _context;
};

// Cairo calls this with successive pieces of the document. `pClosure` is the string given when the
// surface was made, and it must outlive the finishing of that surface.
cairo_status_t append(void* pClosure, const unsigned char* pData, unsigned int pLength) {
  static_cast<std::string*>(pClosure)->append(reinterpret_cast<const char*>(pData), pLength);
  return CAIRO_STATUS_SUCCESS;
}

// `pUserPage` draws the user's own words, in any character the machine has a font for.
void drawReading(Page& pPage, Page& pUserPage, cairo_t* pCr, const JournalEntry& pEntry,
                 int pNumber) {
  const double width = JournalBook::PAGE_WIDTH - 2 * kMargin;
  double y = kMargin;
  // A record may hold the input field's prompt as its topic; it then counts as having none, and
  // the substitute title is drawn in the application's fonts.
  const std::string prompt = _("ENTER_TOPIC").value_or("");
  const bool topic = !pEntry.question.empty() && pEntry.question != prompt;
  y += (topic ? pUserPage : pPage)
           .text(topic ? pEntry.question : _("JOURNAL_NO_TOPIC").value_or("Reading"), 22, true,
                 kMargin, y, width);
  y += 4;
  y += pPage.text(JournalEntry::formatDate(pEntry.time), 12, false, kMargin, y, width,
                  PANGO_ALIGN_LEFT, 0.35);
  y += 16;

  std::vector<Position> positions = positionsOf(pEntry.type);
  const std::vector<std::optional<int32_t>> cards = cardsOf(pEntry.cards);
  if (positions.empty()) {
    // A kind of reading this deck does not know: its cards in a row, without names.
    for (size_t i = 0; i < cards.size(); ++i) positions.push_back({"", double(i) * 210, 0, 196, 294});
  }
  // The spread, scaled from the layout's space into the page's.
  double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
  // The bounds start inverted, so the first position sets all four. If every box is zero, as
  // without a layout, right equals left and the spread is skipped.
  for (const Position& p : positions) {
    left = std::min(left, p.x);
    top = std::min(top, p.y);
    right = std::max(right, p.x + p.width);
    bottom = std::max(bottom, p.y + p.height);
  }
  if (right > left && bottom > top) {
    // The smaller ratio keeps the whole spread inside both limits. Three cards in the fallback row
    // span 616 by 294: 495.28 / 616 = 0.804 is less than 300 / 294, so the spread fills the width
    // and stands about 236 points high.
    const double k = std::min(width / (right - left), kSpreadHeight / (bottom - top));
    const double offsetX = kMargin + (width - (right - left) * k) / 2;
    for (size_t i = 0; i < positions.size(); ++i) {
      const Position& p = positions[i];
      const double x = offsetX + (p.x - left) * k, py = y + (p.y - top) * k;
      // A slot whose card is absent or invalid shows as an empty frame.
      if (i < cards.size() && cards[i]) {
        pPage.card(*cards[i], x, py, p.width * k, p.height * k);
      } else {
        cairo_set_source_rgb(pCr, 0.8, 0.8, 0.8);
        cairo_rectangle(pCr, x, py, p.width * k, p.height * k);
        cairo_stroke(pCr);
      }
      // The number under a place matches the one that opens its paragraph in the list below; a
      // single card needs neither.
      if (positions.size() > 1)
        pPage.text(std::to_string(i + 1), 10, true, x, py + p.height * k + 2, p.width * k,
                   PANGO_ALIGN_CENTER, 0.35);
    }
    // The extra 24 points leave room for the numbers drawn beneath the lowest places.
    y += (bottom - top) * k + 24;
  }

  const CardsFactory& deck = CardsFactory::instance();
  // A reading has one page, so the list ends before a position that would start at or beyond y =
  // 791.89, the bottom margin.
  for (size_t i = 0; i < positions.size() && y < JournalBook::PAGE_HEIGHT - kMargin; ++i) {
    // The heading is built up in parts, for example "2. " + name + ": " + card title + " (upside
    // down)"; a slot without a card ends in "-" and has no message.
    std::string heading = positions.size() > 1 ? std::to_string(i + 1) + ". " : std::string();
    if (!positions[i].name.empty()) heading += positions[i].name + ": ";
    std::string message;
    if (i < cards.size() && cards[i]) {
      CardData data = deck.loadCardData(*cards[i]);
      heading += plainText(data.text1);
      if (*cards[i] < 0) heading += " " + _("JOURNAL_UPSIDE_DOWN").value_or("(upside down)");
      message = plainText(data.text2);
    } else {
      heading += "-";
    }
    y += pPage.text(heading, 12.5, true, kMargin, y, width);
    y += 2;
    if (!message.empty()) y += pPage.text(message, 10.5, false, kMargin, y, width);
    y += 10;
  }
  // The footer has a fixed y of 806.89, below the limit at which the list stops.
  pPage.text("Soltarin - " + std::to_string(pNumber), 9, false, kMargin,
             JournalBook::PAGE_HEIGHT - kMargin / 2 - 10, width, PANGO_ALIGN_CENTER, 0.5);
}

}  // namespace

bool JournalBook::write(const std::vector<JournalEntryPtr>& pEntries, std::string& pBytes,
                        std::string& pError) {
  // The stream callback only appends, so anything left in the string would end up in front of the
  // PDF.
  pBytes.clear();
  cairo_surface_t* surface =
      cairo_pdf_surface_create_for_stream(append, &pBytes, PAGE_WIDTH, PAGE_HEIGHT);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE,
                                 _("JOURNAL_TITLE").value_or("Journal").c_str());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "Soltarin");
  cairo_t* cr = cairo_create(surface);
  // A context of its own: the shared one is set for the screen's pixels.
  platform::FontRegistry& fonts = platform::FontRegistry::instance();
  PangoContext* context = pango_font_map_create_context(fonts.fontMap());
  PangoContext* userContext = pango_font_map_create_context(fonts.userTextFontMap());
  // Matches each Pango context to the cairo target, so that text is measured with the settings it
  // is drawn with.
  pango_cairo_update_context(cr, context);
  pango_cairo_update_context(cr, userContext);
  Page page(cr, context), userPage(cr, userContext);
  int number = 0;
  for (const JournalEntryPtr& entry : pEntries) {
    if (!entry) continue;
    // The page number counts drawn entries only, so a null entry leaves neither a blank page nor a
    // gap.
    drawReading(page, userPage, cr, *entry, ++number);
    cairo_show_page(cr);
  }
  // Shows the notice on a page of its own, so an empty journal still gives a document with a page
  // to open.
  if (number == 0) {
    page.text(_("JOURNAL_EMPTY").value_or(""), 22, true, kMargin, kMargin,
              PAGE_WIDTH - 2 * kMargin);
    cairo_show_page(cr);
  }
  g_object_unref(userContext);
  g_object_unref(context);
  cairo_destroy(cr);
  // Finishing writes out the rest of the document through the callback, so the status is read
  // after it, and before the destroy that may free the surface.
  cairo_surface_finish(surface);
  const cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    pError = std::string("cannot make the PDF: ") + cairo_status_to_string(status);
    // Drops the partial output, so a failed call leaves no bytes behind.
    pBytes.clear();
    return false;
  }
  return true;
}

}  // namespace app

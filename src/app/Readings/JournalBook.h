#pragma once

#include <string>
#include <vector>

#include "app/Readings/JournalEntry.h"

namespace app {

// The journal as a book to print: a PDF of one A4 page a reading, with its date and topic,
// the spread laid out as the reading screen lays it out, with the card pictures (a card drawn
// upside down shown so), and each position's name with its card's title and message. Drawn
// with cairo and Pango in the application's own fonts, as the screens are. Needs the loaded
// deck: the catalogue of readings, their layouts and the card pictures.
class JournalBook {
 public:
  // A4 in points.
  static constexpr double PAGE_WIDTH = 595.28;
  static constexpr double PAGE_HEIGHT = 841.89;

  // The document's bytes; false with `pError` when cairo could not make it.
  static bool write(const std::vector<JournalEntryPtr>& pEntries, std::string& pBytes,
                    std::string& pError);
};

}  // namespace app

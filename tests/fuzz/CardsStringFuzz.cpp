// The cards string of a saved reading, as a replay splits and reads it: every piece either
// names a card (1 to 44, negative upside down) or is refused, whatever the record holds.
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "app/Readings/Reading.h"
#include "platform/base/StringHelpers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string cards(fuzzsupport::text(data, size));
  for (const std::string& piece : platform::StringHelpers::split(cards, ',')) {
    auto card = app::Reading::parseCardNumber(piece);
    if (card && (*card == 0 || std::abs(*card) > 44))
      fuzzsupport::broken("a piece read as a card outside the deck: " + piece);
  }
  return 0;
}

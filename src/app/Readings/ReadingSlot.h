#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/Cards/CardPreview.h"
#include "platform/display/Sprite.h"

namespace app {

// One position of a reading: the empty place while it waits for its card, then the small card
// put in it. Pointer events on anything inside go to the slot itself.
class ReadingSlot : public platform::Sprite {
 public:
  ReadingSlot() { setMouseChildren(false); }
  static std::shared_ptr<ReadingSlot> create() { return std::make_shared<ReadingSlot>(); }

  // The small card in the slot, or none while it is empty.
  CardPreviewPtr preview() const { return _preview; }
  void setPreview(CardPreviewPtr pPreview) { _preview = std::move(pPreview); }

  std::string slotName;
  // "%name%" already replaced in the three texts below.
  std::string label;
  std::string instructions;
  std::string information;
  // Centre of the slot's final place.
  int32_t finalX = 0;
  int32_t finalY = 0;
  // 0-based index of the position, set when a card is put in it.
  int32_t number = 0;
  // Negative for a card upside down; 0 while empty.
  int32_t cardNumber = 0;

 private:
  CardPreviewPtr _preview;
};

using ReadingSlotPtr = std::shared_ptr<ReadingSlot>;

}  // namespace app

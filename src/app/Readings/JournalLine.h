#pragma once

#include <memory>

#include "app/Readings/JournalEntry.h"
#include "larkmoss/ui/BitmapTF.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"

namespace app {

// One line of the journal list: the entry's date above its topic, over the line's background.
// A press anywhere on it is a press on the line.
class JournalLine : public platform::Sprite {
 public:
  static constexpr const char* LAYOUT = "JournalLine";
  static constexpr const char* BACKGROUND = "JournalEntryBackground";

  JournalLine();
  static std::shared_ptr<JournalLine> create() { return std::make_shared<JournalLine>(); }

  void setData(JournalEntryPtr pEntry);

  const larkmoss::ui::BitmapTFPtr& dateLabel() const { return _date; }
  const larkmoss::ui::BitmapTFPtr& questionLabel() const { return _question; }

  // The entry shown.
  JournalEntryPtr entry;

 private:
  // Holds everything, centred across the design width.
  platform::SpritePtr _body;
  platform::BitmapPtr _background;
  larkmoss::ui::BitmapTFPtr _date;
  larkmoss::ui::BitmapTFPtr _question;
};

using JournalLinePtr = std::shared_ptr<JournalLine>;

}  // namespace app

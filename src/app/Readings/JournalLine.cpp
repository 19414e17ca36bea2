#include "app/Readings/JournalLine.h"

#include "app/Settings.h"
#include "larkmoss/tools/AssetLoader.h"
#include "larkmoss/tools/FormHelper.h"
#include "larkmoss/tools/StringTools.h"
#include "platform/text/TextField.h"

namespace app {

using larkmoss::tools::FormHelper;

JournalLine::JournalLine() : _body(platform::Sprite::create()) {
  auto& assets = larkmoss::tools::AssetLoader::getInstance();
  if (auto pixels = assets.getBitmap(BACKGROUND)) {
    _background = platform::Bitmap::create(pixels, true);
    _body->addChild(_background);
    // A background narrower than the screen stands in its middle.
    _body->setX(std::max(0, Settings::CARD_WIDTH - pixels->width()) / 2.0);
  }
  if (platform::MovieClipPtr layout = assets.getSwf(LAYOUT)) {
    auto field = [&](const char* pName) {
      return dynamic_cast<platform::TextField*>(layout->getChildByName(pName));
    };
    _date = FormHelper::cloneTextField(field("txtDate"));
    _question = FormHelper::cloneTextField(field("txtQuestion"));
    // A topic longer than the line ends in an ellipsis rather than in half a letter.
    // The topic is the user's own: any character shows, from the machine's fonts if need be.
    if (_question) {
      _question->textfield->setMaxLines(1);
      _question->textfield->setUserText(true);
    }
    for (const auto& label : {_date, _question})
      if (label) _body->addChild(label);
  }
  addChild(_body);
  setMouseChildren(false);
  setButtonMode(true);
  setUseHandCursor(true);
}

void JournalLine::setData(JournalEntryPtr pEntry) {
  entry = std::move(pEntry);
  if (!entry) return;
  if (_date)
    FormHelper::setTextFieldText(*_date,
                                 "<u>Date: " + JournalEntry::formatDate(entry->time) + "</u>",
                                 Settings::DEFAULT_READINGS_FONT);
  if (_question)
    FormHelper::setTextFieldText(*_question,
                                 larkmoss::tools::StringTools::cleanHtml(entry->shownQuestion()),
                                 Settings::DEFAULT_READINGS_FONT);
}

}  // namespace app

/*
 * Draws a card's text side into pictures once, then scrolls the long text by moving its picture
 * beneath strips cut from the artwork. The constructor fills copies of the layout's text fields,
 * measures the text and builds a scroller only when the text is taller than its zone. That
 * scroller joins the panel in activateScrollingText() and leaves it in deactivateScrollingText().
 * The layout is shared, so its arrows are borrowed and go back in cleanup() or, at the latest, in
 * the destructor.
 */
#include "app/Cards/CardText.h"

#include <algorithm>
#include <cmath>

#include "app/Cards/Card.h"
#include "app/CustomFunctions.h"
#include "app/Interface/ToolbarRequest.h"
#include "app/Settings.h"
#include "app/Tools/ApplicationManager.h"
#include "larkmoss/tools/AssetLoader.h"
#include "larkmoss/tools/FormHelper.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/events/MouseEvent.h"

namespace app {

using larkmoss::tools::FormHelper;
using platform::Bitmap;
using platform::BitmapData;
using platform::StageQuality;

namespace {

// Null when there is no layout, no child of that name, or a child that is not a text field;
// callers use it to test what a layout offers.
platform::TextField* textFieldIn(const platform::MovieClipPtr& pLayout, const char* pName) {
  return pLayout ? dynamic_cast<platform::TextField*>(pLayout->getChildByName(pName)) : nullptr;
}

}  // namespace

CardText::CardText(const Card& pCard, const std::string& pTextModel, const std::string& pExtraInfo,
                   bool pFullMeaning, double pContentScaleY) {
  const CardData& d = pCard.cardData;
  ApplicationManager& app = ApplicationManager::instance();
  const int width = app.initialWidth > 0 ? app.initialWidth : Settings::CARD_WIDTH;
  const int height = app.initialHeight > 0 ? app.initialHeight : Settings::CARD_HEIGHT;

  _card = larkmoss::tools::AssetLoader::getInstance().getSwf(pTextModel);

  if (platform::TextField* source = textFieldIn(_card, "txtTitle")) {
    platform::Rectangle bounds = source->getBounds(_card.get());
    _title = _fittedCopy("txtTitle", CustomFunctions::getBackCardTitle(d));
    // Centres the text within the layout's field: a field at y 40, 100 high, with text 60 high
    // puts the title at 20 + 40 = 60.
    _title->setY((bounds.height - _title->textHeight()) / 2 + bounds.y);
  }
  if (textFieldIn(_card, "txtMessage"))
    _message = _fittedCopy("txtMessage", CustomFunctions::getBackSecondCardTitle(d, pFullMeaning));

  double zoneLimit = 0;
  if (platform::TextField* source = textFieldIn(_card, "txtCardText")) {
    _cardText = FormHelper::cloneRealTextField(source);
    // Read from the layout's own field, as the copy's height is changed below to follow its text.
    zoneLimit = source->height();
    _cardText->setHtmlText(CustomFunctions::getFullBackCardText(
        d, pFullMeaning, pExtraInfo, ApplicationManager::instance().getVersionNumber()));
    _cardText->setHeight(std::floor(_cardText->textHeight() + TEXT_FIELD_EXTRA));
  }

  if (_card) {
    _upArrow = _card->childByName("UpArrow");
    _downArrow = _card->childByName("DownArrow");
    // Both indices are taken while both arrows are still in the layout; moving one out first would
    // shift the other's.
    _upArrowIndex = _card->getChildIndex(_upArrow.get());
    _downArrowIndex = _card->getChildIndex(_downArrow.get());
  }
  // Hidden before the layout is drawn, so that the arrows do not become part of the fixed picture.
  if (_upArrow) _upArrow->setVisible(false);
  if (_downArrow) _downArrow->setVisible(false);

  // The pictures below are shown stretched with the stage: what is drawn into them keeps its
  // own shape there.
  const double stretch = app.stage ? app.stage->stretchAspect() : 1;
  // The title and message are drawn with the artwork, then taken out again: the layout is
  // shared and must stay as it was.
  auto art = BitmapData::create(width, height, false, 0xFF000000);
  if (_card) {
    if (_title) _card->addChild(_title);
    if (_message) _card->addChild(_message);
    art->draw(*_card, {}, StageQuality::Medium, false, stretch);
    if (_title) _card->removeChild(_title.get());
    if (_message) _card->removeChild(_message.get());
  }
  background = Bitmap::create(art, true);
  addChild(background);

  _textScroller = platform::Sprite::create();
  _textScroller->setScaleY(pContentScaleY);
  if (!_cardText) return;

  const double fieldX = _cardText->x();
  const int fieldWidth = std::max(1, int(_cardText->width()));
  // A copy 1500 high in a layout field of 600 gives a zone of 600; a copy 120 high gives the
  // minimum of 200.
  _textZoneHeight = std::max(MIN_ZONE_HEIGHT, int(std::min(_cardText->height(), zoneLimit)));
  _topTextScroller = int(_cardText->y());

  auto textPixels =
      BitmapData::create(fieldWidth, std::max(1, int(_cardText->textHeight())), true, 0x00FFFFFF);
  textPixels->draw(*_cardText, {}, StageQuality::Medium, false, stretch * pContentScaleY);
  // Height as shown, in the same units as the zone: 1200 pixels at a scale of 1.25 count as 1500.
  // A text exactly as high as its zone does not scroll.
  _cardTextBitmapHeight = int(textPixels->height() * pContentScaleY);
  cardTextBitmap = Bitmap::create(textPixels, true);
  const bool scrolls = _cardTextBitmapHeight > _textZoneHeight;
  if (!scrolls) cardTextBitmap->setY((_textZoneHeight - _cardTextBitmapHeight) / 2.0);
  cardTextBitmap->setX(fieldX);
  _textScroller->addChild(cardTextBitmap);
  _textScroller->setY(_topTextScroller);

  auto top = BitmapData::create(fieldWidth, std::max(1, _topTextScroller), true, 0);
  top->copyPixels(*art, {fieldX, 0, double(top->width()), double(top->height())}, {0, 0});
  _topMask = Bitmap::create(top);
  _topMask->setPosition(fieldX, 0);

  // With the text at 300 and a zone of 500 the strip starts at 800 and is 161 high; its source
  // then starts at 961 - 161 = 800 as well, so it matches the artwork beneath.
  const int bottomTop = _topTextScroller + _textZoneHeight;
  auto bottom =
      BitmapData::create(fieldWidth, std::max(1, MASK_BOTTOM - bottomTop), false, 0xFF000000);
  bottom->copyPixels(*art,
                     {fieldX, double(MASK_BOTTOM - bottom->height()), double(bottom->width()),
                      double(bottom->height())},
                     {0, 0});
  _bottomMask = Bitmap::create(bottom);
  _bottomMask->setPosition(fieldX, bottomTop);

  if (!scrolls) {
    addChild(_textScroller);
    return;
  }
  _scroller =
      std::make_shared<larkmoss::ui::IPhoneScroll>(_textScroller, app.stage.get(), _textZoneHeight);
  // Masks go in before the arrows, so the arrows lie over them and stay visible.
  _scroller->addChild(_topMask);
  _scroller->addChild(_bottomMask);
  auto arrow = [this](const platform::DisplayObjectPtr& pArrow, bool pDown) {
    if (!pArrow) return platform::Subscription();
    _scroller->addChild(pArrow);
    if (auto* button = dynamic_cast<platform::InteractiveObject*>(pArrow.get()))
      button->setButtonMode(true);
    // The handler holds a bare this; its subscription is reset in _giveArrowsBack(), which the
    // destructor also calls, so it does not outlive the panel.
    return pArrow->subscribe(platform::MouseEvent::CLICK, [this, pDown](platform::Event&) {
      ToolbarRequest::raise(*this, ToolbarRequest::HIDE);
      if (!_scroller) return;
      // The down arrow moves the text up: lower lines come into view as the text's y gets smaller,
      // which is also how _updateArrows() reckons.
      pDown ? _scroller->scrollUp() : _scroller->scrollDown();
    });
  };
  _upClick = arrow(_upArrow, false);
  _downClick = arrow(_downArrow, true);
}

CardText::~CardText() {
  // A panel dropped without cleanup() must not leave the shared layout without its arrows.
  _giveArrowsBack();
}

// The layout must hold a text field called pName: the copy is used without a test, so callers
// check with textFieldIn() first.
platform::TextFieldPtr CardText::_fittedCopy(const char* pName, const std::string& pText) {
  platform::TextFieldPtr copy = FormHelper::cloneRealTextField(textFieldIn(_card, pName));
  FormHelper::setTextAdaptFontSize(pText, *copy, TITLE_MARGIN);
  return copy;
}

void CardText::activateScrollingText() {
  if (!_scroller || _scrollActivated) return;
  _scrollActivated = true;
  _frame = subscribe(platform::Event::ENTER_FRAME, [this](platform::Event&) { _updateArrows(); });
  addChild(_scroller);
  _scroller->start();
  _updateArrows();
}

void CardText::deactivateScrollingText() {
  if (!_scrollActivated) return;
  // No null test is needed, as _scrollActivated is set only when there is a scroller.
  _scroller->stop();
  _scrollActivated = false;
  _frame.reset();
  removeChild(_scroller.get());
}

void CardText::_updateArrows() {
  const double y = _textScroller->y();
  // With the text at 300, a zone of 500 and a picture 1200 high, y = 300 shows only the down
  // arrow; at y = -400 the picture ends at 800, the zone's end, and only the up arrow shows.
  if (_upArrow) _upArrow->setVisible(y < _topTextScroller);
  if (_downArrow)
    _downArrow->setVisible(y + _cardTextBitmapHeight > _topTextScroller + _textZoneHeight);
}

void CardText::cleanup() {
  // Comes first, as it still needs the scroller that is released below.
  deactivateScrollingText();
  if (_scroller) {
    for (const auto& o : {_topMask, _bottomMask}) _scroller->removeChild(o.get());
    for (const auto& o : {_upArrow, _downArrow})
      if (o) _scroller->removeChild(o.get());
    _scroller->cleanup();
  }
  _giveArrowsBack();
  _scroller.reset();
  if (cardTextBitmap) {
    if (cardTextBitmap->bitmapData()) cardTextBitmap->bitmapData()->dispose();
    _textScroller->removeChild(cardTextBitmap.get());
    cardTextBitmap.reset();
  }
}

void CardText::_giveArrowsBack() {
  // The arrows outlive this panel in the shared layout, so its click handlers are dropped before
  // they go back.
  _upClick.reset();
  _downClick.reset();
  if (!_card) return;
  // Lower index first, so each goes back where it was.
  std::pair<int, platform::DisplayObjectPtr> arrows[2] = {{_upArrowIndex, _upArrow},
                                                          {_downArrowIndex, _downArrow}};
  // With indices 4 and 5 in a layout of six, four children remain while both arrows are out, so
  // index 5 exists only once the other arrow is back at 4.
  if (arrows[1].first < arrows[0].first) std::swap(arrows[0], arrows[1]);
  for (auto& [index, arrow] : arrows) {
    // Covers arrows that were not moved out, as with a short text, and a second call after
    // cleanup().
    if (!arrow || arrow->parent() == _card.get()) continue;
    // Only an arrow still held by this panel goes back; one taken by another is left there.
    if (arrow->parent() && arrow->parent() != _scroller.get()) continue;
    _card->addChildAt(arrow, index < 0 ? _card->numChildren() : index);
  }
}

}  // namespace app

/*
 * Attaches a screen to its container and lets what lies on the screen steer the toolbar through
 * events that stop here. The toolbar is held weakly, so a request that comes after it is gone is
 * consumed without effect.
 */
#include "app/Screen/Screen.h"

#include "app/Interface/Overlay.h"
#include "app/Interface/ToolbarRequest.h"

namespace app {

void Screen::setToolbar(const std::shared_ptr<Overlay>& pToolbar) {
  _toolbar = pToolbar;
  auto carryOut = [this](void (*pAct)(Overlay&)) {
    return [this, pAct](platform::Event& e) {
      e.stopPropagation();
      if (auto held = _toolbar.lock()) pAct(*held);
    };
  };
  _toolbarDisable =
      subscribe(ToolbarRequest::DISABLE, carryOut([](Overlay& t) { t.disableOverlay(); }));
  _toolbarEnable =
      subscribe(ToolbarRequest::ENABLE, carryOut([](Overlay& t) { t.enableOverlay(); }));
  _toolbarHide = subscribe(ToolbarRequest::HIDE, carryOut([](Overlay& t) { t.hideOverlay(true); }));
}

// The pointer is stored before the null test, so a null container clears the one kept earlier and
// leaves visibility as it was.
void Screen::addToContainer(const platform::DisplayObjectContainerPtr& pContainer, bool visible) {
  _container = pContainer.get();
  if (!pContainer) return;
  pContainer->addChild(shared_from_this());
  visible ? showScreen() : hideScreen();
}

void Screen::drawIntoBitmap(const platform::DisplayObject& pObject, int pX, int pY,
                            platform::BitmapData& pDrawTo, bool pClearBitmap) {
  if (pClearBitmap) pDrawTo.fillRect(pDrawTo.rect(), 0);
  pDrawTo.draw(pObject, platform::Matrix::translation(pX, pY));
}

}  // namespace app

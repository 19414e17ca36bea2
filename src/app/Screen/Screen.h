#pragma once

#include <memory>

#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"

namespace app {

// Base of every screen. Screens are made once, stay in the root container for the whole run
// and are switched by visibility: a screen is open while it is visible.
class Screen : public platform::Sprite {
 public:
  // Keeps the container; when it is not null, adds this screen on top of it and shows or hides
  // the screen.
  virtual void addToContainer(const platform::DisplayObjectContainerPtr& pContainer, bool visible);
  virtual void showScreen() { setVisible(true); }
  virtual void hideScreen() { setVisible(false); }
  virtual void onOpen() {}
  virtual void pause() {}
  virtual void unpause() {}
  virtual void cleanup() {}
  // The main menu this screen covers while it is open and goes back to when it closes; none in
  // a run without one.
  void setMenu(std::weak_ptr<Screen> pMenu) { _menu = std::move(pMenu); }

  // Draws `pObject` into `pDrawTo` moved by whole units; with `pClearBitmap` the picture is
  // made fully transparent first.
  void drawIntoBitmap(const platform::DisplayObject& pObject, int pX, int pY,
                      platform::BitmapData& pDrawTo, bool pClearBitmap = false);

 protected:
  void _showMenu() const {
    if (auto menu = _menu.lock()) menu->showScreen();
  }
  void _hideMenu() const {
    if (auto menu = _menu.lock()) menu->hideScreen();
  }

  platform::DisplayObjectContainer* _container = nullptr;
  std::weak_ptr<Screen> _menu;
};

}  // namespace app

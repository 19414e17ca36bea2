#pragma once

#include <memory>

#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "platform/events/Subscription.h"

namespace app {

class Overlay;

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
  // The toolbar this screen shows its buttons in. The cards and readings on the screen ask
  // for it through ToolbarRequest events, which the screen carries out.
  void setToolbar(const std::shared_ptr<Overlay>& pToolbar);
  Overlay& toolbar() const { return *_toolbar.lock(); }
  // False once the run's services are going.
  bool hasToolbar() const { return !_toolbar.expired(); }
  // For what outlives a screen's call (a sheet's completion).
  std::weak_ptr<Overlay> toolbarHandle() const { return _toolbar; }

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

 private:
  std::weak_ptr<Overlay> _toolbar;
  platform::Subscription _toolbarDisable, _toolbarEnable, _toolbarHide;
};

}  // namespace app

#pragma once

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

  // Draws `pObject` into `pDrawTo` moved by whole units; with `pClearBitmap` the picture is
  // made fully transparent first.
  void drawIntoBitmap(const platform::DisplayObject& pObject, int pX, int pY,
                      platform::BitmapData& pDrawTo, bool pClearBitmap = false);

 protected:
  platform::DisplayObjectContainer* _container = nullptr;
};

}  // namespace app

/*
 * A carousel item that needs no image files: it makes two plain grey bitmaps itself and switches
 * between them.
 */
#pragma once

#include <memory>

#include "larkmoss/ui/CarouselItem.h"
#include "platform/display/BitmapData.h"

// A thumbnail-like item: a front picture centred on the origin over a hidden alternative one.
class TestCarouselItem : public larkmoss::ui::CarouselItem {
 public:
  TestCarouselItem(double width, double height) {
    auto pixels = platform::BitmapData::create(int(width), int(height), false, 0xFF808080);
    _alt = platform::Bitmap::create(pixels);
    _front = platform::Bitmap::create(pixels);
    // Both bitmaps share the same pixels. The alternative is added first so that the front one
    // lies above it; 213 x 320 puts their corner at (-106.5, -160).
    for (const auto& b : {_alt, _front}) {
      b->setPosition(-width / 2, -height / 2);
      addChild(b);
    }
    _alt->setVisible(false);
  }
  static std::shared_ptr<TestCarouselItem> create(double width = 213, double height = 320) {
    return std::make_shared<TestCarouselItem>(width, height);
  }

  platform::BitmapPtr bitmap() const override { return _front; }
  platform::BitmapPtr altBitmap() const override { return _alt; }
  // Exactly one picture is visible after each call.
  void viewAltBitmap(bool pAltBitmapVisible) override {
    _alt->setVisible(pAltBitmapVisible);
    _front->setVisible(!pAltBitmapVisible);
  }

 private:
  platform::BitmapPtr _front, _alt;
};

#pragma once

#include <memory>

#include "app/com/larkmoss/ui/CarouselItem.h"
#include "platform/display/BitmapData.h"

// A thumbnail-like item: a front picture centred on the origin over a hidden alternative one.
class TestCarouselItem : public larkmoss::ui::CarouselItem {
 public:
  TestCarouselItem(double width, double height) {
    auto pixels = platform::BitmapData::create(int(width), int(height), false, 0xFF808080);
    alt_ = platform::Bitmap::create(pixels);
    front_ = platform::Bitmap::create(pixels);
    for (const auto& b : {alt_, front_}) {
      b->setPosition(-width / 2, -height / 2);
      addChild(b);
    }
    alt_->setVisible(false);
  }
  static std::shared_ptr<TestCarouselItem> create(double width = 213, double height = 320) {
    return std::make_shared<TestCarouselItem>(width, height);
  }

  platform::BitmapPtr bitmap() const override { return front_; }
  platform::BitmapPtr altBitmap() const override { return alt_; }
  void viewAltBitmap(bool pAltBitmapVisible) override {
    alt_->setVisible(pAltBitmapVisible);
    front_->setVisible(!pAltBitmapVisible);
  }

 private:
  platform::BitmapPtr front_, alt_;
};

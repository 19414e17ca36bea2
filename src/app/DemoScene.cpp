/*
 * Builds a 640 x 960 demonstration scene out of generated pictures and vector shapes, then keeps a
 * star moving across it. create makes the scene and runs build, which adds the children from back
 * to front and starts bounce. From there each finished tween starts the next one in the opposite
 * direction.
 */
#include "app/DemoScene.h"

#include <cmath>

#include "platform/anim/Tween.h"
#include "platform/display/Bitmap.h"
#include "platform/display/SimpleButton.h"

using namespace platform;

namespace app {

namespace {

// A vertical night-sky gradient with a few stars, drawn into a picture once.
std::shared_ptr<BitmapData> skyPicture() {
  auto d = BitmapData::create(640, 960, false, 0xFF000000);
  for (int y = 0; y < 960; ++y) {
    // Runs from 0 on the top row to 1 on the last, so the colour goes from (16, 20, 58) to (56,
    // 44, 98).
    double t = y / 959.0;
    uint32_t r = uint32_t(16 + 40 * t), g = uint32_t(20 + 24 * t), b = uint32_t(58 + 40 * t);
    d->fillRect({0, double(y), 640, 1}, 0xFF000000u | (r << 16) | (g << 8) | b);
  }
  // A fixed seed puts the stars in the same places on every run. The unsigned arithmetic wraps by
  // definition, and the shift leaves at most 65535, so the remainders are never negative.
  uint32_t seed = 7;
  for (int i = 0; i < 160; ++i) {
    seed = seed * 1103515245u + 12345u;
    int x = int(seed >> 16) % 640;
    seed = seed * 1103515245u + 12345u;
    int y = int(seed >> 16) % 960;
    d->fillRect({double(x), double(y), 2, 2}, 0xFFE8E4D0);
  }
  return d;
}

std::shared_ptr<BitmapData> cardPicture() {
  auto d = BitmapData::create(213, 320, false, 0xFF2B1E4F);
  d->fillRect({8, 8, 197, 304}, 0xFFE8C872);
  d->fillRect({14, 14, 185, 292}, 0xFF3C2A6E);
  // Twelve bars widen downwards around x = 106.5: the first is 1 wide at x 106, the last 133 wide
  // at x 40. Steps of 6 with a height of 4 leave gaps of 2.
  for (int i = 0; i < 12; ++i)
    d->fillRect({106.0 - 6 * i, 120.0 + 6 * i, 12.0 * i + 1, 4}, 0xFFF3D98B);
  return d;
}

std::shared_ptr<Sprite> buttonFace(uint32_t fill, uint32_t line) {
  auto s = Sprite::create();
  s->graphics().beginFill(fill, 0.95);
  s->graphics().lineStyle(3, line);
  s->graphics().drawRoundRect(0, 0, 300, 90, 40);
  // Ends the outline, so the dot that follows is filled only.
  s->graphics().lineStyle();
  s->graphics().beginFill(line);
  s->graphics().drawCircle(45, 45, 14);
  return s;
}

}  // namespace

std::shared_ptr<DemoScene> DemoScene::create() {
  auto s = std::make_shared<DemoScene>();
  // Kept out of a constructor because bounce calls weak_from_this, which yields nothing until a
  // shared pointer owns the scene.
  s->build();
  return s;
}

void DemoScene::build() {
  addChild(Bitmap::create(skyPicture(), true));

  auto card = Bitmap::create(cardPicture(), true);
  card->setPosition(220, 180);
  card->setRotation(-8);
  addChild(card);
  auto card2 = Bitmap::create(card->bitmapData(), true);  // same pixels, second place
  card2->setPosition(330, 200);
  card2->setRotation(10);
  card2->setScale(0.8);
  addChild(card2);

  auto halo = Sprite::create();
  halo->graphics().beginFill(0xF3D98B, 0.25);
  halo->graphics().drawEllipse(-150, -40, 300, 80);
  halo->setPosition(320, 560);
  addChild(halo);

  auto button = SimpleButton::create();
  button->setName("btnDemo");
  button->setUpState(buttonFace(0xF5EBD0, 0x8A6A2A));
  button->setOverState(buttonFace(0xFFF6DE, 0xB08A3A));
  button->setDownState(buttonFace(0x8A6A2A, 0xFFFFFF));
  button->setPosition(170, 760);
  addChild(button);

  star_ = Sprite::create();
  star_->graphics().beginFill(0xFFF0B0);
  star_->graphics().drawCircle(0, 0, 18);
  star_->graphics().beginFill(0xFFF0B0, 0.35);
  star_->graphics().drawCircle(0, 0, 32);
  star_->setPosition(80, 650);
  addChild(star_);
  // The star starts at x = 80, the left end of its path, so the first move goes right.
  bounce(true);
}

void DemoScene::bounce(bool right) {
  // The completion holds the scene weakly, so the endless chain of tweens does not keep it alive.
  // Once the scene is gone, the lock fails and no further move is started.
  std::weak_ptr<DisplayObject> self = weak_from_this();
  Tween::to(star_, 1.5, {.x = right ? 560.0 : 80.0, .rotation = right ? 180.0 : 0.0},
            Ease::QuadInOut, 0, [this, self, right] {
              if (self.lock()) bounce(!right);
            });
}

}  // namespace app

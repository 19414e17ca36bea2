#pragma once

#include <memory>
#include <string>

#include "platform/display/Sprite.h"
#include "platform/events/EventDispatcher.h"
#include "platform/native/NativeTheme.h"
#include "platform/text/TextField.h"

namespace platform {

class Stage;

// Base of the services drawn on the stage as modal panels: a cover over the whole stage that
// takes every press below it, and a content layer whose units are square on screen (640
// across, however the stage stretches the design space), so a dialog keeps its proportions.
// The topmost open panel takes Escape and the Back key.
class ModalPanel : public Sprite {
 public:
  static constexpr double CONTENT_WIDTH = 640;

  ~ModalPanel() override;

  // Puts the panel on top of `stage` and lays it out.
  void present(Stage& stage);
  bool isOpen() const { return _open; }
  // Takes the panel off the stage without reporting anything.
  void close();

  // Height of the content layer in its own units.
  double contentHeight() const { return _contentHeight; }
  Sprite& content() { return *_content; }
  Sprite& cover() { return *_cover; }

  // Open panels, bottom first.
  static int openCount();
  // Closes every open panel, topmost first, without reports.
  static void closeAllPanels();

 protected:
  ModalPanel();

  // Builds the content for the current content height (called on present and on resize).
  virtual void build() = 0;
  // Escape or the Back key while this is the topmost panel.
  virtual void onEscape() {}
  // A tap on the cover, outside the content.
  virtual void onCoverTap() {}

  // A text label in the theme's font. `width` 0: the label takes its text's width.
  static TextFieldPtr makeLabel(const std::string& text, double size, uint32_t color,
                                bool bold = false, double width = 0,
                                TextFormat::Align align = TextFormat::Align::Left,
                                const std::string& font = "Times New Roman");

  // A rounded surface with a soft shadow below it.
  static void drawRaisedSurface(Graphics& g, const Rectangle& r, double radius, uint32_t color);

  // The cover's opacity (the picture below shows through).
  void setDim(double alpha) { _dim = alpha; }

 private:
  void layoutToStage();

  std::shared_ptr<Sprite> _cover;
  std::shared_ptr<Sprite> _content;
  ListenerId _keyListener = 0, _resizeListener = 0;
  Stage* _stage = nullptr;
  bool _open = false;
  double _contentHeight = 960;
  double _dim = 0.45;
};

}  // namespace platform

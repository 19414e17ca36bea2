#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Bitmap.h"
#include "platform/display/SimpleButton.h"
#include "platform/native/ModalPanel.h"
#include "platform/native/PanelButton.h"

namespace platform {

// The desktop's modal dialog box: a centred box over a dimmed picture of the window as it was
// when the box opened, with a title line (left out when the title is empty), an icon picked
// by the style ("ask", "info", "warning", "error"), the text, one button per entry in the
// order given and a close control at the top right.
//
// A button closes the box and reports its index (0 for the first); the close control and
// Escape close it and report CLOSED.
class DialogBox : public ModalPanel {
 public:
  static constexpr int CLOSED = -1;
  using Callback = std::function<void(int button)>;

  DialogBox(std::string title, std::string text, std::vector<std::string> buttons,
            std::string style, Callback callback);

  static std::shared_ptr<DialogBox> open(Stage& stage, std::string title, std::string text,
                                         std::vector<std::string> buttons,
                                         std::string style = "info", Callback callback = {});
  // Closes every open box, without reports.
  static void closeAll();
  static int openBoxes();

  const std::string& title() const { return _title; }
  const std::string& style() const { return _style; }
  std::shared_ptr<PanelButton> button(int i) const;
  std::shared_ptr<SimpleButton> closeControl() const { return _closeControl; }
  // The picture of the window taken when the box opened.
  const std::shared_ptr<BitmapData>& backdrop() const { return _backdrop; }
  const Rectangle& box() const { return _box; }

 protected:
  void build() override;
  void onEscape() override { finish(CLOSED); }

 private:
  void takeBackdrop(Stage& stage);
  void finish(int button);

  std::string _title, _text;
  std::vector<std::string> _labels;
  std::string _style;
  Callback _callback;
  NativeTheme _theme;
  std::shared_ptr<BitmapData> _backdrop;
  std::shared_ptr<Bitmap> _backdropView;
  std::vector<std::shared_ptr<PanelButton>> _buttons;
  std::shared_ptr<SimpleButton> _closeControl;
  Rectangle _box;
  double _pixelsPerUnit = 1;
  bool _done = false;
};

}  // namespace platform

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

  const std::string& title() const { return title_; }
  const std::string& style() const { return style_; }
  std::shared_ptr<PanelButton> button(int i) const;
  std::shared_ptr<SimpleButton> closeControl() const { return closeControl_; }
  // The picture of the window taken when the box opened.
  const std::shared_ptr<BitmapData>& backdrop() const { return backdrop_; }
  const Rectangle& box() const { return box_; }

 protected:
  void build() override;
  void onEscape() override { finish(CLOSED); }

 private:
  void takeBackdrop(Stage& stage);
  void finish(int button);

  std::string title_, text_;
  std::vector<std::string> labels_;
  std::string style_;
  Callback callback_;
  NativeTheme theme_;
  std::shared_ptr<BitmapData> backdrop_;
  std::shared_ptr<Bitmap> backdropView_;
  std::vector<std::shared_ptr<PanelButton>> buttons_;
  std::shared_ptr<SimpleButton> closeControl_;
  Rectangle box_;
  double pixelsPerUnit_ = 1;
  bool done_ = false;
};

}  // namespace platform

#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/native/ModalPanel.h"
#include "platform/native/PanelButton.h"

namespace platform {

// The native alert dialog: a box with a title, a message and its options in the order given,
// over a dimmed screen. It reports once: the option taken (Closed, with the option's number,
// 1 for the first) or a dismissal by Escape, the Back key or a tap outside the box
// (Cancelled, number 0).
class AlertDialog : public ModalPanel {
 public:
  // Option styles.
  static constexpr int STYLE_CANCEL = 1;
  static constexpr int STYLE_DESTRUCTIVE = 2;
  static constexpr int STYLE_DEFAULT = 3;

  struct Option {
    std::string label;
    int style = STYLE_DEFAULT;
  };
  enum class Outcome { Closed, Cancelled };
  using Callback = std::function<void(Outcome outcome, int option)>;

  AlertDialog(std::string title, std::string message, std::vector<Option> options,
              Callback callback);
  static std::shared_ptr<AlertDialog> create(std::string title, std::string message,
                                             std::vector<Option> options, Callback callback) {
    return std::make_shared<AlertDialog>(std::move(title), std::move(message), std::move(options),
                                         std::move(callback));
  }

  // Whether the device has native dialogs.
  static bool isSupported();
  // The theme of dialogs made from now on ("device:default:light" at first).
  static void setDefaultTheme(const std::string& name);
  static const std::string& defaultTheme();
  // The stage alerts are drawn on when shown without one.
  static void setSurface(Stage* stage);
  static Stage* surface();

  void show(Stage& stage) { present(stage); }
  // On the surface; false when there is none.
  bool show();
  // Closes it as a dismissal would.
  void dismiss();

  const std::string& title() const { return _title; }
  const std::string& message() const { return _message; }
  const std::vector<Option>& options() const { return _options; }
  // The button of option `i` (0 for the first), once shown.
  std::shared_ptr<PanelButton> button(int i) const;
  // The box, in the content layer's space.
  const Rectangle& box() const { return _box; }

 protected:
  void build() override;
  void onEscape() override { finish(Outcome::Cancelled, 0); }
  void onCoverTap() override { finish(Outcome::Cancelled, 0); }

 private:
  void finish(Outcome outcome, int option);

  std::string _title, _message;
  std::vector<Option> _options;
  Callback _callback;
  NativeTheme _theme;
  std::vector<std::shared_ptr<PanelButton>> _buttons;
  Rectangle _box;
  bool _done = false;
};

}  // namespace platform

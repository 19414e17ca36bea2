#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/display/BitmapData.h"
#include "platform/display/SimpleButton.h"
#include "platform/native/ModalPanel.h"
#include "platform/native/PanelButton.h"

namespace platform {

// The share sheet: rises from the bottom of the screen with a preview of what is shared (the
// text, an optional picture, a link) and the ways to share it on this device: copying the
// text with its link, or the link alone, to the clipboard. It reports once: Complete when the
// clipboard took the text, Failed when it refused it, Cancelled for Cancel, Escape, the Back
// key or a tap above the sheet.
class ShareSheet : public ModalPanel {
 public:
  enum class Outcome { Complete, Cancelled, Failed };
  using Callback = std::function<void(Outcome)>;

  static constexpr const char* COMPLETE = "share:complete";
  static constexpr const char* CANCELLED = "share:cancelled";
  static constexpr const char* FAILED = "share:failed";
  static constexpr const char* COPIED_LABEL = "Copied";
  static constexpr double COPIED_SECONDS = 0.6;
  static const char* outcomeName(Outcome o);

  ShareSheet(std::string text, std::shared_ptr<BitmapData> picture, std::string url,
             Callback callback);

  // Whether the device has a share sheet that reports that sharing works.
  static bool isSupported();
  static std::shared_ptr<ShareSheet> share(Stage& stage, std::string text,
                                           std::shared_ptr<BitmapData> picture, std::string url,
                                           Callback callback);

  // What "Copy" puts on the clipboard: the text, and the link on a line of its own.
  std::string sharedText() const;
  std::shared_ptr<SimpleButton> copyChoice() const { return _copy; }
  // Null when there is no link.
  std::shared_ptr<SimpleButton> copyLinkChoice() const { return _copyLink; }
  std::shared_ptr<PanelButton> cancelChoice() const { return _cancel; }
  // The sheet, in the content layer's space.
  const Rectangle& sheet() const { return _sheet; }

 protected:
  void build() override;
  void onEscape() override { finish(Outcome::Cancelled); }
  void onCoverTap() override { finish(Outcome::Cancelled); }

 private:
  // Puts `text` on the clipboard; the choice says "Copied" for a moment before the sheet closes.
  void copy(const std::string& text, SimpleButton& choice, bool link);
  void finish(Outcome outcome);

  std::string _text, _url;
  std::shared_ptr<BitmapData> _picture;
  Callback _callback;
  NativeTheme _theme;
  std::shared_ptr<SimpleButton> _copy, _copyLink;
  std::shared_ptr<PanelButton> _cancel;
  Rectangle _sheet;
  bool _done = false;
  bool _copied = false;
};

}  // namespace platform

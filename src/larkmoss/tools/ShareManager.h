#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "larkmoss/tools/Singleton.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/events/LifeGuard.h"
#include "platform/events/Subscription.h"
#include "platform/native/ShareSheet.h"

namespace larkmoss::tools {

// The device's share sheet and e-mail composer. Both do nothing without the share service;
// each reports once, through the completion kept for it, whether the share or the message
// went out. A new share or message replaces the completion of the one before, which then
// reports nothing.
class ShareManager : public Singleton<ShareManager> {
 public:
  using Completion = std::function<void(bool)>;

  // What a phone's composer reports when it closes, and the detail of a message sent.
  static constexpr const char* MAIL_COMPOSE = "message:mail:compose";
  static constexpr const char* MAIL_ATTACHMENT_ERROR = "message:mail:attachment:error";

  ~ShareManager() override;

  // The stage the share sheet rises on; without one, the current host's.
  void InitStage(const std::shared_ptr<platform::Stage>& pStage);

  // The sheet with a text, an optional picture and a link ("" for none). The platform's sheet
  // takes no further options.
  void share(const std::string& pText, std::shared_ptr<platform::BitmapData> pBitmap,
             const std::string& pURL, Completion pCallback = nullptr);
  // The composer with the message; addresses are "" for none.
  void email(const std::string& pSubject, const std::string& pBody, const std::string& pRecipients,
             const std::string& pCcRecipients, const std::string& pBccRecipients,
             std::vector<std::string> pAttachments = {}, bool pIsHTML = true,
             Completion pCallback = nullptr);

  // The sheet on show, if any.
  const std::shared_ptr<platform::ShareSheet>& sheet() const { return _sheet; }

 private:
  friend class Singleton<ShareManager>;
  ShareManager() = default;

  platform::Stage* _shareStage() const;
  void _onShareOutcome(const std::string& pType);
  void _onMailOutcome(const std::string& pType, const std::string& pDetail);

  Completion _shareCallback;
  Completion _emailCallback;
  std::weak_ptr<platform::Stage> _stage;
  std::shared_ptr<platform::ShareSheet> _sheet;
  std::vector<platform::Subscription> _sheetListeners;
  // A composer replaced by a newer one reports nothing.
  unsigned _mailTicket = 0;
  platform::LifeGuard _guard;
};

}  // namespace larkmoss::tools

#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "larkmoss/tools/Singleton.h"
#include "platform/display/Stage.h"
#include "platform/events/LifeGuard.h"
#include "platform/native/AlertDialog.h"

namespace larkmoss::tools {

// The application's modal messages: a one-button message and a two-button question. On phones
// and tablets both are native alerts; on a desktop the message is a native alert drawn in the
// window and the question a desktop dialog box on the stage.
//
// Each message keeps its own pair of callbacks: answering one message runs only its own
// choice, even when another message was shown in the meantime.
class AlertManager : public Singleton<AlertManager> {
 public:
  using Callback = std::function<void()>;

  ~AlertManager() override;

  // The stage the desktop dialog box draws on and centres in; given once at start-up.
  void InitStage(const std::shared_ptr<platform::Stage>& pStage);

  // A message whose one button only closes it.
  void showSimpleModal(const std::string& pTitle, const std::string& pText,
                       const std::string& pButtonText);
  // A message like showSimpleModal's with one more button before the closing one, which runs
  // `pAction` (a "copy" beside an address) and closes the message too.
  void showMessageWithAction(const std::string& pTitle, const std::string& pText,
                             const std::string& pActionText, const std::string& pButtonText,
                             Callback pAction);
  // `pCallbackOK` runs for the first choice, `pCallbackCancel` for the second or a dismissal;
  // either may be empty. The title may be empty.
  void showQuestionDialog(const std::string& pQuestion, const std::string& pText,
                          const std::string& pButtonTextOK, const std::string& pButtonTextCancel,
                          Callback pCallbackOK, Callback pCallbackCancel);

  // Native alerts shown and not yet answered.
  int openAlerts() const { return int(_alerts.size()); }

 private:
  friend class Singleton<AlertManager>;
  AlertManager() = default;

  void _showAlert(const std::string& pTitle, const std::string& pText,
                  std::vector<platform::AlertDialog::Option> pOptions, Callback pCallbackOK,
                  Callback pCallbackCancel);
  void _releaseAnswered();
  platform::Stage* _alertStage() const;

  std::weak_ptr<platform::Stage> _stage;
  std::vector<std::shared_ptr<platform::AlertDialog>> _alerts;
  // Answers that arrive after the manager is gone run nothing.
  platform::LifeGuard _guard;
};

}  // namespace larkmoss::tools

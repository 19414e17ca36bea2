/*
 * Routes each message to one of two outlets and hands the answer back to the caller's callbacks.
 * Questions on a desktop go to DialogBox; the rest passes through _showAlert, which picks a stage,
 * keeps the alert in _alerts until it is answered and runs the chosen callback. The callbacks
 * travel inside guarded closures, so messages open together do not share them. Without a stage, or
 * for native alerts without the dialog service, a request ends with no message and no callback.
 */
#include "larkmoss/tools/AlertManager.h"

#include <algorithm>

#include "larkmoss/tools/NativeServicesManager.h"
#include "larkmoss/tools/PlatformManager.h"
#include "platform/native/DialogBox.h"

namespace larkmoss::tools {

AlertManager::~AlertManager() {
  for (auto& alert : _alerts) alert->close();
}

void AlertManager::InitStage(const std::shared_ptr<platform::Stage>& pStage) {
  _stage = pStage;
}

void AlertManager::showSimpleModal(const std::string& pTitle, const std::string& pText,
                                   const std::string& pButtonText) {
  if (!NativeServicesManager::instance().dialogServiceSupported()) return;
  _showAlert(pTitle, pText, {{pButtonText, platform::AlertDialog::STYLE_DEFAULT}}, nullptr,
             nullptr);
}

// The closing button and a dismissal both lead to the empty cancel callback, so only the action
// button runs anything.
void AlertManager::showMessageWithAction(const std::string& pTitle, const std::string& pText,
                                         const std::string& pActionText,
                                         const std::string& pButtonText, Callback pAction) {
  if (!NativeServicesManager::instance().dialogServiceSupported()) return;
  _showAlert(pTitle, pText,
             {{pActionText, platform::AlertDialog::STYLE_DEFAULT},
              {pButtonText, platform::AlertDialog::STYLE_CANCEL}},
             std::move(pAction), nullptr);
}

void AlertManager::showQuestionDialog(const std::string& pQuestion, const std::string& pText,
                                      const std::string& pButtonTextOK,
                                      const std::string& pButtonTextCancel, Callback pCallbackOK,
                                      Callback pCallbackCancel) {
  // The desktop branch comes before the service check: its box needs only a stage, from InitStage
  // or else from the native services.
  const PlatformManager& platformInfo = PlatformManager::instance();
  if (platformInfo.isDesktopOS()) {
    platform::Stage* stage = _stage.lock().get();
    if (!stage) stage = NativeServicesManager::instance().dialogStage();
    if (!stage) return;
    auto answer = _guard.guard(
        [ok = std::move(pCallbackOK), cancel = std::move(pCallbackCancel)](int pButton) {
          // The box's own close control answers neither way.
          if (pButton == platform::DialogBox::CLOSED) return;
          // Boxes are closed before the callback runs, so one that the callback opens stays up.
          // Buttons count from 0 here, while native alerts count from 1.
          platform::DialogBox::closeAll();
          Callback chosen = pButton == 0 ? ok : cancel;
          if (chosen) chosen();
        });
    platform::DialogBox::open(*stage, pQuestion, pText, {pButtonTextOK, pButtonTextCancel}, "ask",
                              std::move(answer));
    return;
  }
  if (!NativeServicesManager::instance().dialogServiceSupported()) return;
  // iOS draws the message right under the title: one line lower reads better.
  std::string text = platformInfo.isiOS() ? "\n" + pText : pText;
  _showAlert(pQuestion, text,
             {{pButtonTextOK, platform::AlertDialog::STYLE_DEFAULT},
              {pButtonTextCancel, platform::AlertDialog::STYLE_CANCEL}},
             std::move(pCallbackOK), std::move(pCallbackCancel));
}

void AlertManager::_showAlert(const std::string& pTitle, const std::string& pText,
                              std::vector<platform::AlertDialog::Option> pOptions,
                              Callback pCallbackOK, Callback pCallbackCancel) {
  platform::Stage* stage = _alertStage();
  if (!stage) return;
  auto alert = platform::AlertDialog::create(
      pTitle, pText, std::move(pOptions),
      _guard.guard([this, ok = std::move(pCallbackOK), cancel = std::move(pCallbackCancel)](
                       platform::AlertDialog::Outcome, int pOption) {
        // Done before the callback, so openAlerts() no longer counts this alert while the callback
        // runs.
        _releaseAnswered();
        // Options are numbered from 1: only the first confirms; a dismissal declines.
        Callback chosen = pOption == 1 ? ok : cancel;
        if (chosen) chosen();
      }));
  // Held before it is shown, so the alert has an owner for as long as it is open.
  _alerts.push_back(alert);
  alert->show(*stage);
}

void AlertManager::_releaseAnswered() {
  // An alert leaves the stage before it reports.
  std::erase_if(_alerts, [](const std::shared_ptr<platform::AlertDialog>& alert) {
    return !alert->isOpen();
  });
}

// The alerts' own surface wins, then the desktop dialog stage, then the stage from InitStage,
// which gives null once that stage is gone.
platform::Stage* AlertManager::_alertStage() const {
  if (platform::Stage* surface = platform::AlertDialog::surface()) return surface;
  if (platform::Stage* desktop = NativeServicesManager::instance().dialogStage()) return desktop;
  return _stage.lock().get();
}

}  // namespace larkmoss::tools

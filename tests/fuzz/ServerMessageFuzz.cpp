// fuzz-max-len: 1048576
// The maker's message from the server (plain HTTP on some stores, so anyone on the way may
// write it): parsed, and shown in the alert the application shows, laid out and drawn. A
// message always has a button to close it.
#include <memory>

#include "FuzzSupport.h"
#include "larkmoss/tools/ServerMessage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/native/AlertDialog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static auto host = std::make_unique<platform::HeadlessHost>(320, 480);
  auto message = larkmoss::tools::ServerMessage::parse(std::string(fuzzsupport::text(data, size)));
  if (!message) return 0;
  std::vector<platform::AlertDialog::Option> options = {{message->choice1.empty() ? "OK" : message->choice1}};
  if (!message->choice2.empty()) options.push_back({message->choice2});
  auto alert = platform::AlertDialog::create(message->title, message->text, options, nullptr);
  alert->show(host->stage());
  host->step();
  if (!alert->button(0)) fuzzsupport::broken("a message without a button");
  alert->dismiss();
  host->step();
  return 0;
}

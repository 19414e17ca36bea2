// The maker's server's reply to an e-mailed reading: its `result` read as the application
// reads it. A reply of plain pairs without escapes gives back the first result it holds.
#include "FuzzSupport.h"
#include "larkmoss/tools/EmailManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string reply(fuzzsupport::text(data, size));
  auto result = larkmoss::tools::EmailManager::resultOf(reply);
  if (result && *result && reply.find_first_of("%+") == std::string::npos &&
      reply.find("result=" + **result) == std::string::npos)
    fuzzsupport::broken("a result the reply does not hold");
  return 0;
}

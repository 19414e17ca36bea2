#pragma once

#include <string>

#include "larkmoss/tools/Singleton.h"

namespace larkmoss::tools {

// An in-memory diagnostic log: never shown, stored or sent.
class Debugger : public Singleton<Debugger> {
 public:
  void print(const std::string& pText) { _log += "\r\n" + pText; }
  const std::string& log() const { return _log; }

 private:
  friend class Singleton<Debugger>;
  Debugger() = default;
  std::string _log;
};

}  // namespace larkmoss::tools

#pragma once

namespace app {

// Hands the maker's reusable services what they need from this application: its settings,
// its texts and its state. Each service reads them when it uses them, so later changes to the
// settings (command line, tests) are followed.
class ServicesSetup {
 public:
  static void install();
};

}  // namespace app

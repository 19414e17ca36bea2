#pragma once

namespace app {

// Fills the run's configuration once at start: what the maker's reusable services need from this
// application (its settings, texts, styles and state) and the hooks its loaders call. Each
// service reads its section when it uses it, so later changes to the settings (command line,
// tests) are followed.
class ServicesSetup {
 public:
  static void install();
};

}  // namespace app

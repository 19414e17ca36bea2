#pragma once

#include <optional>
#include <string>

namespace app {

// What ApplicationManager needs from the device and from the services around it: package
// metadata, system language, the window's size and the native services probe. Which device
// this is comes from the run's device facts alone (PlatformManager). The launcher installs one
// wired to the device profile and the services.
class ApplicationEnvironment {
 public:
  virtual ~ApplicationEnvironment() = default;

  // The `versionNumber` and `id` of the package metadata.
  virtual std::string versionNumber() const = 0;
  virtual std::string packageId() const = 0;
  // The language code the operating system reports ("en", "fr", "fr-FR"...).
  virtual std::string systemLocale() const = 0;

  // Desktop: the window's outer size, frame included. Unused elsewhere, where the stage's size
  // is the full screen.
  virtual int windowWidth() const = 0;
  virtual int windowHeight() const = 0;

  virtual void initNativeServices() = 0;

  // Tells the user of a problem they must know of (the journal cannot be kept): a dialog in a
  // window, a line on the error output of a run without one.
  virtual void reportProblem(const std::string& pTitle, const std::string& pText) {}
};

}  // namespace app

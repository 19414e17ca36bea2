// The settings file beside the executable, as a user or a packager may leave it: loaded, then
// every setting read as the application reads them.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "FuzzSupport.h"
#include "app/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path =
      (std::filesystem::temp_directory_path() / ("soltarin-fuzz-settings-" + std::to_string(getpid()) + ".json"))
          .string();
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  app::Settings::resetToDefaults();
  app::Settings::load(path);
  for (const std::string& value :
       {app::Settings::SERVER_BASE_PATH(), app::Settings::SECURE_SERVER_BASE_PATH(),
        app::Settings::SERVER_PATH(), app::Settings::MORE_APPS_PAGE(),
        app::Settings::FACEBOOK_WEB_HOST(), app::Settings::TWITTER_WEB_HOST(),
        app::Settings::SUPPORT_EMAIL(), app::Settings::SUPPORT_KEYWORD()})
    if (value.find('\0') != std::string::npos) fuzzsupport::broken("a setting holds a NUL");
  const auto options = app::Settings::httpOptions();
  (void)options;
  (void)app::Settings::supportedLocales();
  std::filesystem::remove(path);
  return 0;
}

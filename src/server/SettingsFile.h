#pragma once

#include <optional>
#include <string>
#include <vector>

namespace server {

// The server's settings in a file of the form systemd reads as an EnvironmentFile: lines
// SOLTARIN_NAME=value (quotes around the value optional, # for comments). SOLTARIN_BASE_URL
// stands for --base-url, and so on; SOLTARIN_TRUSTED_PROXY takes several addresses apart by
// spaces; a flag (SOLTARIN_ACCESS_LOG) takes yes or no. The logins (SOLTARIN_SMTP_USER,
// SOLTARIN_SMTP_PASSWORD, SOLTARIN_REDIS_PASSWORD) are left to the environment.
class SettingsFile {
 public:
  // The command-line arguments the file stands for, or nothing and `error` set for a line that
  // is not NAME=value or a name that is no setting.
  static std::optional<std::vector<std::string>> read(const std::string& path, std::string* error);
  // The same, from the text of such a file.
  static std::optional<std::vector<std::string>> parse(const std::string& text, std::string* error);
};

}  // namespace server

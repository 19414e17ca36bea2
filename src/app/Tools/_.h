#pragma once

#include <optional>
#include <string>

namespace app {

// Short form of StringsManager::instance().getString(pString).
std::optional<std::string> _(const std::string& pString);

}  // namespace app

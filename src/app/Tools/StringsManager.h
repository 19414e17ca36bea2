#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "larkmoss/tools/Singleton.h"

namespace app {

// The string table in the user's language: the built-in English and French texts, to which an
// optional XML asset "Strings" may add entries or give other values.
class StringsManager : public larkmoss::tools::Singleton<StringsManager> {
 public:
  // Hands out the parsed "Strings" asset, or null when the catalogue has none.
  using AssetProvider = std::function<std::shared_ptr<pugi::xml_document>()>;

  StringsManager();

  // The value for the key; nothing when the table lacks it (never the key itself).
  std::optional<std::string> getString(const std::string& id) const;
  void setSupportedLocale(std::vector<std::string> langs);
  // Keeps `lang` when it is exactly one of the supported languages, else takes "en".
  void setLocale(const std::string& lang);
  // Stores the built-in values of `lang` ("fr" for French, English for anything else), then
  // the non-empty values of the "Strings" asset. Nothing is removed.
  void overrideStrings(const std::string& lang);
  void overrideStrings(const std::string& lang, const pugi::xml_document* pAsset);
  // The share sentence for the last drawn card, ending with its reading link.
  std::string getDefaultTwitterText(int32_t pCardNumber) const;

  // The address of the maker's page that shows a card's reading in a language.
  static std::string readingLink(int32_t pCardNumber, const std::string& pLocale);
  static void setAssetProvider(AssetProvider pProvider);

  std::string currentLocale = "en";
  std::vector<std::string> supportedLocale;

 private:
  std::map<std::string, std::string> _strings;
};

}  // namespace app

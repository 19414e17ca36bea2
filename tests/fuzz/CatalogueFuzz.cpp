// The asset catalogue: parsed (its encoding detected), checked, and read into the entries a
// phase would load and the phase totals.
#include <pugixml.hpp>

#include "FuzzSupport.h"
#include "larkmoss/tools/AssetLoader.h"
#include "platform/base/XmlParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto document = platform::XmlParser::parse(fuzzsupport::text(data, size));
  if (!document) return 0;
  std::string error;
  if (!larkmoss::tools::AssetLoader::isUsableCatalogue(*document, error)) return 0;
  auto& loader = larkmoss::tools::AssetLoader::getInstance();
  loader.assetsListXML = document;
  auto entries = loader.entriesToLoad("Boot");
  if (entries.size() > size_t(larkmoss::tools::AssetLoader::MAX_CATALOGUE_ENTRIES))
    fuzzsupport::broken("more entries than a catalogue may have");
  (void)loader.getAssetsListInfo("Boot");
  if (!entries.empty()) (void)loader.getAssetsListInfo(entries.front()->loadingPhase);
  loader.assetsListXML.reset();
  return 0;
}

#include "app/Tools/ServicesSetup.h"

#include "app/Settings.h"
#include "app/Tools/ApplicationManager.h"
#include "larkmoss/tools/NotificationsManager.h"
#include "larkmoss/tools/WebServices.h"

namespace app {

void ServicesSetup::install() {
  larkmoss::tools::WebServices::setup({
      .serverBasePath = [] { return Settings::SERVER_BASE_PATH(); },
      .httpOptions = [] { return Settings::httpOptions(); },
  });
  larkmoss::tools::NotificationsManager::setup({
      .packageId = [] { return ApplicationManager::instance().getPackageID(); },
  });
}

}  // namespace app

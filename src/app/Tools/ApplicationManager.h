#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Readings/Journal.h"
#include "app/Tools/ApplicationEnvironment.h"
#include "larkmoss/tools/Singleton.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/events/LifeGuard.h"
#include "platform/io/RecordStore.h"
#include "platform/io/RecordWriter.h"

namespace app {

// Application-wide state: how the 640 x 960 design space maps onto the screen, the safe
// margins of a display with a notch, the first-run flag, the last e-mail entries, the journal,
// and the record "AppStatus" in which they survive between runs.
class ApplicationManager : public larkmoss::tools::Singleton<ApplicationManager> {
 public:
  static constexpr const char* STATUS_RECORD = "AppStatus";
  // Frame of the desktop window around its content area.
  static constexpr int WINDOW_FRAME_WIDTH = 16;
  static constexpr int WINDOW_FRAME_HEIGHT = 39;
  static constexpr int NOTCH_TOP_MARGIN = 40;
  static constexpr int NOTCH_BOTTOM_MARGIN = 52;

  // Where the device facts come from; read by every manager made afterwards (and by this one
  // from then on, but for `systemLocale`, which is taken at creation).
  static void setEnvironment(std::shared_ptr<ApplicationEnvironment> pEnvironment);
  static ApplicationEnvironment& environment();

  ApplicationManager();
  ~ApplicationManager();

  // Once, when the root container is on the stage, with 640 and 960. `pContainer` is not kept.
  void initApplication(std::shared_ptr<platform::Stage> pStage,
                       const platform::DisplayObjectContainerPtr& pContainer, int pAreaWidth,
                       int pAreaHeight);
  // Writes all four entries of the record and has them on the device when it returns; false
  // (the previous record kept) when the storage refused them. A record found but not readable
  // at start-up is never written over: the run keeps its changes in memory. The first problem
  // is reported to the user, once a run.
  bool saveAppStatus();
  // The same save made on a thread of its own, so it holds no frame: what it writes is taken
  // now, the problem, if any, is reported at a later frame. Quitting waits for it.
  void saveAppStatusInBackground();
  // Waits for the saves made in the background.
  void finishSaves();
  // A short confirmation over the screen of something done, the string-table text of `pKey`.
  void confirm(const std::string& pKey) const;
  // Whether the record found at start-up could not be read (and so is not saved over).
  bool recordUnreadable() const { return _recordUnreadable; }

  std::string getVersionNumber() const;
  std::string getPackageID() const;
  bool isGenericShareAvailable() const;
  // The file that holds a record of the application's storage (the support e-mail attaches
  // the status record's).
  std::string recordFile(const std::string& pRecord);

  // The record as it is written.
  nlohmann::json statusRecord() const;
  // What the record holds, as values, so it can be written while the journal changes.
  struct StatusContent {
    std::vector<JournalEntry> entries;
    std::string lastUsedEmail;
    std::string lastUsedFrom;
    std::optional<std::string> lastServerMessageDate;
  };
  StatusContent statusContent() const;
  static nlohmann::json statusRecord(const StatusContent& pContent);

  int initialWidth = 0;
  int initialHeight = 0;
  int screenWidth = 0;
  int screenHeight = 0;
  double YScale = 1;
  int safeTopMargin = 0;
  int safeBottomMargin = 0;
  int appScreenZoneHeight = 960;
  double deckScaleX = 1;
  double deckScaleY = 1;
  static constexpr int extraBorderWidth = 0;
  static constexpr int extraBorderHeight = 0;
  bool firstRun = false;
  std::string lastUsedEmail;
  std::string lastUsedFrom;
  Journal journal;
  std::string systemLocale;
  std::shared_ptr<platform::Stage> stage;

 private:
  void _computeScreenSize(const platform::Stage* pStage);
  void _computeScales();
  platform::RecordStore& _store();
  void _reportStorageProblem(const std::string& pTitle, const std::string& pText);
  void _saveFailed(const std::string& pError);

  std::unique_ptr<platform::RecordStore> _appStatus;
  // Made with the first save in the background; goes before the store it writes to.
  std::unique_ptr<platform::RecordWriter> _writer;
  bool _recordUnreadable = false;
  bool _storageProblemReported = false;
  platform::LifeGuard _guard;
};

}  // namespace app

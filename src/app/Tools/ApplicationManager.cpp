/*
 * Fits the 640 x 960 design to the screen and carries the journal and the last e-mail entries from
 * run to run in one stored record. initApplication measures the screen, reads the record, fills
 * the members from it and ends with the deck scales, each step using results of earlier ones.
 * Saving goes the other way: statusContent copies the members, statusRecord turns the copy into
 * JSON, and the store writes it, either at once or on the writer's thread. Storage problems from
 * both directions meet in _reportStorageProblem. The environment has to be installed before the
 * manager is created for its system language to count.
 */
#include "app/Tools/ApplicationManager.h"

#include <cctype>
#include <cmath>
#include <utility>

#include "app/Settings.h"
#include "app/Tools/FixedEnvironment.h"
#include "app/Tools/_.h"
#include "larkmoss/tools/PlatformManager.h"
#include "larkmoss/tools/ServiceOwner.h"
#include "larkmoss/tools/WebServices.h"
#include "larkmoss/ui/Toast.h"
#include "platform/events/RunLoop.h"
#include "platform/io/AppPaths.h"

namespace app {

namespace {

// Doubles on purpose: whole-number division in _computeScales would cut ratios such as 868 / 960
// to 0.
constexpr double kDesignWidth = 640;
constexpr double kDesignHeight = 960;

// The run's environment: plain values until the launcher installs the device's.
struct EnvironmentSlot {
  // Starts filled, so environment() can dereference the pointer even if setEnvironment was never
  // called.
  std::shared_ptr<ApplicationEnvironment> environment = std::make_shared<FixedEnvironment>();
};

// Returns the stored pointer itself by reference, which lets setEnvironment replace it in place.
std::shared_ptr<ApplicationEnvironment>& environmentSlot() {
  return larkmoss::tools::ServiceOwner::current()
      .configuration()
      .section<EnvironmentSlot>()
      .environment;
}

// Keeps "not stored" apart from "stored as empty", which decides firstRun. A key that is missing,
// null or not a string gives nullopt, and so does a record that is not a JSON object, since find
// then returns end().
std::optional<std::string> storedText(const nlohmann::json& record, const char* key) {
  auto it = record.find(key);
  if (it == record.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

}  // namespace

void ApplicationManager::setEnvironment(std::shared_ptr<ApplicationEnvironment> pEnvironment) {
  // Null puts the plain values back, so the slot is never left empty.
  environmentSlot() = pEnvironment ? std::move(pEnvironment) : std::make_shared<FixedEnvironment>();
}

// The reference is into an object the slot shares, so it should not be kept across a call to
// setEnvironment.
ApplicationEnvironment& ApplicationManager::environment() {
  return *environmentSlot();
}

ApplicationManager::ApplicationManager() {
  // Never holds a frame: the journal's record is written on a thread of its own.
  journal.setSaveFunction([this] {
    // The true returned after this only says that the save was asked for. A failure arrives later,
    // through _saveFailed.
    saveAppStatusInBackground();
    return true;
  });
  journal.setConfirmFunction([this](const std::string& pKey) { confirm(pKey); });
  // The command line's language stands in for the system's.
  systemLocale = Settings::localeOverride().value_or(environment().systemLocale());
}

// The writer finishes the saves asked for before the store it writes to goes.
ApplicationManager::~ApplicationManager() = default;

void ApplicationManager::initApplication(std::shared_ptr<platform::Stage> pStage,
                                         const platform::DisplayObjectContainerPtr& pContainer,
                                         int pAreaWidth, int pAreaHeight) {
  // The tweens' combined opacity-and-visibility property (autoAlpha) is always on here.
  stage = std::move(pStage);
  environment().initNativeServices();
  initialWidth = pAreaWidth;
  initialHeight = pAreaHeight;
  _computeScreenSize(stage.get());
  // Compares the area's height, scaled to the screen's width, with the screen's height: 640 x 960
  // on a 1080 x 1920 screen gives 960 * 1.6875 / 1920 = 0.84375. The cast avoids whole-number
  // division, and without a usable size YScale stays as it was.
  if (screenWidth > 0 && screenHeight > 0 && initialWidth > 0)
    YScale = initialHeight * (double(screenWidth) / initialWidth) / screenHeight;

  platform::RecordStore::Reading reading = _store().readRecord(STATUS_RECORD);
  // Only the record is moved out; the other fields of the reading are still needed below.
  const nlohmann::json stored = std::move(reading.record);
  if (!reading.readable) {
    // Remembered for the whole run; it keeps _saveFailed silent when later saves are refused.
    _recordUnreadable = true;
    _reportStorageProblem("Your journal cannot be read",
                          reading.problem +
                              ". The file is left as it is and nothing is saved over it: the "
                              "changes of this session are kept only until Soltarin closes.");
  }
  std::optional<std::string> email = storedText(stored, "lastUsedEmail");
  // Set before any save below, because statusContent reads the date back from WebServices and
  // would otherwise store it as null.
  larkmoss::tools::WebServices::instance().lastServerMessageDate =
      storedText(stored, "lastServerMessageDate");
  lastUsedFrom = storedText(stored, "lastUsedFrom").value_or("");
  // A stored e-mail, even an empty one, is the mark of an earlier run, as statusRecord writes that
  // key each time. Without it the sender's name is dropped too.
  if (!email) {
    lastUsedEmail = "";
    lastUsedFrom = "";
    firstRun = true;
  } else {
    lastUsedEmail = *email;
    firstRun = false;
  }
  if (larkmoss::tools::PlatformManager::instance().hasNotch()) {
    safeTopMargin = NOTCH_TOP_MARGIN;
    safeBottomMargin = NOTCH_BOTTOM_MARGIN;
  } else {
    safeTopMargin = 0;
    safeBottomMargin = 0;
  }
  auto entries = stored.find("journalEntries");
  // Called even when no entries are stored, with a null value in their place.
  journal.readJson(entries != stored.end() ? *entries : nlohmann::json());
  if (reading.salvaged) {
    // Counted after readJson, so the message gives the number of entries the journal holds, not
    // the number found in the file.
    const size_t recovered = journal.entries.size();
    _reportStorageProblem(
        "Your journal was damaged",
        reading.problem + ". " +
            (recovered == 0 ? std::string("No reading could be recovered from it")
             : recovered == 1
                 ? std::string("1 reading was recovered and saved again")
                 : std::to_string(recovered) + " readings were recovered and saved again") +
            "; the damaged file is kept as " + reading.damagedCopy + ".");
  }
  // The first run is saved so that the next start finds the e-mail key. This has to follow
  // readJson, or a salvaged record would be replaced by one without its readings.
  if (firstRun || reading.salvaged) saveAppStatus();
  // Needs both the screen size and the safe margins, so it comes last.
  _computeScales();
}

void ApplicationManager::_computeScreenSize(const platform::Stage* pStage) {
  if (larkmoss::tools::PlatformManager::instance().isDesktopOS()) {
    // The environment gives the outer size: a window of 656 x 999 leaves 640 x 960 for the
    // content.
    screenWidth = environment().windowWidth() - WINDOW_FRAME_WIDTH;
    screenHeight = environment().windowHeight() - WINDOW_FRAME_HEIGHT;
  } else if (pStage) {
    screenWidth = pStage->stageWidth();
    screenHeight = pStage->stageHeight();
  }
}

void ApplicationManager::_computeScales() {
  // In design units: with a notch, 960 - 40 - 52 = 868.
  appScreenZoneHeight = int(kDesignHeight) - safeTopMargin - safeBottomMargin;
  deckScaleX = 1;
  deckScaleY = 1;
  // The zone's height in whole pixels.
  const int zone = int(std::floor(screenHeight * (appScreenZoneHeight / kDesignHeight)));
  // A screen of no size (a window not shown yet) keeps the unscaled deck rather than dividing
  // by zero.
  if (zone <= 0 || screenWidth <= 0) return;
  // Assumes the width fits and works out the height scale from it. A 1080 x 1920 screen without a
  // notch gives 960 * 1.6875 / 1920 = 0.84375, which is kept with deckScaleX at 1.
  deckScaleY = kDesignHeight * (screenWidth / kDesignWidth) / zone;
  // Above 1 the screen is too wide for its height, so the width is shrunk instead. 1536 x 2048
  // gives 1.125 here, so deckScaleX becomes 640 * (2048 / 960) / 1536, about 0.89, and deckScaleY
  // returns to 1. Neither scale ends above 1.
  if (deckScaleY > 1) {
    deckScaleX = kDesignWidth * (zone / kDesignHeight) / screenWidth;
    deckScaleY = 1;
  }
}

// Copies the entries themselves, not their pointers, so later edits to the journal do not reach
// the result. Null entries are left out.
ApplicationManager::StatusContent ApplicationManager::statusContent() const {
  StatusContent content;
  content.entries.reserve(journal.entries.size());
  for (const JournalEntryPtr& entry : journal.entries)
    if (entry) content.entries.push_back(*entry);
  content.lastUsedEmail = lastUsedEmail;
  content.lastUsedFrom = lastUsedFrom;
  content.lastServerMessageDate = larkmoss::tools::WebServices::instance().lastServerMessageDate;
  return content;
}

// Works from its argument alone, with no access to the manager, which is what lets the writer's
// thread call it.
nlohmann::json ApplicationManager::statusRecord(const StatusContent& pContent) {
  nlohmann::json record = nlohmann::json::object();
  nlohmann::json entries = nlohmann::json::array();
  for (const JournalEntry& entry : pContent.entries) entries.push_back(Journal::entryToJson(entry));
  record["journalEntries"] = std::move(entries);
  record["lastUsedEmail"] = pContent.lastUsedEmail;
  record["lastUsedFrom"] = pContent.lastUsedFrom;
  const std::optional<std::string>& date = pContent.lastServerMessageDate;
  // A missing date is written as JSON null, which storedText turns back into nullopt at the next
  // start.
  record["lastServerMessageDate"] = date ? nlohmann::json(*date) : nlohmann::json(nullptr);
  return record;
}

nlohmann::json ApplicationManager::statusRecord() const {
  return statusRecord(statusContent());
}

void ApplicationManager::confirm(const std::string& pKey) const {
  // A key without a text in the string table passes an empty text on.
  larkmoss::ui::Toast::show(stage.get(), _(pKey).value_or(""), YScale);
}

bool ApplicationManager::saveAppStatus() {
  // After any save asked before, which would otherwise land over this one.
  finishSaves();
  platform::RecordStore& store = _store();
  if (store.write(STATUS_RECORD, statusRecord())) return true;
  _saveFailed(store.lastError());
  return false;
}

void ApplicationManager::saveAppStatusInBackground() {
  // Made once and reused by later saves; _store() creates the store first if nothing has used it
  // yet.
  if (!_writer) _writer = std::make_unique<platform::RecordWriter>(_store());
  // Copied as values now (a few hundred microseconds for 10,000 entries); made into JSON,
  // written and flushed on the writer's thread.
  _writer->write(
      STATUS_RECORD,
      [content = std::make_shared<StatusContent>(statusContent())] {
        // Captures only the copied content and not the manager, so the journal can change while
        // this runs.
        return statusRecord(*content);
      },
      platform::RunLoop::main(), _guard.guard([this](bool pStored, const std::string& pError) {
        // Handed to the main run loop because _saveFailed reads and sets members that have no
        // lock.
        if (!pStored) _saveFailed(pError);
      }));
}

void ApplicationManager::finishSaves() {
  // No writer means that no background save was ever asked for, so there is nothing to wait for.
  if (_writer) _writer->finish();
}

void ApplicationManager::_saveFailed(const std::string& pError) {
  // A record that could not be read is refused by the store and was reported already.
  if (!_recordUnreadable)
    _reportStorageProblem("Your journal cannot be saved",
                          pError +
                              ". Nothing can be saved there: the changes of this session are "
                              "kept only until Soltarin closes.");
}

void ApplicationManager::_reportStorageProblem(const std::string& pTitle,
                                               const std::string& pText) {
  // One flag covers unreadable, damaged and unsaved records alike, so just the first of these
  // problems in a run reaches the user.
  if (_storageProblemReported) return;
  _storageProblemReported = true;
  std::string text = pText;
  // The text often begins with a message from the store, which now opens a sentence: "disk full"
  // becomes "Disk full". The cast is needed because toupper is undefined for negative values.
  if (!text.empty()) text[0] = char(std::toupper(static_cast<unsigned char>(text[0])));
  environment().reportProblem(pTitle, text);
}

std::string ApplicationManager::getVersionNumber() const {
  return environment().versionNumber();
}

std::string ApplicationManager::getPackageID() const {
  return environment().packageId();
}

bool ApplicationManager::isGenericShareAvailable() const {
  return larkmoss::tools::PlatformManager::instance().facts().shareSheet;
}

std::string ApplicationManager::recordFile(const std::string& pRecord) {
  // Read by whoever asks, so with every save asked for so far.
  finishSaves();
  // Only saves asked for before this call are covered; a later one can change the file while the
  // caller holds its path.
  return _store().recordPath(pRecord);
}

platform::RecordStore& ApplicationManager::_store() {
  // Created at first use, so the storage folder is looked up then and kept for the manager's
  // lifetime.
  if (!_appStatus)
    _appStatus =
        std::make_unique<platform::RecordStore>(platform::AppPaths::shared().storageFolder());
  return *_appStatus;
}

}  // namespace app

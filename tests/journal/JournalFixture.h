#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Interface/OverlayJournalEntry.h"
#include "app/Readings/JournalEntry.h"
#include "app/Screen/ScreenJournal.h"
#include "larkmoss/ui/NativeText.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/io/RecordStore.h"
#include "platform/native/DialogBox.h"
#include "screens/ScreensFixture.h"

// The screens booted as start-up makes them, with a storage folder of the case's own, so the
// status record written by the journal can be read back.
class JournalFixture : public ScreensFixture {
 protected:
  void SetUp() override {
    ScreensFixture::SetUp();
    std::string pattern =
        (std::filesystem::temp_directory_path() / "soltarin-journal-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    storage = pattern;
    _savedStorage = platform::AppPaths::shared().storageFolder();
    platform::AppPaths::shared().setStorageFolder(storage);
  }
  void TearDown() override {
    platform::DialogBox::closeAll();
    ScreensFixture::TearDown();
    platform::AppPaths::shared().setStorageFolder(_savedStorage);
    std::error_code ec;
    std::filesystem::remove_all(storage, ec);
  }

  app::ScreenJournal& journalScreen() { return app::ScreenJournal::instance(); }
  std::vector<app::JournalEntryPtr>& entries() {
    return app::ApplicationManager::instance().journal.entries;
  }

  // `count` saved readings, "entry 1" the newest, a minute apart.
  void fill(int count) {
    for (int i = count; i >= 1; --i)
      app::ApplicationManager::instance().journal.addEntry(std::make_shared<app::JournalEntry>(
          1.4e12 + (count - i) * 60000.0, "entry " + std::to_string(i), 2, "3,44,1"));
  }

  void pressMenuButton(const std::string& name) {
    auto button = app::ScreenIntro::instance().mainButtons().at(name);
    host().tap(centreOf(*button).x, centreOf(*button).y);
    host().advance(0.25);
  }
  // From the main menu, as a user does; waits until the lines are in place.
  void openJournal() {
    pressMenuButton("btnJournal");
    host().advance(0.4);
  }
  // Taps a line, then lets the double-click time pass: the next tap is one of its own.
  void tapLine(int index) {
    auto c = centreOf(*journalScreen().lines()[size_t(index)]);
    host().tap(c.x, c.y);
    host().advance(platform::Host::DOUBLE_CLICK_SECONDS);
  }
  void turnPage(const platform::SimpleButtonPtr& button) {
    ASSERT_TRUE(button && button->isVisibleInTree());
    host().tap(centreOf(*button).x, centreOf(*button).y);
    host().advance(0.8);
  }

  // The entry overlay, shown or not.
  app::OverlayJournalEntryPtr entryOverlay() {
    return app::ApplicationManager::instance().journal.editOverlay();
  }
  bool entryOverlayShown() {
    auto o = entryOverlay();
    return o && o->stage();
  }
  void pressOverlayButton(const platform::SimpleButtonPtr& button) {
    ASSERT_TRUE(button && button->isVisibleInTree());
    host().tap(centreOf(*button).x, centreOf(*button).y);
    host().step();
  }
  // Clears the topic field and types `topic` into it, through the pointer and the keys.
  void typeTopic(const std::string& topic) {
    auto input = entryOverlay()->input();
    host().tap(centreOf(*input).x, centreOf(*input).y);
    ASSERT_TRUE(input->hasFocus());
    host().keyDown('A', 0, platform::KeyboardEvent::CONTROL);
    host().keyDown(platform::KeyboardEvent::BACKSPACE);
    host().typeText(topic);
  }
  // The topmost question box on the stage.
  std::shared_ptr<platform::DialogBox> questionBox() {
    for (int i = host().stage().numChildren() - 1; i >= 0; --i)
      if (auto b = std::dynamic_pointer_cast<platform::DialogBox>(host().stage().childAt(i)))
        return b;
    return nullptr;
  }

  std::vector<std::string> shownTopics() {
    std::vector<std::string> topics;
    for (const auto& line : journalScreen().lines())
      if (line->visible() && line->alpha() > 0) topics.push_back(line->questionLabel()->text());
    return topics;
  }

  nlohmann::json storedRecord() {
    // Saves are written on a thread of their own.
    app::ApplicationManager::instance().finishSaves();
    return platform::RecordStore(storage).read("AppStatus");
  }

  std::string storage;

 private:
  std::string _savedStorage;
};

/*
 * Checks which addresses UrlOpener::open accepts and what becomes of them. One fixture installs a
 * handler that records addresses and returns a chosen result; the other leaves the handler out and
 * lets the real opener find a script through PATH. Both reset the main run loop before and after,
 * so pollers from one test do not reach the next.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/events/RunLoop.h"
#include "platform/net/UrlOpener.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

class UrlOpenerTest : public testing::Test {
 protected:
  void SetUp() override {
    RunLoop::main().reset();
    // The handler captures the fixture, so TearDown has to remove it before the fixture is
    // destroyed.
    UrlOpener::setHandler([this](const std::string& url) {
      opened.push_back(url);
      return handlerResult;
    });
  }
  void TearDown() override {
    UrlOpener::setHandler(nullptr);
    RunLoop::main().reset();
  }

  std::vector<std::string> opened;
  bool handlerResult = true;
};

}  // namespace

TEST_F(UrlOpenerTest, RefusesAnythingButAPlainWebAddress) {
  // The explicit length 21 keeps the NUL after the 20 characters of the address; a plain literal
  // would end before it and be an acceptable address.
  const std::string refused[] = {"file:///etc/passwd",
                                 "javascript:alert(document.cookie)",
                                 "JavaScript:alert(1)",
                                 "data:text/html,<b>hi</b>",
                                 "mailto:someone@example.com",
                                 "ftp://example.com/",
                                 "https://example.com/a b",
                                 "https://example.com/\nX-Other",
                                 "https://example.com/\r",
                                 "http://example.com/\t",
                                 std::string("https://example.com/\0x", 21),
                                 "http://",
                                 "example.com",
                                 " https://example.com/",
                                 "-https://example.com",
                                 "http:example.com",
                                 ""};
  for (const std::string& url : refused) {
    SCOPED_TRACE(url);
    EXPECT_FALSE(UrlOpener::open(url));
  }
  // The handler would have returned true, so this shows that the refusals happen before it is
  // called.
  EXPECT_TRUE(opened.empty());
}

TEST_F(UrlOpenerTest, HandsAcceptedAddressesToTheHandlerAsTheyAre) {
  const std::vector<std::string> urls = {
      "https://example.com/apps/readingsurl/readingdataeyJjYXJkIjo1fQ==",
      "https://www.facebook.com/sharer/sharer.php?u=https%3A%2F%2Fexample.com%2F&t=A%20B",
      "HTTP://Example.COM:8080/more-apps/",
  };
  for (const auto& url : urls) EXPECT_TRUE(UrlOpener::open(url));
  EXPECT_EQ(opened, urls);

  handlerResult = false;  // the opener could not be started
  EXPECT_FALSE(UrlOpener::open("https://example.com/"));
}

// The real opener, with a stand-in "xdg-open" first on PATH that writes down its arguments.
class DesktopOpenerTest : public testing::Test {
 protected:
  void SetUp() override {
    RunLoop::main().reset();
    // mkdtemp writes the final name over the X characters, so this must be a writable array.
    char tmpl[] = "/tmp/soltarin-opener-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    const char* path = getenv("PATH");
    // Copied, because setenv may invalidate the pointer that getenv returned.
    savedPath = path ? path : "";
  }
  void TearDown() override {
    setenv("PATH", savedPath.c_str(), 1);
    fs::remove_all(dir);
    RunLoop::main().reset();
  }

  void installOpener() {
    fs::path script = dir / "xdg-open";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \""
                          << (dir / "args").string() << "\"\n";
    fs::permissions(script, fs::perms::owner_all);
  }

  // Waits until every opener started has been reaped.
  bool reaped() {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The run loop has to be pumped here for its pollers to finish. The deadline turns an opener
    // that does not end into a failure instead of a hang.
    while (RunLoop::main().hasPollers()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      RunLoop::main().runPending();
      RunLoop::main().waitForWork(0.002);
    }
    return true;
  }

  fs::path dir;
  std::string savedPath;
};

TEST_F(DesktopOpenerTest, StartsTheOpenerWithTheAddressAsItsOneArgumentAndNoShell) {
  installOpener();
  setenv("PATH", dir.c_str(), 1);
  // Full of characters that a shell would expand or split at, so a command line built from it
  // would change the recorded text or the argument count.
  const std::string url = "https://example.com/?q=$(touch%20pwned);a=`touch`|b&c='x'";
  ASSERT_TRUE(UrlOpener::open(url));
  ASSERT_TRUE(reaped());
  std::stringstream args;
  args << std::ifstream(dir / "args").rdbuf();
  EXPECT_EQ(args.str(), "1|" + url);
  EXPECT_FALSE(fs::exists("pwned"));
}

TEST_F(DesktopOpenerTest, ReportsAnOpenerThatCannotBeStarted) {
  // The directory is still empty, so the search through PATH finds nothing to start.
  setenv("PATH", dir.c_str(), 1);  // no xdg-open here
  EXPECT_FALSE(UrlOpener::open("https://example.com/"));
  EXPECT_FALSE(RunLoop::main().hasPollers());
}

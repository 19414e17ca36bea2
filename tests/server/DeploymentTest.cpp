#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "ChildProcess.h"
#include "server/ServerOptions.h"
#include "server/SettingsFile.h"

namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

const std::string kUnit = SOLTARIN_SOURCE_DIR "/deploy/soltarin-server@.service";

TEST(DeploymentTest, TheUnitIsRatedOkBySystemdAnalyze) {
  ChildProcess analyze({"/bin/sh", "-c", "exec systemd-analyze security --offline=true \"$1\" 2>&1",
                        "sh", kUnit});
  ASSERT_TRUE(analyze.started());
  EXPECT_EQ(analyze.wait(std::chrono::seconds(60)), 0);
  auto line = analyze.waitForText("Overall exposure level", std::chrono::seconds(5));
  ASSERT_TRUE(line) << "no rating from systemd-analyze";
  // "... for soltarin-server@i.service: 1.2 OK :-)"
  std::istringstream words(line->substr(line->rfind(": ") + 2));
  double figure = 99;
  std::string verdict;
  words >> figure >> verdict;
  std::printf("%s\n", line->c_str());
  EXPECT_LE(figure, 2.0) << *line;
  EXPECT_EQ(verdict, "OK") << *line;
}

TEST(DeploymentTest, TheUnitWritesOnlyWhereSystemdMakesItWritable) {
  const std::string unit = readFile(kUnit);
  // The outbox is in the state directory systemd makes for the dynamic user.
  EXPECT_NE(unit.find("StateDirectory=soltarin\n"), std::string::npos);
  EXPECT_NE(unit.find("--outbox %S/soltarin/outbox-%i"), std::string::npos);
  EXPECT_EQ(unit.find("ReadWritePaths="), std::string::npos);
  EXPECT_NE(unit.find("ExecReload=/bin/kill -HUP $MAINPID"), std::string::npos);
  EXPECT_NE(unit.find("--settings /etc/soltarin/soltarin.env"), std::string::npos);
  EXPECT_NE(unit.find("EnvironmentFile=/etc/soltarin/soltarin.env"), std::string::npos);
  // No host of the maker in the command line: those are settings.
  for (const char* option : {"--base-url", "--smtp", "--mail-from", "--redis"})
    EXPECT_EQ(unit.find(option), std::string::npos) << option;
}

TEST(DeploymentTest, TheExampleSettingsAreWhatTheServerReads) {
  std::string error;
  auto arguments = server::SettingsFile::read(SOLTARIN_SOURCE_DIR "/deploy/soltarin.env.example",
                                              &error);
  ASSERT_TRUE(arguments) << error;
  std::vector<std::string> commandLine = {"--settings",
                                          SOLTARIN_SOURCE_DIR "/deploy/soltarin.env.example",
                                          "--outbox", "/var/lib/soltarin/outbox-8081", "--port",
                                          "8081"};
  auto options = server::ServerOptions::parse(commandLine, "/opt/soltarin", &error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->root, "/srv/soltarin/site");
  EXPECT_EQ(options->baseUrl, "https://cards.example/");
  EXPECT_EQ(options->redisUrl, "redis://127.0.0.1:6379/0");
  EXPECT_EQ(options->trustedProxies, (std::set<std::string>{"127.0.0.1", "::1"}));
  EXPECT_EQ(options->deliveryTimeoutSeconds, 20);
  EXPECT_EQ(options->port, 8081);
  EXPECT_TRUE(options->accessLog);

  struct Case {
    std::string text, message;
  } refused[] = {
      {"SOLTARIN_PORT\n", "line 1: not NAME=value"},
      {"# fine\nSOLTARIN_BOGUS=1\n", "line 2: unknown setting SOLTARIN_BOGUS"},
      {"PATH=/bin\n", "line 1: unknown setting PATH"},
      {"SOLTARIN_ACCESS_LOG=maybe\n", "line 1: SOLTARIN_ACCESS_LOG takes yes or no"},
  };
  for (const auto& c : refused) {
    EXPECT_FALSE(server::SettingsFile::parse(c.text, &error)) << c.text;
    EXPECT_EQ(error, c.message);
  }
  // The logins stay in the environment and never become arguments.
  auto logins = server::SettingsFile::parse("SOLTARIN_SMTP_PASSWORD=\"s3cret\"\n", &error);
  ASSERT_TRUE(logins);
  EXPECT_TRUE(logins->empty());
}

}  // namespace

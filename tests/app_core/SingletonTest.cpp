/*
 * Checks the life of singletons: creation on first use, refusal of any other construction,
 * destruction in reverse order of creation, and recovery after a constructor that throws. Small
 * classes defined here write their names to a shared list when destroyed, which makes the order
 * visible. The last case adds ServiceOwner, which separates the configuration of a nested run from
 * the one around it, while a registry reset drops services and keeps configuration.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "AppCoreFixture.h"
#include "app/Cards/CardsFactory.h"
#include "app/Tools/StringsManager.h"
#include "larkmoss/tools/FormHelper.h"
#include "larkmoss/tools/MathTools.h"
#include "larkmoss/tools/ServiceOwner.h"
#include "larkmoss/tools/Singleton.h"

using larkmoss::tools::ServiceOwner;
using larkmoss::tools::Singleton;
using larkmoss::tools::SingletonRegistry;

namespace {

// Destructors add to this whenever they run, including for objects left from another case, so it
// has to be cleared before an order is checked.
std::vector<std::string> destroyed;

class ScreenLower : public Singleton<ScreenLower> {
 public:
  ~ScreenLower() override { destroyed.push_back("ScreenLower"); }
};

class ScreenUpper : public Singleton<ScreenUpper> {
 public:
  // Built on the lower one, which therefore exists first.
  ScreenUpper() { ScreenLower::instance(); }
  ~ScreenUpper() override { destroyed.push_back("ScreenUpper"); }
};

// The flag is static and keeps its value between cases, so a case must set it before asking for
// the instance.
class Fragile : public Singleton<Fragile> {
 public:
  static inline bool fail = true;
  Fragile() {
    if (fail) throw std::runtime_error("not now");
  }
};

// Catches logic_error, the type used for forbidden construction. A runtime_error, as thrown by
// Fragile itself, passes through and fails the case instead of being taken for a refusal.
std::string errorOf(void (*make)()) {
  try {
    make();
  } catch (const std::logic_error& e) {
    return e.what();
  }
  return "no error";
}

using SingletonTest = AppCoreTest;

TEST_F(SingletonTest, InstanceMakesOneObjectOnFirstUse) {
  // Asking whether the object exists must not create it.
  EXPECT_FALSE(ScreenLower::exists());
  ScreenLower& a = ScreenLower::instance();
  EXPECT_EQ(&ScreenLower::instance(), &a);
  EXPECT_EQ(ScreenLower::instancePtr().get(), &a);
}

TEST_F(SingletonTest, AnyOtherConstructionFailsWithTheClassName) {
  app::ApplicationManager::instance();
  // The local object is refused although its type has a public constructor; the message gives the
  // class name without its namespace.
  EXPECT_EQ(errorOf([] { app::ApplicationManager extra; }),
            "Singleton Class -- use ApplicationManager.instance");
  EXPECT_EQ(errorOf([] { app::CardsFactory extra; }),
            "Singleton Class -- use CardsFactory.instance");
  EXPECT_EQ(errorOf([] { app::StringsManager extra; }),
            "Singleton Class -- use StringsManager.instance");
  EXPECT_EQ(errorOf([] { ScreenLower extra; }), "Singleton Class -- use ScreenLower.instance");
  EXPECT_EQ(SingletonRegistry::className(typeid(app::ApplicationManager)), "ApplicationManager");
}

TEST_F(SingletonTest, ResetDestroysEverySingletonNewestFirst) {
  destroyed.clear();
  // The upper constructor calls for the lower instance, so the lower one is complete first even
  // though the upper was requested first. Newest first then means that the upper goes while the
  // lower it was built on still exists.
  ScreenUpper::instance();
  ScreenLower& lower = ScreenLower::instance();
  // Exactly two are counted, so this case must not touch another service before this line.
  EXPECT_EQ(SingletonRegistry::liveCount(), 2);
  SingletonRegistry::resetAll();
  EXPECT_EQ(destroyed, (std::vector<std::string>{"ScreenUpper", "ScreenLower"}));
  EXPECT_FALSE(ScreenLower::exists());
  EXPECT_FALSE(ScreenUpper::exists());
  EXPECT_EQ(SingletonRegistry::liveCount(), 0);
  // A fresh one after the reset.
  destroyed.clear();
  // The earlier reference now points to a destroyed object and may be named but not used.
  ScreenLower& again = ScreenLower::instance();
  (void)lower;
  (void)again;
  SingletonRegistry::resetAll();
  EXPECT_EQ(destroyed, (std::vector<std::string>{"ScreenLower"}));
}

TEST_F(SingletonTest, AFailedCreationLeavesNoInstanceBehind) {
  Fragile::fail = true;
  EXPECT_THROW(Fragile::instance(), std::runtime_error);
  EXPECT_FALSE(Fragile::exists());
  // Creation can be tried again once the cause is gone, because the failed attempt registered
  // nothing.
  Fragile::fail = false;
  EXPECT_NO_THROW(Fragile::instance());
  // With the flag off, the constructor's own body would not throw, so this error comes from the
  // Singleton base.
  EXPECT_EQ(errorOf([] { Fragile extra; }), "Singleton Class -- use Fragile.instance");
}

TEST_F(SingletonTest, EachOwnerHoldsTheConfigurationOfItsRunAndARestartKeepsIt) {
  ASSERT_TRUE(app::Settings::setServerBasePath("http://outer.example/"));
  larkmoss::tools::FormHelper::buttonStyle().textColor = "#123456";
  {
    ServiceOwner run;
    // A new run starts from the defaults, whatever the run around it was given.
    EXPECT_EQ(app::Settings::SERVER_BASE_PATH(), "http://127.0.0.1:8080/");
    EXPECT_NE(larkmoss::tools::FormHelper::buttonStyle().textColor, "#123456");
    ASSERT_TRUE(app::Settings::setServerBasePath("http://inner.example/"));
    // A constant source makes the result predictable, so 0.25 after the reset shows that the
    // source was kept.
    larkmoss::tools::MathTools::setRandomSource([] { return 0.25; });
    app::StringsManager::instance();
    // A restart drops the services, not what the run was started with.
    SingletonRegistry::resetAll();
    EXPECT_FALSE(app::StringsManager::exists());
    EXPECT_EQ(app::Settings::SERVER_BASE_PATH(), "http://inner.example/");
    EXPECT_EQ(larkmoss::tools::MathTools::random(), 0.25);
  }
  // The run around it gets its own back, untouched.
  EXPECT_EQ(app::Settings::SERVER_BASE_PATH(), "http://outer.example/");
  EXPECT_EQ(larkmoss::tools::FormHelper::buttonStyle().textColor, "#123456");
  // The constant source belonged to the inner run and must no longer answer here.
  EXPECT_NE(larkmoss::tools::MathTools::random(), 0.25);
  // Puts a default style back, so the colour set at the start does not stay behind.
  larkmoss::tools::FormHelper::buttonStyle() = {};
}

}  // namespace

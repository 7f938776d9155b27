#include "components/legacy/HelperPreferences.h"
#include "components/legacy/MainAppPreferences.h"
#include "components/legacy/PreferencesHolder.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QProcess>

using ZelmorLegacy::HelperPreferences;
using ZelmorLegacy::MainAppPreferences;
using ZelmorLegacy::PreferencesHolder;

TEST(Preferences, GettersGiveNoValueWhenUnsetOrMistyped)
{
    PreferencesHolder holder(platform::UserDefaults::suite("test.holder"));
    EXPECT_FALSE(holder.getBool("missing"));
    EXPECT_FALSE(holder.getInt("missing"));
    EXPECT_FALSE(holder.getDouble("missing"));
    EXPECT_FALSE(holder.getString("missing"));
    EXPECT_FALSE(holder.getData("missing"));
    EXPECT_FALSE(holder.object("missing").isValid());

    holder.setString(QString("true"), "text");
    EXPECT_FALSE(holder.getBool("text"));
    EXPECT_EQ(holder.getString("text"), "true");
    holder.setInt(7, "count");
    EXPECT_EQ(holder.getInt("count"), 7);
    EXPECT_EQ(holder.getDouble("count"), 7.0);
    holder.setObject(QVariantList{QString("a")}, "list");
    EXPECT_EQ(holder.object("list").toList(), QVariantList{QString("a")});

    // An absent value removes the key.
    holder.setInt(std::nullopt, "count");
    holder.setString(std::nullopt, "text");
    holder.setObject(QVariant(), "list");
    EXPECT_FALSE(holder.getInt("count"));
    EXPECT_FALSE(holder.getString("text"));
    EXPECT_FALSE(holder.object("list").isValid());

    // Without user defaults everything reads as unset and writes do nothing.
    PreferencesHolder empty(nullptr);
    empty.setBool(true, "x");
    EXPECT_FALSE(empty.getBool("x"));
}

TEST(Preferences, PropertiesHaveTheirDefaultsWhenUnset)
{
    auto& helper = HelperPreferences::sharedInstance();
    auto& main = MainAppPreferences::sharedInstance();
    EXPECT_TRUE(helper.statusItemVisible());
    EXPECT_FALSE(helper.shouldAskForTaskAfterIdle());
    EXPECT_TRUE(helper.shouldSuspendTrackingUponIdle());
    EXPECT_FALSE(helper.startTaskShortcut());
    EXPECT_FALSE(helper.advancedAccessibilityTrackingEnabled());
    EXPECT_EQ(helper.callNotificationMode(), 0);
    EXPECT_FALSE(main.onboardingHasCompleted());

    helper.setStatusItemVisible(false);
    helper.setShouldAskForTaskAfterIdle(true);
    helper.setShouldSuspendTrackingUponIdle(false);
    helper.setAdvancedAccessibilityTrackingEnabled(true);
    helper.setCallNotificationMode(HelperPreferences::CallNotificationMode::none);
    main.setOnboardingHasCompleted(true);
    EXPECT_FALSE(helper.statusItemVisible());
    EXPECT_TRUE(helper.shouldAskForTaskAfterIdle());
    EXPECT_FALSE(helper.shouldSuspendTrackingUponIdle());
    EXPECT_TRUE(helper.advancedAccessibilityTrackingEnabled());
    EXPECT_EQ(helper.callNotificationMode(), 2);
    EXPECT_TRUE(main.onboardingHasCompleted());

    // Each property is stored under its own name.
    auto suite = helper.userDefaults();
    EXPECT_EQ(suite->boolValue("statusItemVisible"), false);
    EXPECT_EQ(suite->boolValue("shouldAskForTaskAfterIdle"), true);
    EXPECT_EQ(suite->boolValue("shouldSuspendTrackingUponIdle"), false);
    EXPECT_EQ(suite->boolValue("advancedAccessibilityTrackingEnabled"), true);
    EXPECT_EQ(suite->integerValue("callNotificationMode"), 2);
    EXPECT_EQ(suite->boolValue("onboardingHasCompleted"), true);

    // A value outside the three modes is handed on as it is stored.
    helper.setInt(9, "callNotificationMode");
    EXPECT_EQ(helper.callNotificationMode(), 9);
}

TEST(Preferences, StartTaskShortcutRoundTrip)
{
    auto& helper = HelperPreferences::sharedInstance();
    EXPECT_EQ(HelperPreferences::startTaskShortcutKey(), "startTaskShortcut");
    const HelperPreferences::Shortcut shortcut{40, (1u << 20) | (1u << 17)};
    helper.setStartTaskShortcut(shortcut);
    EXPECT_EQ(helper.startTaskShortcut(), shortcut);
    EXPECT_EQ(helper.userDefaults()->dictionaryValue("startTaskShortcut"),
              (QVariantMap{{"keyCode", qint64(40)}, {"modifierFlags", qint64((1u << 20) | (1u << 17))}}));

    // All 64 flag bits survive.
    const HelperPreferences::Shortcut allFlags{-1, ~quint64(0)};
    helper.setStartTaskShortcut(allFlags);
    EXPECT_EQ(helper.startTaskShortcut(), allFlags);

    const QVariant malformed[] = {
        QVariantMap{{"keyCode", qint64(40)}},
        QVariantMap{{"keyCode", QString("40")}, {"modifierFlags", qint64(0)}},
        QVariantMap{{"keyCode", qint64(1) << 40}, {"modifierFlags", qint64(0)}},
        QVariant(qint64(40)),
    };
    for (const QVariant& value : malformed) {
        helper.setObject(value, HelperPreferences::startTaskShortcutKey());
        EXPECT_FALSE(helper.startTaskShortcut());
    }

    helper.setStartTaskShortcut(shortcut);
    helper.setStartTaskShortcut(std::nullopt);
    EXPECT_FALSE(helper.userDefaults()->contains("startTaskShortcut"));
}

TEST(Preferences, HelperAndMainApplicationShareOneSuite)
{
    auto& helper = HelperPreferences::sharedInstance();
    auto& main = MainAppPreferences::sharedInstance();
    ASSERT_TRUE(helper.userDefaults());
    EXPECT_EQ(helper.userDefaults(), main.userDefaults());
    EXPECT_EQ(helper.userDefaults()->domainName(), "info.vantorex.Zelmor2.shared");
    EXPECT_EQ(PreferencesHolder::defaultsDomainName(), "info.vantorex.Zelmor2.shared");
    EXPECT_EQ(PreferencesHolder::fallbackDomainSuffix(), ".fallback");

    main.setString(QString("shared"), "sharedKey");
    EXPECT_EQ(helper.getString("sharedKey"), "shared");
}

ZELMOR_TEST_CHILD_MODE("preferences-set-mode", [](const QStringList&) {
    HelperPreferences::sharedInstance().setCallNotificationMode(
        HelperPreferences::CallNotificationMode::popover);
    return 0;
});

TEST(Preferences, DefaultsChangedSignalFiresForItsKeyFromAnyProcess)
{
    auto& helper = HelperPreferences::sharedInstance();
    QObject context;
    int modeChanges = 0;
    const QMetaObject::Connection connection =
        helper.defaultsChangedSignal("callNotificationMode", &context, [&] { ++modeChanges; });
    ASSERT_TRUE(connection);

    helper.setStatusItemVisible(false);
    EXPECT_EQ(modeChanges, 0) << "another key";
    helper.setCallNotificationMode(HelperPreferences::CallNotificationMode::none);
    EXPECT_EQ(modeChanges, 1);

    // Main application's holder, same suite.
    MainAppPreferences::sharedInstance().setOnboardingHasCompleted(false);
    int onboardingChanges = 0;
    MainAppPreferences::sharedInstance().defaultsChangedSignal("onboardingHasCompleted", &context,
                                                               [&] { ++onboardingChanges; });
    MainAppPreferences::sharedInstance().setOnboardingHasCompleted(true);
    EXPECT_EQ(onboardingChanges, 1);

    EXPECT_EQ(zelmor::test::runChild("preferences-set-mode"), 0);
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return modeChanges == 2; }, 10000));
    EXPECT_EQ(helper.callNotificationMode(), 1);

    QObject::disconnect(connection);
    helper.setCallNotificationMode(HelperPreferences::CallNotificationMode::notification);
    EXPECT_EQ(modeChanges, 2);
}

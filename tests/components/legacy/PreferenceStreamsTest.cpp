#include "components/legacy/MainAppPreferences.h"

#include "platform/rx/Observable.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using platform::rx::Disposable;
using platform::rx::DisposeBag;
using platform::rx::Unit;
using ZelmorLegacy::DeviceSelection;
using ZelmorLegacy::MainAppPreferences;
using ZelmorLegacy::PreferencesHolder;

namespace {

// A holder over a suite of its own, so each test starts from unset keys.
class Preferences : public MainAppPreferences {
public:
    Preferences()
        : MainAppPreferences(platform::UserDefaults::suite(QStringLiteral("test.main-app-preferences")))
    {
    }
    explicit Preferences(std::shared_ptr<platform::UserDefaults> defaults)
        : MainAppPreferences(std::move(defaults))
    {
    }
};

} // namespace

TEST(PreferenceStreams, ValueAtSubscribeThenEveryChangeOfItsKeyOnly)
{
    Preferences preferences;
    std::vector<qint64> shifts;
    std::vector<double> thresholds;
    int keyChanges = 0;
    DisposeBag bag;
    preferences.hourShiftObservable().subscribe([&](const qint64& v) { shifts.push_back(v); }).disposed(bag);
    preferences.activityDurationThresholdObservable()
        .subscribe([&](const double& v) { thresholds.push_back(v); })
        .disposed(bag);
    preferences.defaultsChangedSignal(QStringLiteral("hourShift"))
        .subscribe([&](const Unit&) { ++keyChanges; })
        .disposed(bag);
    EXPECT_EQ(shifts, (std::vector<qint64>{0}));
    EXPECT_EQ(thresholds, (std::vector<double>{0.0}));
    EXPECT_EQ(keyChanges, 0); // changes only

    preferences.setHourShift(4);
    preferences.setActivityDurationThreshold(30);
    preferences.setHourShift(4); // not a change
    preferences.setHourShift(std::max<qint64>(0, 6));
    EXPECT_EQ(shifts, (std::vector<qint64>{0, 4, 6}));
    EXPECT_EQ(thresholds, (std::vector<double>{0.0, 30.0}));
    EXPECT_EQ(keyChanges, 2);

    bag = DisposeBag();
    preferences.setHourShift(7);
    EXPECT_EQ(shifts.size(), 3u);
}

ZELMOR_TEST_CHILD_MODE("preferences-set-hour-shift", [](const QStringList&) {
    MainAppPreferences::sharedInstance().setHourShift(5);
    MainAppPreferences::sharedInstance().setIgnoredAppActivityKeywords({QStringLiteral("private")});
    return 0;
});

TEST(PreferenceStreams, ChangesFromAnotherProcessArrive)
{
    auto& shared = MainAppPreferences::sharedInstance();
    std::vector<qint64> shifts;
    std::vector<QStringList> keywords;
    DisposeBag bag;
    shared.hourShiftObservable().subscribe([&](const qint64& v) { shifts.push_back(v); }).disposed(bag);
    shared.ignoredAppActivityKeywordsObservable()
        .subscribe([&](const QStringList& v) { keywords.push_back(v); })
        .disposed(bag);
    ASSERT_EQ(zelmor::test::runChild("preferences-set-hour-shift"), 0);
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return shifts.size() == 2 && keywords.size() == 2; }, 10000));
    EXPECT_EQ(shifts.back(), 5);
    EXPECT_EQ(keywords.back(), QStringList{QStringLiteral("private")});
}

TEST(PreferenceStreams, WithoutUserDefaultsTheDefaultOnceAndNothingMore)
{
    Preferences none(nullptr);
    Disposable subscription;
    std::vector<bool> values;
    subscription =
        none.popoverAnimationsEnabledObservable().subscribe([&](const bool& v) { values.push_back(v); });
    none.setPopoverAnimationsEnabled(false);
    EXPECT_EQ(values, (std::vector<bool>{true}));
    subscription.dispose();
}

TEST(MainAppPreferencesTest, TypedValuesReadBackAndMistypedOrUnknownStoredValuesGiveTheDefault)
{
    Preferences preferences;
    const auto suite = preferences.userDefaults();

    // One setting, two names.
    EXPECT_EQ(MainAppPreferences::ignoredActivityKeywordsKey(),
              MainAppPreferences::ignoredAppActivityKeywordsKey());
    EXPECT_TRUE(preferences.ignoredAppActivityKeywords().isEmpty());
    preferences.setIgnoredAppActivityKeywords({QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_EQ(preferences.ignoredAppActivityKeywords(),
              (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    suite->set(QStringLiteral("ignoredAppActivityKeywords"), QVariantList{QStringLiteral("a"), 3});
    EXPECT_TRUE(preferences.ignoredAppActivityKeywords().isEmpty());

    EXPECT_EQ(preferences.timelineOrientation(), MainAppPreferences::TimelineOrientation::horizontal);
    preferences.setTimelineOrientation(MainAppPreferences::TimelineOrientation::vertical);
    EXPECT_EQ(suite->integerValue(QStringLiteral("timelineOrientation")), 1);
    EXPECT_EQ(preferences.timelineOrientation(), MainAppPreferences::TimelineOrientation::vertical);
    suite->set(QStringLiteral("timelineOrientation"), 7);
    EXPECT_EQ(preferences.timelineOrientation(), MainAppPreferences::TimelineOrientation::horizontal);

    EXPECT_FALSE(preferences.deviceSelection());
    for (const DeviceSelection& selection :
         {DeviceSelection::all(),
          DeviceSelection::devices({QStringLiteral("uuid-1"), QStringLiteral("uuid-2")}),
          DeviceSelection::devices({})}) {
        preferences.setDeviceSelection(selection);
        EXPECT_EQ(preferences.deviceSelection(), selection);
    }
    for (const QVariant& malformed : {QVariant(QStringLiteral("all")), QVariant(QVariantMap{{"all", false}}),
                                      QVariant(QVariantMap{{"deviceGlobalIDs", QVariantList{1}}})}) {
        suite->set(QStringLiteral("deviceSelection"), malformed);
        EXPECT_FALSE(preferences.deviceSelection());
    }

    EXPECT_FALSE(preferences.firstLaunchAt());
    const QDateTime launch = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000, Qt::UTC);
    preferences.setFirstLaunchAt(launch);
    EXPECT_EQ(preferences.firstLaunchAt(), launch);
    EXPECT_FALSE(preferences.firstLaunchAtDirect());

    // The calendar mode keeps a raw value outside the two named ones for the caller.
    EXPECT_EQ(preferences.calendarSelectionMode(), 0);
    suite->set(QStringLiteral("calendarSelectionMode"), 9);
    EXPECT_EQ(preferences.calendarSelectionMode(), 9);
    EXPECT_FALSE(preferences.calendarIntegrationEnabledWithDefaultValue());
    preferences.setCalendarIntegrationEnabled(true);
    EXPECT_EQ(preferences.getBool(MainAppPreferences::calendarIntegrationEnabledKey()), true);
}

TEST(MainAppPreferencesTest, DefaultsOfUnsetSwitches)
{
    Preferences preferences;
    EXPECT_TRUE(preferences.popoverAnimationsEnabled());
    EXPECT_TRUE(preferences.secondaryPopoverAnimationsEnabled());
    EXPECT_TRUE(preferences.includeTaskActivitiesInProductivityScore());
    EXPECT_FALSE(preferences.shouldHideHintAboutMissingTimeline());
    EXPECT_FALSE(preferences.mergeProjectsWithExistingIfAvailable());
    EXPECT_FALSE(preferences.calendarIntegrationExcludeCanceledEvents());
    EXPECT_FALSE(preferences.inAppNoticesEnabled());
    EXPECT_EQ(preferences.runCount(), 0);
    EXPECT_EQ(preferences.childProjectColorScheme(), 0);
    EXPECT_EQ(preferences.topLevelProjectColorScheme(), 0);
}

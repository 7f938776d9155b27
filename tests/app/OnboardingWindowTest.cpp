#include "tests/app/AppDelegateTestSupport.h"

#include "components/legacy/MainAppPreferences.h"
#include "components/ui/NewsletterOnboardingController.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

using apptest::AppDelegateTest;
using ZelmorLegacy::MainAppPreferences;

TEST_F(AppDelegateTest, ClosingTheFirstOnboarding)
{
    struct Case {
        bool completed;
        const char* outcomeEvent;
        bool onboardingAgainNextLaunch;
    };
    for (const Case& c : {Case{true, "AppDelegate.initialOnboardingCompleted", false},
                          Case{false, "AppDelegate.initialOnboardingAbandoned", true}}) {
        SCOPED_TRACE(c.outcomeEvent);
        MainAppPreferences::sharedInstance().setOnboardingHasCompleted(false);
        events.clear();
        fakes.flushes = 0;
        makeDelegate();
        launch();
        ASSERT_NE(onboarding(), nullptr);
        const int pages = onboarding()->pageCount();
        ASSERT_GT(pages, 1);
        if (c.completed) {
            for (int i = 0; i < pages; ++i)
                onboarding()->showNextPage();
        } else {
            onboarding()->finish(false);
        }

        const QStringList names = eventNames();
        const qsizetype closed = names.indexOf(QStringLiteral("AppDelegate.initialOnboardingClosed"));
        ASSERT_GE(closed, 0);
        EXPECT_EQ(names.value(closed + 1), QString::fromLatin1(c.outcomeEvent));
        const auto* outcome = event(QString::fromLatin1(c.outcomeEvent));
        EXPECT_EQ(outcome->samplingFrequency, 1.0);
        EXPECT_EQ(outcome->flags, 1u);
        // The window's own attributes travel with both events.
        EXPECT_EQ(outcome->attributes.value(QStringLiteral("pageCount")).toInt(), pages);
        EXPECT_EQ(event(QStringLiteral("AppDelegate.initialOnboardingClosed"))->attributes,
                  outcome->attributes);
        EXPECT_EQ(MainAppPreferences::sharedInstance().onboardingHasCompleted(), c.completed);
        EXPECT_EQ(fakes.flushes, 1);
        EXPECT_NE(delegate->mainWindowController(), nullptr);
        EXPECT_EQ(delegate->onboardingController(), nullptr);

        makeDelegate();
        launch();
        EXPECT_EQ(onboarding() != nullptr, c.onboardingAgainNextLaunch);
    }
}

TEST_F(AppDelegateTest, OnboardingFromTheMenuAfterCompletionCanBeClosedAndLogsNothing)
{
    MainAppPreferences::sharedInstance().setOnboardingHasCompleted(true);
    MainAppPreferences::sharedInstance().setRunCount(5);
    launch();
    QPointer<MainWindowController> main = delegate->mainWindowController();
    ASSERT_TRUE(main);
    const QRect visible = main->window()->screen()->availableGeometry();

    delegate->perform(QStringLiteral("showOnboarding:"), nullptr);
    ASSERT_NE(onboarding(), nullptr);
    // Presenting it took the main window's place.
    EXPECT_EQ(delegate->mainWindowController(), nullptr);
    drainEvents();
    EXPECT_FALSE(main);
    EXPECT_TRUE(onboarding()->isClosable());
    QWidget* window = onboarding()->window();
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    // Centred on the visible part of the screen by its content size, rounded down.
    EXPECT_EQ(window->pos().x(), int(std::floor(visible.x() + (visible.width() - window->width()) * 0.5)));
    EXPECT_EQ(window->pos().y(), int(std::floor(visible.y() + (visible.height() - window->height()) * 0.5)));

    events.clear();
    EXPECT_TRUE(onboarding()->performClose());
    // The main window that comes back logs its own set-up; closing logs nothing.
    EXPECT_TRUE(eventNames().filter(QStringLiteral("nboarding")).isEmpty()) << eventNames().join(u' ').toStdString();
    EXPECT_NE(delegate->mainWindowController(), nullptr);
    EXPECT_EQ(delegate->onboardingController(), nullptr);
}

TEST_F(AppDelegateTest, OnlyOneOnboardingStyleWindowAtATime)
{
    MainAppPreferences::sharedInstance().setOnboardingHasCompleted(true);
    launch();
    delegate->perform(QStringLiteral("showNewsletterSignupForm:"), nullptr);
    ASSERT_NE(onboarding(), nullptr);
    ZelmorUI::OnboardingWindowControllerV2* newsletter = onboarding();
    ASSERT_EQ(newsletter->viewControllers().size(), 1);
    EXPECT_TRUE(
        qobject_cast<ZelmorUI::NewsletterOnboardingController*>(newsletter->viewControllers().front()));

    for (const char* action : {"showSyncLoginForm:", "showOnboarding:", "showNewsletterSignupForm:"}) {
        delegate->perform(QString::fromLatin1(action), nullptr);
        EXPECT_EQ(onboarding(), newsletter) << action;
    }
    delegate->showSyncLoginForm();
    EXPECT_EQ(onboarding(), newsletter);
}

TEST_F(AppDelegateTest, ACloseFromCodeAlwaysGoesThrough)
{
    launch();
    ASSERT_NE(onboarding(), nullptr);
    EXPECT_FALSE(onboarding()->performClose());
    EXPECT_TRUE(onboarding()->close());
    EXPECT_EQ(delegate->onboardingController(), nullptr);
    EXPECT_NE(delegate->mainWindowController(), nullptr);
}

#include "shared/ZRActivity.h"

#include <gtest/gtest.h>

namespace {

class DerivedActivity : public ZRActivity {
public:
    using ZRActivity::ZRActivity;
};

platform::workspace::RunningApplicationHandle application(pid_t pid, std::optional<QString> bundleIdentifier)
{
    platform::workspace::RunningApplication app;
    app.processIdentifier = pid;
    app.bundleIdentifier = std::move(bundleIdentifier);
    app.executableURL = QUrl::fromLocalFile(QStringLiteral("/usr/bin/gedit"));
    app.localizedName = QStringLiteral("Text Editor");
    return platform::workspace::makeRunningApplication(std::move(app));
}

} // namespace

TEST(ZRActivity, CopiesTheApplicationsIdentityAndStartsEmpty)
{
    const auto app = application(4242, QStringLiteral("org.gnome.gedit"));
    ZRActivity activity(app);
    EXPECT_EQ(activity.application(), app);
    EXPECT_EQ(activity.applicationProcessIdentifier(), 4242);
    EXPECT_EQ(activity.applicationBundleIdentifier(), QStringLiteral("org.gnome.gedit"));
    EXPECT_EQ(activity.applicationExecutableURL(), QUrl::fromLocalFile(QStringLiteral("/usr/bin/gedit")));
    ASSERT_NE(activity.details(), nullptr);
    EXPECT_EQ(*activity.details(), ZRActivityDetails());
    EXPECT_FALSE(activity.isFullscreen());
    EXPECT_FALSE(activity.hasFileSheet());
    EXPECT_FALSE(activity.accessibilityWindows().has_value());

    // Windows do not take part in equality.
    ZRActivity withWindows(app);
    withWindows.setAccessibilityWindows(QList<platform::ax::Element>{platform::ax::Element()});
    EXPECT_EQ(withWindows.accessibilityWindows()->size(), 1);
    EXPECT_EQ(withWindows, activity);

    ZRActivity none(nullptr);
    EXPECT_EQ(none.applicationProcessIdentifier(), 0);
    EXPECT_FALSE(none.applicationBundleIdentifier().has_value());
}

TEST(ZRActivity, EqualityIsProcessIdAndDetailsOfTheExactClass)
{
    ZRActivity a(application(10, QStringLiteral("a")));
    ZRActivity b(application(10, QStringLiteral("b")));
    b.setFullscreen(true);
    b.setHasFileSheet(true);
    EXPECT_EQ(a, b); // only the pid and the details count

    b.details()->setWindowTitle(QStringLiteral("Title"));
    EXPECT_FALSE(a == b);

    a.setDetails(nullptr);
    EXPECT_FALSE(a == b);
    EXPECT_FALSE(b == a);
    b.setDetails(nullptr);
    EXPECT_EQ(a, b);

    ZRActivity otherPid(application(11, QStringLiteral("a")));
    otherPid.setDetails(nullptr);
    EXPECT_FALSE(a == otherPid);

    ZRActivity plain(application(12, std::nullopt));
    DerivedActivity derived(application(12, std::nullopt));
    EXPECT_FALSE(plain == derived);
    EXPECT_FALSE(derived == plain);
}

TEST(ZRActivity, TextForm)
{
    ZRActivity activity(application(77, QStringLiteral("org.gnome.gedit")));
    activity.details()->setWindowTitle(QStringLiteral("notes.txt"));
    activity.setHasFileSheet(true);
    EXPECT_EQ(activity.description(),
              QStringLiteral("application: org.gnome.gedit (77)\n"
                             "pathComponents: (null)\ndocumentPath: (null)\ndocumentTitle: (null)\n"
                             "windowTitle: notes.txt\nprivate: 0 automationConsentState: 0\n"
                             "fullscreen: 0 hasFileSheet: 1"));

    ZRActivity bare(application(5, std::nullopt));
    bare.setDetails(nullptr);
    bare.setFullscreen(true);
    EXPECT_EQ(bare.description(),
              QStringLiteral("application: (null) (5)\n(null)\nfullscreen: 1 hasFileSheet: 0"));
}

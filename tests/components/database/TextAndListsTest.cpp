#include "components/database/ApplicationList.h"
#include "components/database/StringExtensions.h"

#include <gtest/gtest.h>

using namespace ZelmorDatabase;

TEST(StringExtensionsTest, RemovesInvisibleControlAndFormatCharacters)
{
    struct Case {
        QString input;
        QString expected;
    };
    const Case cases[] = {
        {QStringLiteral("Kate"), QStringLiteral("Kate")},
        {QStringLiteral("\u200EKate\u200F"), QStringLiteral("Kate")},         // direction marks
        {QStringLiteral("\uFEFFFi\u00ADles\u200B"), QStringLiteral("Files")}, // BOM, soft hyphen, ZWSP
        {QStringLiteral("a\u0007b\u001Bc\u007Fd"), QStringLiteral("abcd")},   // C0 controls and DEL
        {QStringLiteral("line\tone\nline two"), QStringLiteral("line\tone\nline two")},
        {QStringLiteral("caf\u00E9 \u65E5\u672C"), QStringLiteral("caf\u00E9 \u65E5\u672C")},
        // A family emoji keeps its joiners; a subdivision flag keeps its tags.
        {QString::fromUtf8("\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"),
         QString::fromUtf8("\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7")},
        {QString::fromUtf8("\xF0\x9F\x8F\xB4\xF3\xA0\x81\xA7\xF3\xA0\x81\xA2\xF3\xA0\x81\xBF"),
         QString::fromUtf8("\xF0\x9F\x8F\xB4\xF3\xA0\x81\xA7\xF3\xA0\x81\xA2\xF3\xA0\x81\xBF")},
        {QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(removingInvisibleControlCharacters(c.input), c.expected) << qPrintable(c.input);
}

TEST(ApplicationListTest, BrowsersOfBothPlatformsAreListedOnce)
{
    const auto& browsers = ApplicationList::webBrowsing();
    for (const char* id : {"firefox", "org.mozilla.firefox", "chromium", "google-chrome", "com.google.Chrome",
                           "com.apple.Safari", "org.gnome.Epiphany"})
        EXPECT_TRUE(browsers.contains(QString::fromLatin1(id))) << id;
    for (const QString& id : ApplicationList::chromeBasedBrowserBundleIDs())
        EXPECT_TRUE(browsers.contains(id)) << qPrintable(id);
    EXPECT_FALSE(ApplicationList::chromeBasedBrowserBundleIDs().contains(QStringLiteral("firefox")));
    QStringList ids = browsers.bundleIdentifiers;
    EXPECT_EQ(ids.removeDuplicates(), 0);
}

#pragma once

#include "components/legacy/HelperPreferences.h"
#include "platform/accessibility/InMemoryBackend.h"
#include "platform/accessibility/InMemoryFixture.h"
#include "platform/accessibility/ScreenFrames.h"
#include "platform/foundation/SystemInfo.h"
#include "shared/ZRActivity.h"
#include "tracker/accessibility/AXUIElement.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <optional>

// An in-memory accessibility backend per test, fixtures from
// tests/fixtures/accessibility/<folder>/, and samples made of fixture windows.
class ExtractorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        backend = platform::ax::InMemoryBackend::install();
        AXUIElement::resetProcessWideSettingsForTesting();
    }
    void TearDown() override
    {
        // The settings live in the shared suite, which outlasts the test.
        auto& preferences = ZelmorLegacy::HelperPreferences::sharedInstance();
        preferences.setInt(std::nullopt, QStringLiteral("AXUIElement_maxRecursionLevel"));
        preferences.setBool(std::nullopt, QStringLiteral("advancedAccessibilityTrackingEnabled"));
        preferences.setBool(std::nullopt, QStringLiteral("SkypeInfoExtractorEnabled"));
        platform::ax::setBackend(nullptr);
        platform::ax::setScreenFramesForTesting(std::nullopt);
        platform::SystemInfo::setOperatingSystemVersionOverride(std::nullopt);
        AXUIElement::resetProcessWideSettingsForTesting();
    }

    // Loads "chat/slack.json" and the like.
    void load(const char* path)
    {
        QString error;
        auto loaded = platform::ax::InMemoryFixture::load(
            QString(QStringLiteral(ZELMOR_FIXTURES_DIR "/accessibility/") + QLatin1String(path)), &error);
        ASSERT_TRUE(loaded) << error.toStdString();
        loaded->registerWith(*backend);
        fixture = *loaded;
    }

    platform::ax::InMemoryNodePtr node(const char* id) const
    {
        auto found = fixture.node(QString::fromUtf8(id));
        EXPECT_TRUE(found) << "no node " << id << " in the fixture";
        return found;
    }

    // A sample of the fixture's first application (or of the given bundle
    // identifier instead of its own) with these windows, by id.
    std::unique_ptr<ZRActivity> sample(std::initializer_list<const char*> windowIds,
                                       std::optional<QString> windowTitle = std::nullopt,
                                       std::optional<QString> bundleIdentifier = std::nullopt)
    {
        QList<platform::ax::Element> windows;
        for (const char* id : windowIds)
            windows.append(backend->element(node(id)));
        return sampleWithWindows(windows, std::move(windowTitle), std::move(bundleIdentifier));
    }

    std::unique_ptr<ZRActivity> sampleWithWindows(std::optional<QList<platform::ax::Element>> windows,
                                                  std::optional<QString> windowTitle = std::nullopt,
                                                  std::optional<QString> bundleIdentifier = std::nullopt)
    {
        platform::workspace::RunningApplication running;
        if (!fixture.applications().isEmpty()) {
            const auto& application = fixture.applications().first();
            running.processIdentifier = application.processIdentifier;
            if (!application.bundleIdentifier.isEmpty())
                running.bundleIdentifier = application.bundleIdentifier;
            running.localizedName = application.localizedName;
        }
        if (bundleIdentifier) running.bundleIdentifier = bundleIdentifier;
        auto activity = std::make_unique<ZRActivity>(platform::workspace::makeRunningApplication(running));
        activity->details()->setWindowTitle(std::move(windowTitle));
        activity->setAccessibilityWindows(std::move(windows));
        return activity;
    }

    // Whether enhanced accessibility was asked of the application (a write of
    // AXEnhancedUserInterface), with tracking of it switched on for the test.
    static void enableAdvancedAccessibilityTracking()
    {
        ZelmorLegacy::HelperPreferences::sharedInstance().setAdvancedAccessibilityTrackingEnabled(true);
    }
    bool askedForEnhancedAccessibility() const
    {
        for (const auto& write : backend->writes())
            if (write.attribute == QLatin1String("AXEnhancedUserInterface")) return true;
        return false;
    }

    static void setMaxRecursionLevel(qint64 level)
    {
        ZelmorLegacy::HelperPreferences::sharedInstance().setInt(
            level, QStringLiteral("AXUIElement_maxRecursionLevel"));
        AXUIElement::resetProcessWideSettingsForTesting();
    }

    static std::optional<QStringList> components(const ZRActivity& activity)
    {
        return activity.details()->pathComponents();
    }

    std::shared_ptr<platform::ax::InMemoryBackend> backend;
    platform::ax::InMemoryFixture fixture;
};

inline QStringList list(std::initializer_list<const char*> items)
{
    QStringList result;
    for (const char* item : items)
        result << QString::fromUtf8(item);
    return result;
}

// Prints QString and QStringList values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '(' << l.join(QStringLiteral(", ")).toStdString() << ')';
}

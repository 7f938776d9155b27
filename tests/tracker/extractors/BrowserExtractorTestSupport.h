#pragma once

#include "components/legacy/HelperPreferences.h"
#include "platform/accessibility/InMemoryBackend.h"
#include "platform/accessibility/InMemoryFixture.h"
#include "shared/ZRActivity.h"
#include "tracker/accessibility/AXUIElement.h"

#include <gtest/gtest.h>

#include <QString>

#include <initializer_list>
#include <memory>
#include <optional>

inline std::optional<QString> text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// A fresh in-memory accessibility backend per test and samples built from the
// applications and windows of a fixture under tests/fixtures/accessibility/browsers/.
class BrowserExtractorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        backend = platform::ax::InMemoryBackend::install();
        AXUIElement::resetProcessWideSettingsForTesting();
    }
    void TearDown() override
    {
        platform::ax::setBackend(nullptr);
        AXUIElement::resetProcessWideSettingsForTesting();
        ZelmorLegacy::HelperPreferences::sharedInstance().setAdvancedAccessibilityTrackingEnabled(false);
    }

    void load(const char* name)
    {
        QString error;
        auto loaded = platform::ax::InMemoryFixture::load(
            QString(QStringLiteral(ZELMOR_FIXTURES_DIR "/accessibility/browsers/") + QLatin1String(name)),
            &error);
        ASSERT_TRUE(loaded) << error.toStdString();
        loaded->registerWith(*backend);
        fixture = *loaded;
    }

    platform::workspace::RunningApplicationHandle application(pid_t pid) const
    {
        for (const auto& app : fixture.applications()) {
            if (app.processIdentifier != pid) continue;
            platform::workspace::RunningApplication running;
            running.processIdentifier = pid;
            running.bundleIdentifier = app.bundleIdentifier;
            running.localizedName = app.localizedName;
            return platform::workspace::makeRunningApplication(running);
        }
        platform::workspace::RunningApplication running;
        running.processIdentifier = pid;
        return platform::workspace::makeRunningApplication(running);
    }

    platform::ax::Element window(const char* id) const
    {
        const auto node = fixture.node(QString::fromUtf8(id));
        EXPECT_TRUE(node) << "no element " << id << " in the fixture";
        return backend->element(node);
    }

    // A sample of the application with these windows (by fixture id, in order)
    // and this window title.
    std::unique_ptr<ZRActivity> sample(pid_t pid, std::initializer_list<const char*> windowIds,
                                       std::optional<QString> windowTitle = std::nullopt)
    {
        auto activity = sampleWithoutWindowList(pid, std::move(windowTitle));
        QList<platform::ax::Element> windows;
        for (const char* id : windowIds)
            windows.append(window(id));
        activity->setAccessibilityWindows(windows);
        return activity;
    }
    std::unique_ptr<ZRActivity> sampleWithoutWindowList(pid_t pid,
                                                        std::optional<QString> windowTitle = std::nullopt)
    {
        auto activity = std::make_unique<ZRActivity>(application(pid));
        activity->details()->setWindowTitle(std::move(windowTitle));
        return activity;
    }

    std::shared_ptr<platform::ax::InMemoryBackend> backend;
    platform::ax::InMemoryFixture fixture;
};

#pragma once

#include "components/legacy/ZRHelper.h"
#include "platform/accessibility/InMemoryBackend.h"
#include "platform/accessibility/InMemoryFixture.h"
#include "platform/accessibility/Names.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/windows/InMemoryWindowListBackend.h"
#include "platform/windows/WindowList.h"
#include "platform/workspace/InMemoryWorkspaceBackend.h"
#include "platform/workspace/Workspace.h"
#include "shared/ZRActivity.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QVariant>

#include <memory>

// A desktop made of in-memory parts: accessibility trees, the workspace's
// frontmost application, the window list and two screens (1920×1080 and
// 1280×1024). Accessibility counts as granted unless a test says otherwise.
// Every test runs in its own process, so what the sampler reads once per
// process is read afresh by each test.
class SamplerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        accessibility = platform::ax::InMemoryBackend::install();
        workspace = platform::workspace::InMemoryWorkspaceBackend::install();
        windowList = std::make_shared<platform::windows::InMemoryWindowListBackend>();
        windowList->setScreenFrames({QRectF(0, 0, 1920, 1080), QRectF(1920, 0, 1280, 1024)});
        platform::windows::WindowList::setBackend(windowList);
        ZelmorLegacy::ZRHelper::setAccessibilityAvailableOverride(true);
    }
    void TearDown() override
    {
        platform::ax::setBackend(nullptr);
        platform::workspace::Workspace::shared().setBackend(nullptr);
        platform::windows::WindowList::setBackend(nullptr);
        ZelmorLegacy::ZRHelper::setAccessibilityAvailableOverride(std::nullopt);
    }

    // Loads a fixture of tests/fixtures/accessibility/ and registers its trees.
    platform::ax::InMemoryFixture load(const char* name)
    {
        QString error;
        auto fixture = platform::ax::InMemoryFixture::load(
            QString(QStringLiteral(ZELMOR_FIXTURES_DIR "/accessibility/") + QLatin1String(name)), &error);
        EXPECT_TRUE(fixture) << error.toStdString();
        if (!fixture) return {};
        fixture->registerWith(*accessibility);
        return *fixture;
    }

    static platform::workspace::RunningApplicationHandle application(pid_t pid,
                                                                     std::optional<QString> bundleIdentifier,
                                                                     const QString& localizedName = QString(),
                                                                     const QString& executable = QString())
    {
        platform::workspace::RunningApplication app;
        app.processIdentifier = pid;
        app.bundleIdentifier = std::move(bundleIdentifier);
        app.localizedName = localizedName;
        app.executableURL = QUrl::fromLocalFile(
            executable.isEmpty() ? QStringLiteral("/usr/bin/example-%1").arg(pid) : executable);
        return platform::workspace::makeRunningApplication(std::move(app));
    }

    // Puts the application in front.
    platform::workspace::RunningApplicationHandle bringToFront(pid_t pid,
                                                               std::optional<QString> bundleIdentifier,
                                                               const QString& localizedName = QString(),
                                                               const QString& executable = QString())
    {
        auto app = application(pid, std::move(bundleIdentifier), localizedName, executable);
        workspace->setRunningApplications({app});
        workspace->setFrontmostApplication(app);
        return app;
    }

    // The application element of a new tree for pid, and its windows.
    platform::ax::InMemoryNodePtr addApplicationTree(pid_t pid)
    {
        auto root = platform::ax::InMemoryNode::make(platform::ax::kAXApplicationRole);
        accessibility->addApplication(pid, root);
        return root;
    }

    // A sample's activity with the given candidate windows, as the sampler
    // leaves it for the extractors.
    std::shared_ptr<ZRActivity> activityWithWindows(const platform::workspace::RunningApplicationHandle& app,
                                                    const QList<platform::ax::InMemoryNodePtr>& windows)
    {
        auto activity = std::make_shared<ZRActivity>(app);
        QList<platform::ax::Element> elements;
        for (const auto& window : windows)
            elements << accessibility->element(window);
        activity->setAccessibilityWindows(elements);
        return activity;
    }

    static void setDefault(const char* key, const QVariant& value)
    {
        ASSERT_TRUE(platform::UserDefaults::standard()->set(QLatin1String(key), value));
    }

    std::shared_ptr<platform::ax::InMemoryBackend> accessibility;
    std::shared_ptr<platform::workspace::InMemoryWorkspaceBackend> workspace;
    std::shared_ptr<platform::windows::InMemoryWindowListBackend> windowList;
};

#pragma once

#include "shared/ZRActivityDetails.h"

#include "platform/accessibility/Element.h"
#include "platform/workspace/RunningApplication.h"

#include <QList>

#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

// One sample of the frontmost application. The identity of the application is
// copied at construction; the details are filled in place by the sampler and the
// extractors. Not copyable: every holder of a sample sees the same details.
class ZRActivity {
public:
    // Keeps the application and copies its process id, bundle identifier and
    // executable into the read-only fields; the details start empty, the flags false.
    explicit ZRActivity(platform::workspace::RunningApplicationHandle application);
    ZRActivity(const ZRActivity&) = delete;
    ZRActivity& operator=(const ZRActivity&) = delete;
    virtual ~ZRActivity() = default;

    const platform::workspace::RunningApplicationHandle& application() const { return m_application; }

    // May be null when a holder cleared it; readers then write nothing.
    ZRActivityDetails* details() const { return m_details.get(); }
    void setDetails(std::shared_ptr<ZRActivityDetails> details) { m_details = std::move(details); }

    // A window of the application fills a screen.
    bool isFullscreen() const { return m_fullscreen; }
    void setFullscreen(bool value) { m_fullscreen = value; }

    // A candidate window shows a save sheet (a sheet with a file-name field).
    bool hasFileSheet() const { return m_hasFileSheet; }
    void setHasFileSheet(bool value) { m_hasFileSheet = value; }

    qint32 applicationProcessIdentifier() const { return m_applicationProcessIdentifier; }
    const std::optional<QString>& applicationBundleIdentifier() const
    {
        return m_applicationBundleIdentifier;
    }
    const std::optional<QUrl>& applicationExecutableURL() const { return m_applicationExecutableURL; }

    // Candidate windows of the sample, first one first; absent until the sampler
    // sets them. Stored as a copy of the given list.
    const std::optional<QList<platform::ax::Element>>& accessibilityWindows() const
    {
        return m_accessibilityWindows;
    }
    void setAccessibilityWindows(std::optional<QList<platform::ax::Element>> windows)
    {
        m_accessibilityWindows = std::move(windows);
    }

    // Equal only to an activity of exactly this class with the same process id and
    // equal (or both absent) details.
    bool isEqual(const ZRActivity& other) const;
    friend bool operator==(const ZRActivity& a, const ZRActivity& b) { return a.isEqual(b); }

    // For logging: "application: <bundle id> (<pid>)\n<details>\nfullscreen: 0 hasFileSheet: 0",
    // absent values as "(null)".
    QString description() const;

private:
    platform::workspace::RunningApplicationHandle m_application;
    std::shared_ptr<ZRActivityDetails> m_details;
    bool m_fullscreen = false;
    bool m_hasFileSheet = false;
    qint32 m_applicationProcessIdentifier = 0;
    std::optional<QString> m_applicationBundleIdentifier;
    std::optional<QUrl> m_applicationExecutableURL;
    std::optional<QList<platform::ax::Element>> m_accessibilityWindows;
};

#pragma once

#include "service/ServiceWorkspace.h"

#include <QHash>
#include <QMutex>

// A workspace whose applications and bundle locations a test sets.
class FakeWorkspace : public ServiceWorkspace {
public:
    platform::workspace::RunningApplicationHandle addApplication(pid_t pid, const QString& bundleIdentifier,
                                                                 const QString& executablePath = {})
    {
        platform::workspace::RunningApplication app;
        app.processIdentifier = pid;
        app.bundleIdentifier = bundleIdentifier;
        if (!executablePath.isEmpty()) app.executableURL = QUrl::fromLocalFile(executablePath);
        app.localizedName = bundleIdentifier;
        auto handle = platform::workspace::makeRunningApplication(app);
        QMutexLocker locker(&mutex);
        applications.insert(pid, handle);
        return handle;
    }

    platform::workspace::RunningApplicationHandle runningApplication(pid_t pid) override
    {
        QMutexLocker locker(&mutex);
        return applications.value(pid);
    }

    std::optional<QUrl> urlForApplication(const QString& bundleIdentifier) override
    {
        QMutexLocker locker(&mutex);
        ++urlLookups;
        if (!urls.contains(bundleIdentifier)) return std::nullopt;
        return urls.value(bundleIdentifier);
    }

    QMutex mutex;
    QHash<pid_t, platform::workspace::RunningApplicationHandle> applications;
    QHash<QString, QUrl> urls;
    int urlLookups = 0;
};

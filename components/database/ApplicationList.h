#pragma once

#include <QStringList>

namespace ZelmorDatabase {

// Named lists of applications by identifier: the Linux desktop-entry ids of the
// common applications of a kind, and the macOS bundle identifiers of the same
// applications, which records made on a Mac carry.
class ApplicationList {
public:
    QStringList bundleIdentifiers;

    bool contains(const QString& bundleIdentifier) const
    {
        return bundleIdentifiers.contains(bundleIdentifier);
    }

    // Every web browser, those of the Chromium family included.
    static const ApplicationList& webBrowsing();
    // The browsers built on Chromium (their web applications get ids of their own).
    static const QStringList& chromeBasedBrowserBundleIDs();
};

}  // namespace ZelmorDatabase

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The sampler's built-in lists of applications, in one place: the macOS
// entries the sampler was written for and the Linux programs that play the
// same part (screen lockers, authentication and keyring prompts), each row with
// where the identifier comes from.
class SamplerApplicationLists {
public:
    SamplerApplicationLists() = delete;

    struct Row {
        QString identifier;
        QString source;
    };

    // Never sampled: no activity at all.
    static const QList<Row>& alwaysIgnoredApplicationBundleIdentifiers();
    // Never sampled, by the file name of the program (Linux lockers and
    // prompts often have no desktop entry, so their identifier would be guessed).
    static const QList<Row>& alwaysIgnoredExecutableNames();
    // Sampled without accessibility and without the window list.
    static const QList<Row>& noWindowTitleApplicationBundleIdentifiers();
    // Sampled without accessibility (their trees hang or mislead).
    static const QList<Row>& noAccessibilityApplicationBundleIdentifiers();

    static QStringList identifiers(const QList<Row>& rows);
};

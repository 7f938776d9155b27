#pragma once

#include "platform/workspace/DesktopEntry.h"

#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// Another application's bundle, to read the keys it declares about itself: a
// ".app" folder with Contents/Info.plist (XML), or a desktop entry, whose custom
// keys carry an "X-" prefix ("X-" + key). Values read as Boolean (true/false),
// number (integer or real) or string; in a desktop entry, the words true and
// false are Booleans and a plain number is a number.
class ApplicationBundle {
public:
    // No value when the URL is not a local bundle folder or desktop entry.
    static std::optional<ApplicationBundle> open(const QUrl& url);

    // An invalid QVariant when the key is missing.
    QVariant objectForInfoDictionaryKey(const QString& key) const;

private:
    QVariantMap m_info;
    std::optional<platform::workspace::DesktopEntry> m_entry;
};

#pragma once

#include <QKeySequence>
#include <QString>
#include <QVariant>

#include <optional>

namespace platform::ui {

// A key combination for a global shortcut or a menu item's key equivalent.
//
// keyCode is a Qt::Key (Qt::Key_T, Qt::Key_F5, Qt::Key_Space): the key itself,
// never a modifier key. modifierFlags holds Qt::ShiftModifier,
// Qt::ControlModifier (the Ctrl key), Qt::AltModifier (the Option key of the
// system's design) and Qt::MetaModifier (the Super key). Stored in user defaults
// as the dictionary {"keyCode": integer, "modifierFlags": integer} with these
// same values.
struct Shortcut {
    int keyCode = 0;
    Qt::KeyboardModifiers modifierFlags = Qt::NoModifier;

    bool operator==(const Shortcut&) const = default;

    static constexpr Qt::KeyboardModifiers allowedModifiers{Qt::ShiftModifier | Qt::ControlModifier |
                                                            Qt::AltModifier | Qt::MetaModifier};

    // Shift, Ctrl, Alt, Super, Hyper and the lock keys: never a shortcut's key.
    static bool isModifierKey(int keyCode);

    // A key that is not a modifier key alone, with only the allowed modifiers.
    bool isValid() const;
    QKeySequence keySequence() const;
    // The key without modifiers as a menu item takes it ("T", "F5").
    QString keyEquivalent() const;

    QVariantMap toDictionary() const;
    // Reads the stored dictionary; no value (and the reason in error) when it is
    // not a dictionary, a field is missing or not an integer, or the result is not
    // a valid shortcut.
    static std::optional<Shortcut> fromDictionary(const QVariant& value, QString* error = nullptr);
    // A stored key code and flags as a valid shortcut; none when they do not make
    // one (a flag beyond the allowed modifiers included).
    static std::optional<Shortcut> fromStored(qint64 keyCode, quint64 modifierFlags);

    static QString keyCodeKey() { return QStringLiteral("keyCode"); }
    static QString modifierFlagsKey() { return QStringLiteral("modifierFlags"); }
};

size_t qHash(const Shortcut& shortcut, size_t seed = 0) noexcept;

} // namespace platform::ui

#include "platform/ui/Shortcut.h"

#include <QHashFunctions>

#include <cmath>
#include <limits>

namespace platform::ui {

bool Shortcut::isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
        return true;
    default:
        return false;
    }
}

namespace {

std::optional<qint64> integerField(const QVariantMap& map, const QString& key)
{
    const QVariant value = map.value(key);
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return value.toLongLong();
    case QMetaType::Double: {
        // Integers may come back from storage as doubles.
        const double d = value.toDouble();
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e15) return static_cast<qint64>(d);
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

} // namespace

bool Shortcut::isValid() const
{
    if (keyCode <= 0 || keyCode == Qt::Key_unknown || (keyCode & Qt::KeyboardModifierMask)) return false;
    if (isModifierKey(keyCode)) return false;
    return (modifierFlags & ~allowedModifiers) == Qt::NoModifier;
}

QKeySequence Shortcut::keySequence() const
{
    if (!isValid()) return {};
    return QKeySequence(QKeyCombination(modifierFlags, static_cast<Qt::Key>(keyCode)));
}

QString Shortcut::keyEquivalent() const
{
    if (!isValid()) return {};
    return QKeySequence(keyCode).toString(QKeySequence::PortableText);
}

std::optional<Shortcut> Shortcut::fromStored(qint64 keyCode, quint64 modifierFlags)
{
    if (keyCode <= 0 || keyCode > std::numeric_limits<int>::max()) return std::nullopt;
    if (modifierFlags & ~quint64(allowedModifiers.toInt())) return std::nullopt;
    const Shortcut shortcut{int(keyCode), Qt::KeyboardModifiers(int(modifierFlags))};
    if (!shortcut.isValid()) return std::nullopt;
    return shortcut;
}

QVariantMap Shortcut::toDictionary() const
{
    return {{keyCodeKey(), QVariant(qint64(keyCode))},
            {modifierFlagsKey(), QVariant(qint64(modifierFlags.toInt()))}};
}

std::optional<Shortcut> Shortcut::fromDictionary(const QVariant& value, QString* error)
{
    auto fail = [error](const QString& reason) -> std::optional<Shortcut> {
        if (error) *error = reason;
        return std::nullopt;
    };
    if (value.typeId() != QMetaType::QVariantMap)
        return fail(QStringLiteral("the stored shortcut is not a dictionary"));
    const QVariantMap map = value.toMap();
    const std::optional<qint64> keyCode = integerField(map, keyCodeKey());
    const std::optional<qint64> flags = integerField(map, modifierFlagsKey());
    if (!keyCode) return fail(QStringLiteral("the stored shortcut has no integer \"keyCode\""));
    if (!flags) return fail(QStringLiteral("the stored shortcut has no integer \"modifierFlags\""));
    if (*keyCode <= 0 || *keyCode > 0x7fffffff || *flags < 0 || *flags > 0x7fffffff)
        return fail(QStringLiteral("the stored shortcut's values are out of range"));
    Shortcut shortcut{static_cast<int>(*keyCode), Qt::KeyboardModifiers::fromInt(static_cast<int>(*flags))};
    if (!shortcut.isValid()) return fail(QStringLiteral("the stored shortcut is not a key with modifiers"));
    return shortcut;
}

size_t qHash(const Shortcut& shortcut, size_t seed) noexcept
{
    return qHashMulti(seed, shortcut.keyCode, shortcut.modifierFlags.toInt());
}

} // namespace platform::ui

#include "tracker/ZRPauseTrackingCommand.h"

#include "tracker/ZRHelperAppDelegate.h"

#include "platform/foundation/Log.h"

#include <QDBusVariant>
#include <QMetaType>

#include <cmath>

std::optional<double> ZRPauseTrackingCommand::pauseDuration() const
{
    QVariant value = m_arguments.value(forsArgument());
    if (value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
        break;
    default:
        return std::nullopt;
    }
    const double seconds = value.toDouble();
    if (!std::isfinite(seconds)) return std::nullopt;
    return seconds;
}

void ZRPauseTrackingCommand::performDefaultImplementation() const
{
    ZRHelperAppDelegate* delegate = ZRHelperAppDelegate::applicationDelegate();
    if (!delegate) {
        qCWarning(lcZelmor) << "Pause command without a tracker to pause";
        return;
    }
    delegate->pauseTrackingForTime(pauseDuration().value_or(0));
}

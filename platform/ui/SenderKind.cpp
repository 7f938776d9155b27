#include "platform/ui/SenderKind.h"

#include "platform/ui/MenuItem.h"
#include "platform/ui/ToolbarItem.h"

#include <QAbstractButton>

namespace platform::ui {

SenderKind senderKind(const QObject* sender)
{
    if (qobject_cast<const MenuItem*>(sender)) return SenderKind::menuItem;
    if (qobject_cast<const ToolbarItem*>(sender)) return SenderKind::toolbarItem;
    if (qobject_cast<const QAbstractButton*>(sender)) return SenderKind::button;
    return SenderKind::other;
}

} // namespace platform::ui

#pragma once

class QObject;

namespace platform::ui {

// What sent an action, for commands whose usage events name their sender.
enum class SenderKind { menuItem, toolbarItem, button, other };

// A MenuItem, a ToolbarItem, a button (any QAbstractButton, also one inside a toolbar
// item), else other; none counts as other.
SenderKind senderKind(const QObject* sender);

} // namespace platform::ui

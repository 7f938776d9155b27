#pragma once

#include "platform/ui/PreferencesWindowController.h"

// The preferences window, whose Undo and Redo act on the store's changes (none
// without a store).
class PreferencesWindowControllerWithUndo : public platform::ui::PreferencesWindowController {
    Q_OBJECT

public:
    explicit PreferencesWindowControllerWithUndo(const QList<platform::ui::ViewController*>& panes,
                                                 QObject* parent = nullptr);
};

#include "app/preferences/PreferencesWindowControllerWithUndo.h"

#include "components/ui/DatabaseWrapper.h"

PreferencesWindowControllerWithUndo::PreferencesWindowControllerWithUndo(
    const QList<platform::ui::ViewController*>& panes, QObject* parent)
    : PreferencesWindowController(panes, parent)
{
    setUndoManagerProvider([]() -> QUndoStack* {
        const auto wrapper = ZelmorUI::DatabaseWrapper::sharedInstance();
        return wrapper && wrapper->db() ? wrapper->db()->undoStack() : nullptr;
    });
}

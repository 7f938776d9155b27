#include "app/shell/MainWindowController.h"

void MainWindowController::windowDidLoad()
{
    setWindowFrameAutosaveName(QStringLiteral("MainWindow"));
    installMenuBar();
}

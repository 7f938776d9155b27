#include "components/ui/SyncLoginController.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace ZelmorUI {

namespace {
QString localized(const char* text, const char* comment)
{
    return QCoreApplication::translate("SyncLoginController", text, comment);
}
} // namespace

SyncLoginController::SyncLoginController(SyncManager* syncCoordinator, const QString& analyticsContext,
                                         const std::optional<QString>& title, QObject* parent)
    : ViewController(parent), m_syncCoordinator(syncCoordinator), m_analyticsContext(analyticsContext)
{
    setTitle(title.value_or(localized("Sync", "Title of the sync sign-in page.")));
}

QWidget* SyncLoginController::loadView()
{
    auto* view = new QWidget;
    auto* layout = new QVBoxLayout(view);
    auto* text = new QLabel(localized("Syncing between computers is not available in this version of Zelmor. "
                                      "Your data stays on this computer.",
                                      "Text of the sync sign-in page where there is no sync service."));
    text->setWordWrap(true);
    layout->addWidget(text);
    layout->addStretch();
    return view;
}

} // namespace ZelmorUI

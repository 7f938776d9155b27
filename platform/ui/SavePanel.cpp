#include "platform/ui/SavePanel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace platform::ui {

namespace {
std::shared_ptr<SavePanelPresenter>& currentPresenter()
{
    static std::shared_ptr<SavePanelPresenter> presenter;
    return presenter;
}
} // namespace

void SavePanel::beginSheetModal(QWidget* window, Completion completion)
{
    std::shared_ptr<SavePanelPresenter> shown = presenter();
    const SavePanel panel = *this;
    shown->present(panel, window, [shown, panel, completion](Response response, const QString& path) {
        if (!completion) return;
        if (response != Response::ok || path.isEmpty())
            completion(Response::cancel, QString());
        else
            completion(Response::ok, panel.normalizedPath(path));
    });
}

QString SavePanel::normalizedPath(const QString& chosen) const
{
    if (allowedFileTypes.isEmpty() || chosen.isEmpty()) return chosen;
    const QString suffix = QFileInfo(chosen).suffix();
    for (const QString& type : allowedFileTypes)
        if (suffix.compare(type, Qt::CaseInsensitive) == 0) return chosen;
    return chosen + QLatin1Char('.') + allowedFileTypes.first();
}

std::shared_ptr<SavePanelPresenter> SavePanel::presenter()
{
    std::shared_ptr<SavePanelPresenter>& presenter = currentPresenter();
    if (!presenter) presenter = std::make_shared<FileDialogSavePanelPresenter>();
    return presenter;
}

void SavePanel::setPresenter(std::shared_ptr<SavePanelPresenter> presenter)
{
    currentPresenter() = std::move(presenter);
}

void FileDialogSavePanelPresenter::present(const SavePanel& panel, QWidget* window,
                                           SavePanel::Completion done)
{
    auto* dialog = new QFileDialog(window ? window->window() : nullptr, panel.title);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setDirectory(panel.directory.isEmpty() ? QDir::homePath() : panel.directory);
    dialog->selectFile(panel.nameFieldStringValue);
    if (!panel.allowedFileTypes.isEmpty()) {
        QStringList patterns;
        for (const QString& type : panel.allowedFileTypes)
            patterns.append(QStringLiteral("*.") + type);
        dialog->setNameFilter(patterns.join(QLatin1Char(' ')));
        dialog->setDefaultSuffix(panel.allowedFileTypes.first());
    }
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, done](int result) {
        const QStringList files = dialog->selectedFiles();
        if (result == QDialog::Accepted && !files.isEmpty())
            done(SavePanel::Response::ok, files.first());
        else
            done(SavePanel::Response::cancel, QString());
    });
    dialog->open();
}

} // namespace platform::ui

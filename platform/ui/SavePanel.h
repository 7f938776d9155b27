#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;

namespace platform::ui {

class SavePanelPresenter;

// Asks the user where to save a file: a suggested name, the allowed file name
// extensions (the first is appended to a chosen name that has none of them) and a
// starting folder. Tests install a ScriptedSavePanelPresenter.
class SavePanel {
public:
    enum class Response { ok, cancel };
    using Completion = std::function<void(Response response, const QString& path)>;

    QString title;
    QString nameFieldStringValue;
    // Without the point: "csv", "xlsx". Empty allows any name.
    QStringList allowedFileTypes;
    QString directory;

    // Shows the panel modal for the window only and returns at once; the completion
    // runs when the user chose a path or cancelled.
    void beginSheetModal(QWidget* window, Completion completion);

    // The chosen path with an allowed extension.
    QString normalizedPath(const QString& chosen) const;

    static std::shared_ptr<SavePanelPresenter> presenter();
    static void setPresenter(std::shared_ptr<SavePanelPresenter> presenter);
};

class SavePanelPresenter {
public:
    virtual ~SavePanelPresenter() = default;
    // Answers through done, later.
    virtual void present(const SavePanel& panel, QWidget* window, SavePanel::Completion done) = 0;
};

// QFileDialog in save mode, window-modal.
class FileDialogSavePanelPresenter : public SavePanelPresenter {
public:
    void present(const SavePanel& panel, QWidget* window, SavePanel::Completion done) override;
};

} // namespace platform::ui

#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;

namespace platform::ui {

class AlertPresenter;

// A modal question to the user: a message, an informative text, buttons from
// left to right in order of importance (the first is the default), and an
// optional suppression check box ("do not ask again") whose state can be set
// before and read after runModal().
class Alert {
public:
    enum class Style { warning, informational, critical };

    // What runModal() answers: firstButtonReturn for the first button,
    // firstButtonReturn + 1 for the second, and so on.
    static constexpr int firstButtonReturn = 1000;
    static constexpr int secondButtonReturn = 1001;
    static constexpr int thirdButtonReturn = 1002;

    Style alertStyle = Style::warning;
    QString messageText;
    QString informativeText;
    // Without buttons the alert shows one titled "OK".
    QStringList buttons;
    bool showsSuppressionButton = false;
    // Empty means the default title.
    QString suppressionButtonTitle;
    // Whether the check box is ticked: when the alert opens, and after it closed.
    bool suppressionButtonChecked = false;

    void addButton(const QString& title) { buttons.append(title); }
    QStringList effectiveButtons() const;
    QString effectiveSuppressionButtonTitle() const;

    // Shows the alert through the current presenter and waits for a button.
    int runModal();

    // What a sheet tells when it closes: the answer as runModal() gives it, and the
    // alert as it closed (its suppression check box state).
    using SheetCompletion = std::function<void(int response, const Alert& closed)>;
    // Shows the alert as a sheet, modal for the window only, and returns at once;
    // the completion (may be empty) runs when a button was chosen. Without a window
    // the alert is modal for the application, still without waiting.
    void beginSheetModal(QWidget* window, SheetCompletion completion = {});

    // The presenter every alert goes through; the default shows a QMessageBox.
    // Tests install a ScriptedAlertPresenter.
    static std::shared_ptr<AlertPresenter> presenter();
    static void setPresenter(std::shared_ptr<AlertPresenter> presenter);
};

// How alerts reach the user.
class AlertPresenter {
public:
    struct Result {
        int buttonIndex = 0; // 0 for the first button
        bool suppressionButtonChecked = false;
    };

    virtual ~AlertPresenter() = default;
    // The alert comes with its effective buttons (never empty) and the check box
    // state it opens with.
    virtual Result present(const Alert& alert) = 0;
    // The sheet form: answers through done, later. The default presents modally on
    // the next turn of the event loop.
    virtual void presentSheet(const Alert& alert, QWidget* window, std::function<void(Result)> done);
};

// QMessageBox with a check box for the suppression button. The dialog cannot be
// dismissed without choosing a button, so Escape never stands for one of them.
class MessageBoxAlertPresenter : public AlertPresenter {
public:
    Result present(const Alert& alert) override;
    void presentSheet(const Alert& alert, QWidget* window, std::function<void(Result)> done) override;
};

} // namespace platform::ui

#include "platform/ui/Alert.h"

#include "platform/foundation/Log.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace platform::ui {

namespace {

std::shared_ptr<AlertPresenter>& currentPresenter()
{
    static std::shared_ptr<AlertPresenter> presenter;
    return presenter;
}

// A presenter's answer as runModal() and the sheets report it.
int responseFor(const AlertPresenter::Result& result, const Alert& shown)
{
    int index = result.buttonIndex;
    if (index < 0 || index >= shown.buttons.size()) {
        qCWarning(lcZelmor) << "Alert presenter answered button" << index << "of" << shown.buttons.size()
                            << "; taking the first";
        index = 0;
    }
    return Alert::firstButtonReturn + index;
}

// The message box of an alert, with its buttons in order.
struct AlertBox {
    QMessageBox* box;
    QList<QPushButton*> buttons;
    QCheckBox* checkBox;
};

AlertBox makeBox(const Alert& alert, QWidget* parent)
{
    auto* box = new QMessageBox(parent);
    switch (alert.alertStyle) {
    case Alert::Style::warning:
        box->setIcon(QMessageBox::Warning);
        break;
    case Alert::Style::informational:
        box->setIcon(QMessageBox::Information);
        break;
    case Alert::Style::critical:
        box->setIcon(QMessageBox::Critical);
        break;
    }
    box->setTextFormat(Qt::PlainText);
    box->setText(alert.messageText);
    box->setInformativeText(alert.informativeText);

    // With two or more buttons and none in a reject role, QMessageBox detects no
    // escape button and cannot be closed without a choice.
    QList<QPushButton*> pushButtons;
    const QStringList titles = alert.effectiveButtons();
    for (qsizetype i = 0; i < titles.size(); ++i)
        pushButtons.append(
            box->addButton(titles.at(i), i == 0 ? QMessageBox::AcceptRole : QMessageBox::ActionRole));
    box->setDefaultButton(pushButtons.first());

    QCheckBox* checkBox = nullptr;
    if (alert.showsSuppressionButton) {
        checkBox = new QCheckBox(alert.effectiveSuppressionButtonTitle());
        checkBox->setChecked(alert.suppressionButtonChecked);
        box->setCheckBox(checkBox);
    }
    return {box, pushButtons, checkBox};
}

AlertPresenter::Result resultOf(const AlertBox& made, const Alert& alert)
{
    const int index =
        static_cast<int>(made.buttons.indexOf(qobject_cast<QPushButton*>(made.box->clickedButton())));
    return {index < 0 ? 0 : index,
            made.checkBox ? made.checkBox->isChecked() : alert.suppressionButtonChecked};
}

} // namespace

QStringList Alert::effectiveButtons() const
{
    if (!buttons.isEmpty()) return buttons;
    return {QCoreApplication::translate("platform::ui::Alert", "OK",
                                        "Title of the only button of an alert that names no buttons.")};
}

QString Alert::effectiveSuppressionButtonTitle() const
{
    if (!suppressionButtonTitle.isEmpty()) return suppressionButtonTitle;
    return QCoreApplication::translate("platform::ui::Alert", "Do not show this message again",
                                       "Default title of the check box that suppresses an alert in future.");
}

int Alert::runModal()
{
    std::shared_ptr<AlertPresenter> shown = presenter();
    Alert effective = *this;
    effective.buttons = effectiveButtons();
    effective.suppressionButtonTitle = effectiveSuppressionButtonTitle();
    const AlertPresenter::Result result = shown->present(effective);
    if (showsSuppressionButton) suppressionButtonChecked = result.suppressionButtonChecked;
    return responseFor(result, effective);
}

void Alert::beginSheetModal(QWidget* window, SheetCompletion completion)
{
    std::shared_ptr<AlertPresenter> shown = presenter();
    Alert effective = *this;
    effective.buttons = effectiveButtons();
    effective.suppressionButtonTitle = effectiveSuppressionButtonTitle();
    // The answer holds the presenter, so that replacing it meanwhile leaves it alive.
    shown->presentSheet(effective, window, [shown, effective, completion](AlertPresenter::Result result) {
        Alert closed = effective;
        if (closed.showsSuppressionButton) closed.suppressionButtonChecked = result.suppressionButtonChecked;
        if (completion) completion(responseFor(result, effective), closed);
    });
}

void AlertPresenter::presentSheet(const Alert& alert, QWidget*, std::function<void(Result)> done)
{
    QTimer::singleShot(0, [this, alert, done] { done(present(alert)); });
}

std::shared_ptr<AlertPresenter> Alert::presenter()
{
    std::shared_ptr<AlertPresenter>& presenter = currentPresenter();
    if (!presenter) presenter = std::make_shared<MessageBoxAlertPresenter>();
    return presenter;
}

void Alert::setPresenter(std::shared_ptr<AlertPresenter> presenter)
{
    currentPresenter() = std::move(presenter);
}

AlertPresenter::Result MessageBoxAlertPresenter::present(const Alert& alert)
{
    const AlertBox made = makeBox(alert, nullptr);
    made.box->exec();
    const Result result = resultOf(made, alert);
    delete made.box;
    return result;
}

void MessageBoxAlertPresenter::presentSheet(const Alert& alert, QWidget* window,
                                            std::function<void(Result)> done)
{
    const AlertBox made = makeBox(alert, window ? window->window() : nullptr);
    made.box->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    made.box->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(made.box, &QMessageBox::finished, made.box,
                     [made, alert, done] { done(resultOf(made, alert)); });
    made.box->open();
}

} // namespace platform::ui

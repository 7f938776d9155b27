#include "platform/ui/Alert.h"

#include "platform/foundation/Log.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

namespace platform::ui {

namespace {
std::shared_ptr<AlertPresenter>& currentPresenter()
{
    static std::shared_ptr<AlertPresenter> presenter;
    return presenter;
}
}  // namespace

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

    int index = result.buttonIndex;
    if (index < 0 || index >= effective.buttons.size()) {
        qCWarning(lcZelmor) << "Alert presenter answered button" << index << "of" << effective.buttons.size()
                            << "; taking the first";
        index = 0;
    }
    if (showsSuppressionButton) suppressionButtonChecked = result.suppressionButtonChecked;
    return firstButtonReturn + index;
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
    QMessageBox box;
    switch (alert.alertStyle) {
    case Alert::Style::warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case Alert::Style::informational:
        box.setIcon(QMessageBox::Information);
        break;
    case Alert::Style::critical:
        box.setIcon(QMessageBox::Critical);
        break;
    }
    box.setTextFormat(Qt::PlainText);
    box.setText(alert.messageText);
    box.setInformativeText(alert.informativeText);

    // With two or more buttons and none in a reject role, QMessageBox detects no
    // escape button and cannot be closed without a choice.
    QList<QPushButton*> pushButtons;
    const QStringList titles = alert.effectiveButtons();
    for (qsizetype i = 0; i < titles.size(); ++i)
        pushButtons.append(
            box.addButton(titles.at(i), i == 0 ? QMessageBox::AcceptRole : QMessageBox::ActionRole));
    box.setDefaultButton(pushButtons.first());

    QCheckBox* checkBox = nullptr;
    if (alert.showsSuppressionButton) {
        checkBox = new QCheckBox(alert.effectiveSuppressionButtonTitle());
        checkBox->setChecked(alert.suppressionButtonChecked);
        box.setCheckBox(checkBox);
    }

    box.exec();
    const int index = static_cast<int>(pushButtons.indexOf(qobject_cast<QPushButton*>(box.clickedButton())));
    return {index < 0 ? 0 : index, checkBox ? checkBox->isChecked() : alert.suppressionButtonChecked};
}

}  // namespace platform::ui

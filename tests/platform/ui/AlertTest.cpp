#include "platform/ui/Alert.h"
#include "platform/ui/ScriptedAlertPresenter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

using platform::ui::Alert;
using platform::ui::MessageBoxAlertPresenter;
using platform::ui::ScriptedAlertPresenter;

namespace {

Alert quitAlert()
{
    Alert alert;
    alert.alertStyle = Alert::Style::warning;
    alert.messageText = "Do you really wish to quit the Zelmor tracker app?";
    alert.informativeText = "Zelmor can only track your activities while the tracker app is running.";
    alert.addButton("Keep Tracking");
    alert.addButton("Quit Zelmor Tracker");
    alert.showsSuppressionButton = true;
    alert.suppressionButtonChecked = true;
    return alert;
}

struct AlertFixture : ::testing::Test {
    std::shared_ptr<ScriptedAlertPresenter> presenter = std::make_shared<ScriptedAlertPresenter>();
    void SetUp() override { Alert::setPresenter(presenter); }
    void TearDown() override { Alert::setPresenter(nullptr); }
};

} // namespace

TEST_F(AlertFixture, ScriptedPresenterRecordsWhatWasShownAndAnswers)
{
    presenter->enqueue({1, false});
    presenter->enqueue({0, std::nullopt});

    Alert first = quitAlert();
    EXPECT_EQ(first.runModal(), Alert::secondButtonReturn);
    EXPECT_FALSE(first.suppressionButtonChecked); // unticked by the user

    Alert second = quitAlert();
    EXPECT_EQ(second.runModal(), Alert::firstButtonReturn);
    EXPECT_TRUE(second.suppressionButtonChecked); // left as it opened

    ASSERT_EQ(presenter->shownAlerts().size(), 2);
    const Alert& shown = presenter->shownAlerts().at(0);
    EXPECT_EQ(shown.alertStyle, Alert::Style::warning);
    EXPECT_EQ(shown.messageText, "Do you really wish to quit the Zelmor tracker app?");
    EXPECT_EQ(shown.informativeText,
              "Zelmor can only track your activities while the tracker app is running.");
    EXPECT_EQ(shown.buttons, QStringList({"Keep Tracking", "Quit Zelmor Tracker"}));
    EXPECT_TRUE(shown.showsSuppressionButton);
    EXPECT_TRUE(shown.suppressionButtonChecked); // as it opened
    EXPECT_FALSE(shown.suppressionButtonTitle.isEmpty());
}

TEST_F(AlertFixture, DefaultsAndBadAnswers)
{
    Alert plain;
    plain.alertStyle = Alert::Style::informational;
    plain.messageText = "Data Imported";
    presenter->enqueue({0, true});
    EXPECT_EQ(plain.runModal(), Alert::firstButtonReturn);
    EXPECT_EQ(presenter->shownAlerts().last().buttons, QStringList({"OK"}));
    // No check box shown: a presenter's answer does not tick it.
    EXPECT_FALSE(plain.suppressionButtonChecked);

    // A presenter answering a button that does not exist counts as the first.
    presenter->setDefaultAnswer({7, std::nullopt});
    Alert alert = quitAlert();
    EXPECT_EQ(alert.runModal(), Alert::firstButtonReturn);
}

TEST(MessageBoxAlertPresenter, ShowsTextsButtonsAndCheckBox)
{
    Alert alert = quitAlert();
    alert.suppressionButtonTitle = "Do not ask again";
    QStringList buttonTexts;
    QString text, informative, checkBoxText;
    bool escapeClosable = true;
    // Inspect the box once it is up, then click the second button and untick.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        text = box->text();
        informative = box->informativeText();
        for (QAbstractButton* b : box->buttons())
            buttonTexts << b->text();
        checkBoxText = box->checkBox()->text();
        escapeClosable = box->escapeButton() != nullptr;
        box->checkBox()->setChecked(false);
        for (QAbstractButton* b : box->buttons())
            if (b->text() == "Quit Zelmor Tracker") b->click();
    });
    const auto result = MessageBoxAlertPresenter().present(alert);
    EXPECT_EQ(text, alert.messageText);
    EXPECT_EQ(informative, alert.informativeText);
    EXPECT_TRUE(buttonTexts.contains("Keep Tracking"));
    EXPECT_TRUE(buttonTexts.contains("Quit Zelmor Tracker"));
    EXPECT_EQ(checkBoxText, "Do not ask again");
    EXPECT_FALSE(escapeClosable); // Escape must not stand for "Quit"
    EXPECT_EQ(result.buttonIndex, 1);
    EXPECT_FALSE(result.suppressionButtonChecked);
}

#include "platform/ui/PreferencesWindowController.h"

#include "platform/ui/ToolbarItem.h"
#include "platform/ui/ViewController.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>

using platform::ui::PreferencePane;
using platform::ui::PreferencesWindowController;
using platform::ui::ViewController;

namespace {

class Pane : public ViewController, public PreferencePane {
public:
    explicit Pane(QString name) : m_name(std::move(name)) {}
    QString preferenceIdentifier() const override { return "info.vantorex.Zelmor2.preferences." + m_name; }
    QString preferenceTitle() const override
    {
        ++titleAsked;
        return m_name.toUpper();
    }
    QIcon preferenceIcon() const override { return {}; }

    int appeared = 0;
    int disappeared = 0;
    mutable int titleAsked = 0;

protected:
    QWidget* loadView() override { return new QLabel(m_name); }
    void viewDidAppear() override { ++appeared; }
    void viewDidDisappear() override { ++disappeared; }

private:
    QString m_name;
};

} // namespace

TEST(PreferencesWindowController, ShowsPanesByIdentifierAndKeepsThem)
{
    Pane general("general");
    Pane tracking("menuItem");
    Pane account("sync");
    QWidget* trackingView = nullptr;
    {
        PreferencesWindowController controller({&general, &tracking, &account});
        controller.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(controller.window()));
        EXPECT_EQ(controller.selectedPaneIdentifier(), general.preferenceIdentifier());
        EXPECT_EQ(controller.window()->windowTitle(), "GENERAL");

        // One checkable item per pane, in order; a click shows that pane.
        const auto items = controller.toolbar()->items();
        ASSERT_EQ(items.size(), 3);
        EXPECT_EQ(items[1]->itemIdentifier(), tracking.preferenceIdentifier());
        EXPECT_EQ(items[1]->label(), "MENUITEM");
        QTest::mouseClick(items[1]->button(), Qt::LeftButton);
        EXPECT_EQ(controller.selectedPaneIdentifier(), tracking.preferenceIdentifier());
        EXPECT_TRUE(items[1]->button()->isChecked());
        EXPECT_FALSE(items[0]->button()->isChecked());
        EXPECT_EQ(general.disappeared, 1);
        EXPECT_EQ(tracking.appeared, 1);
        trackingView = tracking.view();

        // An unknown pane selects nothing and changes nothing.
        controller.show("info.vantorex.Zelmor2.preferences.nothing");
        EXPECT_EQ(controller.selectedPaneIdentifier(), tracking.preferenceIdentifier());
        EXPECT_EQ(controller.window()->windowTitle(), "MENUITEM");

        const int asked = account.titleAsked;
        controller.show(account.preferenceIdentifier());
        EXPECT_EQ(controller.window()->windowTitle(), "SYNC");
        EXPECT_GT(account.titleAsked, asked);
        controller.close();
    }
    // The window's end leaves the panes and their views to their owner.
    EXPECT_EQ(tracking.view(), trackingView);
    PreferencesWindowController again({&general, &tracking, &account});
    again.show(tracking.preferenceIdentifier());
    EXPECT_EQ(again.panes(), (QList<ViewController*>{&general, &tracking, &account}));
    EXPECT_EQ(tracking.view(), trackingView);
    EXPECT_TRUE(trackingView->isVisible());
}

TEST(PreferencesWindowController, UndoComesFromTheProvider)
{
    Pane general("general");
    PreferencesWindowController controller({&general});
    EXPECT_EQ(controller.windowWillReturnUndoManager(), nullptr);
    QUndoStack stack;
    controller.setUndoManagerProvider([&] { return &stack; });
    EXPECT_EQ(controller.windowWillReturnUndoManager(), &stack);
}

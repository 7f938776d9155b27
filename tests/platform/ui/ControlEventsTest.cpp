#include "platform/ui/ControlEvents.h"
#include "platform/ui/OutlineView.h"
#include "platform/ui/WindowController.h"

#include "platform/rx/DisposeBag.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

using namespace platform;
using platform::ui::ControlEvents;

TEST(ControlEvents, TheSearchFieldsTextFlowsUntilTheFieldGoes)
{
    auto* field = new QLineEdit("Cli");
    QStringList seen;
    bool completed = false;
    rx::DisposeBag bag;
    bag.insert(ControlEvents::text(field).drive(
        rx::Handlers<QString>{[&](const QString& text) { seen << text; }, {}, [&] { completed = true; }}));
    field->setText("Client");
    field->clear();
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return seen.size() == 3; }));
    EXPECT_EQ(seen, QStringList({"Cli", "Client", ""}));
    delete field;
    EXPECT_TRUE(zelmor::test::waitUntil([&] { return completed; }));
}

TEST(ControlEvents, TapsAndSelectionChangesStopWhenDisposed)
{
    QPushButton button;
    ui::OutlineView outline;
    int taps = 0;
    int selections = 0;
    {
        rx::DisposeBag bag;
        bag.insert(ControlEvents::taps(&button).subscribe([&](rx::Unit) { ++taps; }));
        bag.insert(ControlEvents::selectionChanges(&outline).subscribe([&](rx::Unit) { ++selections; }));
        button.click();
        button.click();
        Q_EMIT outline.selectionDidChange();
        EXPECT_EQ(taps, 2);
        EXPECT_EQ(selections, 1);
    }
    button.click();
    Q_EMIT outline.selectionDidChange();
    EXPECT_EQ(taps, 2);
    EXPECT_EQ(selections, 1);
}

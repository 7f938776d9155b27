#include "tests/app/lists/SidebarFixture.h"

#include "components/database/DatabaseMutator.h"
#include "components/ui/ColorPicker.h"
#include "components/ui/GroupingEditorController.h"
#include "components/ui/PredicateEditorViewController.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QUndoStack>

using namespace sidebartest;
using ZelmorDatabase::Predicate;
using ZelmorUI::GroupingEditorController;
using ZelmorUI::PredicateEditorViewController;

TEST(GroupingEditorTest, TheFourFieldsAreWrittenAsOneUndoableStepOnClose)
{
    SidebarFixture f;
    const int64_t client = f.projectIDs.value("Client A");
    GroupingEditorController editor(f.db, *f.project("Client A"));

    // Parents: the same space, never the project or one below it.
    std::vector<std::optional<int64_t>> expected{std::nullopt, f.projectIDs.value("Work"),
                                                 f.projectIDs.value("Old"), f.projectIDs.value("Home")};
    EXPECT_EQ(editor.parentChoices(), expected);
    EXPECT_EQ(editor.titleField()->text(), QStringLiteral("Client A"));

    editor.titleField()->setText(QStringLiteral("Client B"));
    const QColor picked = editor.colorPicker()->colors().last();
    QTest::mouseClick(editor.colorPicker(), Qt::LeftButton, {},
                      QPoint((int(editor.colorPicker()->colors().size()) - 1) * 18 + 8, 7));
    EXPECT_EQ(editor.colorPicker()->selectedColor(), picked);
    editor.parentPopUp()->setCurrentIndex(3); // Home
    editor.predicateEditor()->addCondition();
    auto row = editor.predicateEditor()->rows().back();
    row.field = Predicate::Field::host;
    row.op = Predicate::Operator::equals;
    row.value = QStringLiteral("client.example");
    editor.predicateEditor()->setRow(int(editor.predicateEditor()->rows().size()) - 1, row);

    QUndoStack* undo = f.db->undoStack();
    const int steps = undo->count();
    EXPECT_TRUE(editor.commit());
    EXPECT_EQ(undo->count(), steps + 1);
    const auto stored = f.storedProject(client);
    EXPECT_EQ(stored->title, QStringLiteral("Client B"));
    EXPECT_EQ(QColor(stored->color).name(), picked.name());
    EXPECT_EQ(stored->parentID, f.projectIDs.value("Home"));
    EXPECT_EQ(Predicate::fromJSON(*stored->predicate),
              Predicate::comparison(Predicate::Field::host, Predicate::Operator::equals,
                                    QStringLiteral("client.example"), {true, true}));
    undo->undo();
    EXPECT_EQ(f.storedProject(client)->title, QStringLiteral("Client A"));
    EXPECT_EQ(f.storedProject(client)->parentID, f.projectIDs.value("Work"));
}

TEST(GroupingEditorTest, AnEmptyTitleIsRefusedAndEscapeDiscards)
{
    SidebarFixture f;
    const int64_t home = f.projectIDs.value("Home");
    {
        GroupingEditorController editor(f.db, *f.project("Home"));
        editor.titleField()->setText(QStringLiteral("   "));
        EXPECT_FALSE(editor.commit()) << "nothing else changed, so nothing to write";
        EXPECT_EQ(f.storedProject(home)->title, QStringLiteral("Home"));
    }
    QWidget anchor;
    anchor.resize(200, 200);
    anchor.show();
    QPointer<GroupingEditorController> editor =
        GroupingEditorController::edit(f.db, *f.project("Home"), &anchor, QRect(0, 0, 20, 20));
    ASSERT_TRUE(editor);
    ASSERT_TRUE(editor->popover()->isShown());
    editor->titleField()->setText(QStringLiteral("Errands"));
    QTest::keyClick(editor->titleField(), Qt::Key_Escape);
    EXPECT_TRUE(editor.isNull() || !editor->popover()->isShown());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(editor.isNull()) << "the editor goes with its popover";
    EXPECT_EQ(f.storedProject(home)->title, QStringLiteral("Home"));

    // Closed otherwise (a click elsewhere): written.
    editor = GroupingEditorController::edit(f.db, *f.project("Home"), &anchor, QRect(0, 0, 20, 20));
    editor->titleField()->setText(QStringLiteral("Errands"));
    editor->popover()->performClose();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(editor.isNull()) << "the editor goes with its popover";
    EXPECT_EQ(f.storedProject(home)->title, QStringLiteral("Errands"));
}

TEST(GroupingEditorTest, RuleEditorShowsStoredRulesAsRowsAndWarnsAboutWhatItCannotTake)
{
    SidebarFixture f;
    PredicateEditorViewController editor(f.db);
    editor.view();
    const Predicate stored =
        Predicate::allOf({Predicate::comparison(Predicate::Field::application, Predicate::Operator::equals,
                                                QStringLiteral("org.gnome.gedit")),
                          Predicate::negation(Predicate::anyOf(
                              {Predicate::comparison(Predicate::Field::title, Predicate::Operator::contains,
                                                     QStringLiteral("draft")),
                               Predicate::comparison(Predicate::Field::host, Predicate::Operator::endsWith,
                                                     QStringLiteral(".test"))}))});
    editor.setStoredPredicate(stored.toJSON());
    ASSERT_EQ(editor.rows().size(), 5u);
    EXPECT_EQ(editor.rows()[0].compound, PredicateEditorViewController::Row::Compound::all);
    EXPECT_EQ(editor.rows()[2].compound, PredicateEditorViewController::Row::Compound::none);
    EXPECT_EQ(editor.rows()[3].depth, 2);
    EXPECT_EQ(editor.predicate(), stored) << "rows give back the same rule";
    EXPECT_TRUE(editor.isValid());
    EXPECT_TRUE(editor.applicationNames().contains(QStringLiteral("org.gnome.gedit")))
        << "the store's applications are offered";

    // A pattern that does not compile.
    auto row = editor.rows()[3];
    row.op = Predicate::Operator::regex;
    row.value = QStringLiteral("(unclosed");
    editor.setRow(3, row);
    EXPECT_FALSE(editor.isValid());
    EXPECT_TRUE(editor.warningLabel()->isVisibleTo(editor.view()));
    EXPECT_FALSE(editor.warningText().isEmpty());
    row.value = QStringLiteral("(closed)");
    editor.setRow(3, row);
    EXPECT_TRUE(editor.isValid());

    // A stored rule it cannot read is kept, and said so.
    editor.setStoredPredicate(QStringLiteral("{\"version\":99}"));
    EXPECT_FALSE(editor.isValid());
    EXPECT_FALSE(editor.isEdited());

    // Texts are taken on Return.
    editor.setPredicate(std::nullopt);
    editor.addCondition();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* field = editor.view()->findChild<QLineEdit*>(QStringLiteral("valueField"));
    ASSERT_TRUE(field);
    field->setText(QStringLiteral("invoice"));
    EXPECT_EQ(editor.predicate(), std::nullopt) << "not per keystroke";
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(editor.predicate(),
              Predicate::comparison(Predicate::Field::title, Predicate::Operator::contains,
                                    QStringLiteral("invoice"), {true, true}));
}

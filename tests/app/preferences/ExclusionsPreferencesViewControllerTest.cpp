#include "app/preferences/ExclusionsPreferencesViewController.h"
#include "app/preferences/ExclusionsPredicateHolder.h"

#include "components/database/DatabaseMutator.h"
#include "components/database/PotentiallyMutableDatabase.h"
#include "components/legacy/AnalyticsWrapper.h"
#include "components/legacy/HelperPreferences.h"
#include "components/ui/PredicateEditorViewController.h"
#include "components/ui/TextFieldWithLinkSupport.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QLabel>
#include <QLayout>

#include <gtest/gtest.h>

using ZelmorDatabase::Predicate;
using ZelmorLegacy::HelperPreferences;
using Row = ZelmorUI::PredicateEditorViewController::Row;

namespace {

class ExclusionsPreferencesViewControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZelmorLegacy::AnalyticsWrapper::setTestSink(
            [this](const ZelmorLegacy::AnalyticsWrapper::Event& event) {
                if (event.name == QStringLiteral("ExclusionsPredicateHolder.setPredicate"))
                    logged.push_back(event);
            });
        HelperPreferences::sharedInstance().setExclusionsPredicate(std::nullopt);
        db = ZelmorDatabase::PotentiallyMutableDatabase::open(zelmor::test::testHome() +
                                                              QStringLiteral("/exclusions.sqlite"));
    }
    void TearDown() override
    {
        ZelmorLegacy::AnalyticsWrapper::setTestSink({});
        HelperPreferences::sharedInstance().setExclusionsPredicate(std::nullopt);
    }

    void addApplication(const QString& identifier, const QString& name)
    {
        db->mutate([&](ZelmorDatabase::DatabaseMutator& m) {
            m.disableUndo();
            m.applicationID(identifier, name);
        });
    }

    std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db;
    std::vector<ZelmorLegacy::AnalyticsWrapper::Event> logged;
};

const Predicate gedit = Predicate::comparison(Predicate::Field::application, Predicate::Operator::equals,
                                              QStringLiteral("org.gnome.gedit"));

TEST_F(ExclusionsPreferencesViewControllerTest, TheEditorSitsAboveItsWarningBelowALinkedExplainer)
{
    ExclusionsPreferencesViewController pane(db);
    pane.view();
    QLayout* stack = pane.predicateEditorContainer()->layout();
    ASSERT_EQ(stack->count(), 2);
    EXPECT_EQ(stack->itemAt(0)->widget(), pane.predicateEditorController()->view());
    EXPECT_EQ(stack->itemAt(1)->widget(), pane.predicateEditorController()->warningLabel());

    const platform::ui::AttributedString text = pane.infoLabel()->attributedStringValue();
    const int word = int(text.string().indexOf(QStringLiteral("documentation")));
    ASSERT_GE(word, 0);
    const auto linked = text.attributesAt(word);
    ASSERT_TRUE(linked && linked->link);
    EXPECT_EQ(linked->link->path(), QStringLiteral("/help/exclusions"));
    EXPECT_EQ(linked->link->query(),
              QStringLiteral("utm_source=app&utm_campaign=exclusionsHelp&utm_medium=link"));
    EXPECT_EQ(linked->underlineColor, QColor(Qt::transparent));
    const auto before = text.attributesAt(0);
    EXPECT_FALSE(before && before->link) << "only the word links";
}

TEST_F(ExclusionsPreferencesViewControllerTest, EditsAreStoredInTheStoresFormAndEveryChangeIsLogged)
{
    HelperPreferences::sharedInstance().setExclusionsPredicate(gedit.toJSON());
    ExclusionsPreferencesViewController pane(db);
    ZelmorUI::PredicateEditorViewController& editor = *pane.predicateEditorController();
    EXPECT_EQ(editor.predicate(), gedit) << "the stored rule shows";
    EXPECT_TRUE(logged.empty()) << "showing a rule writes nothing";

    // A second condition under the "all" row.
    editor.addCondition(1);
    Row title = editor.rows().back();
    title.field = Predicate::Field::title;
    title.op = Predicate::Operator::contains;
    title.value = QStringLiteral("Private");
    editor.setRow(int(editor.rows().size()) - 1, title);
    const std::optional<QString> stored = HelperPreferences::sharedInstance().exclusionsPredicate();
    ASSERT_TRUE(stored);
    const Predicate parsed = Predicate::fromJSON(*stored);
    EXPECT_EQ(parsed.ruleCount(), 2);
    EXPECT_EQ(parsed, *editor.predicate());
    ASSERT_FALSE(logged.empty());
    EXPECT_EQ(logged.back().attributes.value("hasPredicate").toBool(), true);
    EXPECT_FALSE(logged.back().attributes.contains("value")) << "no text of the rule is logged";

    // A pattern the parser refuses is shown as a warning and never stored.
    const size_t events = logged.size();
    Row broken = title;
    broken.op = Predicate::Operator::regex;
    broken.value = QStringLiteral("(unclosed");
    editor.setRow(int(editor.rows().size()) - 1, broken);
    EXPECT_FALSE(editor.isValid());
    EXPECT_EQ(HelperPreferences::sharedInstance().exclusionsPredicate(), stored);
    EXPECT_EQ(logged.size(), events);

    // No rule at all removes the stored one, and is logged too.
    ExclusionsPredicateHolder::shared().setPredicate(std::nullopt);
    EXPECT_EQ(HelperPreferences::sharedInstance().exclusionsPredicate(), std::nullopt);
    EXPECT_EQ(logged.back().attributes.value("hasPredicate").toBool(), false);
}

TEST_F(ExclusionsPreferencesViewControllerTest, LaterAppearancesRefreshTheApplicationsAndReadTheRuleAgain)
{
    addApplication(QStringLiteral("org.gnome.gedit"), QStringLiteral("Text Editor"));
    ExclusionsPreferencesViewController pane(db);
    ZelmorUI::PredicateEditorViewController& editor = *pane.predicateEditorController();
    pane.view()->show();
    editor.refreshRowTemplates();
    ASSERT_EQ(editor.applicationNames(), QStringList{"Text Editor"});

    // Shown for the first time: the applications are not read again.
    addApplication(QStringLiteral("org.mozilla.firefox"), QStringLiteral("Firefox"));
    pane.view()->hide();
    EXPECT_EQ(editor.applicationNames(), QStringList{"Text Editor"});
    // Changed elsewhere (the tracker's preferences are shared) while hidden.
    HelperPreferences::sharedInstance().setExclusionsPredicate(gedit.toJSON());
    pane.view()->show();
    EXPECT_EQ(editor.applicationNames(), (QStringList{"Firefox", "Text Editor"}));
    EXPECT_EQ(editor.predicate(), gedit);
}

TEST_F(ExclusionsPreferencesViewControllerTest, AStoredRuleItCannotReadStaysUntilTheUserBuildsOne)
{
    const QString unreadable = QStringLiteral(R"({"version":99,"rule":"?"})");
    HelperPreferences::sharedInstance().setExclusionsPredicate(unreadable);
    ExclusionsPreferencesViewController pane(db);
    pane.view();
    ZelmorUI::PredicateEditorViewController& editor = *pane.predicateEditorController();
    EXPECT_FALSE(editor.isValid());
    EXPECT_FALSE(editor.warningText().isEmpty());
    EXPECT_EQ(HelperPreferences::sharedInstance().exclusionsPredicate(), unreadable);
    EXPECT_TRUE(logged.empty());
}

TEST_F(ExclusionsPreferencesViewControllerTest, WithoutAStoreThePaneSaysItNeedsOne)
{
    ExclusionsPreferencesViewController pane(nullptr);
    const auto* text = pane.view()->findChild<QLabel*>(QStringLiteral("placeholderText"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), pane.placeholderText());
    EXPECT_FALSE(pane.predicateEditorContainer());
}

} // namespace

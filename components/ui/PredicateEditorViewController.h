#pragma once

#include "components/database/Predicate.h"

#include "platform/ui/ViewController.h"

#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <QVBoxLayout>

#include <memory>
#include <optional>
#include <vector>

namespace ZelmorDatabase {
class PotentiallyMutableDatabase;
class PredicateHolder;
} // namespace ZelmorDatabase

namespace ZelmorUI {

// Edits a rule over activities as rows: compound rows ("all", "any", "none" of the
// rows below them) and condition rows (a text of the activity, an operator, a
// value). Applications are offered by name from the store. A pattern that does
// not compile, or a stored rule this editor cannot read, shows in the warning
// label; the rule is then not taken. Texts are taken on Return or when they lose
// the focus.
class PredicateEditorViewController : public platform::ui::ViewController {
    Q_OBJECT

public:
    struct Row {
        enum class Type { compound, condition };
        enum class Compound { all, any, none };
        Type type = Type::condition;
        int depth = 0;
        Compound compound = Compound::all;
        ZelmorDatabase::Predicate::Field field = ZelmorDatabase::Predicate::Field::title;
        ZelmorDatabase::Predicate::Operator op = ZelmorDatabase::Predicate::Operator::contains;
        QString value;
        bool caseInsensitive = true;
    };

    explicit PredicateEditorViewController(std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db,
                                           QObject* parent = nullptr);
    ~PredicateEditorViewController() override;

    // Where the rule lives (not owned; none: the host takes predicate() itself).
    // Setting it shows the holder's rule; from then on every edit that makes a
    // valid rule is written to it.
    ZelmorDatabase::PredicateHolder* predicateHolder() const { return m_predicateHolder; }
    void setPredicateHolder(ZelmorDatabase::PredicateHolder* holder);

    // A stored rule (none: no rule). One that cannot be read is kept as it is and
    // reported in the warning label until the user builds a new rule.
    void setStoredPredicate(const std::optional<QString>& json);
    void setPredicate(const std::optional<ZelmorDatabase::Predicate>& predicate);

    // The rule the rows make; none for no conditions.
    std::optional<ZelmorDatabase::Predicate> predicate() const;
    // False while the rows make no valid rule (see warningLabel()).
    bool isValid() const { return m_warning.isEmpty(); }
    // True once the user changed a row.
    bool isEdited() const { return m_edited; }
    const std::vector<Row>& rows() const { return m_rows; }

    // Row editing, as the row controls do it.
    void addCondition(int depth = 1);
    void addCompound(Row::Compound compound, int depth = 1);
    void removeRow(int index);
    void setRow(int index, const Row& row);

    // Reads the store's applications again for the application rows.
    void refreshRowTemplates();
    const QStringList& applicationNames() const { return m_applicationNames; }

    QLabel* warningLabel() const { return m_warningLabel; }
    QString warningText() const { return m_warning; }

    static QString title(ZelmorDatabase::Predicate::Field field);
    static QString title(ZelmorDatabase::Predicate::Operator op);

Q_SIGNALS:
    void predicateChanged();

protected:
    QWidget* loadView() override;

private:
    void rebuildRowViews();
    void rowsChanged(bool edited);
    void validate();
    static void appendRows(const ZelmorDatabase::Predicate& predicate, int depth, std::vector<Row>& rows);
    std::optional<ZelmorDatabase::Predicate> build(size_t& index, int depth) const;

    std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> m_db;
    ZelmorDatabase::PredicateHolder* m_predicateHolder = nullptr;
    std::vector<Row> m_rows;
    std::optional<QString> m_unreadableStoredRule;
    QString m_warning;
    bool m_edited = false;
    QStringList m_applicationNames;
    QStringList m_applicationIdentifiers;
    QPointer<QLabel> m_warningLabel;
    QPointer<QWidget> m_rowsView;
    QPointer<QVBoxLayout> m_rowsLayout;
};

} // namespace ZelmorUI

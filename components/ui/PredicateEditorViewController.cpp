#include "components/ui/PredicateEditorViewController.h"

#include "components/database/ApplicationsHolder.h"
#include "components/database/PotentiallyMutableDatabase.h"
#include "components/database/PredicateHolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ZelmorUI {

using ZelmorDatabase::Predicate;
using Field = Predicate::Field;
using Operator = Predicate::Operator;

namespace {

constexpr Field kFields[] = {Field::application, Field::title, Field::pathOrURL, Field::host,
                             Field::pathComponents};
constexpr Operator kOperators[] = {Operator::contains, Operator::equals,   Operator::beginsWith,
                                   Operator::endsWith, Operator::wildcard, Operator::regex};

QString compoundTitle(PredicateEditorViewController::Row::Compound compound)
{
    switch (compound) {
    case PredicateEditorViewController::Row::Compound::all:
        return QCoreApplication::translate("PredicateEditorViewController", "All of the following are true",
                                           "Rule row: every condition below must match.");
    case PredicateEditorViewController::Row::Compound::any:
        return QCoreApplication::translate("PredicateEditorViewController", "Any of the following are true",
                                           "Rule row: one condition below must match.");
    case PredicateEditorViewController::Row::Compound::none:
        return QCoreApplication::translate("PredicateEditorViewController", "None of the following are true",
                                           "Rule row: no condition below may match.");
    }
    return {};
}

} // namespace

PredicateEditorViewController::PredicateEditorViewController(
    std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db, QObject* parent)
    : platform::ui::ViewController(parent), m_db(std::move(db))
{
    refreshRowTemplates();
    setPredicate(std::nullopt);
}

PredicateEditorViewController::~PredicateEditorViewController() = default;

QString PredicateEditorViewController::title(Field field)
{
    switch (field) {
    case Field::application:
        return QCoreApplication::translate("PredicateEditorViewController", "Application",
                                           "Rule condition subject.");
    case Field::title:
        return QCoreApplication::translate("PredicateEditorViewController", "Title",
                                           "Rule condition subject: the window or document title.");
    case Field::pathOrURL:
        return QCoreApplication::translate("PredicateEditorViewController", "Path or URL",
                                           "Rule condition subject: a document's path or a page's address.");
    case Field::host:
        return QCoreApplication::translate("PredicateEditorViewController", "Website",
                                           "Rule condition subject: the host of a page's address.");
    case Field::pathComponents:
        return QCoreApplication::translate("PredicateEditorViewController", "Folder or path part",
                                           "Rule condition subject: one component of the document's path.");
    }
    return {};
}

QString PredicateEditorViewController::title(Operator op)
{
    switch (op) {
    case Operator::equals:
        return QCoreApplication::translate("PredicateEditorViewController", "is", "Rule operator.");
    case Operator::contains:
        return QCoreApplication::translate("PredicateEditorViewController", "contains", "Rule operator.");
    case Operator::beginsWith:
        return QCoreApplication::translate("PredicateEditorViewController", "begins with", "Rule operator.");
    case Operator::endsWith:
        return QCoreApplication::translate("PredicateEditorViewController", "ends with", "Rule operator.");
    case Operator::wildcard:
        return QCoreApplication::translate("PredicateEditorViewController", "matches (* and ?)",
                                           "Rule operator: a wildcard pattern.");
    case Operator::regex:
        return QCoreApplication::translate("PredicateEditorViewController", "matches the regular expression",
                                           "Rule operator.");
    }
    return {};
}

void PredicateEditorViewController::refreshRowTemplates()
{
    m_applicationNames.clear();
    m_applicationIdentifiers.clear();
    if (m_db) {
        const auto holder =
            m_db->read([](SQLite::Database& c) { return ZelmorDatabase::ApplicationsHolder::fetch(c); });
        std::vector<std::pair<QString, QString>> named;
        for (const auto& application : holder->applications())
            named.emplace_back(application.name.value_or(application.identifier), application.identifier);
        std::sort(named.begin(), named.end(),
                  [](const auto& a, const auto& b) { return a.first.localeAwareCompare(b.first) < 0; });
        for (const auto& [name, identifier] : named) {
            m_applicationNames << name;
            m_applicationIdentifiers << identifier;
        }
    }
    if (isViewLoaded()) rebuildRowViews();
}

void PredicateEditorViewController::appendRows(const Predicate& predicate, int depth, std::vector<Row>& rows)
{
    Row row;
    row.depth = depth;
    switch (predicate.kind()) {
    case Predicate::Kind::comparison:
        row.type = Row::Type::condition;
        row.field = predicate.field();
        row.op = predicate.op();
        row.value = predicate.value();
        row.caseInsensitive = predicate.options().caseInsensitive;
        rows.push_back(row);
        return;
    case Predicate::Kind::andPredicate:
    case Predicate::Kind::orPredicate: {
        row.type = Row::Type::compound;
        row.compound =
            predicate.kind() == Predicate::Kind::andPredicate ? Row::Compound::all : Row::Compound::any;
        rows.push_back(row);
        for (const Predicate& sub : predicate.subpredicates())
            appendRows(sub, depth + 1, rows);
        return;
    }
    case Predicate::Kind::notPredicate: {
        row.type = Row::Type::compound;
        row.compound = Row::Compound::none;
        rows.push_back(row);
        // NOT (a OR b) reads as "none of a, b".
        const Predicate& inner = predicate.subpredicates().front();
        if (inner.kind() == Predicate::Kind::orPredicate)
            for (const Predicate& sub : inner.subpredicates())
                appendRows(sub, depth + 1, rows);
        else
            appendRows(inner, depth + 1, rows);
        return;
    }
    }
}

void PredicateEditorViewController::setPredicate(const std::optional<Predicate>& predicate)
{
    m_rows.clear();
    m_unreadableStoredRule.reset();
    if (predicate && predicate->kind() != Predicate::Kind::comparison) {
        appendRows(*predicate, 0, m_rows);
    } else {
        Row root;
        root.type = Row::Type::compound;
        root.compound = Row::Compound::all;
        m_rows.push_back(root);
        if (predicate) appendRows(*predicate, 1, m_rows);
    }
    m_edited = false;
    rowsChanged(false);
}

void PredicateEditorViewController::setStoredPredicate(const std::optional<QString>& json)
{
    if (!json || json->isEmpty()) {
        setPredicate(std::nullopt);
        return;
    }
    try {
        setPredicate(Predicate::fromJSON(*json));
    } catch (const ZelmorDatabase::PredicateError& error) {
        setPredicate(std::nullopt);
        m_unreadableStoredRule = *json;
        validate();
    }
}

std::optional<Predicate> PredicateEditorViewController::build(size_t& index, int depth) const
{
    const Row& row = m_rows[index++];
    if (row.type == Row::Type::condition) {
        if (row.value.isEmpty()) return std::nullopt;
        return Predicate::comparison(row.field, row.op, row.value,
                                     {row.caseInsensitive, row.caseInsensitive});
    }
    std::vector<Predicate> children;
    while (index < m_rows.size() && m_rows[index].depth > depth)
        if (auto child = build(index, depth + 1)) children.push_back(std::move(*child));
    if (children.empty()) return std::nullopt;
    switch (row.compound) {
    case Row::Compound::all:
        return children.size() == 1 ? children.front() : Predicate::allOf(std::move(children));
    case Row::Compound::any:
        return children.size() == 1 ? children.front() : Predicate::anyOf(std::move(children));
    case Row::Compound::none:
        return Predicate::negation(children.size() == 1 ? children.front()
                                                        : Predicate::anyOf(std::move(children)));
    }
    return std::nullopt;
}

std::optional<Predicate> PredicateEditorViewController::predicate() const
{
    if (m_rows.empty()) return std::nullopt;
    size_t index = 0;
    return build(index, m_rows.front().depth);
}

void PredicateEditorViewController::validate()
{
    m_warning.clear();
    if (m_unreadableStoredRule && !m_edited) {
        m_warning =
            QCoreApplication::translate("PredicateEditorViewController",
                                        "This rule was saved by another version and cannot be shown. It "
                                        "stays as it is unless you build a new "
                                        "one.",
                                        "Warning in the rule editor about a stored rule it cannot read.");
    } else if (const auto built = predicate()) {
        // Through the store's parser: what it refuses is never stored.
        try {
            Predicate::fromJSON(built->toJSON());
        } catch (const ZelmorDatabase::PredicateError& error) {
            m_warning = error.message();
        }
    }
    if (m_warningLabel) {
        m_warningLabel->setText(m_warning);
        m_warningLabel->setVisible(!m_warning.isEmpty());
    }
}

void PredicateEditorViewController::setPredicateHolder(ZelmorDatabase::PredicateHolder* holder)
{
    m_predicateHolder = holder;
    if (holder) setStoredPredicate(holder->predicate());
}

void PredicateEditorViewController::rowsChanged(bool edited)
{
    if (edited) m_edited = true;
    validate();
    // Only the user's edits are written, and only a rule the store's parser takes.
    if (edited && m_predicateHolder && isValid()) m_predicateHolder->setPredicate(predicate());
    if (isViewLoaded()) rebuildRowViews();
    Q_EMIT predicateChanged();
}

void PredicateEditorViewController::addCondition(int depth)
{
    Row row;
    row.depth = std::max(1, depth);
    m_rows.push_back(row);
    rowsChanged(true);
}

void PredicateEditorViewController::addCompound(Row::Compound compound, int depth)
{
    Row row;
    row.type = Row::Type::compound;
    row.compound = compound;
    row.depth = std::max(1, depth);
    m_rows.push_back(row);
    rowsChanged(true);
}

void PredicateEditorViewController::removeRow(int index)
{
    // The top row stays; a compound goes with the rows below it.
    if (index <= 0 || index >= int(m_rows.size())) return;
    const int depth = m_rows[size_t(index)].depth;
    auto end = m_rows.begin() + index + 1;
    while (end != m_rows.end() && end->depth > depth)
        ++end;
    m_rows.erase(m_rows.begin() + index, end);
    rowsChanged(true);
}

void PredicateEditorViewController::setRow(int index, const Row& row)
{
    if (index < 0 || index >= int(m_rows.size())) return;
    Row changed = row;
    changed.depth = m_rows[size_t(index)].depth;
    changed.type = m_rows[size_t(index)].type;
    m_rows[size_t(index)] = changed;
    rowsChanged(true);
}

QWidget* PredicateEditorViewController::loadView()
{
    auto* view = new QWidget;
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    m_rowsView = new QWidget(view);
    m_rowsLayout = new QVBoxLayout(m_rowsView);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_rowsView);
    m_warningLabel = new QLabel(view);
    m_warningLabel->setTextFormat(Qt::PlainText);
    m_warningLabel->setWordWrap(true);
    m_warningLabel->setObjectName(QStringLiteral("warningLabel"));
    layout->addWidget(m_warningLabel);
    validate();
    rebuildRowViews();
    return view;
}

void PredicateEditorViewController::rebuildRowViews()
{
    if (!m_rowsLayout) return;
    // Later: the control whose signal got us here may be among them.
    while (QLayoutItem* item = m_rowsLayout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const int index = int(i);
        const Row row = m_rows[i];
        auto* line = new QWidget(m_rowsView);
        auto* h = new QHBoxLayout(line);
        h->setContentsMargins(16 * row.depth, 0, 0, 0);
        if (row.type == Row::Type::compound) {
            auto* kind = new QComboBox(line);
            for (const auto compound : {Row::Compound::all, Row::Compound::any, Row::Compound::none})
                kind->addItem(compoundTitle(compound), int(compound));
            kind->setCurrentIndex(int(row.compound));
            connect(kind, &QComboBox::activated, this, [this, index](int chosen) {
                Row changed = m_rows[size_t(index)];
                changed.compound = Row::Compound(chosen);
                setRow(index, changed);
            });
            h->addWidget(kind);
            auto* addCondition = new QPushButton(QStringLiteral("+"), line);
            addCondition->setToolTip(
                QCoreApplication::translate("PredicateEditorViewController", "Add a condition",
                                            "Tool tip of the rule editor's add button."));
            connect(addCondition, &QPushButton::clicked, this, [this, index] {
                Row fresh;
                fresh.depth = m_rows[size_t(index)].depth + 1;
                size_t at = size_t(index) + 1;
                while (at < m_rows.size() && m_rows[at].depth > m_rows[size_t(index)].depth)
                    ++at;
                m_rows.insert(m_rows.begin() + long(at), fresh);
                rowsChanged(true);
            });
            h->addWidget(addCondition);
        } else {
            auto* field = new QComboBox(line);
            for (const Field f : kFields)
                field->addItem(title(f), int(f));
            field->setCurrentIndex(field->findData(int(row.field)));
            connect(field, &QComboBox::activated, this, [this, index, field](int) {
                Row changed = m_rows[size_t(index)];
                changed.field = Field(field->currentData().toInt());
                setRow(index, changed);
            });
            auto* op = new QComboBox(line);
            for (const Operator o : kOperators)
                op->addItem(title(o), int(o));
            op->setCurrentIndex(op->findData(int(row.op)));
            connect(op, &QComboBox::activated, this, [this, index, op](int) {
                Row changed = m_rows[size_t(index)];
                changed.op = Operator(op->currentData().toInt());
                setRow(index, changed);
            });
            h->addWidget(field);
            h->addWidget(op);
            auto* value = new QLineEdit(line);
            if (row.field == Field::application) {
                auto* applications = new QComboBox(line);
                applications->setEditable(true);
                for (int a = 0; a < m_applicationNames.size(); ++a)
                    applications->addItem(m_applicationNames.at(a), m_applicationIdentifiers.at(a));
                const int known = applications->findData(row.value);
                if (known >= 0)
                    applications->setCurrentIndex(known);
                else
                    applications->setEditText(row.value);
                value = applications->lineEdit();
                connect(applications, &QComboBox::activated, this, [this, index, applications](int chosen) {
                    Row changed = m_rows[size_t(index)];
                    changed.value = applications->itemData(chosen).toString();
                    setRow(index, changed);
                });
                h->addWidget(applications, 1);
            } else {
                value->setText(row.value);
                h->addWidget(value, 1);
            }
            // Taken on Return or when the field loses the focus, not per keystroke.
            connect(value, &QLineEdit::editingFinished, this, [this, index, value] {
                if (index >= int(m_rows.size()) || m_rows[size_t(index)].value == value->text()) return;
                Row changed = m_rows[size_t(index)];
                changed.value = value->text();
                setRow(index, changed);
            });
            value->setObjectName(QStringLiteral("valueField"));
        }
        if (index > 0) {
            auto* remove = new QPushButton(QStringLiteral("−"), line);
            remove->setToolTip(QCoreApplication::translate("PredicateEditorViewController", "Remove this row",
                                                           "Tool tip of the rule editor's remove button."));
            connect(remove, &QPushButton::clicked, this, [this, index] { removeRow(index); });
            h->addWidget(remove);
        }
        m_rowsLayout->addWidget(line);
    }
}

} // namespace ZelmorUI

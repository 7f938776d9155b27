#include "app/preferences/ExclusionsPreferencesViewController.h"

#include "app/preferences/ExclusionsPredicateHolder.h"

#include "components/ui/Appearance.h"
#include "components/ui/PredicateEditorViewController.h"
#include "components/ui/ProductLinks.h"
#include "components/ui/TextFieldWithLinkSupport.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

ExclusionsPreferencesViewController::ExclusionsPreferencesViewController(
    std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db, QObject* parent)
    : StorePreferencePane(std::move(db), parent),
      m_predicateEditorController(new ZelmorUI::PredicateEditorViewController(this->db(), this))
{
    m_predicateEditorController->setPredicateHolder(&ExclusionsPredicateHolder::shared());
}

ExclusionsPreferencesViewController::~ExclusionsPreferencesViewController() = default;

QString ExclusionsPreferencesViewController::preferenceTitle() const
{
    return QCoreApplication::translate("ExclusionsPreferencesViewController", "Exclusions",
                                       "Title of the exclusion list preferences pane.");
}

QString ExclusionsPreferencesViewController::helpAddress()
{
    return ZelmorUI::ProductLinks::baseHelpURL() +
           QStringLiteral("exclusions?utm_source=app&utm_campaign=exclusionsHelp&utm_medium=link");
}

QWidget* ExclusionsPreferencesViewController::loadView()
{
    // Without the store the pane only says that it needs one.
    if (!db()) return StorePreferencePane::loadView();
    auto* view = new QWidget;
    auto* layout = new QVBoxLayout(view);
    m_infoLabel = new ZelmorUI::TextFieldWithLinkSupport(view);
    m_infoLabel->setObjectName(QStringLiteral("infoLabel"));
    ZelmorUI::convertToLabelStyle(m_infoLabel);
    m_infoLabel->setStringValue(QCoreApplication::translate(
        "ExclusionsPreferencesViewController",
        "Activities that match the rule below are never recorded. The documentation explains how to "
        "build a rule.",
        "Explainer text above the rule editor of the Exclusions preferences pane."));
    layout->addWidget(m_infoLabel);
    m_predicateEditorContainer = new QWidget(view);
    m_predicateEditorContainer->setObjectName(QStringLiteral("predicateEditorContainer"));
    auto* stack = new QVBoxLayout(m_predicateEditorContainer);
    stack->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_predicateEditorContainer, 1);
    view->setMinimumSize(480, 200);
    awakeFromNib();
    return view;
}

void ExclusionsPreferencesViewController::awakeFromNib()
{
    if (auto* stack = m_predicateEditorContainer
                          ? qobject_cast<QVBoxLayout*>(m_predicateEditorContainer->layout())
                          : nullptr) {
        stack->addWidget(m_predicateEditorController->view(), 1);
        stack->addWidget(m_predicateEditorController->warningLabel());
    }
    if (!m_infoLabel) return;
    platform::ui::AttributedString text = m_infoLabel->attributedStringValue();
    const QString word =
        QCoreApplication::translate("ExclusionsPreferencesViewController", "documentation",
                                    "The substring of the Exclusions preferences controller's "
                                    "explainer text that should link to the corresponding "
                                    "documentation.");
    const int start = word.isEmpty() ? -1 : int(text.string().indexOf(word));
    // A translation without the word keeps its text without a link.
    if (start < 0) return;
    platform::ui::TextAttributes link;
    link.foregroundColor = ZelmorUI::Appearance::colors().link;
    link.link = QUrl(helpAddress());
    link.underlineColor = QColor(Qt::transparent);
    text.addAttributes(link, start, int(word.size()));
    m_infoLabel->setAttributedStringValue(text);
}

void ExclusionsPreferencesViewController::viewWillAppear()
{
    StorePreferencePane::viewWillAppear();
    if (m_firstAppearance)
        m_firstAppearance = false;
    else
        m_predicateEditorController->refreshRowTemplates();
    // The editor shows what the holder has now: the tracker's preferences may have
    // changed while the pane was hidden.
    m_predicateEditorController->setPredicateHolder(&ExclusionsPredicateHolder::shared());
}

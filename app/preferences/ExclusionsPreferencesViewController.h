#pragma once

#include "app/preferences/StorePreferencePane.h"

#include "components/ui/TextFieldWithLinkSupport.h"

#include <QPointer>
#include <QWidget>

namespace ZelmorUI {
class PredicateEditorViewController;
} // namespace ZelmorUI

// The Exclusions pane: the rule editor over the exclusion rule, which lives in the
// tracker's preferences (ExclusionsPredicateHolder), below a text that links to the
// help page on exclusions.
class ExclusionsPreferencesViewController : public StorePreferencePane {
    Q_OBJECT

public:
    explicit ExclusionsPreferencesViewController(
        std::shared_ptr<ZelmorDatabase::PotentiallyMutableDatabase> db, QObject* parent = nullptr);
    ~ExclusionsPreferencesViewController() override;

    QString preferenceTitle() const override;

    // The help page the text's word "documentation" opens.
    static QString helpAddress();

    ZelmorUI::TextFieldWithLinkSupport* infoLabel() const { return m_infoLabel; }
    // Holds the editor's view above its warning label.
    QWidget* predicateEditorContainer() const { return m_predicateEditorContainer; }
    ZelmorUI::PredicateEditorViewController* predicateEditorController() const
    {
        return m_predicateEditorController;
    }

protected:
    QString paneName() const override { return QStringLiteral("exclusions"); }
    QString symbolName() const override { return QStringLiteral("nosign"); }
    QString fallbackIconName() const override { return QStringLiteral("action-unavailable"); }

    QWidget* loadView() override;
    void viewWillAppear() override;

private:
    void awakeFromNib();

    QPointer<ZelmorUI::TextFieldWithLinkSupport> m_infoLabel;
    QPointer<QWidget> m_predicateEditorContainer;
    ZelmorUI::PredicateEditorViewController* m_predicateEditorController = nullptr;
    bool m_firstAppearance = true;
};

#pragma once

#include "app/preferences/PlaceholderPreferencePane.h"

#include <QPointer>

class SyncPreferencesControllerDelegate;

namespace ZelmorUI {
class SyncManager;
}

// The Account pane: without a sync service it offers only the sign-in form,
// which says so.
class SyncPreferencesController : public PlaceholderPreferencePane {
    Q_OBJECT

public:
    // syncCoordinator is none without a store; the delegate is held weakly when it
    // is a QObject.
    SyncPreferencesController(ZelmorUI::SyncManager* syncCoordinator,
                              SyncPreferencesControllerDelegate* delegate, QObject* parent = nullptr);

    QString preferenceTitle() const override;
    QString placeholderText() const override;

    // The pane's Sign In button.
    void signIn();

protected:
    QString paneName() const override { return QStringLiteral("sync"); }
    QString symbolName() const override { return QStringLiteral("cloud"); }
    QString fallbackIconName() const override { return QStringLiteral("user-identity"); }
    void addControls(QWidget* view) override;

private:
    ZelmorUI::SyncManager* m_syncCoordinator;
    SyncPreferencesControllerDelegate* m_delegate;
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject;
};

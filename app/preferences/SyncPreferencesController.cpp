#include "app/preferences/SyncPreferencesController.h"

#include "app/preferences/SyncPreferencesControllerDelegate.h"

#include <QCoreApplication>
#include <QLayout>
#include <QPushButton>

SyncPreferencesController::SyncPreferencesController(ZelmorUI::SyncManager* syncCoordinator,
                                                     SyncPreferencesControllerDelegate* delegate,
                                                     QObject* parent)
    : PlaceholderPreferencePane(parent), m_syncCoordinator(syncCoordinator), m_delegate(delegate),
      m_delegateObject(dynamic_cast<QObject*>(delegate)), m_delegateIsObject(m_delegateObject != nullptr)
{
}

QString SyncPreferencesController::preferenceTitle() const
{
    return QCoreApplication::translate(
        "SyncPreferencesController", "Account",
        "Title of the preference pane that lets you manage your sync account.");
}

QString SyncPreferencesController::placeholderText() const
{
    return m_syncCoordinator ? PlaceholderPreferencePane::placeholderText() : storeMissingText();
}

void SyncPreferencesController::signIn()
{
    // A delegate that is a QObject may be gone by now.
    if (!m_delegate || (m_delegateIsObject && !m_delegateObject)) return;
    m_delegate->showSyncLoginForm();
}

void SyncPreferencesController::addControls(QWidget* view)
{
    auto* button = new QPushButton(
        QCoreApplication::translate("SyncPreferencesController", "Sign In…", "Button of the Account pane."));
    connect(button, &QPushButton::clicked, this, &SyncPreferencesController::signIn);
    view->layout()->addWidget(button);
    view->layout()->setAlignment(button, Qt::AlignLeft);
}

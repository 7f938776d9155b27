#pragma once

#include "platform/ui/ViewController.h"

#include <QString>

#include <optional>

namespace ZelmorUI {

class SyncManager;

// The sync sign-in page. This system has no sync service: the page says so and
// asks for nothing, least of all a password.
class SyncLoginController : public platform::ui::ViewController {
    Q_OBJECT

public:
    SyncLoginController(SyncManager* syncCoordinator, const QString& analyticsContext,
                        const std::optional<QString>& title, QObject* parent = nullptr);

    SyncManager* syncCoordinator() const { return m_syncCoordinator; }
    QString analyticsContext() const { return m_analyticsContext; }

protected:
    QWidget* loadView() override;

private:
    SyncManager* m_syncCoordinator;
    QString m_analyticsContext;
};

} // namespace ZelmorUI

#include "components/database/StoreError.h"

#include <QCoreApplication>

namespace ZelmorDatabase {

StoreError::StoreError(Kind kind, QString message, QString detail)
    : std::runtime_error((detail.isEmpty()
                              ? message
                              : QString(message + QStringLiteral(" (") + detail + QStringLiteral(")")))
                             .toStdString()),
      m_kind(kind), m_message(std::move(message)), m_detail(std::move(detail))
{
}

bool StoreError::isStoreFailure() const
{
    switch (m_kind) {
    case Kind::cannotOpen:
    case Kind::notAStore:
    case Kind::damaged:
    case Kind::newerVersion:
    case Kind::migrationFailed:
    case Kind::writeFailed:
    case Kind::readFailed:
        return true;
    case Kind::writeAbandoned:
    case Kind::nestedWrite:
    case Kind::closed:
    case Kind::invalidValue:
    case Kind::backupFailed:
    case Kind::permissionDenied:
    case Kind::undoIncomplete:
    case Kind::importFailed:
        return false;
    }
    return false;
}

void StoreError::setLocation(const QString& file, int line)
{
    m_file = file;
    m_line = line;
}

QString StoreError::logText() const
{
    QString text = m_message;
    if (!m_detail.isEmpty()) text += QStringLiteral(" — ") + m_detail;
    if (!m_file.isEmpty()) text += QStringLiteral(" [%1:%2]").arg(m_file).arg(m_line);
    return text;
}

StoreError StoreError::writeFailed(const QString& detail)
{
    return StoreError(Kind::writeFailed,
                      QCoreApplication::translate("ZelmorDatabase", "Your change could not be saved.",
                                                  "Error message when a change to the activity store failed "
                                                  "and was undone."),
                      detail);
}

StoreError StoreError::invalidValue(const QString& detail)
{
    return StoreError(Kind::invalidValue,
                      QCoreApplication::translate("ZelmorDatabase", "Your change could not be saved.",
                                                  "Error message when a change to the activity store failed "
                                                  "and was undone."),
                      detail);
}

StoreError StoreError::permissionDenied(const QString& teamName, const QString& detail)
{
    return StoreError(
        Kind::permissionDenied,
        QCoreApplication::translate("ZelmorDatabase",
                                    "You do not have permission to change the projects of the team "
                                    "“%1”. Nothing has been changed.",
                                    "Error message when a change to a team's projects is refused; %1 "
                                    "is the team's name.")
            .arg(teamName),
        detail);
}

} // namespace ZelmorDatabase

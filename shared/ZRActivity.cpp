#include "shared/ZRActivity.h"

#include <typeinfo>

ZRActivity::ZRActivity(platform::workspace::RunningApplicationHandle application)
    : m_application(std::move(application)), m_details(std::make_shared<ZRActivityDetails>())
{
    if (m_application) {
        m_applicationProcessIdentifier = qint32(m_application->processIdentifier);
        m_applicationBundleIdentifier = m_application->bundleIdentifier;
        m_applicationExecutableURL = m_application->executableURL;
    }
}

bool ZRActivity::isEqual(const ZRActivity& other) const
{
    if (typeid(*this) != typeid(ZRActivity) || typeid(other) != typeid(ZRActivity)) return false;
    if (m_applicationProcessIdentifier != other.m_applicationProcessIdentifier) return false;
    if (!m_details || !other.m_details) return !m_details && !other.m_details;
    return m_details->isEqual(*other.m_details);
}

QString ZRActivity::description() const
{
    return QStringLiteral("application: ") +
           m_applicationBundleIdentifier.value_or(QStringLiteral("(null)")) + QStringLiteral(" (") +
           QString::number(m_applicationProcessIdentifier) + QStringLiteral(")\n") +
           (m_details ? m_details->description() : QStringLiteral("(null)")) +
           QStringLiteral("\nfullscreen: ") + QString::number(m_fullscreen ? 1 : 0) +
           QStringLiteral(" hasFileSheet: ") + QString::number(m_hasFileSheet ? 1 : 0);
}

#include "components/legacy/PreferencesHolder.h"

#include "platform/foundation/Log.h"

namespace ZelmorLegacy {

PreferencesHolder::PreferencesHolder(std::shared_ptr<platform::UserDefaults> userDefaults)
    : m_userDefaults(std::move(userDefaults))
{
}

PreferencesHolder::~PreferencesHolder() = default;

QString PreferencesHolder::defaultsDomainName()
{
    return QStringLiteral("info.vantorex.Zelmor2.shared");
}

QString PreferencesHolder::fallbackDomainSuffix()
{
    return QStringLiteral(".fallback");
}

std::shared_ptr<platform::UserDefaults> PreferencesHolder::openSharedSuite()
{
    if (auto shared = platform::UserDefaults::suite(defaultsDomainName())) return shared;
    qCWarning(lcZelmor) << "Preferences: the shared suite cannot be opened; using its fallback";
    if (auto fallback = platform::UserDefaults::suite(defaultsDomainName() + fallbackDomainSuffix()))
        return fallback;
    return platform::UserDefaults::standard();
}

std::shared_ptr<platform::UserDefaults> PreferencesHolder::userDefaults() const
{
    return m_userDefaults;
}

std::optional<bool> PreferencesHolder::getBool(const QString& key) const
{
    if (!m_userDefaults) return std::nullopt;
    return m_userDefaults->boolValue(key);
}

std::optional<qint64> PreferencesHolder::getInt(const QString& key) const
{
    if (!m_userDefaults) return std::nullopt;
    return m_userDefaults->integerValue(key);
}

std::optional<double> PreferencesHolder::getDouble(const QString& key) const
{
    if (!m_userDefaults) return std::nullopt;
    return m_userDefaults->doubleValue(key);
}

std::optional<QString> PreferencesHolder::getString(const QString& key) const
{
    if (!m_userDefaults) return std::nullopt;
    return m_userDefaults->stringValue(key);
}

std::optional<QByteArray> PreferencesHolder::getData(const QString& key) const
{
    if (!m_userDefaults) return std::nullopt;
    return m_userDefaults->dataValue(key);
}

QVariant PreferencesHolder::object(const QString& key) const
{
    if (!m_userDefaults) return {};
    return m_userDefaults->object(key);
}

void PreferencesHolder::setBool(std::optional<bool> value, const QString& key)
{
    setObject(value ? QVariant(*value) : QVariant(), key);
}

void PreferencesHolder::setInt(std::optional<qint64> value, const QString& key)
{
    setObject(value ? QVariant(*value) : QVariant(), key);
}

void PreferencesHolder::setDouble(std::optional<double> value, const QString& key)
{
    setObject(value ? QVariant(*value) : QVariant(), key);
}

void PreferencesHolder::setString(std::optional<QString> value, const QString& key)
{
    setObject(value ? QVariant(*value) : QVariant(), key);
}

void PreferencesHolder::setData(std::optional<QByteArray> value, const QString& key)
{
    setObject(value ? QVariant(*value) : QVariant(), key);
}

void PreferencesHolder::setObject(const QVariant& value, const QString& key)
{
    if (!m_userDefaults) return;
    // A refused value or failed write is logged by the user defaults.
    m_userDefaults->set(key, value);
}

QMetaObject::Connection PreferencesHolder::defaultsChangedSignal(const QString& preferenceKey,
                                                                 const QObject* context,
                                                                 std::function<void()> handler) const
{
    if (!m_userDefaults || !context || !handler) return {};
    return QObject::connect(m_userDefaults.get(), &platform::UserDefaults::valueChanged, context,
                            [preferenceKey, handler = std::move(handler)](const QString& key) {
                                if (key == preferenceKey) handler();
                            });
}

}  // namespace ZelmorLegacy

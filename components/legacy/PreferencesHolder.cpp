#include "components/legacy/PreferencesHolder.h"

#include "platform/foundation/Log.h"
#include "platform/rx/Observable.h"

#include <QPointer>
#include <QThread>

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

platform::rx::Observable<platform::rx::Unit>
PreferencesHolder::defaultsChangedSignal(const QString& preferenceKey) const
{
    using platform::rx::Disposable;
    using platform::rx::Observer;
    using platform::rx::Unit;
    const std::shared_ptr<platform::UserDefaults> userDefaults = m_userDefaults;
    if (!userDefaults) return platform::rx::never<Unit>();
    return platform::rx::Observable<Unit>::create([userDefaults, preferenceKey](Observer<Unit> observer) {
        // The connection's receiver. A child of the suite where they share a thread, so
        // a subscription that is never ended goes with the suite.
        auto* context = new QObject();
        if (context->thread() == userDefaults->thread()) context->setParent(userDefaults.get());
        const QPointer<QObject> guard(context);
        PreferencesHolder(userDefaults).defaultsChangedSignal(preferenceKey, context, [observer] {
            observer.onNext(Unit{});
        });
        return Disposable::create([guard] {
            if (!guard) return;
            if (guard->thread() == QThread::currentThread()) {
                delete guard.data();
            } else {
                guard->deleteLater();
            }
        });
    });
}

} // namespace ZelmorLegacy

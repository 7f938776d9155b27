#pragma once

#include "platform/foundation/UserDefaults.h"

#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace platform::rx {
template <typename T> class Observable;
struct Unit;
} // namespace platform::rx

namespace ZelmorLegacy {

// Typed access to one user-defaults suite. Getters give no value when the key is
// unset or holds another type; each caller applies its own default. Setters with
// an absent value remove the key.
class PreferencesHolder {
public:
    explicit PreferencesHolder(std::shared_ptr<platform::UserDefaults> userDefaults);
    virtual ~PreferencesHolder();

    // The suite the three programs share ("info.vantorex.Zelmor2.shared"), and the
    // suffix (".fallback") of the suite that the main application backs it up into
    // and that the singletons use when the shared suite cannot be opened.
    static QString defaultsDomainName();
    static QString fallbackDomainSuffix();

    // The user-defaults object behind this holder; may be null.
    std::shared_ptr<platform::UserDefaults> userDefaults() const;

    std::optional<bool> getBool(const QString& key) const;
    std::optional<qint64> getInt(const QString& key) const;
    std::optional<double> getDouble(const QString& key) const;
    std::optional<QString> getString(const QString& key) const;
    std::optional<QByteArray> getData(const QString& key) const;
    // UserDefaultsObjectType: strings, dates, lists (and the other kept types);
    // an invalid QVariant when unset.
    QVariant object(const QString& key) const;

    void setBool(std::optional<bool> value, const QString& key);
    void setInt(std::optional<qint64> value, const QString& key);
    void setDouble(std::optional<double> value, const QString& key);
    void setString(std::optional<QString> value, const QString& key);
    void setData(std::optional<QByteArray> value, const QString& key);
    void setObject(const QVariant& value, const QString& key);

    // Calls handler (on context's thread) whenever the key changes, in this or
    // another process. Disconnect the returned connection, or destroy context, to stop.
    QMetaObject::Connection defaultsChangedSignal(const QString& preferenceKey, const QObject* context,
                                                  std::function<void()> handler) const;
    // The same as a stream: one empty value for each change of the key, in this or
    // another process, delivered on the subscribing thread (which needs an event
    // loop). Without user defaults it never delivers.
    platform::rx::Observable<platform::rx::Unit> defaultsChangedSignal(const QString& preferenceKey) const;

protected:
    // The shared suite; else defaultsDomainName() + fallbackDomainSuffix(); else the
    // program's standard domain.
    static std::shared_ptr<platform::UserDefaults> openSharedSuite();

private:
    std::shared_ptr<platform::UserDefaults> m_userDefaults;
};

} // namespace ZelmorLegacy

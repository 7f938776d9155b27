#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

namespace platform {

// Typed, persistent key-value settings of one domain (a program's standard domain
// or a named suite shared by several programs), in the manner of the user
// defaults the system was designed around.
//
// Value types kept through a write and a read: QString, qint64 (integers), double,
// bool, QDateTime (dates), QByteArray (data), QVariantList and QVariantMap of these.
// Typed getters give no value when the key is unset or holds another type; an
// integer reads as a double, nothing else converts. Setting an invalid QVariant
// removes the key. Registered defaults answer for keys that are unset.
//
// Every instance of one domain in a process is the same object; other processes
// of the same user see a change within about a second, and valueChanged fires for
// each key whose value changed, whoever changed it. Writes are atomic and merge
// with what other processes wrote to other keys.
//
// Thread-safe: getters and setters may be called from any thread; valueChanged is
// emitted on the thread the object lives on (the main thread).
class UserDefaults : public QObject {
    Q_OBJECT

public:
    // The program's own domain: QCoreApplication's organisation domain reversed
    // and its application name ("info.vantorex.ZelmorHelper"), or the name set by
    // setStandardDomainName() before first use.
    static std::shared_ptr<UserDefaults> standard();
    static void setStandardDomainName(const QString& domainName);

    // A named suite, or null when the name is not a plain reverse-DNS-like
    // identifier (letters, digits, '.', '-' and '_'; not empty, not starting with
    // '-' or '.', no "/" and no "..").
    static std::shared_ptr<UserDefaults> suite(const QString& domainName);
    static bool isValidDomainName(const QString& domainName);

    ~UserDefaults() override;

    QString domainName() const;
    QString filePath() const;

    std::optional<bool> boolValue(const QString& key) const;
    std::optional<qint64> integerValue(const QString& key) const;
    std::optional<double> doubleValue(const QString& key) const;
    std::optional<QString> stringValue(const QString& key) const;
    std::optional<QDateTime> dateValue(const QString& key) const;
    std::optional<QByteArray> dataValue(const QString& key) const;
    std::optional<QVariantList> arrayValue(const QString& key) const;
    std::optional<QVariantMap> dictionaryValue(const QString& key) const;
    // Any stored value (or the registered default); an invalid QVariant when unset.
    QVariant object(const QString& key) const;
    bool contains(const QString& key) const;
    // Every stored key and value, without the registered defaults.
    QVariantMap dictionaryRepresentation() const;

    // Stores a value of one of the kept types; an invalid (or null) value removes
    // the key; a value of another type is refused (returns false, nothing stored).
    bool set(const QString& key, const QVariant& value);
    void setBool(const QString& key, bool value) { set(key, QVariant(value)); }
    void setInteger(const QString& key, qint64 value) { set(key, QVariant(value)); }
    void setDouble(const QString& key, double value) { set(key, QVariant(value)); }
    void setString(const QString& key, const QString& value) { set(key, QVariant(value)); }
    void remove(const QString& key) { set(key, QVariant()); }

    // Defaults that answer for unset keys; not written to disk.
    void registerDefaults(const QVariantMap& defaults);

    // Re-reads the file now (changes from other processes arrive by themselves too).
    void reload();

Q_SIGNALS:
    void valueChanged(const QString& key);

private:
    explicit UserDefaults(const QString& domainName);
    struct Private;
    std::unique_ptr<Private> d;
};

}  // namespace platform

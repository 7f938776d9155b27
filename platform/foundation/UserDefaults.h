#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

namespace platform {

// Typed, persistent key-value settings of one domain (a program's standard domain
// or a named suite shared by several programs), in the manner of the user
// defaults the system was designed around.
//
// Value types kept through a write and a read: QString, qint64 (integers), double,
// bool, QDateTime (dates, millisecond precision, read back in UTC), QByteArray
// (data), QVariantList and QVariantMap of these. Other integer and floating types
// are accepted on writing and read back as qint64 and double. Typed getters give no
// value when the key is unset or holds another type; an integer reads as a double,
// nothing else converts. Setting an invalid or null QVariant removes the key.
// Registered defaults answer for keys that are unset.
//
// Every instance of one domain in a process is the same object; other processes
// of the same user see a change within about a second, and valueChanged fires for
// each key whose value changed, whoever changed it. Writes are atomic and merge
// with what other processes wrote to other keys.
//
// Storage: one file per domain, "<config>/<domain>.json" (platform::paths), a JSON
// object from key to a tagged value, each a one-member object that keeps the type:
//   {"string": "text"}            {"bool": true}
//   {"integer": "-42"}            (decimal text, so all of qint64 survives)
//   {"double": 1.5}               (or "nan", "inf", "-inf", which JSON lacks)
//   {"date": "2024-05-01T12:34:56.789Z"}   (ISO 8601, UTC, milliseconds)
//   {"data": "AAEC"}              (base64)
//   {"array": [<tagged>, ...]}    {"dictionary": {"key": <tagged>, ...}}
// A write takes "<file>.lock" (QLockFile), re-reads the file, changes only its own
// keys and replaces the file atomically (QSaveFile), so concurrent writers of other
// keys lose nothing. Entries this code cannot decode are left in the file as they
// are. A file that is not a JSON object reads as empty; before the next write
// replaces it, it is copied to "<file>.damaged-<timestamp>" and a warning is logged.
// Other processes' writes are noticed by watching the folder (an atomic replace
// breaks a watch on the file itself).
//
// Thread-safe: getters and setters may be called from any thread; valueChanged is
// emitted on the thread the object lives on (the main thread): at once when the
// change is made on that thread, queued otherwise.
class UserDefaults : public QObject {
    Q_OBJECT

public:
    // The program's own domain: QCoreApplication's organisation domain reversed
    // and its application name ("info.vantorex.ZelmorHelper"; characters a domain
    // name may not hold become '_'), or the name set by setStandardDomainName()
    // before first use (later calls and invalid names are ignored with a warning).
    static std::shared_ptr<UserDefaults> standard();
    static void setStandardDomainName(const QString& domainName);

    // A named suite, or null when the name is not a plain reverse-DNS-like
    // identifier (letters, digits, '.', '-' and '_'; not empty, not starting with
    // '-' or '.', no "/" and no "..", at most 200 characters so the file names fit).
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
    // Whether object(key) has a value (stored or registered).
    bool contains(const QString& key) const;
    // Every stored key and value, without the registered defaults.
    QVariantMap dictionaryRepresentation() const;

    // Stores a value of one of the kept types; an invalid (or null) value removes
    // the key; a value of another type, an empty key or a failed write is refused
    // (returns false with a warning, nothing changes).
    bool set(const QString& key, const QVariant& value);
    bool setBool(const QString& key, bool value) { return set(key, QVariant(value)); }
    bool setInteger(const QString& key, qint64 value) { return set(key, QVariant(value)); }
    bool setDouble(const QString& key, double value) { return set(key, QVariant(value)); }
    bool setString(const QString& key, const QString& value) { return set(key, QVariant(value)); }
    bool remove(const QString& key) { return set(key, QVariant()); }

    // Replaces every stored key of the domain with the given ones (values as for
    // set(); returns false and changes nothing when one is refused or the write fails).
    bool setPersistentDomain(const QVariantMap& values);

    // Defaults that answer for unset keys, merged into those registered before;
    // kept in memory only. Values of other types are skipped with a warning.
    void registerDefaults(const QVariantMap& defaults);

    // Re-reads the file now (changes from other processes arrive by themselves too).
    void reload();

Q_SIGNALS:
    void valueChanged(const QString& key);

private:
    explicit UserDefaults(const QString& domainName);
    static std::shared_ptr<UserDefaults> instance(const QString& domainName);
    static void stopWatchingAll();
    void startWatching();
    void stopWatching();
    void scheduleReload();
    void emitChanges(const QStringList& keys);
    bool writeChange(const QVariantMap& changes, bool replaceAll);

    struct Private;
    std::unique_ptr<Private> d;
};

}  // namespace platform

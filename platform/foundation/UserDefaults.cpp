#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/AtomicFile.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QDeadlineTimer>
#include <QMutex>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

#include <cmath>
#include <limits>

namespace platform {

namespace {

constexpr int maxDomainNameLength = 200;
// Long enough for a writer that is busy, short enough that a caller on the main
// thread does not hang when a lock is held by a process that stopped responding.
constexpr int lockTimeoutMs = 5000;
// QLockFile::tryLock(timeout) backs off exponentially (100 ms, 200 ms, 400 ms...):
// against another process that saves in quick succession it looks a handful of times
// and gives up, and the change is lost. Short, even steps give every writer its turn.
bool lockWithin(QLockFile& lock, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!lock.tryLock(0)) {
        if (lock.error() != QLockFile::LockFailedError || deadline.hasExpired()) return false;
        QThread::msleep(2);
    }
    return true;
}

// Bursts of folder events (temporary file, rename, lock file) become one re-read.
constexpr int reloadDelayMs = 30;
// Only when the folder cannot be watched.
constexpr int pollIntervalMs = 1000;

const QString tagString = QStringLiteral("string");
const QString tagInteger = QStringLiteral("integer");
const QString tagDouble = QStringLiteral("double");
const QString tagBool = QStringLiteral("bool");
const QString tagDate = QStringLiteral("date");
const QString tagData = QStringLiteral("data");
const QString tagArray = QStringLiteral("array");
const QString tagDictionary = QStringLiteral("dictionary");

bool isRemoval(const QVariant& value)
{
    return !value.isValid() || value.isNull();
}

// Brings a value to the one representation stored per kept type; an invalid
// QVariant when the value (or anything inside it) is of another type.
QVariant normalized(const QVariant& value)
{
    if (isRemoval(value)) return {};
    switch (value.typeId()) {
    case QMetaType::QString:
        return value;
    case QMetaType::Bool:
        return value;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::SChar:
        return QVariant(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::UChar:
    case QMetaType::ULongLong: {
        const qulonglong unsignedValue = value.toULongLong();
        if (unsignedValue > qulonglong(std::numeric_limits<qint64>::max())) return {};
        return QVariant(qint64(unsignedValue));
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return QVariant(value.toDouble());
    case QMetaType::QDateTime: {
        const QDateTime date = value.toDateTime();
        if (!date.isValid()) return {};
        const QDateTime utc = date.toUTC();
        // The stored text is ISO 8601, which holds years 0 to 9999.
        if (utc.date().year() < 0 || utc.date().year() > 9999) return {};
        return QVariant(utc);
    }
    case QMetaType::QByteArray:
        return value;
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        QVariantList list;
        const QVariantList input = value.toList();
        list.reserve(input.size());
        for (const QVariant& element : input) {
            QVariant n = normalized(element);
            if (!n.isValid()) return {};
            list.append(n);
        }
        return QVariant(list);
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        QVariantMap map;
        const QVariantMap input = value.toMap();
        for (auto it = input.begin(); it != input.end(); ++it) {
            QVariant n = normalized(it.value());
            if (!n.isValid()) return {};
            map.insert(it.key(), n);
        }
        return QVariant(map);
    }
    default:
        return {};
    }
}

QJsonObject tagged(const QString& tag, const QJsonValue& payload)
{
    return QJsonObject{{tag, payload}};
}

// Encodes a normalized value.
QJsonValue encode(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return tagged(tagString, value.toString());
    case QMetaType::Bool:
        return tagged(tagBool, value.toBool());
    case QMetaType::LongLong:
        return tagged(tagInteger, QString::number(value.toLongLong()));
    case QMetaType::Double: {
        const double d = value.toDouble();
        if (std::isnan(d)) return tagged(tagDouble, QStringLiteral("nan"));
        if (std::isinf(d)) return tagged(tagDouble, d > 0 ? QStringLiteral("inf") : QStringLiteral("-inf"));
        return tagged(tagDouble, d);
    }
    case QMetaType::QDateTime:
        return tagged(tagDate, value.toDateTime().toUTC().toString(Qt::ISODateWithMs));
    case QMetaType::QByteArray:
        return tagged(tagData, QString::fromLatin1(value.toByteArray().toBase64()));
    case QMetaType::QVariantList: {
        QJsonArray array;
        for (const QVariant& element : value.toList())
            array.append(encode(element));
        return tagged(tagArray, array);
    }
    case QMetaType::QVariantMap: {
        QJsonObject object;
        const QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            object.insert(it.key(), encode(it.value()));
        return tagged(tagDictionary, object);
    }
    default:
        return {};
    }
}

// Decodes one tagged value; an invalid QVariant when it is not one of ours.
QVariant decode(const QJsonValue& json)
{
    if (!json.isObject()) return {};
    const QJsonObject object = json.toObject();
    if (object.size() != 1) return {};
    const QString tag = object.begin().key();
    const QJsonValue payload = object.begin().value();
    if (tag == tagString) {
        if (!payload.isString()) return {};
        return QVariant(payload.toString());
    }
    if (tag == tagBool) {
        if (!payload.isBool()) return {};
        return QVariant(payload.toBool());
    }
    if (tag == tagInteger) {
        bool ok = false;
        const qint64 n = payload.toString().toLongLong(&ok);
        if (!payload.isString() || !ok) return {};
        return QVariant(n);
    }
    if (tag == tagDouble) {
        if (payload.isDouble()) return QVariant(payload.toDouble());
        const QString text = payload.toString();
        if (text == QLatin1String("nan")) return QVariant(std::numeric_limits<double>::quiet_NaN());
        if (text == QLatin1String("inf")) return QVariant(std::numeric_limits<double>::infinity());
        if (text == QLatin1String("-inf")) return QVariant(-std::numeric_limits<double>::infinity());
        return {};
    }
    if (tag == tagDate) {
        const QDateTime date = QDateTime::fromString(payload.toString(), Qt::ISODateWithMs);
        if (!payload.isString() || !date.isValid()) return {};
        return QVariant(date.toUTC());
    }
    if (tag == tagData) {
        if (!payload.isString()) return {};
        auto result = QByteArray::fromBase64Encoding(payload.toString().toLatin1(),
                                                     QByteArray::AbortOnBase64DecodingErrors);
        if (!result) return {};
        return QVariant(*result);
    }
    if (tag == tagArray) {
        if (!payload.isArray()) return {};
        QVariantList list;
        for (const QJsonValue& element : payload.toArray()) {
            QVariant v = decode(element);
            if (!v.isValid()) return {};
            list.append(v);
        }
        return QVariant(list);
    }
    if (tag == tagDictionary) {
        if (!payload.isObject()) return {};
        QVariantMap map;
        const QJsonObject entries = payload.toObject();
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            QVariant v = decode(it.value());
            if (!v.isValid()) return {};
            map.insert(it.key(), v);
        }
        return QVariant(map);
    }
    return {};
}

// Equal values of one type: 1 and 1.0, or true and 1, are different values here.
bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.isValid() != b.isValid()) return false;
    if (!a.isValid()) return true;
    return encode(a) == encode(b);
}

struct FileContents {
    bool exists = false;
    bool unreadable = false;
    bool damaged = false;
    QByteArray bytes;
    QJsonObject entries;
};

FileContents readFile(const QString& path)
{
    FileContents contents;
    QFile file(path);
    if (!file.exists()) return contents;
    contents.exists = true;
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcZelmor) << "User defaults: cannot read" << path << file.errorString();
        contents.unreadable = true;
        return contents;
    }
    contents.bytes = file.readAll();
    if (contents.bytes.trimmed().isEmpty()) return contents;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(contents.bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        contents.damaged = true;
        return contents;
    }
    contents.entries = document.object();
    return contents;
}

struct Registry {
    QMutex mutex;
    QHash<QString, std::shared_ptr<UserDefaults>> instances;
    QString standardName;
    bool standardNameUsed = false;
    bool postRoutineAdded = false;
};

Registry& registry()
{
    static Registry r;
    return r;
}

QString sanitizedDomainName(QString name)
{
    for (QChar& c : name) {
        const bool allowed = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                             (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                             (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') ||
                             c == QLatin1Char('-') || c == QLatin1Char('_');
        if (!allowed) c = QLatin1Char('_');
    }
    while (name.contains(QLatin1String("..")))
        name.replace(QLatin1String(".."), QLatin1String("."));
    while (name.startsWith(QLatin1Char('.')) || name.startsWith(QLatin1Char('-')))
        name.remove(0, 1);
    name.truncate(maxDomainNameLength);
    if (name.isEmpty()) name = QStringLiteral("zelmor");
    return name;
}

QString defaultStandardDomainName()
{
    const QStringList parts =
        QCoreApplication::organizationDomain().split(QLatin1Char('.'), Qt::SkipEmptyParts);
    QStringList reversed;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it)
        reversed.append(*it);
    QString application = QCoreApplication::applicationName();
    if (application.isEmpty()) application = QStringLiteral("zelmor");
    reversed.append(application);
    return sanitizedDomainName(reversed.join(QLatin1Char('.')));
}

} // namespace

struct UserDefaults::Private {
    QString domainName;
    QString filePath;

    // Serialises reading and writing the file inside this process; QLockFile
    // does the same between processes but not between threads. Taken before stateMutex.
    QMutex ioMutex;
    // Guards the fields below it.
    mutable QMutex stateMutex;
    QVariantMap values; // the decodable entries of the file as last read or written
    QVariantMap registered;
    QByteArray lastBytes;
    bool lastReadDamaged = false;

    // Main thread only.
    QFileSystemWatcher* watcher = nullptr;
    QTimer* reloadTimer = nullptr;
    QTimer* pollTimer = nullptr;

    QVariant effective(const QString& key) const
    {
        auto it = values.constFind(key);
        if (it != values.constEnd()) return it.value();
        return registered.value(key);
    }

    // Replaces the state with what the file holds and answers the keys whose
    // value changed. Call with ioMutex held.
    QStringList adopt(const FileContents& contents)
    {
        QVariantMap decoded;
        for (auto it = contents.entries.begin(); it != contents.entries.end(); ++it) {
            QVariant v = decode(it.value());
            if (v.isValid()) {
                decoded.insert(it.key(), v);
            } else {
                qCWarning(lcZelmor) << "User defaults: entry" << it.key() << "of" << filePath
                                    << "is not a value this version can read; it is left as it is";
            }
        }
        QMutexLocker locker(&stateMutex);
        QStringList changed;
        QStringList keys = values.keys() + decoded.keys();
        keys.removeDuplicates();
        for (const QString& key : keys) {
            const QVariant before = effective(key);
            const QVariant after = decoded.contains(key) ? decoded.value(key) : registered.value(key);
            if (!sameValue(before, after)) changed.append(key);
        }
        values = decoded;
        lastBytes = contents.bytes;
        lastReadDamaged = contents.damaged;
        return changed;
    }
};

UserDefaults::UserDefaults(const QString& domainName) : d(std::make_unique<Private>())
{
    d->domainName = domainName;
    d->filePath =
        platform::paths::configDirectory() + QLatin1Char('/') + domainName + QStringLiteral(".json");
    const FileContents contents = readFile(d->filePath);
    if (contents.damaged)
        qCWarning(lcZelmor) << "User defaults:" << d->filePath << "is not a JSON object; it reads as empty";
    d->adopt(contents);

    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    if (QThread::currentThread() == app->thread()) {
        startWatching();
    } else {
        // Created by a worker thread: live, watch and signal on the main thread.
        moveToThread(app->thread());
        QMetaObject::invokeMethod(
            this, [this] { startWatching(); }, Qt::QueuedConnection);
    }
}

UserDefaults::~UserDefaults()
{
    stopWatching();
}

std::shared_ptr<UserDefaults> UserDefaults::instance(const QString& domainName)
{
    Registry& r = registry();
    QMutexLocker locker(&r.mutex);
    auto it = r.instances.find(domainName);
    if (it != r.instances.end()) return it.value();
    std::shared_ptr<UserDefaults> created(new UserDefaults(domainName));
    r.instances.insert(domainName, created);
    // Watchers must go before the application object (and its event dispatcher) does.
    if (!r.postRoutineAdded && QCoreApplication::instance()) {
        qAddPostRoutine(&UserDefaults::stopWatchingAll);
        r.postRoutineAdded = true;
    }
    return created;
}

void UserDefaults::stopWatchingAll()
{
    Registry& r = registry();
    QList<std::shared_ptr<UserDefaults>> all;
    {
        QMutexLocker locker(&r.mutex);
        all = r.instances.values();
        r.postRoutineAdded = false;
    }
    for (const auto& instance : all)
        instance->stopWatching();
}

std::shared_ptr<UserDefaults> UserDefaults::standard()
{
    QString name;
    {
        Registry& r = registry();
        QMutexLocker locker(&r.mutex);
        if (r.standardName.isEmpty()) r.standardName = defaultStandardDomainName();
        r.standardNameUsed = true;
        name = r.standardName;
    }
    return instance(name);
}

void UserDefaults::setStandardDomainName(const QString& domainName)
{
    if (!isValidDomainName(domainName)) {
        qCWarning(lcZelmor) << "User defaults: invalid standard domain name" << domainName << "ignored";
        return;
    }
    Registry& r = registry();
    QMutexLocker locker(&r.mutex);
    if (r.standardNameUsed && r.standardName != domainName) {
        qCWarning(lcZelmor) << "User defaults: the standard domain is already in use as" << r.standardName
                            << "; the name" << domainName << "is ignored";
        return;
    }
    r.standardName = domainName;
}

std::shared_ptr<UserDefaults> UserDefaults::suite(const QString& domainName)
{
    if (!isValidDomainName(domainName)) {
        qCWarning(lcZelmor) << "User defaults: refused domain name" << domainName;
        return nullptr;
    }
    return instance(domainName);
}

bool UserDefaults::isValidDomainName(const QString& domainName)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9._-]*$"));
    return !domainName.isEmpty() && domainName.size() <= maxDomainNameLength &&
           !domainName.contains(QLatin1String("..")) && pattern.match(domainName).hasMatch();
}

QString UserDefaults::domainName() const
{
    return d->domainName;
}

QString UserDefaults::filePath() const
{
    return d->filePath;
}

QVariant UserDefaults::object(const QString& key) const
{
    QMutexLocker locker(&d->stateMutex);
    return d->effective(key);
}

bool UserDefaults::contains(const QString& key) const
{
    return object(key).isValid();
}

QVariantMap UserDefaults::dictionaryRepresentation() const
{
    QMutexLocker locker(&d->stateMutex);
    return d->values;
}

namespace {

template <typename T> std::optional<T> typed(const QVariant& value, QMetaType::Type type)
{
    if (value.typeId() != type) return std::nullopt;
    return value.value<T>();
}

} // namespace

std::optional<bool> UserDefaults::boolValue(const QString& key) const
{
    return typed<bool>(object(key), QMetaType::Bool);
}

std::optional<qint64> UserDefaults::integerValue(const QString& key) const
{
    return typed<qint64>(object(key), QMetaType::LongLong);
}

std::optional<double> UserDefaults::doubleValue(const QString& key) const
{
    const QVariant value = object(key);
    if (value.typeId() == QMetaType::LongLong) return double(value.toLongLong());
    return typed<double>(value, QMetaType::Double);
}

std::optional<QString> UserDefaults::stringValue(const QString& key) const
{
    return typed<QString>(object(key), QMetaType::QString);
}

std::optional<QDateTime> UserDefaults::dateValue(const QString& key) const
{
    return typed<QDateTime>(object(key), QMetaType::QDateTime);
}

std::optional<QByteArray> UserDefaults::dataValue(const QString& key) const
{
    return typed<QByteArray>(object(key), QMetaType::QByteArray);
}

std::optional<QVariantList> UserDefaults::arrayValue(const QString& key) const
{
    return typed<QVariantList>(object(key), QMetaType::QVariantList);
}

std::optional<QVariantMap> UserDefaults::dictionaryValue(const QString& key) const
{
    return typed<QVariantMap>(object(key), QMetaType::QVariantMap);
}

bool UserDefaults::set(const QString& key, const QVariant& value)
{
    if (key.isEmpty()) {
        qCWarning(lcZelmor) << "User defaults: refused a value with an empty key in" << d->domainName;
        return false;
    }
    QVariant n = normalized(value);
    if (!isRemoval(value) && !n.isValid()) {
        qCWarning(lcZelmor) << "User defaults: refused a value of type" << value.metaType().name() << "for"
                            << key << "in" << d->domainName;
        return false;
    }
    return writeChange(QVariantMap{{key, n}}, false);
}

bool UserDefaults::setPersistentDomain(const QVariantMap& values)
{
    QVariantMap changes;
    for (auto it = values.begin(); it != values.end(); ++it) {
        QVariant n = normalized(it.value());
        if (it.key().isEmpty() || !n.isValid()) {
            qCWarning(lcZelmor) << "User defaults: refused the domain" << d->domainName << "because of key"
                                << it.key();
            return false;
        }
        changes.insert(it.key(), n);
    }
    return writeChange(changes, true);
}

bool UserDefaults::writeChange(const QVariantMap& changes, bool replaceAll)
{
    QStringList changed;
    {
        QMutexLocker io(&d->ioMutex);
        QLockFile lock(d->filePath + QStringLiteral(".lock"));
        if (!lockWithin(lock, lockTimeoutMs)) {
            qCWarning(lcZelmor) << "User defaults: cannot lock" << d->filePath << "(error" << lock.error()
                                << "); the change is not made";
            return false;
        }
        FileContents contents = readFile(d->filePath);
        if (contents.unreadable) {
            // Writing now would replace what could not be read.
            qCWarning(lcZelmor) << "User defaults: the change to" << d->filePath << "is not made";
            return false;
        }
        if (contents.damaged) {
            const QString stem =
                d->filePath + QStringLiteral(".damaged-") +
                QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
            QString aside = stem;
            for (int n = 1; QFileInfo::exists(aside); ++n)
                aside = stem + QLatin1Char('-') + QString::number(n);
            if (!QFile::copy(d->filePath, aside)) {
                qCWarning(lcZelmor) << "User defaults:" << d->filePath
                                    << "is damaged and cannot be kept aside; the change is not made";
                return false;
            }
            qCWarning(lcZelmor) << "User defaults:" << d->filePath << "was damaged; kept as" << aside
                                << "and replaced";
        }

        QJsonObject entries = replaceAll ? QJsonObject() : contents.entries;
        for (auto it = changes.begin(); it != changes.end(); ++it) {
            if (it.value().isValid())
                entries.insert(it.key(), encode(it.value()));
            else
                entries.remove(it.key());
        }

        if (entries != contents.entries || contents.damaged) {
            const QByteArray bytes = QJsonDocument(entries).toJson(QJsonDocument::Indented);
            if (const auto error = writeFileAtomically(d->filePath, bytes)) {
                qCWarning(lcZelmor) << "User defaults: cannot write" << d->filePath << *error;
                return false;
            }
            contents.entries = entries;
            contents.bytes = bytes;
            contents.damaged = false;
            contents.exists = true;
        }
        changed = d->adopt(contents);
    }
    emitChanges(changed);
    return true;
}

void UserDefaults::registerDefaults(const QVariantMap& defaults)
{
    QStringList changed;
    {
        QMutexLocker locker(&d->stateMutex);
        for (auto it = defaults.begin(); it != defaults.end(); ++it) {
            QVariant n = normalized(it.value());
            if (!n.isValid()) {
                qCWarning(lcZelmor) << "User defaults: skipped the registered default" << it.key()
                                    << "of type" << it.value().metaType().name();
                continue;
            }
            const QVariant before = d->effective(it.key());
            d->registered.insert(it.key(), n);
            if (!sameValue(before, d->effective(it.key()))) changed.append(it.key());
        }
    }
    emitChanges(changed);
}

void UserDefaults::reload()
{
    QStringList changed;
    {
        QMutexLocker io(&d->ioMutex);
        FileContents contents = readFile(d->filePath);
        {
            QMutexLocker locker(&d->stateMutex);
            if (contents.bytes == d->lastBytes && contents.damaged == d->lastReadDamaged) return;
        }
        if (contents.damaged)
            qCWarning(lcZelmor) << "User defaults:" << d->filePath
                                << "is not a JSON object; it reads as empty";
        changed = d->adopt(contents);
    }
    emitChanges(changed);
}

void UserDefaults::emitChanges(const QStringList& keys)
{
    if (keys.isEmpty()) return;
    if (QThread::currentThread() == thread()) {
        for (const QString& key : keys)
            Q_EMIT valueChanged(key);
        return;
    }
    QMetaObject::invokeMethod(
        this,
        [this, keys] {
            for (const QString& key : keys)
                Q_EMIT valueChanged(key);
        },
        Qt::QueuedConnection);
}

void UserDefaults::startWatching()
{
    if (d->watcher || !QCoreApplication::instance()) return;
    d->watcher = new QFileSystemWatcher(this);
    d->reloadTimer = new QTimer(this);
    d->reloadTimer->setSingleShot(true);
    d->reloadTimer->setInterval(reloadDelayMs);
    connect(d->reloadTimer, &QTimer::timeout, this, [this] {
        reload();
        // A replaced file is a new file; watch it again.
        if (d->watcher && QFileInfo::exists(d->filePath) && !d->watcher->files().contains(d->filePath))
            d->watcher->addPath(d->filePath);
    });
    connect(d->watcher, &QFileSystemWatcher::directoryChanged, this, [this] { scheduleReload(); });
    connect(d->watcher, &QFileSystemWatcher::fileChanged, this, [this] { scheduleReload(); });
    const bool watchingFolder = d->watcher->addPath(QFileInfo(d->filePath).absolutePath());
    if (QFileInfo::exists(d->filePath)) d->watcher->addPath(d->filePath);
    if (!watchingFolder) {
        qCWarning(lcZelmor) << "User defaults: cannot watch" << QFileInfo(d->filePath).absolutePath()
                            << "; polling instead";
        d->pollTimer = new QTimer(this);
        d->pollTimer->setInterval(pollIntervalMs);
        connect(d->pollTimer, &QTimer::timeout, this, [this] { reload(); });
        d->pollTimer->start();
    }
}

void UserDefaults::scheduleReload()
{
    if (d->reloadTimer && !d->reloadTimer->isActive()) d->reloadTimer->start();
}

void UserDefaults::stopWatching()
{
    delete d->watcher;
    d->watcher = nullptr;
    delete d->reloadTimer;
    d->reloadTimer = nullptr;
    delete d->pollTimer;
    d->pollTimer = nullptr;
}

} // namespace platform

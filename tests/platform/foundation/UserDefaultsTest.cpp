#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/Paths.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPoint>
#include <QProcess>
#include <QSignalSpy>
#include <QThread>
#include <QTimeZone>
#include <QUrl>

#include <cmath>
#include <limits>

using platform::UserDefaults;

namespace {

// Same value and same type all the way down (QVariant's own == takes 1 and 1.0 as equal).
bool sameTyped(const QVariant& a, const QVariant& b)
{
    if (a.typeId() != b.typeId()) return false;
    switch (a.typeId()) {
    case QMetaType::QVariantList: {
        const QVariantList la = a.toList(), lb = b.toList();
        if (la.size() != lb.size()) return false;
        for (qsizetype i = 0; i < la.size(); ++i)
            if (!sameTyped(la[i], lb[i])) return false;
        return true;
    }
    case QMetaType::QVariantMap: {
        const QVariantMap ma = a.toMap(), mb = b.toMap();
        if (ma.keys() != mb.keys()) return false;
        for (auto it = ma.begin(); it != ma.end(); ++it)
            if (!sameTyped(it.value(), mb.value(it.key()))) return false;
        return true;
    }
    case QMetaType::Double: {
        const double x = a.toDouble(), y = b.toDouble();
        return (std::isnan(x) && std::isnan(y)) || x == y;
    }
    default:
        return a == b;
    }
}

QString configFile(const QString& domain)
{
    return platform::paths::configDirectory() + "/" + domain + ".json";
}

QJsonObject fileObject(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// waitForFinished() answers false for a child that has already finished.
bool finished(QProcess& process, int timeoutMs = 60000)
{
    return process.state() == QProcess::NotRunning || process.waitForFinished(timeoutMs);
}

void writeRaw(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

}  // namespace

TEST(UserDefaults, ValuesKeepTheirTypeThroughWriteAndRead)
{
    const QDateTime date(QDate(2024, 2, 29), QTime(23, 59, 58, 123), QTimeZone(3600 * 5 + 1800));
    const QVariantList nestedList{qint64(1), QString("a"), QVariantList{true, 2.0}, QByteArray("\0x", 2)};
    const QVariantMap nestedMap{{"inner", QVariantMap{{"when", date}, {"list", nestedList}}}, {"n", 1.0}};
    const struct {
        const char* name;
        QVariant value;
    } cases[] = {
        {"string", QString::fromUtf8("Grüße, \"quoted\" \u263A")},
        {"empty string", QString("")},
        {"integer", qint64(42)},
        {"negative integer", qint64(-7)},
        {"largest integer", std::numeric_limits<qint64>::max()},
        {"smallest integer", std::numeric_limits<qint64>::min()},
        {"whole double", 1.0},
        {"fraction", 0.1 + 0.2},
        {"huge double", 1e300},
        {"infinity", -std::numeric_limits<double>::infinity()},
        {"not a number", std::numeric_limits<double>::quiet_NaN()},
        {"true", true},
        {"false", false},
        {"date with milliseconds and an offset", date},
        {"data with zero bytes", QByteArray("\0\1\2\xff", 4)},
        {"empty data", QByteArray("")},
        {"empty array", QVariantList{}},
        {"nested array", nestedList},
        {"nested dictionary", nestedMap},
    };

    auto writer = UserDefaults::suite("test.roundtrip");
    ASSERT_TRUE(writer);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writer->set(c.name, c.value));
        EXPECT_TRUE(sameTyped(writer->object(c.name), c.value))
            << writer->object(c.name).toString().toStdString();
    }

    // A fresh instance over a copy of the file decodes what was written.
    ASSERT_TRUE(QFile::copy(writer->filePath(), configFile("test.roundtrip-copy")));
    auto reader = UserDefaults::suite("test.roundtrip-copy");
    ASSERT_TRUE(reader);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QVariant read = reader->object(c.name);
        EXPECT_TRUE(sameTyped(read, c.value)) << read.typeName();
    }
    EXPECT_EQ(reader->dateValue("date with milliseconds and an offset")->toMSecsSinceEpoch(),
              date.toMSecsSinceEpoch());
    EXPECT_EQ(reader->dateValue("date with milliseconds and an offset")->timeSpec(), Qt::UTC);
}

TEST(UserDefaults, OtherIntegerAndFloatTypesAreStoredAsTheKeptOnes)
{
    auto defaults = UserDefaults::suite("test.widening");
    ASSERT_TRUE(defaults->set("int", QVariant(int(5))));
    ASSERT_TRUE(defaults->set("uint", QVariant(uint(6))));
    ASSERT_TRUE(defaults->set("float", QVariant(float(0.5f))));
    ASSERT_TRUE(defaults->set("strings", QStringList{"a", "b"}));
    EXPECT_EQ(defaults->object("int").typeId(), QMetaType::LongLong);
    EXPECT_EQ(defaults->object("uint").typeId(), QMetaType::LongLong);
    EXPECT_EQ(defaults->object("float").typeId(), QMetaType::Double);
    EXPECT_EQ(defaults->arrayValue("strings"), (QVariantList{QString("a"), QString("b")}));
    // Beyond qint64 there is no kept type for it.
    EXPECT_FALSE(defaults->set("too big", QVariant(std::numeric_limits<quint64>::max())));
    EXPECT_FALSE(defaults->contains("too big"));
}

TEST(UserDefaults, TypedGettersAnswerOnlyForTheirType)
{
    auto defaults = UserDefaults::suite("test.typed");
    ASSERT_TRUE(defaults);
    defaults->set("bool", true);
    defaults->set("integer", qint64(1));
    defaults->set("double", 1.0);
    defaults->set("string", QString("1"));
    defaults->set("data", QByteArray("1"));
    defaults->set("date", QDateTime::fromMSecsSinceEpoch(1000, Qt::UTC));
    defaults->set("array", QVariantList{qint64(1)});
    defaults->set("dictionary", QVariantMap{{"1", qint64(1)}});

    const QStringList keys{"bool", "integer", "double",     "string", "data",
                           "date", "array",   "dictionary", "unset"};
    // Which getter answers for which stored key; an integer also reads as a double.
    const struct {
        const char* getter;
        std::function<bool(const QString&)> answers;
        QStringList answeringKeys;
    } getters[] = {
        {"bool", [&](const QString& k) { return defaults->boolValue(k).has_value(); }, {"bool"}},
        {"integer", [&](const QString& k) { return defaults->integerValue(k).has_value(); }, {"integer"}},
        {"double",
         [&](const QString& k) { return defaults->doubleValue(k).has_value(); },
         {"integer", "double"}},
        {"string", [&](const QString& k) { return defaults->stringValue(k).has_value(); }, {"string"}},
        {"data", [&](const QString& k) { return defaults->dataValue(k).has_value(); }, {"data"}},
        {"date", [&](const QString& k) { return defaults->dateValue(k).has_value(); }, {"date"}},
        {"array", [&](const QString& k) { return defaults->arrayValue(k).has_value(); }, {"array"}},
        {"dictionary",
         [&](const QString& k) { return defaults->dictionaryValue(k).has_value(); },
         {"dictionary"}},
    };
    for (const auto& g : getters) {
        for (const QString& key : keys) {
            SCOPED_TRACE(std::string(g.getter) + " getter on " + key.toStdString());
            EXPECT_EQ(g.answers(key), g.answeringKeys.contains(key));
        }
    }
    EXPECT_EQ(defaults->doubleValue("integer"), 1.0);
    EXPECT_EQ(defaults->boolValue("bool"), true);
}

TEST(UserDefaults, AbsentValueRemovesAndForeignTypesAreRefused)
{
    auto defaults = UserDefaults::suite("test.remove");
    ASSERT_TRUE(defaults->set("a", QString("x")));
    ASSERT_TRUE(defaults->set("b", qint64(2)));
    ASSERT_TRUE(defaults->set("c", 3.0));

    EXPECT_TRUE(defaults->set("a", QVariant()));
    EXPECT_TRUE(defaults->set("b", QVariant::fromValue(nullptr)));
    defaults->remove("c");
    for (const char* key : {"a", "b", "c"}) {
        EXPECT_FALSE(defaults->contains(key)) << key;
        EXPECT_FALSE(fileObject(defaults->filePath()).contains(key)) << key;
    }

    // Refused values leave the stored one as it was.
    ASSERT_TRUE(defaults->set("kept", QString("old")));
    EXPECT_FALSE(defaults->set("kept", QUrl("https://example.org")));
    EXPECT_FALSE(defaults->set("kept", QPoint(1, 2)));
    EXPECT_FALSE(defaults->set("kept", QVariantList{qint64(1), QPoint(1, 2)}));
    EXPECT_FALSE(defaults->set("kept", QDateTime()));
    EXPECT_FALSE(defaults->set("", QString("no key")));
    EXPECT_EQ(defaults->stringValue("kept"), "old");
}

TEST(UserDefaults, RegisteredDefaultsAnswerForUnsetKeysOnly)
{
    auto defaults = UserDefaults::suite("test.registered");
    defaults->registerDefaults({{"flag", true}, {"count", qint64(3)}, {"bad", QPoint(1, 1)}});
    EXPECT_EQ(defaults->boolValue("flag"), true);
    EXPECT_EQ(defaults->integerValue("count"), 3);
    EXPECT_FALSE(defaults->contains("bad"));

    defaults->setBool("flag", false);
    EXPECT_EQ(defaults->boolValue("flag"), false);
    defaults->remove("flag");
    EXPECT_EQ(defaults->boolValue("flag"), true);

    // Registered values stay in memory: not in the file nor in the stored dictionary.
    EXPECT_FALSE(defaults->dictionaryRepresentation().contains("count"));
    EXPECT_FALSE(fileObject(defaults->filePath()).contains("count"));
}

TEST(UserDefaults, OneInstancePerDomainAndAStandardDomain)
{
    auto a = UserDefaults::suite("test.same");
    EXPECT_EQ(a, UserDefaults::suite("test.same"));
    auto standard = UserDefaults::standard();
    ASSERT_TRUE(standard);
    EXPECT_EQ(standard, UserDefaults::standard());
    EXPECT_EQ(standard->domainName(), "info.vantorex." + QCoreApplication::applicationName());
    EXPECT_EQ(UserDefaults::suite(standard->domainName()), standard);
    EXPECT_EQ(standard->filePath(), configFile(standard->domainName()));
}

TEST(UserDefaults, PathLikeAndOtherInvalidDomainNamesAreRefused)
{
    const QString invalid[] = {
        "",
        "a/b",
        "../config",
        "..",
        "a..b",
        "-rf",
        ".hidden",
        "with space",
        "tab\tname",
        "back\\slash",
        QString::fromUtf8("caf\u00e9"),
        "semi;colon",
        "/absolute",
        QString(201, 'a'),
    };
    for (const QString& name : invalid) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(UserDefaults::isValidDomainName(name));
        EXPECT_EQ(UserDefaults::suite(name), nullptr);
    }
    const QString valid[] = {"info.vantorex.Zelmor2.shared", "a", "A_b-1.c", "_x", QString(200, 'a')};
    for (const QString& name : valid) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(UserDefaults::isValidDomainName(name));
    }
    // Nothing was created outside the config folder.
    EXPECT_FALSE(QFile::exists(platform::paths::configDirectory() + "/../config.json"));
}

TEST(UserDefaults, ChangesSignalInsideTheProcessOncePerRealChange)
{
    auto defaults = UserDefaults::suite("test.signal");
    QSignalSpy spy(defaults.get(), &UserDefaults::valueChanged);
    defaults->setInteger("n", 1);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), "n");

    defaults->setInteger("n", 1);
    EXPECT_EQ(spy.count(), 1) << "an equal value is no change";
    defaults->setDouble("n", 1.0);
    EXPECT_EQ(spy.count(), 2) << "a double is another value than the integer";
    defaults->remove("n");
    EXPECT_EQ(spy.count(), 3);
    defaults->registerDefaults({{"r", QString("x")}});
    EXPECT_EQ(spy.count(), 4);

    // A change made on another thread arrives on the object's thread.
    QThread* signalThread = nullptr;
    QObject::connect(defaults.get(), &UserDefaults::valueChanged, defaults.get(), [&](const QString& key) {
        if (key == "fromThread") signalThread = QThread::currentThread();
    });
    std::unique_ptr<QThread> worker(QThread::create([&] { defaults->setString("fromThread", "v"); }));
    worker->start();
    worker->wait();
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return signalThread != nullptr; }));
    EXPECT_EQ(signalThread, QCoreApplication::instance()->thread());
}

ZELMOR_TEST_CHILD_MODE("defaults-ping-pong", [](const QStringList& args) {
    auto defaults = UserDefaults::suite(args.value(0));
    if (!defaults) return 2;
    bool pinged = false;
    QObject::connect(defaults.get(), &UserDefaults::valueChanged, [&](const QString& key) {
        if (key == "ping" && defaults->stringValue("ping") == "from parent") pinged = true;
    });
    defaults->setString("ready", "yes");
    if (!zelmor::test::waitUntil([&] { return pinged; }, 10000)) return 1;
    defaults->setString("pong", "from child");
    return 0;
});

TEST(UserDefaults, OtherProcessesSeeChangesAndSignalThem)
{
    auto defaults = UserDefaults::suite("test.crossprocess");
    QStringList changedKeys;
    QObject::connect(defaults.get(), &UserDefaults::valueChanged, defaults.get(),
                     [&](const QString& key) { changedKeys.append(key); });

    QProcess child;
    zelmor::test::startChild(child, "defaults-ping-pong", {"test.crossprocess"});
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return defaults->stringValue("ready") == "yes"; }, 10000));
    EXPECT_TRUE(changedKeys.contains("ready"));

    defaults->setString("ping", "from parent");
    ASSERT_TRUE(zelmor::test::waitUntil([&] { return changedKeys.contains("pong"); }, 10000));
    EXPECT_EQ(defaults->stringValue("pong"), "from child");
    ASSERT_TRUE(finished(child));
    EXPECT_EQ(child.exitCode(), 0);
}

ZELMOR_TEST_CHILD_MODE("defaults-write-many", [](const QStringList& args) {
    auto defaults = UserDefaults::suite(args.value(0));
    if (!defaults) return 2;
    const int count = args.value(2).toInt();
    for (int i = 0; i < count; ++i) {
        if (!defaults->setInteger(args.value(1) + QString::number(i), i)) return 1;
    }
    return 0;
});

TEST(UserDefaults, ConcurrentWritersOfOneSuiteKeepEveryKey)
{
    const QString domain = "test.concurrent";
    const int count = 150;
    QProcess first, second;
    zelmor::test::startChild(first, "defaults-write-many", {domain, "first-", QString::number(count)});
    zelmor::test::startChild(second, "defaults-write-many", {domain, "second-", QString::number(count)});
    ASSERT_TRUE(finished(first));
    ASSERT_TRUE(finished(second));
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_EQ(second.exitCode(), 0);

    const QJsonObject stored = fileObject(configFile(domain));
    EXPECT_EQ(stored.size(), 2 * count);
    auto defaults = UserDefaults::suite(domain);
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(defaults->integerValue("first-" + QString::number(i)), i);
        EXPECT_EQ(defaults->integerValue("second-" + QString::number(i)), i);
    }
}

TEST(UserDefaults, DamagedFileReadsAsEmptyAndIsKeptAsideBeforeAWrite)
{
    const QString domain = "test.damaged";
    const QByteArray garbage = "{\"half\": {\"string\": \"writ";
    writeRaw(configFile(domain), garbage);

    auto defaults = UserDefaults::suite(domain);
    ASSERT_TRUE(defaults);
    EXPECT_TRUE(defaults->dictionaryRepresentation().isEmpty());
    ASSERT_TRUE(defaults->setString("new", "value"));

    const QStringList aside =
        QDir(platform::paths::configDirectory()).entryList({domain + ".json.damaged-*"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    QFile kept(platform::paths::configDirectory() + "/" + aside.first());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), garbage);
    EXPECT_EQ(fileObject(configFile(domain)).value("new").toObject().value("string").toString(), "value");

    // The file is sound again: a further write keeps nothing else aside.
    ASSERT_TRUE(defaults->setString("other", "value"));
    EXPECT_EQ(QDir(platform::paths::configDirectory()).entryList({domain + ".json.damaged-*"}).size(), 1);
}

TEST(UserDefaults, EntriesThatCannotBeDecodedAreLeftInTheFile)
{
    const QString domain = "test.unknown";
    writeRaw(configFile(domain),
             R"({"known": {"string": "s"}, "future": {"uuid": "1234"}, "wrongPayload": {"integer": true}})");
    auto defaults = UserDefaults::suite(domain);
    EXPECT_EQ(defaults->stringValue("known"), "s");
    EXPECT_FALSE(defaults->contains("future"));
    EXPECT_FALSE(defaults->contains("wrongPayload"));

    ASSERT_TRUE(defaults->setBool("added", true));
    const QJsonObject stored = fileObject(configFile(domain));
    EXPECT_EQ(stored.value("future").toObject().value("uuid").toString(), "1234");
    EXPECT_TRUE(stored.contains("wrongPayload"));
    EXPECT_TRUE(stored.contains("known"));
}

TEST(UserDefaults, PersistentDomainReplacesEveryStoredKey)
{
    auto defaults = UserDefaults::suite("test.persistent");
    defaults->setString("old", "x");
    ASSERT_TRUE(defaults->setPersistentDomain({{"a", qint64(1)}, {"b", QString("two")}}));
    EXPECT_EQ(defaults->dictionaryRepresentation(), (QVariantMap{{"a", qint64(1)}, {"b", QString("two")}}));
    EXPECT_FALSE(fileObject(defaults->filePath()).contains("old"));

    EXPECT_FALSE(defaults->setPersistentDomain({{"c", QPoint()}}));
    EXPECT_EQ(defaults->integerValue("a"), 1);
}

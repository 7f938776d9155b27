// The Firefox extractor's session-file fallback on an 8 MB session: a profile
// in ~/.mozilla/firefox listed by profiles.ini, its recovery.jsonlz4 holding
// 6 windows of 200 tabs with 10 history entries each; the window title names
// a tab of the last window, as Linux window titles do (with the browser's
// name). The first call reads, decompresses and parses the file
// ("BM_FirstSample"); later samples find it unchanged ("BM_LaterSample"), and
// "BM_LaterSampleOtherTitle" asks for another title each time (the user
// switched tabs, the file not yet rewritten).

#include "tracker/extractors/FirefoxInfoExtractor.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <lz4.h>

#include <cstring>

namespace {

const QString title = QStringLiteral("Tab 5-180 entry 9 \u2014 Mozilla Firefox");
const QString expected = QStringLiteral("https://site5.example/tab180/entry9");

QByteArray sessionDocument()
{
    QJsonArray windows;
    for (int w = 0; w < 6; ++w) {
        QJsonArray tabs;
        for (int t = 0; t < 200; ++t) {
            QJsonArray entries;
            for (int e = 0; e < 10; ++e) {
                entries.append(QJsonObject{
                    {QStringLiteral("url"),
                     QStringLiteral("https://site%1.example/tab%2/entry%3").arg(w).arg(t).arg(e)},
                    {QStringLiteral("title"), QStringLiteral("Tab %1-%2 entry %3").arg(w).arg(t).arg(e)},
                    {QStringLiteral("referrerInfo"), QString(QLatin1Char('r')).repeated(620)},
                    {QStringLiteral("ID"), e},
                });
            }
            tabs.append(QJsonObject{{QStringLiteral("entries"), entries}, {QStringLiteral("index"), 10}});
        }
        windows.append(QJsonObject{{QStringLiteral("tabs"), tabs}, {QStringLiteral("selected"), 1}});
    }
    return QJsonDocument(
               QJsonObject{{QStringLiteral("selectedWindow"), 1}, {QStringLiteral("windows"), windows}})
        .toJson(QJsonDocument::Compact);
}

QByteArray container(const QByteArray& json)
{
    QByteArray block(LZ4_compressBound(int(json.size())), Qt::Uninitialized);
    const int length =
        LZ4_compress_default(json.constData(), block.data(), int(json.size()), int(block.size()));
    block.truncate(length);
    QByteArray header("mozLz40", 8);
    const quint32 size = quint32(json.size());
    for (int i = 0; i < 4; ++i)
        header.append(char((size >> (8 * i)) & 0xff));
    return header + block;
}

struct Profile {
    QTemporaryDir home;
    qint64 jsonSize = 0;
    Profile()
    {
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", QString(home.path() + QStringLiteral("/.config")).toUtf8());
        const QString folder = home.path() + QStringLiteral("/.mozilla/firefox");
        QDir().mkpath(folder + QStringLiteral("/b1.default-release/sessionstore-backups"));
        QFile ini(folder + QStringLiteral("/profiles.ini"));
        if (ini.open(QIODevice::WriteOnly))
            ini.write("[Profile0]\nName=default\nIsRelative=1\nPath=b1.default-release\n");
        const QByteArray json = sessionDocument();
        jsonSize = json.size();
        QFile file(folder + QStringLiteral("/b1.default-release/sessionstore-backups/recovery.jsonlz4"));
        if (file.open(QIODevice::WriteOnly)) file.write(container(json));
    }
};

Profile* profile = nullptr;

void BM_FirstSample(benchmark::State& state)
{
    for (auto _ : state) {
        // A changed file: the next call decodes it again.
        state.PauseTiming();
        const QString path =
            profile->home.path() +
            QStringLiteral("/.mozilla/firefox/b1.default-release/sessionstore-backups/recovery.jsonlz4");
        QFile file(path);
        if (file.open(QIODevice::ReadWrite)) {
            file.setFileTime(QDateTime::currentDateTime().addSecs(-qint64(state.iterations()) - 10),
                             QFileDevice::FileModificationTime);
        }
        file.close();
        state.ResumeTiming();
        const auto address = FirefoxInfoExtractor::urlFromSessionFiles(QStringLiteral("firefox-esr"), title);
        if (address != expected) {
            state.SkipWithError("the session did not give the tab's address");
            return;
        }
    }
    state.counters["json_mb"] = double(profile->jsonSize) / (1024.0 * 1024.0);
}
BENCHMARK(BM_FirstSample)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LaterSample(benchmark::State& state)
{
    (void)FirefoxInfoExtractor::urlFromSessionFiles(QStringLiteral("firefox-esr"), title);
    for (auto _ : state) {
        const auto address = FirefoxInfoExtractor::urlFromSessionFiles(QStringLiteral("firefox-esr"), title);
        if (address != expected) {
            state.SkipWithError("the session did not give the tab's address");
            return;
        }
    }
    state.counters["json_mb"] = double(profile->jsonSize) / (1024.0 * 1024.0);
}
BENCHMARK(BM_LaterSample)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LaterSampleOtherTitle(benchmark::State& state)
{
    (void)FirefoxInfoExtractor::urlFromSessionFiles(QStringLiteral("firefox-esr"), title);
    int tab = 0;
    for (auto _ : state) {
        // Each title once in the first 1200 samples: worked out, not remembered.
        const int n = tab++ % 1200;
        const QString other =
            QStringLiteral("Tab %1-%2 entry 9 \u2014 Mozilla Firefox").arg(n / 200).arg(n % 200);
        if (!FirefoxInfoExtractor::urlFromSessionFiles(QStringLiteral("firefox-esr"), other)) {
            state.SkipWithError("the session did not give the tab's address");
            return;
        }
    }
}
BENCHMARK(BM_LaterSampleOtherTitle)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1000);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir zelmorHome;
    qputenv("ZELMOR_HOME", zelmorHome.path().toUtf8());
    Profile up;
    profile = &up;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

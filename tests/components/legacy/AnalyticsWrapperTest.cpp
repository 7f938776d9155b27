#include "components/legacy/AnalyticsWrapper.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>

#include <cmath>
#include <thread>
#include <vector>

using ZelmorLegacy::AnalyticsWrapper;

namespace {

// Collects what the wrapper records while it lives.
class RecordedEvents {
public:
    RecordedEvents()
    {
        AnalyticsWrapper::setTestSink([this](const AnalyticsWrapper::Event& event) {
            QMutexLocker locker(&m_mutex);
            m_events.append(event);
        });
    }
    ~RecordedEvents() { AnalyticsWrapper::setTestSink({}); }

    QList<AnalyticsWrapper::Event> events()
    {
        QMutexLocker locker(&m_mutex);
        return m_events;
    }

private:
    QMutex m_mutex;
    QList<AnalyticsWrapper::Event> m_events;
};

QList<QJsonObject> fileLines()
{
    AnalyticsWrapper::flush();
    QFile file(AnalyticsWrapper::logFilePath());
    QList<QJsonObject> lines;
    if (!file.open(QIODevice::ReadOnly)) return lines;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.isEmpty()) continue;
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(line, &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << line.constData();
        lines.append(document.object());
    }
    return lines;
}

} // namespace

TEST(AnalyticsWrapper, RecordsEventsWithTheirAttributesInSinkAndFile)
{
    RecordedEvents recorded;
    AnalyticsWrapper::logEvent(QStringLiteral("AppDelegate.FirstLaunch"));
    AnalyticsWrapper::logEvent(
        QStringLiteral("RunningCallDetector.callEndDetected"),
        {{"bundleIdentifier", "us.zoom.xos"}, {"duration", 600.0}, {"appNamePresent", true}}, 1.0, 1);

    const auto events = recorded.events();
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[0].name, QStringLiteral("AppDelegate.FirstLaunch"));
    EXPECT_TRUE(events[0].attributes.isEmpty());
    EXPECT_FALSE(events[0].samplingFrequency.has_value());
    EXPECT_EQ(events[1].attributes.value("bundleIdentifier"), QStringLiteral("us.zoom.xos"));
    EXPECT_EQ(events[1].samplingFrequency, 1.0);
    EXPECT_EQ(events[1].flags, 1u);
    EXPECT_TRUE(events[1].time.isValid());

    const auto lines = fileLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].value("name").toString(), QStringLiteral("AppDelegate.FirstLaunch"));
    EXPECT_FALSE(lines[0].contains("samplingFrequency"));
    const QJsonObject attributes = lines[1].value("attributes").toObject();
    EXPECT_EQ(attributes.value("bundleIdentifier").toString(), QStringLiteral("us.zoom.xos"));
    EXPECT_EQ(attributes.value("duration").toDouble(), 600.0);
    EXPECT_TRUE(attributes.value("appNamePresent").toBool());
    EXPECT_EQ(lines[1].value("samplingFrequency").toDouble(), 1.0);
    EXPECT_EQ(lines[1].value("flags").toInt(), 1);
    EXPECT_TRUE(QDateTime::fromString(lines[1].value("time").toString(), Qt::ISODateWithMs).isValid());
}

TEST(AnalyticsWrapper, SamplingFrequencyDecidesWhetherAnEventIsRecorded)
{
    RecordedEvents recorded;
    for (int i = 0; i < 50; ++i) {
        AnalyticsWrapper::logEvent(QStringLiteral("Never.zero"), {}, 0.0);
        AnalyticsWrapper::logEvent(QStringLiteral("Never.negative"), {}, -1.0);
        AnalyticsWrapper::logEvent(QStringLiteral("Never.nan"), {}, std::nan(""));
    }
    EXPECT_TRUE(recorded.events().isEmpty());
    EXPECT_TRUE(fileLines().isEmpty());

    for (int i = 0; i < 400; ++i)
        AnalyticsWrapper::logEvent(QStringLiteral("Sometimes.half"), {}, 0.5);
    // Both bounds fail with a probability far below one in a billion.
    const auto count = recorded.events().size();
    EXPECT_GT(count, 100);
    EXPECT_LT(count, 300);
    EXPECT_EQ(fileLines().size(), count);
}

TEST(AnalyticsWrapper, LinesStayWholeWhenManyThreadsLog)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 100; ++i)
                AnalyticsWrapper::logEvent(QStringLiteral("Thread.event"), {{"thread", t}, {"index", i}});
        });
    }
    for (auto& thread : threads)
        thread.join();
    const auto lines = fileLines();
    ASSERT_EQ(lines.size(), 800);
    // Each thread's events keep their order.
    QMap<int, int> next;
    for (const QJsonObject& line : lines) {
        const QJsonObject attributes = line.value("attributes").toObject();
        const int thread = attributes.value("thread").toInt();
        EXPECT_EQ(attributes.value("index").toInt(), next[thread]);
        next[thread] = attributes.value("index").toInt() + 1;
    }
}

TEST(AnalyticsWrapper, RoundNumberToLogScale)
{
    const std::pair<double, double> cases[] = {
        {0, 0},     {1, 1},     {7, 7},       {9, 9},       {9.4, 9},       {9.6, 10},
        {10, 10},   {14, 10},   {15, 20},     {94, 90},     {95, 100},      {100, 100},
        {149, 100}, {150, 200}, {999, 1000},  {4321, 4000}, {86400, 90000}, {1e9 + 1, 1e9},
        {-3, -3},   {-14, -10}, {-150, -200}, {0.3, 0},     {-0.3, 0},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_DOUBLE_EQ(AnalyticsWrapper::roundNumberToLogScale(value), expected) << value;
    EXPECT_FALSE(std::signbit(AnalyticsWrapper::roundNumberToLogScale(-0.3)));
    EXPECT_EQ(AnalyticsWrapper::roundNumberToLogScale(std::nan("")), 0);
    EXPECT_EQ(AnalyticsWrapper::roundNumberToLogScale(INFINITY), 0);
}

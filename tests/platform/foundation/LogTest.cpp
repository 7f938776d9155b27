#include "platform/foundation/Log.h"

#include "platform/foundation/Paths.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

TEST(Log, MessagesReachTheLogFileInTheStateFolder)
{
    platform::log::install(QStringLiteral("LogTest"));
    const QString path = platform::log::logFilePath();
    EXPECT_EQ(path, platform::paths::stateDirectory() + QStringLiteral("/LogTest.log"));
    qCInfo(lcZelmor) << "first marker";
    qCWarning(lcZelmor) << "second marker";

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("info zelmor: first marker")) << text.constData();
    EXPECT_TRUE(text.contains("warning zelmor: second marker")) << text.constData();
}

TEST(Log, TheFileIsRotatedBySizeKeepingAFewOlderFiles)
{
    platform::log::setRotationLimits({2000, 2});
    platform::log::install(QStringLiteral("RotationTest"));
    const QString path = platform::log::logFilePath();
    for (int i = 0; i < 200; ++i)
        qCInfo(lcZelmor) << "line" << i << QByteArray(40, 'x');

    for (const QString& file : QStringList{path, path + QStringLiteral(".1"), path + QStringLiteral(".2")}) {
        EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
        EXPECT_LE(QFileInfo(file).size(), 2000) << file.toStdString();
    }
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".3")));
    QFile current(path);
    ASSERT_TRUE(current.open(QIODevice::ReadOnly));
    EXPECT_TRUE(current.readAll().contains("line 199")) << "the newest lines are in the current file";
    QFile previous(path + QStringLiteral(".1"));
    ASSERT_TRUE(previous.open(QIODevice::ReadOnly));
    EXPECT_FALSE(previous.readAll().contains("line 199"));
}

TEST(Log, ARepeatingFailureIsLoggedOnceThenCounted)
{
    platform::log::install(QStringLiteral("RepeatTest"));
    platform::log::RepeatedFailure failure(QStringLiteral("The detail service"));
    int logged = 0;
    for (int i = 0; i < 1000; ++i)
        logged += failure.failed(QStringLiteral("ServiceUnknown")) ? 1 : 0;
    EXPECT_EQ(failure.count(), 1000);
    EXPECT_EQ(logged, 4) << "the first, then at 10, 100 and 1000";
    failure.succeeded();
    EXPECT_EQ(failure.count(), 0);
    EXPECT_TRUE(failure.failed(QStringLiteral("NoReply"))) << "a failure after recovery is news again";

    QFile file(platform::log::logFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_EQ(text.count("The detail service failed: ServiceUnknown"), 1) << text.constData();
    EXPECT_TRUE(text.contains("The detail service has failed 1000 times in a row; last: ServiceUnknown"));
    EXPECT_TRUE(text.contains("The detail service works again after 1000 failures"));
    EXPECT_TRUE(text.contains("The detail service failed: NoReply"));
    EXPECT_LT(text.count('\n'), 10);
}

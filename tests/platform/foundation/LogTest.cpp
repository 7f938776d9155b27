#include "platform/foundation/Log.h"

#include "platform/foundation/Paths.h"

#include <gtest/gtest.h>

#include <QFile>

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

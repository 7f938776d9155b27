#pragma once

#include "platform/foundation/TestClock.h"
#include "platform/power/InMemoryBackend.h"
#include "platform/workspace/InMemoryWorkspaceBackend.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

// Process ids above the kernel's limit (4194304), so no real process answers
// for them when the reader looks up their executables.
constexpr qint32 fakePid(qint32 n)
{
    return 5000000 + n;
}

// A test clock, an in-memory assertion source and an in-memory workspace.
class PowerManagementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        backend = std::make_shared<platform::power::InMemoryBackend>();
        platform::power::setBackend(backend);
        workspace = platform::workspace::InMemoryWorkspaceBackend::install();
    }

    void TearDown() override { platform::power::setBackend(nullptr); }

    static QDateTime start() { return QDateTime(QDate(2024, 5, 1), QTime(9, 30), Qt::UTC); }

    void loadFixture(const char* name)
    {
        QString error;
        ASSERT_TRUE(backend->loadFixture(
            QString::fromUtf8(ZELMOR_FIXTURES_DIR "/power/") + QString::fromUtf8(name), &error))
            << error.toStdString();
    }

    // One process listing the given assertion dictionaries.
    void setAssertions(qint32 pid, const QVariantList& assertions)
    {
        QVariantMap dictionary;
        dictionary.insert(QString::number(pid), assertions);
        setDictionary(dictionary);
    }

    void setDictionary(const QVariant& dictionary)
    {
        platform::power::AssertionsReading reading;
        reading.status = platform::power::AssertionsReading::Status::success;
        reading.assertionsByProcess = dictionary;
        backend->setReading(reading);
    }

    platform::TestClock clock{start()};
    platform::ScopedCurrentClock clockScope{&clock};
    std::shared_ptr<platform::power::InMemoryBackend> backend;
    std::shared_ptr<platform::workspace::InMemoryWorkspaceBackend> workspace;
};

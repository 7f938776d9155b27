#pragma once

#include "platform/power/Backend.h"

#include <QByteArray>
#include <QJsonValue>
#include <QMutex>
#include <QString>

namespace platform::power {

// Assertions that tests describe: a reading set directly, or one loaded from a
// JSON fixture (format in tests/fixtures/power/README.md). Dates of a fixture may
// be given relative to the current clock (platform::Clock::current()); they are
// resolved anew on every reading, so a test clock moves them.
class InMemoryBackend : public Backend {
public:
    InMemoryBackend() = default;

    // Replaces the reading with the fixture's. On a file that cannot be read or is
    // not a valid fixture, returns false with the reason in *error and keeps the
    // reading it had.
    bool loadFixture(const QString& path, QString* error = nullptr);
    bool loadFixtureData(const QByteArray& json, QString* error = nullptr);

    void setReading(AssertionsReading reading);

    AssertionsReading copyAssertionsByProcess() override;

private:
    mutable QMutex m_mutex;
    // Either a fixture (resolved on each reading) or a reading set directly.
    bool m_fromFixture = false;
    AssertionsReading::Status m_fixtureStatus = AssertionsReading::Status::failure;
    QJsonValue m_fixtureAssertions = QJsonValue::Undefined;
    AssertionsReading m_reading;
};

} // namespace platform::power

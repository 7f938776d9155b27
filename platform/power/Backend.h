#pragma once

#include <QVariant>

#include <memory>
#include <optional>

namespace platform::power {

// The answer to "which power-management assertions does every process hold".
//
// When well formed, assertionsByProcess is a QVariantMap keyed by process ids
// written in decimal, each value a QVariantList of QVariantMaps, one per
// assertion, with the keys of Names.h. Values keep their platform types: QString
// for texts, qint64 or double for numbers, QDateTime (UTC) for dates, bool,
// QVariantList for lists. Readers check every shape; a backend may hand on
// whatever its source said.
struct AssertionsReading {
    enum class Status { success, failure };

    Status status = Status::failure;
    // None when the source gave no dictionary at all.
    std::optional<QVariant> assertionsByProcess;
};

// Where assertions come from. One backend serves the process at a time; without
// one set, every reading fails and gives no dictionary.
class Backend {
public:
    virtual ~Backend();

    // Synchronous; may be called from any thread.
    virtual AssertionsReading copyAssertionsByProcess() = 0;
};

std::shared_ptr<Backend> currentBackend();
// Null restores the backend whose readings always fail.
void setBackend(std::shared_ptr<Backend> backend);

// The current backend's reading.
AssertionsReading copyAssertionsByProcess();

} // namespace platform::power

#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace ZelmorUI {

// Work the activity writer runs after each sync; it calls `completion` when done,
// with the outcome: a success value, or an error.
class PostSyncUpdater {
public:
    struct Outcome {
        QVariant value;               // what the update produced, on success
        std::optional<QString> error; // the failure's description; none on success
        bool succeeded() const { return !error.has_value(); }
    };
    using Completion = std::function<void(const Outcome& outcome)>;

    virtual ~PostSyncUpdater() = default;
    virtual void performPostSyncUpdate(Completion completion) = 0;
};

} // namespace ZelmorUI

#pragma once

#include "platform/foundation/Operation.h"
#include "platform/foundation/QualityOfService.h"

#include <QObject>
#include <QString>

#include <memory>
#include <type_traits>

namespace platform {

// Runs operations on the global pool of its quality of service, at most
// maxConcurrentOperationCount at a time, started in the order they were added.
// Destroying the queue cancels what is still queued; running operations finish.
class OperationQueue : public QObject {
    Q_OBJECT

public:
    // No limit of our own: as many at a time as the machine has cores.
    static constexpr int defaultMaxConcurrentOperationCount = -1;

    explicit OperationQueue(QObject* parent = nullptr);
    ~OperationQueue() override;

    QString name() const;
    void setName(const QString& name);

    QualityOfService qualityOfService() const;
    void setQualityOfService(QualityOfService qos);

    int maxConcurrentOperationCount() const;
    void setMaxConcurrentOperationCount(int count);

    // Queued plus running operations.
    int operationCount() const;

    // The block takes no argument, or the operation (to check isCancelled()).
    template <typename F> OperationHandle addOperation(F&& block)
    {
        if constexpr (std::is_invocable_v<F&, const Operation&>) {
            return add(Operation::Block(std::forward<F>(block)));
        } else {
            return add(Operation::Block([b = std::forward<F>(block)](const Operation&) mutable { b(); }));
        }
    }

    // Queued operations never run; running ones are marked cancelled.
    void cancelAllOperations();

    // Blocks until nothing is queued or running. Must not be called from one of this
    // queue's own operations, nor on the main thread while they wait for the main queue.
    void waitUntilAllOperationsAreFinished();

Q_SIGNALS:
    // The number of queued plus running operations changed; delivered in this object's thread.
    void operationCountChanged(int count);

private:
    OperationHandle add(Operation::Block block);

    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace platform

#pragma once

#include "platform/rx/Disposable.h"
#include "platform/rx/Observer.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace platform::rx::detail {

// The subscribers of a subject, relay or shared stream, and the order in which they
// hear of things:
// - an event emitted while one is being delivered waits until the current one has
//   reached every subscriber, so all subscribers see one order;
// - a subscriber added during a delivery hears only of events emitted after it was
//   added;
// - a removed subscriber hears nothing more, also within the running delivery;
// - the list may lose its last owner inside a delivery (a subject released by its
//   subscriber): the delivery keeps it alive until it ends.
// Emitting and adding happen on one thread at a time; removal may come from any thread.
template <typename T> class SubscriberList : public std::enable_shared_from_this<SubscriberList<T>> {
public:
    // Registers observer for the events emitted from now on and returns its
    // subscription. greet(observer) runs first (the current or replayed values); what
    // is emitted meanwhile waits and reaches the new observer after the greeting.
    template <typename Greet> Disposable add(ObserverPtr<T> observer, Greet&& greet)
    {
        noteOwnerThread();
        compactIfIdle();
        auto entry = std::make_shared<Entry>();
        entry->observer = std::move(observer);
        entry->from = m_emitted + 1;
        m_entries.push_back(entry);
        Disposable subscription =
            Disposable::create([list = this->weak_from_this(), weakEntry = std::weak_ptr<Entry>(entry)] {
                const auto entry = weakEntry.lock();
                if (!entry || entry->removed.exchange(true)) return;
                if (const auto self = list.lock()) {
                    self->m_needsCompaction = true;
                    if (self->m_ownerThread.load() == std::this_thread::get_id()) self->compactIfIdle();
                }
            });
        if (m_delivering) {
            greet(*entry->observer);
        } else {
            Delivery delivery(*this);
            greet(*entry->observer);
            delivery.drain();
        }
        return subscription;
    }
    Disposable add(ObserverPtr<T> observer)
    {
        return add(std::move(observer), [](ObserverType<T>&) {});
    }

    void next(const T& value)
    {
        if (m_stopped) return;
        const std::uint64_t index = ++m_emitted;
        if (m_delivering) {
            m_pending.push_back(Pending{index, value, {}, false});
            return;
        }
        Delivery delivery(*this);
        deliverNext(value, index);
        delivery.drain();
    }

    void error(const std::exception_ptr& error) { stop(error, false); }
    void completed() { stop({}, true); }

    bool isStopped() const { return m_stopped; }
    bool hasObservers() const
    {
        for (const auto& entry : m_entries) {
            if (!entry->removed.load()) return true;
        }
        return false;
    }

private:
    struct Entry {
        ObserverPtr<T> observer;
        std::uint64_t from = 0;
        std::atomic<bool> removed = false;
    };

    struct Pending {
        std::uint64_t index = 0;
        std::optional<T> value;
        std::exception_ptr error;
        bool completed = false;
    };

    // The outermost delivery: keeps the list alive, then delivers what was emitted
    // meanwhile, in order.
    class Delivery {
    public:
        explicit Delivery(SubscriberList& list) : m_keepAlive(list.shared_from_this()), m_list(list)
        {
            m_list.noteOwnerThread();
            m_list.m_delivering = true;
        }
        ~Delivery()
        {
            m_list.m_delivering = false;
            m_list.compactIfIdle();
        }
        void drain()
        {
            while (!m_list.m_pending.empty()) {
                Pending pending = std::move(m_list.m_pending.front());
                m_list.m_pending.pop_front();
                if (pending.value) {
                    m_list.deliverNext(*pending.value, pending.index);
                } else {
                    m_list.deliverStop(pending.error, pending.completed, pending.index);
                }
            }
        }

    private:
        std::shared_ptr<SubscriberList> m_keepAlive;
        SubscriberList& m_list;
    };

    void stop(const std::exception_ptr& error, bool completed)
    {
        if (m_stopped) return;
        m_stopped = true;
        const std::uint64_t index = ++m_emitted;
        if (m_delivering) {
            m_pending.push_back(Pending{index, std::nullopt, error, completed});
            return;
        }
        Delivery delivery(*this);
        deliverStop(error, completed, index);
        delivery.drain();
    }

    void deliverNext(const T& value, std::uint64_t index)
    {
        // By index: a subscriber added meanwhile may grow the vector; the observer
        // itself stays where it is while the delivery runs.
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            Entry& entry = *m_entries[i];
            if (entry.from > index || entry.removed.load(std::memory_order_acquire)) continue;
            ObserverType<T>* observer = entry.observer.get();
            observer->onNext(value);
        }
    }

    void deliverStop(const std::exception_ptr& error, bool completed, std::uint64_t index)
    {
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            Entry& entry = *m_entries[i];
            if (entry.from > index || entry.removed.exchange(true)) continue;
            ObserverType<T>* observer = entry.observer.get();
            if (completed) {
                observer->onCompleted();
            } else {
                observer->onError(error);
            }
        }
        m_needsCompaction = true;
    }

    void noteOwnerThread()
    {
        const auto current = std::this_thread::get_id();
        if (m_ownerThread.load(std::memory_order_relaxed) != current) m_ownerThread.store(current);
    }

    void compactIfIdle()
    {
        if (m_delivering || !m_needsCompaction.load(std::memory_order_relaxed) ||
            !m_needsCompaction.exchange(false))
            return;
        // Released outside the vector: an observer's destructor may touch this list.
        std::vector<std::shared_ptr<Entry>> removed;
        for (auto& entry : m_entries) {
            if (entry->removed.load()) removed.push_back(std::move(entry));
        }
        std::erase(m_entries, nullptr);
    }

    std::vector<std::shared_ptr<Entry>> m_entries;
    std::deque<Pending> m_pending;
    std::uint64_t m_emitted = 0;
    // Owner thread only.
    bool m_delivering = false;
    std::atomic<bool> m_needsCompaction = false;
    std::atomic<std::thread::id> m_ownerThread;
    bool m_stopped = false;
};

} // namespace platform::rx::detail

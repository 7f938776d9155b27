#pragma once

#include "platform/rx/Disposable.h"

#include <mutex>
#include <vector>

namespace platform::rx {

// Ends its subscriptions when it is destroyed or replaced by a fresh bag
// (`bag = DisposeBag()`). A subscription added after the bag was emptied by a
// replacement belongs to the new bag.
//
// C++ destroys members in reverse order of declaration, so a bag declared first
// would end its subscriptions after every other member is gone, while they can still
// call into them. Declare the bag as the LAST member of its owner, or reset it
// first thing in the owner's destructor.
class DisposeBag {
public:
    DisposeBag() = default;
    ~DisposeBag();
    DisposeBag(const DisposeBag&) = delete;
    DisposeBag& operator=(const DisposeBag&) = delete;
    // Replacing a bag ends the subscriptions of the old one.
    DisposeBag(DisposeBag&& other) noexcept;
    DisposeBag& operator=(DisposeBag&& other) noexcept;

    void insert(const Disposable& disposable);
    // Ends every subscription now; the bag stays usable.
    void dispose();
    bool isEmpty() const;

private:
    mutable std::mutex m_mutex;
    std::vector<Disposable> m_disposables;
};

} // namespace platform::rx

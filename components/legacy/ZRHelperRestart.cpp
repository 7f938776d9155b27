#include "components/legacy/ZRHelperRestart.h"

#include "components/legacy/ZRHelper.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Log.h"

#include <memory>

namespace ZelmorLegacy {

namespace {

struct Wait {
    QList<platform::workspace::RunningApplicationHandle> helpers;
    ZRHelperRestart::Completion completion;
    ZRHelperRestart::Seams seams;
    std::chrono::milliseconds waited{0};
};

void finish(const std::shared_ptr<Wait>& wait, bool started)
{
    if (wait->completion) wait->completion(started);
}

void check(const std::shared_ptr<Wait>& wait)
{
    QList<platform::workspace::RunningApplicationHandle> remaining;
    for (const auto& helper : wait->helpers)
        if (wait->seams.isStillRunning(helper)) remaining.append(helper);
    wait->helpers = remaining;

    if (remaining.isEmpty()) {
        finish(wait, wait->seams.startHelper());
        return;
    }
    if (wait->waited >= ZRHelperRestart::kMaximumWait) {
        QStringList pids;
        for (const auto& helper : remaining)
            pids << QString::number(helper->processIdentifier);
        qCWarning(lcZelmor).noquote() << "Not starting the tracker: the tracker"
                                      << pids.join(QStringLiteral(", ")) << "did not quit within 5 s";
        finish(wait, false);
        return;
    }
    wait->waited += ZRHelperRestart::kPollInterval;
    platform::DispatchQueue::main().asyncAfter(ZRHelperRestart::kPollInterval, [wait] { check(wait); });
}

} // namespace

ZRHelperRestart::Seams ZRHelperRestart::systemSeams()
{
    return {&ZRHelper::terminate, &ZRHelper::isStillRunning, &ZRHelper::startHelper};
}

void ZRHelperRestart::terminateThenStart(const QList<platform::workspace::RunningApplicationHandle>& helpers,
                                         Completion completion, Seams seams)
{
    auto wait = std::make_shared<Wait>();
    wait->completion = std::move(completion);
    wait->seams = std::move(seams);
    // One that cannot be signalled but still runs is waited for all the same.
    wait->helpers = helpers;
    for (const auto& helper : helpers)
        wait->seams.terminate(helper);
    platform::DispatchQueue::main().async([wait] { check(wait); });
}

} // namespace ZelmorLegacy

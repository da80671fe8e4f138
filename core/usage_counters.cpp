#include "core/usage_counters.h"

#include <cmath>
#include <iterator>
#include <map>
#include <optional>
#include <string>

#include "core/errors.h"
#include "core/numbers.h"
#include "core/registry.h"
#include "core/shared_state.h"
#include "platform/services.h"
#include "platform/ui_driver.h"
#include "platform/ui_timers.h"

namespace plorin {

namespace {

// The raises not written yet, for the settings store they were made against.
struct PendingRaises {
    std::map<std::string, long long> counts;
    std::optional<std::int64_t> oldest;  // timer-clock time of the oldest raise kept
    unsigned long store = 0;
    bool flushing = false;
};

// Whether this connection has told the user that the counts cannot be written: once is
// enough, they are tried again at every flush.
struct CounterWriteFailure {
    bool reported = false;
};

// Never destroyed: a host that disconnects the add-in while the process exits (its own
// destructor runs after this file's statics are gone) still flushes into live memory.
PendingRaises& pending() {
    static PendingRaises* raises = new PendingRaises;
    return *raises;
}

// A hidden form for the timer that writes the raises kept a while after the first of them.
class FlushTimerForm : public platform::Form {
public:
    FlushTimerForm() : platform::Form("usageCounters") {
        flushTimer.onTimer = [] { flushUsageCounters(); };
        Load();
    }
    platform::Timer flushTimer{*this, "flushTimer", static_cast<int>(kUsageCountersFlushMs), false};
};

platform::Timer& flushTimer() {
    static FlushTimerForm* form = new FlushTimerForm;
    return form->flushTimer;
}

// Raises kept for a store no longer in use are dropped: they must not count in another's.
void forgetRaisesOfAnotherStore(PendingRaises& p) {
    const unsigned long store = platform::registryStoreGeneration();
    if (p.store == store) return;
    p.counts.clear();
    p.oldest.reset();
    p.store = store;
}

// A stored text that is not a whole count starts again from 0.
long long countIn(const std::optional<std::string>& stored) {
    try {
        const double count = stored ? toNumber(*stored) : 0;
        if (std::isfinite(count) && count >= 0 && count < 9e15) return static_cast<long long>(roundHalfEven(count));
    } catch (...) {
    }
    return 0;
}

}  // namespace

void raiseUsageCounter(const char* setting) {
    try {
        static const bool hooked = (platform::setAfterModalForm(&flushUsageCounters), true);
        (void)hooked;
        PendingRaises& p = pending();
        forgetRaisesOfAnotherStore(p);
        ++p.counts[setting];
        const std::int64_t now = platform::timerClock().now();
        if (!p.oldest) {
            p.oldest = now;
            flushTimer().setEnabled(true);
        }
        if (now - *p.oldest >= kUsageCountersFlushMs) flushUsageCounters();
    } catch (...) {
        // The counter is a statistic; the command runs whatever happens to it.
    }
}

void flushUsageCounters() {
    PendingRaises& p = pending();
    // A flush that reports its failure shows the error dialog, and the dialog's close (a modal
    // form) or a timer tick under it flushes again: that flush has nothing to add.
    if (p.flushing) return;
    p.flushing = true;
    std::optional<ErrorInfo> failure;
    try {
        forgetRaisesOfAnotherStore(p);
        for (auto it = p.counts.begin(); it != p.counts.end();) {
            // Added to the stored count under the store's lock: another host on the same
            // settings file counts in the same setting. A count may miss its last raises after
            // a power cut; the settings beside it may not, and each of their writes takes the
            // file's rename to the disk too.
            bool written = false;
            try {
                const long long raises = it->second;
                changeRegistry(
                    it->first,
                    [raises](const std::optional<std::string>& stored) {
                        return std::to_string(countIn(stored) + raises);
                    },
                    platform::Durability::flushed);
                written = true;
            } catch (...) {
                if (!failure) failure = currentError();
            }
            it = written ? p.counts.erase(it) : std::next(it);
        }
        p.oldest.reset();
        flushTimer().setEnabled(!p.counts.empty());
        if (!p.counts.empty()) p.oldest = platform::timerClock().now();
        if (failure) {
            bool& reported = state().feature<CounterWriteFailure>().reported;
            if (!reported) {
                reported = true;
                reportError("Globals, setRegistry", &*failure);
            }
        }
    } catch (...) {
        // Statistics again: whatever failed is tried at the next write.
    }
    p.flushing = false;
}

}  // namespace plorin

// The usage counters of the feature families, which every front end raises when it runs a
// command (the family of each command: addin/commands.h).
#pragma once

#include <cstdint>

namespace plorin {

// Adds one to a counter setting. The raise is kept in memory: a click does not wait for the
// disk. Never throws: counting must not keep a command from running.
void raiseUsageCounter(const char* setting);

// Writes every raise kept in memory into its setting: a stored text that is not a whole count
// (empty, garbage, negative) counts as 0. Runs by itself at a raise once the oldest raise kept
// is kUsageCountersFlushMs old and by a timer that long after it (on the platform's timer
// clock), after every modal form, at disconnection, and before anyone shows the counters. Each
// count is added to the stored one in one step under the settings store's lock, so hosts
// sharing the settings file add up. A counter whose write failed keeps its raises for the next
// time; the failure is reported once per connection, and a flush that runs while another is
// reporting (the error dialog is a modal form) does nothing. Never throws.
void flushUsageCounters();
inline constexpr std::int64_t kUsageCountersFlushMs = 5000;

}  // namespace plorin

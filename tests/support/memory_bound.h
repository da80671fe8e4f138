// Runs a piece of a test in a child process whose memory may grow only so far, so that a test
// can state how much memory a step takes: an allocation beyond the bound fails in the child
// (which then reports, or dies) instead of passing unnoticed in a large test process.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>

namespace test_support {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMemoryBoundHolds = false;  // the sanitizer's shadow memory takes no address-space limit
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kMemoryBoundHolds = false;
#else
constexpr bool kMemoryBoundHolds = true;
#endif
#else
constexpr bool kMemoryBoundHolds = true;
#endif

// The body's result (0 for success) from a child whose address space may take at most
// `extraBytes` more than it held when it began; -1 when the child died. Nothing the body does
// reaches this process.
inline int runWithinMemory(std::size_t extraBytes, const std::function<int()>& body) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        std::size_t pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        const auto held = pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        const rlimit limit{held + extraBytes, held + extraBytes};
        if (kMemoryBoundHolds && ::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(99);
        int code = 98;
        try {
            code = body();
        } catch (...) {
            code = 97;
        }
        std::fflush(nullptr);
        ::_exit(code);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace test_support

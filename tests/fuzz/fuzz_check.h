#pragma once

#include <cstdio>
#include <cstdlib>

// A broken property stops the fuzzer as a crash would, so libFuzzer keeps the
// input that broke it.
#define FUZZ_CHECK(condition)           \
    ((condition) ? static_cast<void>(0) \
                 : ::tintframe::fuzz::PropertyBroken(#condition, __FILE__, __LINE__))

namespace tintframe::fuzz {

[[noreturn]] inline void PropertyBroken(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, condition);
    std::abort();
}

}  // namespace tintframe::fuzz

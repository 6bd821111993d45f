// A conversion of an ordinary text must not touch the heap. This binary
// replaces the global operator new to count allocations.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "core/program/bitrows.h"
#include "core/program/catalogue.h"
#include "core/program/convert.h"
#include "core/program/errors.h"

namespace {
std::atomic<long> gAllocations{0};
}

// GCC pairs the free() below with the replaced operator new and calls them
// mismatched; both sides are ours and use malloc and free.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t n) {
    ++gAllocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace bitlayout {
namespace {

TEST(Push, OrdinaryTextsAllocateNothing) {
    const char* texts[] = {"1", "0.1", "-123.456e-7", "3.14159265358979323846264338327950288", "1e308", "$7F",
                           "-2147483648", " 42"};
    ProgramState state;
    for (int type = 0; type < kTypeCount; ++type)
        for (const char* text : texts) {
            const long before = gAllocations.load();
            try {
                push(state, {type, text, {}});
            } catch (const Error&) {
                continue;  // the message may allocate; rejection is not the ordinary path
            }
            EXPECT_EQ(gAllocations.load(), before) << "type " << type << " text " << text;
        }
}

}  // namespace
}  // namespace bitlayout

// The program's state. The desktop program and the command-line companion
// each own one ProgramState and pass it to the core; nothing here is global.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <utility>

namespace bitlayout {

// The bytes of the last converted value, little-endian: byte 0 is the
// lowest-addressed. A conversion writes a run from byte 0 and leaves the
// bytes above it as earlier conversions left them.
class ValueBuffer {
public:
    static constexpr int kSize = 10;

    uint8_t byte(int i) const { return bytes_[static_cast<size_t>(i)]; }
    void write(std::span<const uint8_t> run) {
        std::memcpy(bytes_.data(), run.data(), std::min(run.size(), bytes_.size()));
    }
    // The low `size` bytes (1, 2 or 4) of an integer's 32-bit pattern,
    // little-endian. On a little-endian host every size takes the same
    // three stores, four bytes, two and one, each into the buffer when the
    // size takes that many and into a spare word when not; those that land
    // write the same low bytes. Only the two addresses depend on the size
    // (with one store behind a test for each size, GCC put one size's store
    // out of line, two jumps more for that type).
    void writeInteger(uint32_t bits, int size) {
        if constexpr (std::endian::native == std::endian::little) {
            uint8_t* const four = size == 4 ? bytes_.data() : spare_.data();
            uint8_t* const two = size >= 2 ? bytes_.data() : spare_.data();
            std::memcpy(four, &bits, 4);
            std::memcpy(two, &bits, 2);
            bytes_[0] = static_cast<uint8_t>(bits);
        } else {
            if (size == 4) return put<4>(bits);
            if (size == 2) return put<2>(bits);
            put<1>(bits);
        }
    }
    // The low N bytes of `bits`, little-endian, from byte `at` on, in one
    // store. A result written this way straight from its register is never
    // read back: a copy from a buffer of the result waited for the stores
    // that filled it.
    template <size_t N>
    void put(uint64_t bits, size_t at = 0) {
        static_assert(N >= 1 && N <= 8);
        // On a little-endian host the pattern's low bytes are its first
        // bytes in memory, so one copy of N bytes is the store (GCC rebuilt
        // the word byte by byte from the shifts below before storing it).
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(bytes_.data() + at, &bits, N);
        } else {
            [&]<size_t... I>(std::index_sequence<I...>) {
                ((bytes_[at + I] = static_cast<uint8_t>(bits >> (8 * I))), ...);
            }(std::make_index_sequence<N>{});
        }
    }
    const std::array<uint8_t, kSize>& bytes() const { return bytes_; }

private:
    std::array<uint8_t, kSize> bytes_{};
    std::array<uint8_t, 4> spare_{};  // what writeInteger does not keep
};

struct ProgramState {
    ValueBuffer ValueBytes;
    uint32_t RandomSeed = 0;  // exercises; never reseeded, so every run repeats
};

}  // namespace bitlayout

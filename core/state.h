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
    // The first `size` bytes of a whole result, one of the stored formats'
    // sizes (1, 2, 4, 6, 8, 10), moved in the widths the formats' stores
    // wrote them (one word, or a word and a half): a copy of varying length
    // read them back in other widths and waited for the stores to drain.
    void writeFirst(const std::array<uint8_t, kSize>& from, int size) {
        switch (size) {
            case 1: return copy<1>(from);
            case 2: return copy<2>(from);
            case 4: return copy<4>(from);
            case 6: return copy<6>(from);
            case 8: return copy<8>(from);
            case 10: return copy<10>(from);
            default: write(std::span(from).first(static_cast<size_t>(std::clamp(size, 0, kSize))));
        }
    }
    // The low `size` bytes (1, 2 or 4) of an integer's 32-bit pattern,
    // little-endian, each size in one store.
    void writeInteger(uint32_t bits, int size) {
        if (size == 4) return put<4>(bits);
        if (size == 2) return put<2>(bits);
        put<1>(bits);
    }
    const std::array<uint8_t, kSize>& bytes() const { return bytes_; }

private:
    template <size_t N>
    void put(uint32_t bits) {
        // On a little-endian host the pattern's low bytes are its first
        // bytes in memory, so one copy of N bytes is the store (GCC rebuilt
        // the word byte by byte from the shifts below before storing it).
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(bytes_.data(), &bits, N);
        } else {
            [&]<size_t... I>(std::index_sequence<I...>) {
                ((bytes_[I] = static_cast<uint8_t>(bits >> (8 * I))), ...);
            }(std::make_index_sequence<N>{});
        }
    }

    template <size_t N>
    void copy(const std::array<uint8_t, kSize>& from) {
        std::memcpy(bytes_.data(), from.data(), N);
    }

    std::array<uint8_t, kSize> bytes_{};
};

struct ProgramState {
    ValueBuffer ValueBytes;
    uint32_t RandomSeed = 0;  // exercises; never reseeded, so every run repeats
};

}  // namespace bitlayout

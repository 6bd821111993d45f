// The program's state. The desktop program and the command-line companion
// each own one ProgramState and pass it to the core; nothing here is global.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <span>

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
    const std::array<uint8_t, kSize>& bytes() const { return bytes_; }

private:
    std::array<uint8_t, kSize> bytes_{};
};

struct ProgramState {
    ValueBuffer ValueBytes;
    uint32_t RandomSeed = 0;  // exercises; never reseeded, so every run repeats
};

}  // namespace bitlayout

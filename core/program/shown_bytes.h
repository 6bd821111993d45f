// The bytes the byte grids show, read back from their cells, and written
// into them: what the bits stand for is always what the cells hold, since
// an exercise writes cells and no conversion.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "core/program/grids.h"
#include "core/program/state.h"

namespace bitlayout {

enum class CellsHold {
    Bytes,    // every cell of the grids read holds "0" or "1"
    Nothing,  // every one is empty
    Part,     // some hold a bit, some do not
};

struct ShownBytes {
    CellsHold hold = CellsHold::Nothing;
    std::array<uint8_t, ValueBuffer::kSize> bytes{};  // byte 0 first; valid when hold is Bytes
};

// Grids 1..n: cell c of grid k is bit 7-c of byte k-1. n is 0..10.
ShownBytes readShownBytes(const ByteGrids& grids, int n);

// Writes bytes 0..n-1 into grids 1..n, as ShowBits does.
void writeShownBytes(ByteGrids& grids, std::span<const uint8_t> bytes, int n);

// Bytes 0..n-1 as upper-case hex pairs, memory order, one blank apart.
std::string hexBytes(const ValueBuffer& bytes, int n);

// Grids n..1 (most significant byte first), eight cells each, bytes
// separated by one blank: the order `check` reads them in.
std::string screenBits(const ByteGrids& grids, int n);

}  // namespace bitlayout

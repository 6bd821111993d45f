/*
 * Stores an extended value as four bytes through the shared IEEE store.
 */
#include "core/binary32.h"

namespace bitlayout {

std::optional<std::array<uint8_t, 4>> storeBinary32(Ext80 x) { return storeIeee<4>(x, kBinary32); }

}  // namespace bitlayout

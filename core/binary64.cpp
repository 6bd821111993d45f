/*
 * Stores an extended value as eight bytes through the shared IEEE store.
 */
#include "core/binary64.h"

namespace bitlayout {

std::optional<std::array<uint8_t, 8>> storeBinary64(Ext80 x) { return storeIeee<8>(x, kBinary64); }

}  // namespace bitlayout

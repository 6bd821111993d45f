// A test-only model of the floating syntax on the host's x87 unit, used as
// an oracle for the software arithmetic. Available where long double is the
// 80-bit extended format.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "core/program/catalogue.h"
#include "core/arith/ext80.h"

namespace bitlayout::test {

bool fpuAvailable();

// The bytes a floating type writes for `text`, or nothing when the
// text is rejected (syntax, overflow or invalid in the arithmetic, or the
// store into binary32/binary64 overflowing). Real is stored from the FPU's
// extended value with the core's StoreReal6.
std::optional<std::vector<uint8_t>> fpuConvert(TypeIndex type, std::string_view text, std::string_view separator);

// Single operations on the FPU, with its overflow and invalid flags.
struct FpuOp {
    Ext80 value;
    bool overflow;
    bool invalid;
};
FpuOp fpuMul(Ext80 a, Ext80 b);
FpuOp fpuDiv(Ext80 a, Ext80 b);
FpuOp fpuAdd(Ext80 a, Ext80 b);

// The nearest extended value to 10^n, read by the C library's strtold.
Ext80 fpuPowerOfTen(int n);

}  // namespace bitlayout::test

/*
 * Computes reference results on the host's own floating-point units. Raw operand bytes are copied
 * into float, double or long double, run through one volatile operation, and copied back out
 * together with the exception flags. hostInType does this once in the type itself; hostUnit works
 * in long double and then narrows. Both rely on the thread's sticky flags, so each clears them
 * before operating and reads them afterwards.
 */
#include "tests/core/calc/host_oracle.h"

#include <cfenv>
#include <cfloat>
#include <cstring>

namespace bitlayout::test {

namespace {

FpFlags hostFlags() {
    FpFlags f;
    f.invalid = std::fetestexcept(FE_INVALID) != 0;
    f.overflow = std::fetestexcept(FE_OVERFLOW) != 0;
    f.divByZero = std::fetestexcept(FE_DIVBYZERO) != 0;
    f.underflow = std::fetestexcept(FE_UNDERFLOW) != 0;
    f.inexact = std::fetestexcept(FE_INEXACT) != 0;
    return f;
}

template <class T>
T load(std::span<const uint8_t> bytes) {
    // Zeroed first because an Extended brings 10 bytes and a long double may be larger: the
    // padding then has a fixed value.
    T v{};
    std::memcpy(&v, bytes.data(), std::min(bytes.size(), sizeof(T)));
    return v;
}

template <class T>
std::vector<uint8_t> bytesOf(T v, size_t n) {
    std::vector<uint8_t> out(n);
    std::memcpy(out.data(), &v, n);
    return out;
}

// volatile: every operation runs on the unit at run time, none is folded.
template <class T>
T operate(Operation op, T a, T b) {
    volatile T x = a, y = b, r = 0;
    switch (op) {
        case Operation::Add: r = x + y; break;
        case Operation::Subtract: r = x - y; break;
        case Operation::Multiply: r = x * y; break;
        case Operation::Divide: r = x / y; break;
    }
    return r;
}

template <class T>
HostResult inType(std::span<const uint8_t> a, Operation op, std::span<const uint8_t> b, size_t n) {
    // The flags only accumulate, so one left by an earlier calculation would be counted as this
    // one's.
    std::feclearexcept(FE_ALL_EXCEPT);
    const T r = operate(op, load<T>(a), load<T>(b));
    return {bytesOf(r, n), hostFlags()};
}

long double widened(TypeIndex type, std::span<const uint8_t> bytes) {
    switch (type) {
        case TypeIndex::Single: return load<float>(bytes);
        case TypeIndex::Double: return load<double>(bytes);
        default: return load<long double>(bytes);
    }
}

}  // namespace

// An evaluation method other than 0 would compute float expressions in a wider format, and
// hostInType would then round twice.
bool hostUnitsAvailable() { return LDBL_MANT_DIG == 64 && FLT_EVAL_METHOD == 0; }

bool sameFlags(const FpFlags& x, const FpFlags& y) {
    return x.invalid == y.invalid && x.overflow == y.overflow && x.divByZero == y.divByZero &&
           x.underflow == y.underflow && x.inexact == y.inexact;
}

HostResult hostInType(TypeIndex type, std::span<const uint8_t> a, Operation op, std::span<const uint8_t> b) {
    switch (type) {
        case TypeIndex::Single: return inType<float>(a, op, b, 4);
        case TypeIndex::Double: return inType<double>(a, op, b, 8);
        default: return inType<long double>(a, op, b, 10);
    }
}

HostUnit hostUnit(TypeIndex type, std::span<const uint8_t> a, Operation op, std::span<const uint8_t> b) {
    // Loading a float or double into the x87 is exact; a signalling NaN
    // raises invalid there, as it does in the operation.
    std::feclearexcept(FE_ALL_EXCEPT);
    const long double x = widened(type, a), y = widened(type, b);
    const long double r = operate(op, x, y);
    HostUnit u;
    // Read before the narrowing below. Nothing is cleared in between, so the flags read after the
    // store hold those of the operation and the store together.
    u.regFlags = hostFlags();
    const std::vector<uint8_t> reg = bytesOf(r, 10);
    u.reg = loadExtended(reg);
    // Volatile again, so that the narrowing happens at run time and raises its own flags.
    volatile long double kept = r;
    if (type == TypeIndex::Single) {
        volatile float s = static_cast<float>(kept);
        u.stored = {bytesOf(static_cast<float>(s), 4), hostFlags()};
    } else if (type == TypeIndex::Double) {
        volatile double s = static_cast<double>(kept);
        u.stored = {bytesOf(static_cast<double>(s), 8), hostFlags()};
    } else {
        u.stored = {reg, u.regFlags};
    }
    return u;
}

}  // namespace bitlayout::test

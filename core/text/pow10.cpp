#include "core/text/pow10.h"

#include <cstddef>

namespace bitlayout {

// Derived with exact integer arithmetic: for N = 10^n of bit length L the
// significand is N scaled to 64 bits (N << (64 - L) when L <= 64, else
// N >> (L - 64) rounded to nearest with ties to even) and the biased exponent
// is L - 1 + 16383. The tests derive every entry again the same way.
constexpr std::array<Ext80, 32> P0{{
    {0x3FFF, 0x8000000000000000u},  // 1e0
    {0x4002, 0xA000000000000000u},  // 1e1
    {0x4005, 0xC800000000000000u},  // 1e2
    {0x4008, 0xFA00000000000000u},  // 1e3
    {0x400C, 0x9C40000000000000u},  // 1e4
    {0x400F, 0xC350000000000000u},  // 1e5
    {0x4012, 0xF424000000000000u},  // 1e6
    {0x4016, 0x9896800000000000u},  // 1e7
    {0x4019, 0xBEBC200000000000u},  // 1e8
    {0x401C, 0xEE6B280000000000u},  // 1e9
    {0x4020, 0x9502F90000000000u},  // 1e10
    {0x4023, 0xBA43B74000000000u},  // 1e11
    {0x4026, 0xE8D4A51000000000u},  // 1e12
    {0x402A, 0x9184E72A00000000u},  // 1e13
    {0x402D, 0xB5E620F480000000u},  // 1e14
    {0x4030, 0xE35FA931A0000000u},  // 1e15
    {0x4034, 0x8E1BC9BF04000000u},  // 1e16
    {0x4037, 0xB1A2BC2EC5000000u},  // 1e17
    {0x403A, 0xDE0B6B3A76400000u},  // 1e18
    {0x403E, 0x8AC7230489E80000u},  // 1e19
    {0x4041, 0xAD78EBC5AC620000u},  // 1e20
    {0x4044, 0xD8D726B7177A8000u},  // 1e21
    {0x4048, 0x878678326EAC9000u},  // 1e22
    {0x404B, 0xA968163F0A57B400u},  // 1e23
    {0x404E, 0xD3C21BCECCEDA100u},  // 1e24
    {0x4052, 0x84595161401484A0u},  // 1e25
    {0x4055, 0xA56FA5B99019A5C8u},  // 1e26
    {0x4058, 0xCECB8F27F4200F3Au},  // 1e27, the last exact one
    {0x405C, 0x813F3978F8940984u},  // 1e28
    {0x405F, 0xA18F07D736B90BE5u},  // 1e29
    {0x4062, 0xC9F2C9CD04674EDFu},  // 1e30
    {0x4065, 0xFC6F7C4045812296u},  // 1e31
}};

constexpr std::array<Ext80, 16> P1{{
    {0x3FFF, 0x8000000000000000u},  // 1e0
    {0x4069, 0x9DC5ADA82B70B59Eu},  // 1e32
    {0x40D3, 0xC2781F49FFCFA6D5u},  // 1e64
    {0x413D, 0xEFB3AB16C59B14A3u},  // 1e96
    {0x41A8, 0x93BA47C980E98CE0u},  // 1e128
    {0x4212, 0xB616A12B7FE617AAu},  // 1e160
    {0x427C, 0xE070F78D3927556Bu},  // 1e192
    {0x42E7, 0x8A5296FFE33CC930u},  // 1e224
    {0x4351, 0xAA7EEBFB9DF9DE8Eu},  // 1e256
    {0x43BB, 0xD226FC195C6A2F8Cu},  // 1e288
    {0x4426, 0x81842F29F2CCE376u},  // 1e320
    {0x4490, 0x9FA42700DB900AD2u},  // 1e352
    {0x44FA, 0xC4C5E310AEF8AA17u},  // 1e384
    {0x4564, 0xF28A9C07E9B09C59u},  // 1e416
    {0x45CF, 0x957A4AE1EBF7F3D4u},  // 1e448
    {0x4639, 0xB83ED8DC0795A262u},  // 1e480
}};

constexpr std::array<Ext80, 10> P2{{
    {0x3FFF, 0x8000000000000000u},  // 1e0
    {0x46A3, 0xE319A0AEA60E91C7u},  // 1e512
    {0x4D48, 0xC976758681750C17u},  // 1e1024
    {0x53ED, 0xB2B8353B3993A7E4u},  // 1e1536
    {0x5A92, 0x9E8B3B5DC53D5DE5u},  // 1e2048
    {0x6137, 0x8CA554C020A1F0A6u},  // 1e2560
    {0x67DB, 0xF9895D25D88B5A8Bu},  // 1e3072
    {0x6E80, 0xDD5DC8A2BF27F3F8u},  // 1e3584
    {0x7525, 0xC46052028A20979Bu},  // 1e4096
    {0x7BCA, 0xAE3511626ED559F0u},  // 1e4608
}};

namespace {
template <std::size_t N>
constexpr std::array<Divisor, N> divisors(const std::array<Ext80, N>& powers) {
    std::array<Divisor, N> out{};
    for (std::size_t i = 0; i < N; ++i) out[i] = makeDivisor(powers[i]);
    return out;
}
}  // namespace

constexpr std::array<Divisor, 32> D0 = divisors(P0);
constexpr std::array<Divisor, 16> D1 = divisors(P1);
constexpr std::array<Divisor, 10> D2 = divisors(P2);

}  // namespace bitlayout

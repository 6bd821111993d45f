// The one map from a stored form to its codec. Each floating format's file
// defines its codec with the same three members:
//
//   C::kLayout         its FloatLayout (core/formats/layout.h)
//   C::decode(bytes)   the fields, class and value of its bytes
//   C::store(x, out)   the extended value x rounded into its bytes, through
//                      out.put<N>(bits, at) (the low N bytes of bits from byte
//                      `at` on), then out.done(size), or out.overflow() for a
//                      value beyond the format's range
//
// The integer form (core/formats/integers.h) reads and writes as many bytes
// as the type's catalogue row says, so its callers reach it from the row.
#pragma once

#include "core/arith/ext80.h"
#include "core/formats/binary32.h"
#include "core/formats/binary64.h"
#include "core/formats/real6.h"
#include "core/program/catalogue.h"

namespace bitlayout {

// f(codec) for a floating form's codec. Inlined with f, so that a store
// through it is the codec's own code.
template <class F>
[[gnu::always_inline]] constexpr decltype(auto) withFloatingCodec(StoredForm form, F&& f) {
    switch (form) {
        case StoredForm::Binary32: return f(Binary32Codec{});
        case StoredForm::Real6: return f(Real6Codec{});
        case StoredForm::Binary64: return f(Binary64Codec{});
        case StoredForm::Extended80:
        case StoredForm::Integer: break;  // not floating: the callers take the integers apart first
    }
    return f(Extended80Codec{});
}

// The layout of a floating form; nothing for the integers.
constexpr const FloatLayout* floatLayout(StoredForm form) {
    if (form == StoredForm::Integer) return nullptr;
    return withFloatingCodec(form, [](auto codec) { return &decltype(codec)::kLayout; });
}
constexpr const FloatLayout* floatLayout(TypeIndex t) { return floatLayout(storedForm(t)); }

}  // namespace bitlayout

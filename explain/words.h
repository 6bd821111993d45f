// The vocabulary: one Russian word or phrase for each fact, used by every
// sentence of the layer (docs/glossary.md lists them).
#pragma once

#include <string>
#include <string_view>

#include "core/formats/decoded.h"
#include "core/program/catalogue.h"
#include "core/text/separator.h"

namespace bitlayout::explain {

// "знак", "порядок", "целый бит", "мантисса", "биты".
std::string_view fieldName(FieldKind field);

// The class in words: "нормализованное число", "субнормальное число",
// "псевдоноль (порядок не 0, все биты мантиссы 0)", ...
std::string className(const Decoded& d);

// "1 разряд", "23 разряда", "40 разрядов": the noun as Russian counts it.
std::string counted(int64_t n, std::string_view one, std::string_view few, std::string_view many);
std::string bitCount(int64_t n);    // "1 бит", "2 бита", "40 бит"
std::string digitCount(int64_t n);  // "1 цифра", "2 цифры", "55 цифр"

// A field's bits, most significant first.
std::string fieldBits(const BitField& f);

// An integer type's range as the wrap sentence writes it: "0…255".
std::string typeRange(TypeIndex type);

// A power of two: "2^-52".
std::string power(int64_t exp2);

// The bytes of a type, most significant first, as hex: "3F B9 99 …".
std::string hexBytes(TypeIndex type, const uint8_t* bytes);

}  // namespace bitlayout::explain

// The type indices as the core's int-taking calls want them.
#pragma once

#include "core/program/catalogue.h"

namespace bitlayout::test {

inline constexpr int kSingle = toInt(TypeIndex::Single), kReal = toInt(TypeIndex::Real),
                     kDouble = toInt(TypeIndex::Double), kExtended = toInt(TypeIndex::Extended),
                     kByte = toInt(TypeIndex::Byte), kShortInt = toInt(TypeIndex::ShortInt),
                     kWord = toInt(TypeIndex::Word), kInteger = toInt(TypeIndex::Integer),
                     kLongInt = toInt(TypeIndex::LongInt);

}  // namespace bitlayout::test

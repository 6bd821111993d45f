// The misreading the mistake finder named, in a sentence for the student.
#pragma once

#include <string>

#include "core/meaning/mistake.h"
#include "core/text/separator.h"

namespace bitlayout::explain {

// One sentence, ending with a full stop; its numbers (1.f, 0.f) use
// `separator`, the one the student types with.
std::string mistakeSentence(int typeIndex, const Mistake& mistake, DecimalSeparator separator);

}  // namespace bitlayout::explain

// The sentences that say why no text gives the shown bytes.
#pragma once

#include <string_view>

#include "core/meaning/no_answer.h"

namespace bitlayout::explain {

// One sentence for the reason; empty for None.
std::string_view noAnswerSentence(NoAnswer reason);

}  // namespace bitlayout::explain

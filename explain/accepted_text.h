// The accepted numbers in words: which numbers store the shown bits.
#pragma once

#include <span>
#include <string>

#include "core/meaning/accepted.h"
#include "core/text/separator.h"
#include "explain/line.h"

namespace bitlayout::explain {

// "Эти биты хранят все числа от 9.9999997764825820922…e-2 до
// 1.0000000521540641784…e-1, оба конца входят (для текстов до 19 значащих
// цифр)."; for an integer type the wrap ("… дающие при делении на 256
// остаток 44: 44; 300; -212; …"); "Эти биты не хранит ни одно число." The
// ends in their short forms, every digit behind them.
Line acceptedLine(const Accepted& a, DecimalSeparator separator);

// The same for a type's shown bytes.
Line acceptedLine(int typeIndex, std::span<const uint8_t> shown, DecimalSeparator separator);

// An end of the interval: "-0", "0.5", "1.0000000521540641784…e-1" (or
// every digit).
std::string endText(const AcceptedEnd& end, bool whole, DecimalSeparator separator);

}  // namespace bitlayout::explain

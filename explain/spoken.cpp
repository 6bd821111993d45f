/*
 * Rewrites shown lines as Russian text that a voice can read. heard picks the lines that matter
 * for an event, and spoken turns each line into a sentence, reading the bits of a field one by
 * one. The rest goes through spokenText, which scans once from left to right, tries numbers before
 * symbols, and leaves the spacing and punctuation it spoils to tidy. Mantissa digits stay digits,
 * shortened when there are many; exponents and powers are written out by numberWords. The helpers
 * share only constant word tables.
 */
#include "explain/spoken.h"

#include <array>
#include <cstdlib>
#include <initializer_list>
#include <optional>

#include "explain/words.h"

namespace bitlayout::explain {

namespace {

constexpr std::array<std::string_view, 10> kUnits = {"ноль", "один", "два", "три", "четыре",
                                                     "пять", "шесть", "семь", "восемь", "девять"};
constexpr std::array<std::string_view, 10> kTeens = {"десять",     "одиннадцать", "двенадцать",  "тринадцать",
                                                     "четырнадцать", "пятнадцать", "шестнадцать", "семнадцать",
                                                     "восемнадцать", "девятнадцать"};
// The first two entries are never used: 10 to 19 come from kTeens, and smaller numbers have no
// tens word.
constexpr std::array<std::string_view, 10> kTens = {"",         "",          "двадцать",   "тридцать",  "сорок",
                                                    "пятьдесят", "шестьдесят", "семьдесят", "восемьдесят", "девяносто"};
// Entry 0 is a placeholder, as hundreds are said only from 100 up.
constexpr std::array<std::string_view, 10> kHundreds = {"",        "сто",      "двести",  "триста",   "четыреста",
                                                        "пятьсот", "шестьсот", "семьсот", "восемьсот", "девятьсот"};

// The three forms a Russian noun takes after a number: one after 1 or 21, few after 2 to 4, many
// after 5 or 11. The flag matters for the numeral before it: "одна тысяча" but "один миллион".
struct Scale {
    std::string_view one, few, many;
    bool feminine;
};
// From 10^3 up; int64 ends before 10^21.
constexpr std::array<Scale, 6> kScales = {{{"тысяча", "тысячи", "тысяч", true},
                                           {"миллион", "миллиона", "миллионов", false},
                                           {"миллиард", "миллиарда", "миллиардов", false},
                                           {"триллион", "триллиона", "триллионов", false},
                                           {"квадриллион", "квадриллиона", "квадриллионов", false},
                                           {"квинтиллион", "квинтиллиона", "квинтиллионов", false}}};

void append(std::string& out, std::string_view word) {
    // The blank goes before a word, not after it, so the text never ends in one.
    if (!out.empty()) out += ' ';
    out += word;
}

// 1..999, the units of a feminine noun ("одна", "две") where asked.
void triple(std::string& out, int n, bool feminine) {
    if (n >= 100) append(out, kHundreds[static_cast<size_t>(n / 100)]);
    n %= 100;
    // 10 to 19 are single words, so nothing may follow: 315 gives "триста пятнадцать" and stops
    // here.
    if (n >= 10 && n < 20) {
        append(out, kTeens[static_cast<size_t>(n - 10)]);
        return;
    }
    if (n >= 20) append(out, kTens[static_cast<size_t>(n / 10)]);
    n %= 10;
    // A round number is complete already; without this 340 would end in "ноль".
    if (n == 0) return;
    if (feminine && n == 1) append(out, "одна");
    else if (feminine && n == 2) append(out, "две");
    else append(out, kUnits[static_cast<size_t>(n)]);
}

std::string_view nounFor(uint64_t n, const Scale& s) {
    const uint64_t tens = n % 100, last = n % 10;
    // 11 to 14 break the rule of the last digit and must be tested first: 21 takes "тысяча", but
    // 11 and 111 take "тысяч".
    if (tens >= 11 && tens <= 14) return s.many;
    if (last == 1) return s.one;
    if (last >= 2 && last <= 4) return s.few;
    return s.many;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Near the end substr gives a shorter piece, which simply does not match. i may equal the size but
// not exceed it, or substr throws.
bool at(std::string_view s, size_t i, std::string_view what) { return s.substr(i, what.size()) == what; }

constexpr std::string_view kEllipsis = "…";
constexpr std::string_view kEnDash = "–";
constexpr std::string_view kEmDash = "—";
constexpr std::string_view kInfinity = "∞";

// The subscript digits "₀" … "₉": E2 82 80 … E2 82 89.
int subscriptAt(std::string_view s, size_t i) {
    // The third byte carries the digit: E2 82 82 gives 2. Anything else gives -1, so 0 remains a
    // real result.
    if (i + 2 < s.size() + 0 && static_cast<unsigned char>(s[i]) == 0xE2 && static_cast<unsigned char>(s[i + 1]) == 0x82) {
        const auto d = static_cast<unsigned char>(s[i + 2]);
        if (d >= 0x80 && d <= 0x89) return d - 0x80;
    }
    return -1;
}

// A number as written: sign, digits, a separator and more digits, "…"
// where it is cut, an exponent after e, a power after ^.
struct Number {
    char sign = 0;
    // Kept as text, so that a number of any length fits and its zeros are said as written.
    std::string whole, fraction;
    std::string separator;
    bool cut = false;
    bool hasExponent = false;
    int64_t exponent = 0;
    bool isPower = false;
    int64_t power = 0;
    // Index of the first byte after the number, where the caller goes on reading.
    size_t end = 0;
};

// Reads a signed integer at i. On failure i and value stay untouched, so the caller can try it and
// fall back.
bool readInt(std::string_view s, size_t& i, int64_t& value) {
    size_t j = i;
    bool negative = false;
    if (j < s.size() && (s[j] == '-' || s[j] == '+')) negative = s[j++] == '-';
    if (j >= s.size() || !isDigit(s[j])) return false;
    int64_t v = 0;
    int digits = 0;
    while (j < s.size() && isDigit(s[j])) {
        // Eighteen digits stay below 10^18 and fit int64; further digits are stepped over without
        // being added, so v cannot overflow.
        if (++digits <= 18) v = v * 10 + (s[j] - '0');
        ++j;
    }
    if (j < s.size() && isAsciiLetter(s[j])) return false;
    value = negative ? -v : v;
    i = j;
    return true;
}

// Whether a number starts at i: a digit not inside a word, or a sign
// before one where a blank, a bracket or the start stands before the sign.
bool numberStarts(std::string_view s, size_t i) {
    // A digit after a letter or digit belongs to a word or to a number already begun, as the 8 in
    // "x87" does.
    const auto wordBefore = [&](size_t k) { return k > 0 && (isAsciiLetter(s[k - 1]) || isDigit(s[k - 1])); };
    if (isDigit(s[i])) return !wordBefore(i);
    // In "127 - 127" the minus has a blank after it and is an operator; in " -4" it belongs to the
    // number.
    if ((s[i] == '-' || s[i] == '+') && i + 1 < s.size() && isDigit(s[i + 1]))
        return i == 0 || s[i - 1] == ' ' || s[i - 1] == '(';
    return false;
}

std::optional<Number> readNumber(std::string_view s, size_t i) {
    Number n;
    // Expects numberStarts to have accepted i, so there is a character to look at.
    if (s[i] == '-' || s[i] == '+') n.sign = s[i++];
    while (i < s.size() && isDigit(s[i])) n.whole += s[i++];
    // A separator counts only with a digit after it. The comma in "123, степень" therefore stays
    // outside the number and keeps its place as punctuation.
    if (i + 1 < s.size() && (s[i] == '.' || s[i] == ',') && isDigit(s[i + 1])) {
        n.separator = s[i++];
        while (i < s.size() && isDigit(s[i])) n.fraction += s[i++];
    }
    // "…" cuts the number unless a number follows it: then it is a range.
    if (at(s, i, kEllipsis)) {
        // In "0…255" the mark is left unread, so that spokenText can see the range; in "1.6000…"
        // it is taken in as the cut.
        const size_t after = i + kEllipsis.size();
        const bool range = after < s.size() && (isDigit(s[after]) || (s[after] == '-' && after + 1 < s.size() && isDigit(s[after + 1])));
        if (!range) {
            n.cut = true;
            i = after;
        }
    }
    if (i < s.size() && s[i] == 'e') {
        // Tried on a copy: if no integer follows the e, i stays on that letter and the check for
        // letters below rejects the whole number.
        size_t j = i + 1;
        int64_t e = 0;
        if (readInt(s, j, e)) {
            n.hasExponent = true;
            n.exponent = e;
            i = j;
        }
    }
    // Only a plain integer can be the base of a power, as in "2^-126"; after anything else the ^
    // is left for spokenText to put into words.
    if (!n.hasExponent && n.fraction.empty() && !n.cut && i < s.size() && s[i] == '^') {
        size_t j = i + 1;
        int64_t p = 0;
        if (readInt(s, j, p)) {
            n.isPower = true;
            n.power = p;
            i = j;
        }
    }
    // Letters right after the digits make a word ("3F", "2x"), read as written.
    if (i < s.size() && isAsciiLetter(s[i])) return std::nullopt;
    n.end = i;
    return n;
}

int64_t small(const std::string& digits) {
    // More than 18 digits might not fit int64. The text holds digits without a sign, so -1 cannot
    // be mistaken for a value.
    if (digits.size() > 18) return -1;
    return std::strtoll(digits.c_str(), nullptr, 10);
}

std::string sayNumber(const Number& n) {
    std::string out;
    if (n.sign == '-') out += "минус ";
    if (n.sign == '+') out += "плюс ";
    if (n.isPower) {
        const int64_t base = small(n.whole);
        // "2^-4" becomes "два в степени минус четыре"; a base too long for small is said by its
        // digits.
        out += (base >= 0 ? numberWords(base) : n.whole) + " в степени " + numberWords(n.power);
        return out;
    }
    // A cut number is already short: all of its digits are said.
    const int total = n.cut ? 0 : static_cast<int>(n.whole.size() + n.fraction.size());
    // total counts the digits on both sides of the separator, so the limit applies to the number
    // as a whole.
    if (total <= kSpokenDigits) {
        out += n.whole;
        if (!n.fraction.empty()) out += n.separator + n.fraction;
    } else if (static_cast<int>(n.whole.size()) >= kSpokenDigits) {
        // The whole part alone uses up the limit, so neither separator nor fraction is said.
        out += n.whole.substr(0, static_cast<size_t>(kSpokenDigits));
    } else {
        // The fraction gets what the whole part leaves of the limit. Were the limit 5, 3.1415926
        // would be said as 3.1415 and its other 3 digits counted.
        out += n.whole + n.separator + n.fraction.substr(0, static_cast<size_t>(kSpokenDigits) - n.whole.size());
    }
    if (total > kSpokenDigits) out += " и ещё " + digitCount(total - kSpokenDigits);
    if (n.cut) out += " и так далее";
    if (n.hasExponent) out += ", умножить на десять в степени " + numberWords(n.exponent);
    return out;
}

void tidy(std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (const char c : s) {
        // Replacements bring their own blanks, so doubled and leading ones are dropped here.
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        if (c == ',' || c == ':' || c == ';' || c == '.' || c == '?') {
            while (!out.empty() && out.back() == ' ') out.pop_back();
            // A comma next to another mark gives way to it.
            if (c == ',' && !out.empty() && (out.back() == ',' || out.back() == ':' || out.back() == ';')) continue;
            // A stronger mark replaces the comma before it, so a closing bracket followed by a
            // semicolon leaves just the semicolon.
            if (c != ',' && !out.empty() && out.back() == ',') out.pop_back();
            // A text that began with a bracket would otherwise start with a comma.
            if (out.empty() && c == ',') continue;
        }
        out += c;
    }
    while (!out.empty() && (out.back() == ' ' || out.back() == ',')) out.pop_back();
    s = std::move(out);
}

}  // namespace

std::string numberWords(int64_t n) {
    if (n == 0) return std::string(kUnits[0]);
    std::string out;
    // Negated as unsigned, because the smallest int64 has no positive counterpart and -n would
    // overflow.
    uint64_t m = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
    if (n < 0) out = "минус";
    // Seven groups of three digits cover the 19 digits of an int64; groups[0] is the lowest.
    std::array<int, 7> groups{};
    for (int& g : groups) {
        g = static_cast<int>(m % 1000);
        m /= 1000;
    }
    for (int k = static_cast<int>(groups.size()) - 1; k >= 1; --k) {
        const int g = groups[static_cast<size_t>(k)];
        // An empty group is silent, with its noun: 1000005 is "один миллион пять".
        if (g == 0) continue;
        // Group k stands for 1000^k, and the table starts at a thousand, hence k - 1.
        const Scale& scale = kScales[static_cast<size_t>(k - 1)];
        triple(out, g, scale.feminine);
        append(out, nounFor(static_cast<uint64_t>(g), scale));
    }
    // The lowest group has no noun and takes the masculine units: 2001 is "две тысячи один".
    if (groups[0] != 0) triple(out, groups[0], false);
    return out;
}

std::string spokenBits(std::string_view bits, int most) {
    std::string out;
    const int n = static_cast<int>(bits.size());
    for (int i = 0; i < n && i < most; ++i) {
        if (!out.empty()) out += ' ';
        out += bits[static_cast<size_t>(i)];
    }
    // With 23 bits and a limit of 8, eight are read and the other 15 are given as a count.
    if (n > most) out += " и ещё " + bitCount(n - most);
    return out;
}

// The order of the tests matters: infinity with its sign, then numbers with their ranges and
// subscripts, then symbols, and last the plain copy. A number has to be taken whole before its
// sign, point or ^ can be treated as a symbol.
std::string spokenText(std::string_view s) {
    std::string out;
    size_t i = 0;
    while (i < s.size()) {
        // "+∞", "-∞"
        if ((s[i] == '+' || s[i] == '-') && at(s, i + 1, kInfinity) && (i == 0 || s[i - 1] == ' ')) {
            out += s[i] == '-' ? "минус бесконечность" : "плюс бесконечность";
            i += 1 + kInfinity.size();
            continue;
        }
        if (numberStarts(s, i)) {
            const std::optional<Number> first = readNumber(s, i);
            if (!first) {
                while (i < s.size() && (isDigit(s[i]) || isAsciiLetter(s[i]))) out += s[i++];
                continue;
            }
            size_t j = first->end;
            // A range: "0…255", "31–24".
            const bool dots = at(s, j, kEllipsis), dash = at(s, j, kEnDash);
            if (dots || dash) {
                // A range needs a number on both sides: "31–24" becomes "с 31 по 24". If the
                // second cannot be read, the first is said alone and the mark is handled as a
                // symbol on a later turn.
                const size_t from = j + (dots ? kEllipsis.size() : kEnDash.size());
                if (from < s.size() && numberStarts(s, from)) {
                    if (const std::optional<Number> second = readNumber(s, from)) {
                        out += std::string(dots ? "от " : "с ") + sayNumber(*first) + (dots ? " до " : " по ") + sayNumber(*second);
                        i = second->end;
                        continue;
                    }
                }
            }
            // "(4962 цифры)": the count of a cut number's digits.
            const bool count = i > 0 && s[i - 1] == '(' && at(s, j, " цифр");
            // The bracket is looked up in the source, since in the output it has already become a
            // comma.
            if (count) out += "всего ";
            out += sayNumber(*first);
            i = j;
            if (const int base = subscriptAt(s, i); base >= 0) {
                // The subscript after a number is its base, collected digit by digit, three bytes
                // each: ₁₀ gives 10.
                int value = 0;
                while (subscriptAt(s, i) >= 0) {
                    value = value * 10 + subscriptAt(s, i);
                    i += 3;
                }
                (void)base;
                out += value == 2 ? " в двоичной записи" : value == 10 ? " в десятичной записи" : " по основанию " + std::to_string(value);
            }
            continue;
        }
        // Consumes the written form and adds the spoken one only on a match, so the chain of ||
        // below stops at the first that fits.
        const auto replace = [&](std::string_view written, std::string_view said) {
            if (!at(s, i, written)) return false;
            out += said;
            i += written.size();
            return true;
        };
        // A dash right after a colon stands for a missing value, as in "ответ: —", and is read as
        // "нет". This must come before the general rule that turns a dash into a comma. tidy drops
        // the comma added here if nothing follows.
        if (!out.empty() && out.back() == ' ' && at(s, i, kEmDash) && out.size() >= 2 && out[out.size() - 2] == ':') {
            out += "нет,";
            i += kEmDash.size();
            continue;
        }
        // Longer forms must precede their parts: a quoted comma or point is named as a word before
        // the bare quotes are dropped, and " - " needs its blanks so that a hyphen within a word
        // is kept.
        if (replace(" - ", " минус ") || replace(" + ", " плюс ") || replace("≠", " не равно ") || replace("=", " равно ") || replace("*", " умножить на ") ||
            replace("×", " умножить на ") || replace("÷", " разделить на ") || replace("·", ",") || replace(kEmDash, ",") || replace(kEnDash, ",") ||
            replace(kEllipsis, " и так далее") || replace(kInfinity, "бесконечность") || replace("≈", " примерно ") ||
            replace("«,»", "запятая") || replace("«.»", "точка") || replace("«", "") || replace("»", "") || replace("\"", "") || replace("(", ", ") || replace(")", ",") ||
            replace("ед. ", "единицы ") || replace("^", " в степени "))
            continue;
        // A subscript that does not follow a number is an index, not a base, and is said as a
        // plain digit.
        if (const int d = subscriptAt(s, i); d >= 0) {
            out += std::to_string(d);
            i += 3;
            continue;
        }
        // Copies one byte; a UTF-8 letter passes through in several turns, unchanged.
        out += s[i++];
    }
    tidy(out);
    return out;
}

std::string spoken(const Line& line) {
    // A field's bits are read one by one: "знак: 0, плюс", "порядок: 0 1 1 …, равно 1019".
    if (line.kind == LineKind::Field) {
        const size_t colon = line.text.find(": ");
        if (colon != std::string::npos) {
            size_t end = colon + 2;
            while (end < line.text.size() && (line.text[end] == '0' || line.text[end] == '1')) ++end;
            // Without this branch 01111011 would be read as one decimal number. A field whose text
            // does not begin with bits falls through to spokenText.
            if (end > colon + 2) {
                std::string out = spokenText(line.text.substr(0, colon)) + ": " +
                                  spokenBits(std::string_view(line.text).substr(colon + 2, end - colon - 2));
                const std::string rest = spokenText(std::string_view(line.text).substr(end));
                // The rest is tidied separately and so has lost its leading comma; one is put back
                // unless it starts with a semicolon. "знак: 0 (плюс)" becomes "знак: 0, плюс".
                if (!rest.empty()) out += (rest[0] == ';' ? "" : ", ") + rest;
                return out;
            }
        }
    }
    return spokenText(line.text);
}

Lines heard(Heard what, const Lines& shown) {
    // Goes kind by kind, so the result follows the order of the list given, not the order on the
    // screen.
    const auto all = [&shown](std::initializer_list<LineKind> kinds) {
        Lines out;
        for (const LineKind k : kinds)
            for (const Line& l : shown)
                if (l.kind == k) out.push_back(l);
        return out;
    };
    switch (what) {
        case Heard::Converted: {
            // The error in words is its last line: "хранится на … больше введённого", the wrap, or that it is exact.
            Lines out = all({LineKind::Value, LineKind::Status, LineKind::Refusal});
            // Searched from the end and stopped at the first hit, so the error lines before the
            // last are not spoken.
            for (auto l = shown.rbegin(); l != shown.rend(); ++l)
                if (l->kind == LineKind::Error) {
                    out.push_back(*l);
                    break;
                }
            // The class comes last, after the value and the error.
            for (const Line& l : all({LineKind::Class})) out.push_back(l);
            return out;
        }
        case Heard::Changed: return all({LineKind::Value, LineKind::Status, LineKind::Note});
        case Heard::Drawn: return all({LineKind::Question});
        case Heard::Verdict: return all({LineKind::Verdict});
        case Heard::Answer: return all({LineKind::Answer});
        case Heard::Refused: return all({LineKind::Refusal});
    }
    return {};
}

std::string spoken(const Lines& lines) {
    std::string out;
    for (const Line& l : lines) {
        std::string s = spoken(l);
        // Skipped before back() is called, which needs a non-empty string.
        if (s.empty()) continue;
        // A line that ends in a colon leads into the next one.
        if (s.back() != '.' && s.back() != '?' && s.back() != '!' && s.back() != ':') s += '.';
        if (!out.empty()) out += ' ';
        out += s;
    }
    return out;
}

}  // namespace bitlayout::explain

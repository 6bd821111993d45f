/*
 * Reads bytes from text in one of several notations and writes them in a chosen one. readByteForm
 * trims the text and tries bits, a prefixed word, a C array, a Pascal array and a plain dump; a
 * reader returns nullopt when the text is not in its notation, and the next is tried. Once a
 * notation fits, a wrong number of bytes ends the search with a WrongCount result. Bytes are kept
 * in memory order, so bits and words, written highest byte first, are reversed on the way in and
 * out.
 */
#include "core/text/byte_forms.h"

#include <optional>
#include <vector>

namespace bitlayout {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Gives -1 for any other character, which the readers also use as their test for a hex digit.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

ByteFormRead wrongCount(ByteForm form, size_t found) {
    ByteFormRead r;
    r.status = ByteFormStatus::WrongCount;
    r.form = form;
    // The cap of 2^30 keeps the count within the range of int.
    r.found = static_cast<int>(std::min<size_t>(found, 1u << 30));
    return r;
}

ByteFormRead read(ByteForm form, const std::vector<uint8_t>& memoryOrder, int count) {
    // The count found is told in the form's own unit: three bytes are 3 elements in an array but 6
    // digits in a dump or word.
    if (memoryOrder.size() != static_cast<size_t>(count))
        return wrongCount(form, form == ByteForm::CArray || form == ByteForm::PascalArray ? memoryOrder.size()
                                                                                         : 2 * memoryOrder.size());
    ByteFormRead r;
    r.status = ByteFormStatus::Read;
    r.form = form;
    // The size check above limits this loop to count, which readByteForm has held to
    // kMaxFormBytes.
    for (size_t i = 0; i < memoryOrder.size(); ++i) r.bytes[i] = memoryOrder[i];
    return r;
}

// Hex digits in groups of whole bytes: the groups apart by blanks, or by
// one '-' or ':' with blanks beside it, as dump tools print them. Nothing
// when the text is no dump; a group of an odd length is a dump with a digit
// missing or one too many, flagged `odd`.
struct Dump {
    std::vector<uint8_t> bytes;
    size_t digits = 0;
    bool odd = false;
};

// Each turn takes one run of hex digits and the gap after it. A run of no digits, as before a
// leading mark, ends the reading. "12-34" gives two bytes, while "12--34" and "12-" give nothing.
std::optional<Dump> readDump(std::string_view s) {
    Dump d;
    size_t at = 0;
    while (at < s.size()) {
        const size_t start = at;
        while (at < s.size() && hexValue(s[at]) >= 0) ++at;
        const size_t length = at - start;
        if (length == 0) return std::nullopt;
        d.digits += length;
        d.odd = d.odd || length % 2 != 0;
        // Only whole pairs become bytes, so "123" leaves the byte 0x12 with digits at 3 and odd
        // set. The bytes are therefore incomplete whenever odd is set, and callers must test it
        // first.
        for (size_t k = start; k + 1 < at; k += 2)
            d.bytes.push_back(static_cast<uint8_t>(hexValue(s[k]) << 4 | hexValue(s[k + 1])));
        int marks = 0;
        const size_t gap = at;
        while (at < s.size() && (isBlank(s[at]) || s[at] == '-' || s[at] == ':')) marks += isBlank(s[at++]) ? 0 : 1;
        // Text that ends in a gap is refused; since callers pass trimmed text, such a gap holds a
        // mark.
        if (marks > 1 || (at == s.size() && at != gap)) return std::nullopt;
    }
    return d;
}

// One element of a byte array: a hex byte after `hexPrefix` (one or two
// digits), or a decimal 0..255 written without leading zeros.
std::optional<uint8_t> arrayElement(std::string_view e, std::string_view hexPrefix) {
    const auto prefixed = [&] {
        // A bare prefix does not count as prefixed. It goes on to the decimal branch, which
        // refuses both "0x" and "$".
        if (e.size() <= hexPrefix.size()) return false;
        for (size_t i = 0; i < hexPrefix.size(); ++i)
            if ((e[i] | 0x20) != (hexPrefix[i] | 0x20)) return false;  // 0x and 0X alike
        return true;
    };
    if (prefixed()) {
        const std::string_view digits = e.substr(hexPrefix.size());
        if (digits.size() > 2) return std::nullopt;
        int v = 0;
        for (char c : digits) {
            if (hexValue(c) < 0) return std::nullopt;
            v = v * 16 + hexValue(c);
        }
        return static_cast<uint8_t>(v);
    }
    // Three digits at most keep v to 999, so it cannot overflow before the test against 255. "0"
    // passes, "07" does not.
    if (e.empty() || e.size() > 3 || (e.size() > 1 && e[0] == '0')) return std::nullopt;
    int v = 0;
    for (char c : e) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    if (v > 255) return std::nullopt;
    return static_cast<uint8_t>(v);
}

// A declaration's left side up to its '=': names, blanks, bounds and the
// punctuation of `extra`, as "unsigned char x[4]" or "const x: array[0..3] of Byte".
bool declarationHead(std::string_view head, std::string_view extra) {
    head = trimmed(head);
    // An array may stand alone, without a declaration.
    if (head.empty()) return true;
    if (head.back() != '=') return false;
    head.remove_suffix(1);
    // An '=' needs something before it: "= {1}" is refused.
    if (trimmed(head).empty()) return false;
    for (char c : head) {
        const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!word && !isBlank(c) && c != '[' && c != ']' && extra.find(c) == std::string_view::npos) return false;
    }
    return true;
}

// An array between `open` and `close`, perhaps inside its declaration;
// C allows a comma after the last element, Pascal does not.
std::optional<std::vector<uint8_t>> readArray(std::string_view s, char open, char close, std::string_view hexPrefix,
                                              std::string_view headExtra, bool trailingComma) {
    // The first opening and the last closing bracket bound the array. Nested brackets thus end up
    // inside an element, where arrayElement refuses them.
    const size_t from = s.find(open);
    const size_t to = s.rfind(close);
    if (from == std::string_view::npos || to == std::string_view::npos || to < from) return std::nullopt;
    if (!declarationHead(s.substr(0, from), headExtra)) return std::nullopt;
    const std::string_view tail = trimmed(s.substr(to + 1));
    if (!tail.empty() && tail != ";") return std::nullopt;
    std::string_view inner = trimmed(s.substr(from + 1, to - from - 1));
    std::vector<uint8_t> bytes;
    // Empty brackets still count as an array, so the caller reports 0 elements found instead of
    // trying other notations.
    if (inner.empty()) return bytes;
    // Just one comma is dropped: "{1,}" gives one byte, but "{1,,}" fails on the empty element
    // left behind.
    if (trailingComma && inner.back() == ',') inner = trimmed(inner.substr(0, inner.size() - 1));
    while (true) {
        const size_t comma = inner.find(',');
        const std::optional<uint8_t> b = arrayElement(trimmed(inner.substr(0, comma)), hexPrefix);
        if (!b) return std::nullopt;
        bytes.push_back(*b);
        if (comma == std::string_view::npos) return bytes;
        inner = inner.substr(comma + 1);
    }
}

}  // namespace

std::string_view formKey(ByteForm form) {
    switch (form) {
        case ByteForm::Bits: return "bits";
        case ByteForm::MemoryHex: return "memory";
        case ByteForm::ValueWord: return "word";
        case ByteForm::CArray: return "c";
        // Leaves the switch for the final return, which also takes any value the cases do not
        // name.
        case ByteForm::PascalArray: break;
    }
    return "pascal";
}

FormUnit formUnit(ByteForm form) {
    switch (form) {
        case ByteForm::Bits: return FormUnit::Bit;
        case ByteForm::MemoryHex:
        case ByteForm::ValueWord: return FormUnit::HexDigit;
        case ByteForm::CArray:
        case ByteForm::PascalArray: break;
    }
    return FormUnit::Element;
}

// Four bytes make 32 bits, 8 hex digits or 4 elements, the same units in which wrongCount reports
// what was found.
int unitsFor(ByteForm form, int count) {
    switch (formUnit(form)) {
        case FormUnit::Bit: return 8 * count;
        case FormUnit::HexDigit: return 2 * count;
        case FormUnit::Element: break;
    }
    return count;
}

ByteFormRead readByteForm(std::string_view text, int count) {
    const std::string_view s = trimmed(text);
    // From here on count is 1 to kMaxFormBytes, which the casts to size_t and the indexing of
    // r.bytes rely on.
    if (s.empty() || count < 1 || count > kMaxFormBytes) return {};

    // 0s and 1s alone: bits when there are as many as the type's, grouped
    // in any way; else a dump, which reads them as hex digits.
    if (s.find_first_not_of("01 \t\r\n") == std::string_view::npos) {
        size_t bits = 0;
        for (char c : s) bits += c == '0' || c == '1' ? 1 : 0;
        if (bits == static_cast<size_t>(8 * count)) {
            ByteFormRead r;
            r.status = ByteFormStatus::Read;
            r.form = ByteForm::Bits;
            size_t k = 0;  // the k-th digit is bit 8 * count - 1 - k
            for (char c : s) {
                if (c != '0' && c != '1') continue;
                // For two bytes the first digit is bit 15, which sets 0x80 in byte 1.
                const size_t bit = static_cast<size_t>(8 * count) - 1 - k++;
                if (c == '1') r.bytes[bit / 8] = static_cast<uint8_t>(r.bytes[bit / 8] | 1u << (bit % 8));
            }
            return r;
        }
        const std::optional<Dump> d = readDump(s);
        // For a one-byte type "01" is a dump of the byte 0x01, whereas "0101" is too long for that
        // and is reported as 4 bits.
        if (d && !d->odd && d->bytes.size() == static_cast<size_t>(count)) return read(ByteForm::MemoryHex, d->bytes, count);
        // More digits than a dump of the type has: meant as bits.
        if (bits > static_cast<size_t>(2 * count) || !d) return wrongCount(ByteForm::Bits, bits);
        return wrongCount(ByteForm::MemoryHex, d->digits);
    }

    if (s.starts_with("0x") || s.starts_with("0X") || s.starts_with("$")) {
        const std::string_view digits = s.substr(s[0] == '$' ? 1 : 2);
        bool allHex = !digits.empty();
        for (char c : digits) allHex = allHex && hexValue(c) >= 0;
        // A prefix with anything but hex digits after it is no word and falls through to the array
        // readers.
        if (allHex) {
            // The length must match exactly, leading zeros included: for two bytes 0x0001 fits,
            // while 0x1 reports 1 digit found.
            if (digits.size() != static_cast<size_t>(2 * count)) return wrongCount(ByteForm::ValueWord, digits.size());
            std::vector<uint8_t> bytes(static_cast<size_t>(count));
            for (int i = 0; i < count; ++i) {
                // In 0x1234 byte 0 takes its digits from position 2 and becomes 0x34; byte 1
                // becomes 0x12.
                const size_t at = static_cast<size_t>(2 * (count - 1 - i));  // byte i's digits, counted from the left
                bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(hexValue(digits[at]) << 4 | hexValue(digits[at + 1]));
            }
            return read(ByteForm::ValueWord, bytes, count);
        }
    }

    if (const auto a = readArray(s, '{', '}', "0x", "", true)) return read(ByteForm::CArray, *a, count);
    // The head of a Pascal declaration may also hold ':' and '.', for the type and the bounds.
    if (const auto a = readArray(s, '(', ')', "$", ":.", false)) return read(ByteForm::PascalArray, *a, count);

    if (const std::optional<Dump> d = readDump(s)) {
        // Tested before the byte count, because the whole pairs alone could match it: "12 3" holds
        // one full byte, yet for a one-byte type it is reported as 3 digits.
        if (d->odd) return wrongCount(ByteForm::MemoryHex, d->digits);
        return read(ByteForm::MemoryHex, d->bytes, count);
    }
    return {};
}

// For 1 to kMaxFormBytes bytes the text reads back through readByteForm as the same form and
// bytes, given their number as count. A change to the punctuation here must stay within what
// declarationHead and readArray accept.
std::string writeByteForm(ByteForm form, std::span<const uint8_t> bytes) {
    const size_t n = bytes.size();
    const auto hex = [](uint8_t b) { return std::string{kHexDigits[b >> 4], kHexDigits[b & 15]}; };
    std::string out;
    const auto list = [&](std::string_view prefix) {
        for (size_t i = 0; i < n; ++i) out += (i == 0 ? "" : ", ") + std::string(prefix) + hex(bytes[i]);
    };
    switch (form) {
        case ByteForm::Bits:
            // The index is tested before it is lowered, so the unsigned i ends after byte 0 and an
            // empty span runs no turn.
            for (size_t i = n; i-- > 0;) {
                if (i + 1 != n) out += ' ';
                for (int b = 7; b >= 0; --b) out += ((bytes[i] >> b) & 1u) != 0 ? '1' : '0';
            }
            break;
        case ByteForm::MemoryHex:
            for (size_t i = 0; i < n; ++i) out += (i == 0 ? "" : " ") + hex(bytes[i]);
            break;
        case ByteForm::ValueWord:
            out = "0x";
            for (size_t i = n; i-- > 0;) out += hex(bytes[i]);
            break;
        case ByteForm::CArray:
            out = "unsigned char x[" + std::to_string(n) + "] = {";
            list("0x");
            out += "};";
            break;
        case ByteForm::PascalArray:
            // Pascal bounds are inclusive, so four bytes give 0..3. Zero is handled apart because
            // n - 1 would wrap around to a huge number.
            out = "const x: array[0.." + std::to_string(n == 0 ? 0 : n - 1) + "] of Byte = (";
            list("$");
            out += ");";
            break;
    }
    return out;
}

}  // namespace bitlayout

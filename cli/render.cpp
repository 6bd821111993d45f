/*
 * Draws a value as monospaced text and makes strings fit for JSON or a terminal. The picture is
 * built from separate screen lines that share one coordinate system, in which the highest byte's
 * grid stands leftmost, so captions, bits, dashes and hex line up only while they all take their
 * positions from the same column function. The escaping functions walk their input byte by byte or
 * by whole UTF-8 characters and never fail on malformed text.
 */
#include "cli/render.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <vector>

#include "core/program/catalogue.h"
#include "core/text/separator.h"
#include "core/program/types_table.h"

namespace bitlayout::cli {

namespace {

constexpr int kByteWidth = kGridColumns + 1;  // eight cells and a blank

// One screen line as cells of one character each (UTF-8 text per cell).
class Line {
public:
    explicit Line(int width) : cells_(static_cast<size_t>(width), " ") {}
    // A cell outside the line is dropped silently, so callers need not clip what they write.
    void put(int x, std::string_view ch) {
        if (x >= 0 && x < static_cast<int>(cells_.size())) cells_[static_cast<size_t>(x)] = std::string(ch);
    }
    void write(int x, std::string_view text) {
        for (size_t i = 0; i < text.size();) {
            // A malformed byte has length 0; counting it as one cell keeps the loop moving.
            const size_t len = std::max<size_t>(1, utf8SequenceLength(text.substr(i)));
            put(x++, text.substr(i, len));
            i += len;
        }
    }
    std::string str() const {
        std::string out;
        for (const std::string& c : cells_) out += c;
        while (!out.empty() && out.back() == ' ') out.pop_back();
        return out;
    }

private:
    std::vector<std::string> cells_;
};

// With four bytes, grid 4 starts at x = 0 and grid 1 at (4 - 1) * 9 = 27.
int columnX(int n, int grid, int column) { return (n - grid) * kByteWidth + column; }
int columnX(int n, GridCell cell) { return columnX(n, cell.grid, cell.column); }

}  // namespace

std::string picture(int type, const ByteGrids& grids, const ValueBuffer& bytes) {
    const int n = typeSize(type);
    // The extra room lets a sign caption that starts over the last byte run on past the bits
    // without being cut.
    const int width = n * kByteWidth + static_cast<int>(kSignBitCaption.size());
    const uint16_t labels = captionLabels(type);
    std::string out;

    for (int label = 1; label <= kCaptionLabelCount; ++label) {
        const CaptionPlace& place = captionPlace(label);
        // Bit label - 1 of the mask says whether the type uses the label. A sign label whose grid
        // lies beyond the type's bytes is left out.
        if ((labels & (1u << (label - 1))) == 0 || place.role != CaptionRole::SignBit || place.first.grid > n) continue;
        const int x = columnX(n, place.first);
        Line caption(width), arrow(width);
        caption.write(x, kSignBitCaption);
        arrow.put(x, "|");
        out += caption.str() + "\n" + arrow.str() + "\n";
    }

    out += screenBits(grids, n) + "\n";

    // The significand labels join into one dashed line, as on screen.
    int left = width, right = -1;
    for (int label = 1; label <= kCaptionLabelCount; ++label) {
        const CaptionPlace& place = captionPlace(label);
        if ((labels & (1u << (label - 1))) == 0 || place.role != CaptionRole::Significand) continue;
        left = std::min(left, columnX(n, place.first));
        right = std::max(right, columnX(n, place.last));
    }
    // right keeps its starting value of -1 when no significand label applies, and then the whole
    // line is left out.
    if (right >= 0) {
        Line significand(width);
        for (int x = left; x <= right; ++x) significand.put(x, "-");
        // Written after the dashes so that the caption replaces some of them.
        significand.write(columnX(n, 3, 0) + 3, kSignificandCaption);
        out += significand.str() + "\n";
    }

    Line hex(width);
    const std::string pairs = hexBytes(bytes, n);
    // Each byte takes three characters in pairs, two digits and a separator, so byte 2 starts at
    // 6. Byte i belongs under grid i + 1.
    for (int i = 0; i < n; ++i) hex.write(columnX(n, i + 1, 0), std::string_view(pairs).substr(static_cast<size_t>(3 * i), 2));
    out += hex.str() + "\n";
    return out;
}

std::string typesTable() {
    std::array<size_t, kTypesTableColumns> widths{};
    for (const auto& row : kTypesTable)
        for (size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], row[c].size());
    std::string out;
    for (const auto& row : kTypesTable) {
        std::string line;
        for (size_t c = 0; c < row.size(); ++c) {
            line += row[c];
            // Padding is the column's widest entry plus two blanks; the last column gets none.
            if (c + 1 < row.size()) line.append(widths[c] + 2 - row[c].size(), ' ');
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out += line + "\n";
    }
    return out;
}

std::string jsonString(std::string_view text) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out = "\"";
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const size_t len = utf8SequenceLength(text.substr(i));
        // Only one byte is skipped, so a valid character right after a broken one survives; two
        // broken bytes give two replacement characters.
        if (len == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            out += "\\u00";
            out += kDigits[c >> 4];
            out += kDigits[c & 15];
        } else {
            out.append(text.substr(i, len));
        }
        i += len;
    }
    return out + "\"";
}

// A message as a terminal should show it: a control character of a quoted
// input (the carriage return of a file with CRLF endings would move back
// over the message) as an escape, \r, \n, \t or \xNN, C1 controls as the
// escapes of their two UTF-8 bytes; the rest as it stands.
DecimalSeparator localeSeparator() {
    // The companion reads the user's LC_NUMERIC once, for this symbol only.
    std::setlocale(LC_NUMERIC, "");
    // Copied into a string because the next setlocale call may overwrite what localeconv points
    // to.
    const std::string symbol = std::localeconv()->decimal_point;
    // Back to "C", so that C library number formatting elsewhere in the process keeps its point.
    std::setlocale(LC_NUMERIC, "C");
    return DecimalSeparator::fromLocaleSymbol(symbol);
}

std::string visible(std::string_view message) {
    std::string out;
    char escape[5];
    for (size_t i = 0; i < message.size(); ++i) {
        const auto c = static_cast<unsigned char>(message[i]);
        // C1 controls are C2 80 to C2 9F in UTF-8. The mask 0xE0 keeps the top three bits, so C2
        // 85 matches and C2 A0, a no-break space, does not.
        const bool c1 = c == 0xC2 && i + 1 < message.size() && (static_cast<unsigned char>(message[i + 1]) & 0xE0) == 0x80;
        if (c == '\r' || c == '\n' || c == '\t') {
            out += c == '\r' ? "\\r" : c == '\n' ? "\\n" : "\\t";
        } else if (c < 0x20 || c == 0x7F || c1) {
            for (size_t k = 0; k < (c1 ? 2u : 1u); ++k) {
                std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(message[i + k]));
                out += escape;
            }
            // The second byte of a C1 pair is already written; the loop's own increment passes the
            // first.
            i += c1 ? 1 : 0;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace bitlayout::cli

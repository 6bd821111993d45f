/*
 * Writes one set of exercise variants in six text formats: a styled web page, a simpler page for
 * printing through rich text, Moodle XML, GIFT, CSV and JSON. Every writer walks variants and then
 * questions, takes its sentences from the explain layer, and builds the whole output in one
 * string. The two pages print the tasks first and a key with the answers at the end, while the
 * other formats carry each answer beside its question. Text is escaped at the point where it
 * enters a format, so the shared helpers that return plain text leave that to their callers.
 */
#include "sheet/render.h"

#include <span>

#include "core/meaning/accepted.h"
#include "explain/accepted_text.h"
#include "explain/sheet_text.h"

namespace bitlayout::sheet {

namespace {

// A view into the question's own bytes, cut to the length of its type. Nothing is copied, so the
// question must outlive the span.
std::span<const uint8_t> shownOf(const Question& q) {
    return std::span(q.bytes).first(static_cast<size_t>(typeSize(q.type)));
}

// Works in one pass over the source, so the ampersands it writes are not escaped again. An
// apostrophe passes unchanged, which suits element text and attributes in double quotes.
std::string xmlEscaped(std::string_view s) {
    std::string out;
    for (const char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string jsonString(std::string_view s) {
    std::string out = "\"";
    for (const char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out += kHex[(c >> 4) & 15];
            out += kHex[c & 15];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// GIFT's special characters are written with a backslash.
std::string giftEscaped(std::string_view s) {
    std::string out;
    for (const char c : s) {
        // The backslash is in the list itself, otherwise one in the text would be taken as the
        // escape of the character after it.
        if (c == '~' || c == '=' || c == '#' || c == '{' || c == '}' || c == ':' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

std::string csvField(std::string_view s) {
    // Quotes are added only where the text needs them, and an inner quote is doubled: a"b becomes
    // "a""b". A semicolon also counts, because spreadsheets in locales with a decimal comma split
    // columns on it.
    if (s.find_first_of(",\"\n;") == std::string_view::npos) return std::string(s);
    std::string out = "\"";
    for (const char c : s) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// The bytes in memory order, as show --format hex prints them.
std::string hexOf(const Question& q) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string hex;
    // Counts up from byte 0, the opposite of the bit cells, which begin with the highest byte.
    for (int b = 0; b < typeSize(q.type); ++b) {
        if (b != 0) hex += ' ';
        hex += kHex[q.bytes[static_cast<size_t>(b)] >> 4];
        hex += kHex[q.bytes[static_cast<size_t>(b)] & 15];
    }
    return hex;
}

// These words are data in the CSV and JSON outputs, not captions, so changing one changes both
// formats.
std::string kindName(QuestionKind k) { return k == QuestionKind::Number ? "number" : "bits"; }

// What the question gives: the bits of a number question, the number of a bits question.
std::string given(const Question& q) {
    if (q.kind == QuestionKind::Bits) return q.answer.text.str();
    // rightAnswer of a bits question is its bit string, so a copy with the kind switched yields
    // the bits that a number question shows. The copy leaves the caller's question as it was.
    Question asBits = q;
    asBits.kind = QuestionKind::Bits;
    return explain::rightAnswer(asBits);
}

// The second accepted spelling of a bits answer, for a student who types the digits without gaps.
// It makes sense only for a bits question, since it starts from that question's right answer.
std::string bitsNoBlanks(const Question& q) {
    std::string b = explain::rightAnswer(q);
    std::erase(b, ' ');
    return b;
}

// A number inside the interval for a numerical question, with a tolerance
// of a quarter of the distance to the nearer end, cut to two digits, so that the
// site's range stays inside the interval.
struct Numerical {
    std::string answer, tolerance;
};
// Returns answer and tolerance as text ready for the quiz formats. Callers first check that the
// question asks for a number, that an answer was found and that numericalFits accepts the type.
Numerical numerical(const Question& q) {
    const Accepted a = acceptedNumbers(q.type, shownOf(q));
    // A wrapping integer has one exact value to give, so no deviation is allowed.
    if (a.kind == AcceptedKind::Wrap) return {std::to_string(a.value), "0"};
    // The optional is dereferenced directly, so the answer text must parse as a floating number
    // with the default separator.
    const BigDecimal v = *BigDecimal::fromFloatingText(q.answer.text, {});
    const BigDecimal below = v - a.low.value, above = a.high.value - v;
    // The tolerance applies on both sides alike, so the nearer end decides. With ends 0.9 and 1.3
    // around 1.0 the distances are 0.1 and 0.3, and a quarter of the smaller is 0.025. The factor
    // of four leaves ample room for shortening to two digits.
    const BigDecimal nearer = compare(below, above) < 0 ? below : above;
    return {q.answer.text.str(), nearer.timesPow2(-2).roundedText(2, {})};
}

// The index is zero-based and shown from 1. The student's name goes in unescaped, so the caller
// must escape the result for its format.
std::string questionName(const Variant& v, size_t i) {
    return explain::variantCaption(v.seed) + (v.student.empty() ? "" : ", " + v.student) + ", " +
           explain::questionCaption(static_cast<int>(i + 1));
}

std::string feedbackHtml(const Question& q, DecimalSeparator sep, bool asText) {
    std::string out;
    for (const explain::Line& l : explain::questionFeedback(q, sep)) out += "<p>" + xmlEscaped(l.text) + "</p>";
    // A bits question gets the hint about blanks even when asText is set, as it is for every bits
    // question in both quiz formats. The hint about comparison as text is left for number
    // questions sent as short answers.
    if (q.kind == QuestionKind::Bits) out += "<p>" + xmlEscaped(explain::bitsWithOrWithoutBlanks()) + "</p>";
    else if (asText) out += "<p>" + xmlEscaped(explain::comparedAsText(q.type)) + "</p>";
    return out;
}

std::string cdata(const std::string& s) {
    std::string safe = s;
    // A "]]>" inside the text would close the section early, so it is split over two sections:
    // a]]>b becomes a]]]]><![CDATA[>b. The replacement itself contains "]]>" two characters in;
    // stepping 6 ahead passes it, otherwise the loop would find its own output without end.
    for (size_t at = 0; (at = safe.find("]]>", at)) != std::string::npos; at += 6) safe.replace(at, 3, "]]]]><![CDATA[>");
    return "<![CDATA[" + safe + "]]>";
}

// The bits as byte groups, each with its byte number over it, that wrap
// to the next line where a page is too narrow (an Extended's 80 cells);
// empty cells for the student to fill in.
std::string bitCells(const Question& q, bool empty) {
    const int n = typeSize(q.type);
    std::string out = "<div class=\"bits\">";
    // Highest byte first, and bit 7 first within a byte, so the cells read from the most
    // significant bit to the least. The caption keeps the byte's index in memory, so byte 0 stands
    // last.
    for (int i = n - 1; i >= 0; --i) {
        out += "<table class=\"byte\"><tr><th colspan=\"8\">" + std::string(explain::byteCaptionShort()) + " " +
               std::to_string(i) + "</th></tr><tr>";
        for (int b = 7; b >= 0; --b)
            out += "<td>" + std::string(empty ? "" : ((q.bytes[static_cast<size_t>(i)] >> b & 1) != 0 ? "1" : "0")) +
                   "</td>";
        out += "</tr></table>";
    }
    return out + "</div>";
}

// A row of the answer key: the number, the type, what was given, the
// answer, and for a number question the numbers that store its bits.
std::string keyRow(const Question& q, size_t i, DecimalSeparator separator, std::string_view lastCell) {
    // Stays empty for a bits question, where the accepted numbers would say nothing about the
    // answer; the cell itself is still written, so the row keeps its five columns.
    const std::string accepted = q.kind == QuestionKind::Number ? explain::acceptedLine(q.type, shownOf(q), separator).text : "";
    // lastCell is the opening tag of the fifth cell and goes in as markup, because one page marks
    // that cell with a class and the other has no stylesheet.
    return "<tr><td>" + std::to_string(i + 1) + "</td><td>" + std::string(typeName(q.type)) + "</td><td>" + xmlEscaped(given(q)) +
           "</td><td>" + xmlEscaped(explain::rightAnswer(q)) + "</td>" + std::string(lastCell) + xmlEscaped(accepted) + "</td></tr>\n";
}

// Page breaks are given under both the current and the older property names, and the last page
// drops its break so that no blank sheet follows. In the key, the fixed layout makes the column
// widths binding, and break-all lets a long run of bits wrap inside its 40 mm column, while the
// prose column breaks between words.
constexpr std::string_view kStyle = R"(
@page { size: A4; margin: 12mm 14mm; }
body { font-family: "DejaVu Sans", sans-serif; font-size: 11pt; color: #000; }
.page { break-after: page; page-break-after: always; }
.page:last-child { break-after: auto; page-break-after: auto; }
header { display: flex; justify-content: space-between; border-bottom: 1.5pt solid #000; margin-bottom: 4mm; }
header h1 { font-size: 15pt; margin: 0 0 2mm 0; }
.who { font-size: 11pt; }
.question { break-inside: avoid; page-break-inside: avoid; margin-bottom: 3mm; }
.question h2 { font-size: 11pt; margin: 0 0 1mm 0; }
.question p { margin: 0 0 1.5mm 0; }
.bits { display: flex; flex-wrap: wrap; gap: 1.2mm 2mm; }
table.byte { border-collapse: collapse; font-family: "DejaVu Sans Mono", monospace; font-size: 9pt; }
table.byte th { font-weight: normal; font-size: 7pt; text-align: center; padding: 0 0 0.5mm 0; }
table.byte td { border: 0.6pt solid #000; width: 3.7mm; height: 4.6mm; text-align: center; padding: 0; }
.box { border: 1pt solid #000; height: 8mm; margin-top: 1.5mm; width: 120mm; position: relative; }
.box span { position: absolute; top: -0.5mm; left: 1.5mm; font-size: 7pt; }
table.key { border-collapse: collapse; width: 100%; table-layout: fixed; font-size: 8.5pt; margin-bottom: 5mm; }
table.key col.n { width: 9mm; } table.key col.type { width: 18mm; } table.key col.bits { width: 40mm; }
table.key th, table.key td { border: 0.5pt solid #000; padding: 1mm; vertical-align: top; text-align: left; word-break: break-all; }
table.key td.text { word-break: normal; }
table.key th { word-break: normal; }
)";

}  // namespace

// Decides whether a quiz may compare the answer as a number. Integers qualify, and so do the two
// narrow floating forms, whose intervals are wide next to the precision of a double; wider forms
// are compared as text. The index must name an existing type, since typeAt's result is
// dereferenced unchecked.
bool numericalFits(int type) {
    const StoredForm f = storedForm(*typeAt(type));
    return typeKind(type) == TypeKind::Integer || f == StoredForm::Binary32 || f == StoredForm::Real6;
}

std::string html(const std::vector<Variant>& variants, DecimalSeparator separator) {
    std::string out = "<!DOCTYPE html>\n<html lang=\"ru\"><head><meta charset=\"utf-8\"><title>" +
                      std::string(explain::sheetTitle()) + "</title><style>" + std::string(kStyle) +
                      "</style></head><body>\n";
    for (const Variant& v : variants) {
        // Without a student name a row of underscores leaves a line to write on by hand.
        out += "<section class=\"page\"><header><h1>" + std::string(explain::sheetTitle()) + "</h1><div class=\"who\">" +
               std::string(explain::studentCaption()) + ": <b>" + xmlEscaped(v.student.empty() ? "________________" : v.student) +
               "</b><br>" + explain::variantCaption(v.seed) + "</div></header>\n";
        for (size_t i = 0; i < v.questions.size(); ++i) {
            const Question& q = v.questions[i];
            out += "<div class=\"question\"><h2>" + explain::questionCaption(static_cast<int>(i + 1)) + "</h2><p>" +
                   xmlEscaped(explain::questionText(q)) + "</p>";
            // A number question shows the filled cells and a box for the answer; a bits question
            // gets the same cells empty, because the bits are what it asks for.
            if (q.kind == QuestionKind::Number) {
                out += bitCells(q, false) + "<div class=\"box\"><span>" + std::string(explain::answerBoxCaption()) +
                       "</span></div>";
            } else {
                out += bitCells(q, true);
            }
            out += "</div>\n";
        }
        out += "</section>\n";
    }
    // The key has a page section of its own after all the variants, so it can be kept apart from
    // the sheets handed out. It must stay last, as the stylesheet lifts the page break from the
    // last section.
    out += "<section class=\"page\"><header><h1>" + std::string(explain::answerKeyTitle()) + "</h1></header>\n";
    for (const Variant& v : variants) {
        out += "<h2>" + explain::variantCaption(v.seed) + (v.student.empty() ? "" : " — " + xmlEscaped(v.student)) +
               "</h2><table class=\"key\"><colgroup><col class=\"n\"><col class=\"type\"><col class=\"bits\">"
               "<col class=\"bits\"><col></colgroup><tr>";
        // The five headings have to match the five cells of keyRow and the five col elements
        // above.
        for (int c = 0; c < 5; ++c) out += "<th>" + std::string(explain::keyHeading(c)) + "</th>";
        out += "</tr>\n";
        for (size_t i = 0; i < v.questions.size(); ++i) out += keyRow(v.questions[i], i, separator, "<td class=\"text\">");
        out += "</table>\n";
    }
    return out + "</section>\n</body></html>\n";
}

namespace {

// One byte group: its caption over eight bordered cells, the bits or empty.
std::string printByte(const Question& q, int i, bool empty) {
    // The look is set by attributes and inline styles, because this page carries no stylesheet and
    // is meant for a rich text renderer.
    std::string out = "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\" style=\"border-collapse: collapse;\"><tr><th colspan=\"8\" "
                      "style=\"font-weight: normal; font-size: 7pt;\">" +
                      std::string(explain::byteCaptionShort()) + " " + std::to_string(i) + "</th></tr><tr>";
    // An empty cell holds a non-breaking space, since the renderer sizes cells by their text and
    // would let a truly empty one collapse.
    for (int b = 7; b >= 0; --b)
        out += "<td width=\"14\" align=\"center\" style=\"font-family: 'DejaVu Sans Mono', monospace;\">" +
               std::string(empty ? "&nbsp;" : ((q.bytes[static_cast<size_t>(i)] >> b & 1) != 0 ? "1" : "0")) + "</td>";
    return out + "</tr></table>";
}

std::string printBits(const Question& q, bool empty) {
    std::string out = "<table cellspacing=\"6\" cellpadding=\"0\"><tr>";
    for (int i = typeSize(q.type) - 1, k = 0; i >= 0; --i, ++k) {
        // Rows are broken by hand, as there is no flexible wrapping to rely on here. k counts
        // groups already placed while i is the byte index: at 4 groups a row, ten bytes would fall
        // as 9–6, 5–2 and 1–0. The test for k != 0 avoids an empty first row.
        if (k != 0 && k % kPrintBytesPerRow == 0) out += "</tr><tr>";
        out += "<td>" + printByte(q, i, empty) + "</td>";
    }
    return out + "</tr></table>";
}

// Begins with a blank, so that it can be joined directly to a tag name or to the last attribute.
constexpr std::string_view kPageBreak = " style=\"page-break-before: always;\"";

}  // namespace

std::string printHtml(const std::vector<Variant>& variants, DecimalSeparator separator) {
    std::string out = "<html><head><meta charset=\"utf-8\"><title>" + std::string(explain::sheetTitle()) +
                      "</title></head><body style=\"font-family: 'DejaVu Sans', sans-serif; font-size: 10pt;\">\n";
    for (size_t vi = 0; vi < variants.size(); ++vi) {
        const Variant& v = variants[vi];
        // The break sits on the header table of every variant but the first; on the first it could
        // put a blank sheet at the front.
        out += "<table width=\"100%\" cellspacing=\"0\"" + std::string(vi == 0 ? "" : kPageBreak) +
               "><tr><td width=\"65%\"><h1 style=\"font-size: 15pt;\">" + std::string(explain::sheetTitle()) +
               "</h1></td><td align=\"right\">" + std::string(explain::studentCaption()) + ": <b>" +
               xmlEscaped(v.student.empty() ? "________________" : v.student) + "</b><br>" + explain::variantCaption(v.seed) +
               "</td></tr></table><hr>\n";
        for (size_t i = 0; i < v.questions.size(); ++i) {
            const Question& q = v.questions[i];
            out += "<h2 style=\"font-size: 11pt;\">" + explain::questionCaption(static_cast<int>(i + 1)) + "</h2><p>" +
                   xmlEscaped(explain::questionText(q)) + "</p>" + printBits(q, q.kind == QuestionKind::Bits);
            if (q.kind == QuestionKind::Number)
                // Rich text sizes a cell by its text: a second, empty line makes room to write in.
                out += "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"60%\"><tr><td style=\"font-size: 7pt;\">" +
                       std::string(explain::answerBoxCaption()) + "<br>&nbsp;<br>&nbsp;</td></tr></table>";
            out += "\n";
        }
    }
    // The key starts on a new page, so no answer shares a sheet with the last variant's questions.
    out += "<h1" + std::string(kPageBreak) + ">" + std::string(explain::answerKeyTitle()) + "</h1>\n";
    for (const Variant& v : variants) {
        out += "<h2 style=\"font-size: 11pt;\">" + explain::variantCaption(v.seed) + (v.student.empty() ? "" : " — " + xmlEscaped(v.student)) +
               "</h2><table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\" style=\"border-collapse: collapse; font-size: 8pt;\"><tr>";
        for (int c = 0; c < 5; ++c) out += "<th align=\"left\">" + std::string(explain::keyHeading(c)) + "</th>";
        out += "</tr>\n";
        for (size_t i = 0; i < v.questions.size(); ++i) out += keyRow(v.questions[i], i, separator, "<td>");
        out += "</table>\n";
    }
    return out + "</body></html>\n";
}

std::string moodleXml(const std::vector<Variant>& variants, DecimalSeparator separator) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n";
    for (const Variant& v : variants) {
        // A category entry applies to the questions after it, so it has to come before those of
        // its variant.
        out += "  <question type=\"category\">\n    <category><text>$course$/bitlayout/" +
               xmlEscaped(explain::variantCaption(v.seed) + (v.student.empty() ? "" : " " + v.student)) +
               "</text></category>\n  </question>\n";
        for (size_t i = 0; i < v.questions.size(); ++i) {
            const Question& q = v.questions[i];
            // The numerical form needs all three: a question that asks for a number, a found
            // answer to centre the interval on, and a type whose interval a quiz can resolve.
            // Otherwise the question becomes a short answer compared as text.
            const bool asNumber = q.kind == QuestionKind::Number && q.answer.found && numericalFits(q.type);
            out += std::string("  <question type=\"") + (asNumber ? "numerical" : "shortanswer") + "\">\n";
            out += "    <name><text>" + xmlEscaped(questionName(v, i)) + "</text></name>\n";
            // Two layers: the sentence is escaped as HTML, then the finished HTML is wrapped in
            // CDATA so that the XML reader leaves its tags alone.
            out += "    <questiontext format=\"html\"><text>" +
                   cdata("<p>" + xmlEscaped(explain::questionText(q)) + "</p><p><code>" + xmlEscaped(given(q)) +
                         "</code></p>") +
                   "</text></questiontext>\n";
            out += "    <generalfeedback format=\"html\"><text>" + cdata(feedbackHtml(q, separator, !asNumber)) +
                   "</text></generalfeedback>\n    <defaultgrade>1</defaultgrade>\n";
            if (asNumber) {
                const Numerical n = numerical(q);
                out += "    <answer fraction=\"100\"><text>" + n.answer + "</text><tolerance>" + n.tolerance +
                       "</tolerance></answer>\n";
            } else {
                // Zero makes Moodle ignore letter case in the comparison.
                out += "    <usecase>0</usecase>\n";
                if (q.kind == QuestionKind::Bits) {
                    // Both spellings, with blanks and without, earn the full mark, because a short
                    // answer is matched as text.
                    out += "    <answer fraction=\"100\"><text>" + explain::rightAnswer(q) + "</text></answer>\n";
                    out += "    <answer fraction=\"100\"><text>" + bitsNoBlanks(q) + "</text></answer>\n";
                } else {
                    out += "    <answer fraction=\"100\"><text>" + xmlEscaped(explain::rightAnswer(q)) +
                           "</text></answer>\n";
                }
            }
            out += "  </question>\n";
        }
    }
    return out + "</quiz>\n";
}

std::string gift(const std::vector<Variant>& variants, DecimalSeparator separator) {
    std::string out;
    for (const Variant& v : variants) {
        // The blank line after the category is part of the syntax: GIFT separates its entries by
        // blank lines.
        out += "$CATEGORY: $course$/bitlayout/" + explain::variantCaption(v.seed) +
               (v.student.empty() ? "" : " " + v.student) + "\n\n";
        for (size_t i = 0; i < v.questions.size(); ++i) {
            const Question& q = v.questions[i];
            const bool asNumber = q.kind == QuestionKind::Number && q.answer.found && numericalFits(q.type);
            // The GIFT escape goes on last, over the complete HTML, because the importer removes
            // its backslashes before the HTML is read. The double colons and the [html] mark stay
            // outside it, being syntax themselves.
            out += "::" + giftEscaped(questionName(v, i)) + "::[html]" +
                   giftEscaped("<p>" + xmlEscaped(explain::questionText(q)) + "</p><p><code>" + xmlEscaped(given(q)) +
                               "</code></p>") +
                   " {";
            if (asNumber) {
                const Numerical n = numerical(q);
                // A leading # marks a numerical answer and the colon splits value from tolerance,
                // so neither may go through giftEscaped.
                out += "#" + n.answer + ":" + n.tolerance;
            } else if (q.kind == QuestionKind::Bits) {
                out += "=" + explain::rightAnswer(q) + " =" + bitsNoBlanks(q);
            } else {
                out += "=" + giftEscaped(explain::rightAnswer(q));
            }
            // Four # signs open the general feedback, which must come after the answers and before
            // the closing brace. The empty line then ends the question.
            out += " ####" + giftEscaped(feedbackHtml(q, separator, !asNumber)) + "}\n\n";
        }
    }
    return out;
}

std::string csv(const std::vector<Variant>& variants, DecimalSeparator separator) {
    std::string out = "variant,student,question,kind,type,bytes,given,answer,accepted\n";
    for (const Variant& v : variants)
        for (size_t i = 0; i < v.questions.size(); ++i) {
            const Question& q = v.questions[i];
            const std::string hex = hexOf(q);
            // The fields follow the order of the header line above, so a new column has to be
            // added in both places. The accepted numbers are written for both kinds of question
            // here, while the printed key leaves them out for bits.
            out += std::to_string(v.seed) + "," + csvField(v.student) + "," + std::to_string(i + 1) + "," +
                   kindName(q.kind) + "," + std::string(typeName(q.type)) + "," + hex + "," + csvField(given(q)) + "," +
                   csvField(explain::rightAnswer(q)) + "," +
                   csvField(explain::acceptedLine(q.type, shownOf(q), separator).text) + "\n";
        }
    return out;
}

std::string json(const std::vector<Variant>& variants, DecimalSeparator separator) {
    std::string out = "{\"variants\": [\n";
    for (size_t vi = 0; vi < variants.size(); ++vi) {
        const Variant& v = variants[vi];
        out += "  {\"student\": " + jsonString(v.student) + ", \"seed\": " + std::to_string(v.seed) + ", \"questions\": [\n";
        for (size_t i = 0; i < v.questions.size(); ++i) {
            const Question& q = v.questions[i];
            const std::string hex = hexOf(q);
            // jsonString supplies the quotes around each value, so the literals here hold just
            // keys and punctuation.
            out += "    {\"kind\": " + jsonString(kindName(q.kind)) + ", \"type\": " + jsonString(typeName(q.type)) +
                   ", \"bytes\": " + jsonString(hex) + ", \"given\": " + jsonString(given(q)) +
                   ", \"answer\": " + jsonString(explain::rightAnswer(q)) + ", \"accepted\": " +
                   jsonString(explain::acceptedLine(q.type, shownOf(q), separator).text) + "}" +
                   (i + 1 < v.questions.size() ? ",\n" : "\n");
        }
        // JSON allows no comma after the last element, so both loops compare their index with the
        // size: of three variants, the first two end in a comma.
        out += std::string("  ]}") + (vi + 1 < variants.size() ? ",\n" : "\n");
    }
    return out + "]}\n";
}

}  // namespace bitlayout::sheet

// What the explanation layer returns: lines a person reads, each with its
// kind, so that a face can lay it out (a label, a row of text, a JSON
// member, an item of a list) without reading the words. Never markup or
// terminal escapes; numbers use the separator the caller passed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bitlayout::explain {

enum class LineKind : uint8_t {
    Value,     // the stored value
    Class,     // what the pattern is
    Field,     // one field's bits and what they say
    Error,     // how far the stored value lies from the typed number, or the wrap
    Answer,    // the text that gives the bits, or why none does
    Note,      // after a flip or a step: the gap, or why nothing changed
    Question,  // control mode: what the student is asked
    Verdict,   // control mode, after a verdict: the misreading, or what else to know
    Status,    // what the cells hold when they hold no value to read
    Refusal,   // why a typed text was refused
    Heading,   // the title of a group of steps
    Step,      // one textbook step
    Cause,     // where this program's conversion stores other bits than the textbook (the same bits: a Note)
    Accepted,  // the numbers whose texts store the shown bits
};

struct Line {
    LineKind kind = LineKind::Note;
    std::string text;   // what is shown
    std::string whole;  // the whole text where `text` cuts a long number short; empty otherwise

    const std::string& full() const { return whole.empty() ? text : whole; }
    friend bool operator==(const Line&, const Line&) = default;
};

using Lines = std::vector<Line>;

}  // namespace bitlayout::explain

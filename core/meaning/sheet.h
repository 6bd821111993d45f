// A sheet of questions for one student: the exercises the generator draws
// from the student's variant seed, each asked one of two ways.
//
//   number  the bits are given, the student writes the number
//   bits    a number is given (the answer to the drawn bits), the student
//           writes the bits of its type
//
// A roster gives each student a variant seed made from the name and the
// sheet's seed, so neighbours get different questions and a sheet can be
// drawn again from the seed printed on it. Without type filter the questions
// of a seed are exactly its exercises, in order; with one, the exercises of
// other types are drawn and passed over, so the sequence stays the window's.
// A bits question needs a number to give: bits no text gives are passed
// over for it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/meaning/answer.h"
#include "core/program/catalogue.h"
#include "core/text/separator.h"

namespace bitlayout {

// The most questions a sheet asks of one student (the companion's --count).
inline constexpr int kMaxSheetQuestions = 1000;

enum class QuestionKind : uint8_t { Number, Bits };

// Which kinds a sheet asks: one, or both in turn (number first).
enum class SheetKinds : uint8_t { Number, Bits, Both };

struct Question {
    QuestionKind kind = QuestionKind::Number;
    int type = kNoType;
    std::array<uint8_t, 10> bytes{};  // the shown bytes, byte 0 first
    Answer answer;                    // the shortest text of the bits, or why none
};

struct SheetRequest {
    uint32_t seed = 0;
    int count = 10;
    uint16_t types = 0x1FF;  // bit t for type index t; all nine by default
    SheetKinds kinds = SheetKinds::Number;
    DecimalSeparator separator;  // the answers' and the given numbers'
};

struct Variant {
    std::string student;  // empty without a roster
    uint32_t seed = 0;
    std::vector<Question> questions;
};

// The variant seed of a student: FNV-1a over the sheet's seed (4 bytes,
// little-endian) and the name's UTF-8 bytes.
uint32_t studentSeed(std::string_view name, uint32_t sheetSeed);

// The questions of the request's seed.
std::vector<Question> drawQuestions(const SheetRequest& request);

// The students of a roster file's text: one a line, blanks and tabs around
// a name dropped, blank lines passed over, a UTF-8 byte order mark at the
// start and a carriage return at a line's end dropped.
std::vector<std::string> rosterNames(std::string_view text);

// One variant per student (their seeds derived as above), or one variant of
// the request's own seed when `students` is empty.
std::vector<Variant> drawVariants(const SheetRequest& request, const std::vector<std::string>& students);

}  // namespace bitlayout

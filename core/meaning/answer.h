// The answer to an exercise: for the shown bytes of a type, the number text
// with the fewest digits that push turns back into exactly these bytes, or
// the reason why no text can.
//
// Digits are counted from the first non-zero digit to the last digit
// written (trailing zeros count: the conversion multiplies by ten for each
// of them, so 7.221074081015455760e431 and 7.22107408101545576e431 are
// different texts to it). Among texts of equally few digits the one whose
// shortest layout takes the fewest characters, then the one nearest the
// stored value, is chosen. The digits are written as a person writes a
// number: plain while the leading digit lies between 10^-4 and 10^15
// ("0.1", "1000"), otherwise with one digit before the separator and an
// exponent ("1.73578e-28"); answer_layout.h gives the layouts tried when
// the separator makes that one read back as something else.
//
// The conversion is not correctly rounded, so the search follows it step by
// step (answer_search.cpp explains why the search misses no text); every
// answer is checked by a conversion at the end.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/arith/ext80.h"
#include "core/meaning/no_answer.h"
#include "core/text/separator.h"

namespace bitlayout {

// An answer's text, kept inside the object up to kInline bytes: every
// answer of Single, Real and Double in its natural layout and nearly every
// one of Extended (the host's std::string keeps 15, and an answer of 16 to
// 47 characters cost it an allocation, a fifth of a Double's answer);
// longer texts (an Extended value's exact digits run to thousands, a plain
// layout tried for an odd separator) are kept on the heap, in a buffer of
// their own size made anew for each. c_str() is terminated, and data()
// once the text has been written (an empty text's data() need not be).
class AnswerText {
public:
    static constexpr size_t kInline = 47;

    AnswerText() noexcept = default;
    AnswerText(std::string_view s) { assign(s); }  // NOLINT: a text is a text
    AnswerText(const char* s) : AnswerText(std::string_view(s)) {}
    AnswerText(const AnswerText& other) { assign(other.view()); }
    AnswerText(AnswerText&& other) noexcept { take(other); }
    AnswerText& operator=(const AnswerText& other) {
        if (this != &other) assign(other.view());
        return *this;
    }
    AnswerText& operator=(AnswerText&& other) noexcept {
        if (this != &other) take(other);
        return *this;
    }
    AnswerText& operator=(std::string_view s) {
        assign(s);
        return *this;
    }
    AnswerText& operator=(const char* s) { return *this = std::string_view(s); }
    ~AnswerText() = default;

    const char* data() const noexcept { return heap_ ? heap_.get() : inline_; }
    const char* c_str() const noexcept { return size_ == 0 ? "" : data(); }
    size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    std::string_view view() const noexcept { return {data(), size_}; }
    operator std::string_view() const noexcept { return view(); }  // NOLINT: read wherever a text is
    std::string str() const { return std::string(view()); }

    void clear() noexcept {
        heap_.reset();
        size_ = 0;
    }
    void assign(std::string_view s) {
        if (overlaps(s)) {  // a piece of this text itself: copied out before room() drops it
            AnswerText copy;
            std::memcpy(copy.room(s.size()), s.data(), s.size());
            take(copy);
            return;
        }
        std::memcpy(room(s.size()), s.data(), s.size());
    }
    // Room for exactly n bytes, which the caller writes; the text is then
    // those n bytes (whatever they are until written).
    char* room(size_t n) {
        char* p = inline_;
        if (n > kInline) {
            heap_.reset(new char[n + 1]);  // left unwritten: the caller writes it
            p = heap_.get();
        } else {
            heap_.reset();
        }
        p[n] = '\0';
        size_ = n;
        return p;
    }

    // Keeps the first n bytes (n at most the size).
    void truncate(size_t n) noexcept {
        assert(n <= size_);
        size_ = n;
        buffer()[n] = '\0';
    }

    friend bool operator==(const AnswerText& a, const AnswerText& b) noexcept { return a.view() == b.view(); }
    friend bool operator==(const AnswerText& a, std::string_view b) noexcept { return a.view() == b; }
    friend bool operator==(const AnswerText& a, const char* b) noexcept { return a.view() == b; }

    // Written to any stream that takes a string_view (the tests' messages).
    template <class Stream>
        requires requires(Stream& out, std::string_view v) { out << v; }
    friend Stream& operator<<(Stream& out, const AnswerText& t) {
        out << t.view();
        return out;
    }

private:
    char* buffer() noexcept { return heap_ ? heap_.get() : inline_; }
    bool overlaps(std::string_view s) const noexcept {
        const auto at = reinterpret_cast<uintptr_t>(s.data()), from = reinterpret_cast<uintptr_t>(data());
        return size_ != 0 && !s.empty() && at < from + size_ && from < at + s.size();
    }
    void take(AnswerText& other) noexcept {
        size_ = other.size_;
        heap_ = std::move(other.heap_);
        if (!heap_) std::memcpy(inline_, other.inline_, sizeof inline_);  // the whole buffer: no length to wait for
        other.size_ = 0;
    }

    size_t size_ = 0;
    std::unique_ptr<char[]> heap_;
    char inline_[kInline + 1];  // terminated after size_ bytes once written
};

// A value next to an unreachable one that texts do reach.
struct ReachedNeighbour {
    bool exists = false;               // false beyond the largest finite value
    std::array<uint8_t, 10> bytes{};   // the shown bytes, byte 0 first
    AnswerText text;                   // its answer
};

struct Answer {
    bool found = false;
    AnswerText text;        // UTF-8; empty when there is no answer
    int digits = 0;         // digits of the text as written, counted as above (callers shorten long ones)
    NoAnswer reason = NoAnswer::None;
    ReachedNeighbour below, above;   // for Unreachable: the nearest lower and higher values
    int pushCalls = 0;               // texts pushed or decided as push would take them, for the benchmark
};

// `shown` holds the type's shown bytes (typeSize of the type, byte 0 first).
// Integer types answer with the reading that matches the type's sign: Byte
// and Word unsigned, ShortInt, Integer and LongInt two's complement.
// Without a type or with too few bytes, and when the separator is itself
// part of the syntax (a digit, a sign, a blank, "e") so that no layout of
// the answer's digits reads back, the answer is empty with reason None.
Answer findAnswer(int typeIndex, std::span<const uint8_t> shown, DecimalSeparator separator);

// The extended values a floating type stores as the shown bytes, as
// magnitudes (the sign apart): an interval from `lowest` to `highest`, with
// the extended values just outside it (`below` only when `lowest` is not
// zero; `above` may be the infinity's pattern) and whether each end's
// significand is even, which decides a tie of the rounding to extended.
// Nothing for an integer type and for the patterns no text gives by their
// class (NaNs, infinities, the patterns the coprocessor rejects, ...).
struct StoredMagnitudes {
    bool negative = false;
    Ext80 below, lowest, highest, above;
    bool hasBelow = false;
    bool lowestEven = false, highestEven = false;
};
std::optional<StoredMagnitudes> storedMagnitudes(int typeIndex, std::span<const uint8_t> shown);

}  // namespace bitlayout

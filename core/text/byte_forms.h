// A value's stored bytes as the texts students meet them in: dumps,
// debuggers, source code. Each form is read back to bytes in memory order
// (byte 0, the lowest address, first) and written from them.
//
//   form         example for the bytes CD CC CC 3D (Single 0.1)
//   Bits         00111101 11001100 11001100 11001101   (as the grids show them)
//   MemoryHex    CD CC CC 3D, cd-cc-cc-3d, cd:cc:cc:3d, cdcccc3d, cdcc cc3d
//   ValueWord    0x3DCCCCCD, $3DCCCCCD                 (most significant digit first)
//   CArray       {0xCD, 0xCC, 0xCC, 0x3D}, or the whole unsigned char x[4] = {...};
//   PascalArray  ($CD,$CC,$CC,$3D), or the whole const x: array[0..3] of Byte = (...);
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace bitlayout {

enum class ByteForm : uint8_t { Bits, MemoryHex, ValueWord, CArray, PascalArray };

inline constexpr std::array<ByteForm, 5> kByteForms{ByteForm::Bits, ByteForm::MemoryHex, ByteForm::ValueWord,
                                                    ByteForm::CArray, ByteForm::PascalArray};

enum class ByteFormStatus : uint8_t {
    Read,        // `bytes` holds the text's bytes
    WrongCount,  // the text is in `form`, but holds `found` units where the type needs others
    NoForm,      // the text is in none of the forms
};

inline constexpr int kMaxFormBytes = 10;

struct ByteFormRead {
    ByteFormStatus status = ByteFormStatus::NoForm;
    ByteForm form = ByteForm::MemoryHex;
    // WrongCount: what the text holds in the form's own unit: bits for
    // Bits, hex digits for MemoryHex and ValueWord, elements for the arrays.
    int found = 0;
    std::array<uint8_t, kMaxFormBytes> bytes{};  // memory order; the first `count` are read
};

// Reads `text` as `count` bytes (1..10) in any of the forms; blanks and
// line breaks around it are ignored. A text of 0s and 1s alone is bits when
// it has 8 * count digits, a dump otherwise.
ByteFormRead readByteForm(std::string_view text, int count);

// The bytes (memory order) written in `form`, upper-case hex digits; the
// arrays as a whole declaration named x.
std::string writeByteForm(ByteForm form, std::span<const uint8_t> bytes);

// A short name of each form for machine-read output: "bits", "memory",
// "word", "c", "pascal".
std::string_view formKey(ByteForm form);

// The unit `found` counts in, and how many of it `count` bytes take.
enum class FormUnit : uint8_t { Bit, HexDigit, Element };
FormUnit formUnit(ByteForm form);
int unitsFor(ByteForm form, int count);

}  // namespace bitlayout

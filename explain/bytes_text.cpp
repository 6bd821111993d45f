/*
 * Words the bytes of a value in Russian: how they lie in memory, and what a paste or a copy does
 * with them. Counts go through counted(), which is handed the noun forms Russian needs. The
 * switches over ByteForm leave PascalArray to the return after them. After a paste the same
 * ByteFormRead feeds either bytesPasted, which shows its bytes, or bytesRefused, which explains
 * its status.
 */
#include "explain/bytes_text.h"

#include <span>

#include "core/formats/bit_role.h"
#include "explain/words.h"

namespace bitlayout::explain {
namespace {

std::string byteCount(int64_t n) { return counted(n, "байт", "байта", "байт"); }

// Counts in the unit the pasted form is written in, so a refusal for bits speaks of bits and one
// for an array speaks of elements, not of bytes.
std::string unitCount(ByteForm form, int64_t n) {
    switch (formUnit(form)) {
        case FormUnit::Bit: return bitCount(n);
        case FormUnit::HexDigit:
            return counted(n, "шестнадцатеричная цифра", "шестнадцатеричные цифры", "шестнадцатеричных цифр");
        case FormUnit::Element: break;
    }
    return counted(n, "элемент", "элемента", "элементов");
}

}  // namespace

std::string_view memoryOrderTitle() { return "Байты в порядке памяти"; }
std::string_view pasteTitle() { return "Вставить байты"; }
std::string_view copyTitle() { return "Копировать как"; }

std::string pastePrompt(TypeIndex type) {
    return std::string(typeName(type)) + ", " + byteCount(typeSize(type)) +
           ": байты в порядке памяти, слово с 0x или $, массив байтов C или Паскаля или биты, как их показывают клетки";
}

std::string_view byteFormName(ByteForm form) {
    switch (form) {
        case ByteForm::Bits: return "биты, как их показывают клетки";
        case ByteForm::MemoryHex: return "шестнадцатеричные байты в порядке памяти";
        case ByteForm::ValueWord: return "шестнадцатеричное слово в порядке значения";
        case ByteForm::CArray: return "массив байтов C";
        case ByteForm::PascalArray: break;
    }
    return "массив байтов Паскаля";
}

std::string_view copyItem(ByteForm form) {
    switch (form) {
        case ByteForm::Bits: return "биты, как в клетках";
        case ByteForm::MemoryHex: return "байты в порядке памяти";
        case ByteForm::ValueWord: return "слово в порядке значения (0x…)";
        case ByteForm::CArray: return "инициализатор C";
        case ByteForm::PascalArray: break;
    }
    return "типизированная константа Паскаля";
}

std::string memoryOffset(int byte) { return "+" + std::to_string(byte); }

std::string memoryByteName(int byte, uint8_t value) {
    // writeByteForm takes a run of bytes, so the single value is wrapped in an array of one; hex
    // and bits then come from the same writer as the longer texts.
    const uint8_t one[] = {value};
    return "адрес " + memoryOffset(byte) + ": " + writeByteForm(ByteForm::MemoryHex, one) + ", биты " +
           writeByteForm(ByteForm::Bits, one);
}

Line memoryOrderLine(TypeIndex type) {
    const int n = typeSize(type);
    // The top bit of n bytes has index 8n - 1, 15 for a two-byte type. Asking for its role covers
    // unsigned types too, where that bit is no sign.
    const bool sign = bitRole(toInt(type), 8 * n - 1).field == FieldKind::Sign;
    const std::string top = memoryOffset(n - 1);
    if (n == 1)
        return {LineKind::Note,
                std::string(sign ? "Знак — в старшем бите байта +0" : "Знака нет") +
                    "; байт один, и порядок байтов в памяти его не меняет.",
                {}};
    // The sentence is fixed for little-endian storage. A four-byte type gets "+3" as the address
    // of its most significant byte.
    const std::string order = "эта машина хранит младший байт первым, по адресу +0, а старший — последним, по адресу " + top;
    if (!sign) return {LineKind::Note, "Знака нет; " + order + ".", {}};
    return {LineKind::Note, "Знак — в старшем бите байта " + top + ": " + order + ".", {}};
}

Line bytesPasted(TypeIndex type, const ByteFormRead& read) {
    // first() needs at least typeSize(type) bytes in read.bytes, so call this only for a read that
    // succeeded for the same type.
    const std::span<const uint8_t> bytes = std::span(read.bytes).first(static_cast<size_t>(typeSize(type)));
    return {LineKind::Note,
            "Прочитано: " + std::string(byteFormName(read.form)) + "; в памяти с адреса +0: " +
                writeByteForm(ByteForm::MemoryHex, bytes) + ".",
            {}};
}

Line bytesRefused(TypeIndex type, const ByteFormRead& read) {
    const int n = typeSize(type);
    const std::string takes = std::string(typeName(type)) + " занимает " + byteCount(n);
    // Here the form was recognised and only the amount is wrong, so the found and the needed count
    // are given in that form's unit. Other statuses reach the last return, which lists sample
    // forms instead.
    if (read.status == ByteFormStatus::WrongCount)
        return {LineKind::Refusal,
                "Байты не прочитаны: " + takes + ", а в тексте " + unitCount(read.form, read.found) + " вместо " +
                    std::to_string(unitsFor(read.form, n)) + " (текст прочитан как " +
                    std::string(byteFormName(read.form)) + ").",
                {}};
    return {LineKind::Refusal,
            "Байты не прочитаны: текст не похож ни на байты в порядке памяти (CD CC), ни на слово с 0x или $ "
            "(0xCCCD), ни на массив байтов C ({0xCD, 0xCC}) или Паскаля (($CD, $CC)), ни на биты, как их "
            "показывают клетки; " + takes + ".",
            {}};
}

}  // namespace bitlayout::explain

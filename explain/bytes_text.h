// What the faces say about a value's bytes as they lie in memory, and about
// bytes pasted in or copied out in the forms of dumps and source code.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/program/catalogue.h"
#include "core/text/byte_forms.h"
#include "explain/line.h"

namespace bitlayout::explain {

// The view option, the paste command and the copy menu's title:
// "Байты в порядке памяти", "Вставить байты", "Копировать как".
std::string_view memoryOrderTitle();
std::string_view pasteTitle();
std::string_view copyTitle();

// The paste box's prompt: the forms it takes and the type's byte count.
std::string pastePrompt(TypeIndex type);

// A form in words, as the paste line and a refusal name it:
// "шестнадцатеричные байты в порядке памяти", "массив байтов C", ...
std::string_view byteFormName(ByteForm form);

// A form as an item of the copy menu: "биты, как в клетках", "инициализатор C", ...
std::string_view copyItem(ByteForm form);

// A byte's place in memory, "+0", and what a screen reader names it by,
// "адрес +0: CD, биты 11001101".
std::string memoryOffset(int byte);
std::string memoryByteName(int byte, uint8_t value);

// Beside the bytes in memory order: which byte holds the sign, and that
// this machine stores the least significant byte first.
Line memoryOrderLine(TypeIndex type);

// After a paste: the form read and the bytes it gave, in memory order.
Line bytesPasted(TypeIndex type, const ByteFormRead& read);

// A paste that changed nothing: the text holds another count than the
// type's bytes, or is in no form; the type's byte count either way.
Line bytesRefused(TypeIndex type, const ByteFormRead& read);

}  // namespace bitlayout::explain

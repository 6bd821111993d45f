#include "core/program/errors.h"

namespace bitlayout {

namespace {

std::string quoted(std::string_view text, std::string_view tail) {
    std::string out;
    out.reserve(text.size() + tail.size() + 2);
    out += '\'';
    out += text;
    out += '\'';
    out += tail;
    return out;
}

}  // namespace

std::string invalidIntegerMessage(std::string_view text) {
    return quoted(text, " is not a valid integer value");
}

std::string invalidFloatingMessage(std::string_view text) {
    return quoted(text, " is not a valid floating point value");
}

std::string withFullStop(std::string_view message) {
    std::string out(message);
    // Compared as bytes: a UTF-8 letter's last byte (0x80..0xBF) sorts after
    // "." too, as the letter itself does.
    if (!out.empty() && static_cast<unsigned char>(out.back()) > static_cast<unsigned char>('.')) out += '.';
    return out;
}

}  // namespace bitlayout

// The one error the core raises for the user to see: it carries the exact
// message text, without the full stop the error display adds.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace bitlayout {

class Error : public std::runtime_error {
public:
    explicit Error(std::string message) : std::runtime_error(message), message_(std::move(message)) {}
    // The whole message; what() stops at a NUL that a typed text may carry.
    const std::string& message() const { return message_; }

private:
    std::string message_;
};

std::string invalidIntegerMessage(std::string_view text);   // "'%s' is not a valid integer value"
std::string invalidFloatingMessage(std::string_view text);  // "'%s' is not a valid floating point value"
inline constexpr std::string_view kOverflowMessage = "Floating point overflow";
inline constexpr std::string_view kNoTypeMessage = "Тип данных не выбран";

// The two verdicts of an answer check.
inline constexpr std::string_view kRightAnswer = "Вы ответили правильно!";
inline constexpr std::string_view kWrongAnswer = "Вы ответили неправильно!";

// The error display's rule: a full stop is appended when the message's last
// character sorts after "." (so after every message ending in a letter).
std::string withFullStop(std::string_view message);

}  // namespace bitlayout

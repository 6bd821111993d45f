// The one place a failure becomes the message a person sees: the core's
// own error with the error display's full stop, and the rest in words.
#pragma once

#include <exception>
#include <string>

namespace bitlayout::explain {

// `failure` is what a face caught; call it inside the catch block or with
// the exception_ptr it kept.
std::string failureMessage(const std::exception_ptr& failure);

// The message for a failure to get memory, which needs none to be said.
const char* noMemoryMessage();

}  // namespace bitlayout::explain

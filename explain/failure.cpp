/*
 * Turns a caught exception into one Russian sentence by rethrowing it and sorting it by type, with
 * a fixed sentence for whatever no handler words.
 */
#include "explain/failure.h"

#include <new>

#include "core/program/errors.h"

namespace bitlayout::explain {

const char* noMemoryMessage() { return "Недостаточно памяти."; }

std::string failureMessage(const std::exception_ptr& failure) {
    try {
        // The pointer must not be null. std::bad_alloc derives from std::exception, so its handler
        // has to stand before that one.
        std::rethrow_exception(failure);
    } catch (const Error& e) {
        return withFullStop(e.message());
    } catch (const std::bad_alloc&) {
        return noMemoryMessage();
    } catch (const std::exception& e) {
        return withFullStop(e.what());
    } catch (...) {
    }
    return "Внутренняя ошибка программы.";
}

}  // namespace bitlayout::explain

// The window's toolkit switches the C library to the user's locale at
// start. The conversions must not notice: with a "," locale in force, "1.5"
// under the "." separator is still 1.5, and "1,5" still rejected.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/program/convert.h"
#include "core/program/errors.h"
#include "tests/core/hex.h"

namespace bitlayout {
namespace {

bool useCommaLocale() {
    if (std::setlocale(LC_ALL, "ru_RU.UTF-8")) return true;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "bitlayout-test-locales";
    std::filesystem::create_directories(dir);
    const std::string cmd = "localedef -i ru_RU -f UTF-8 '" + (dir / "ru_RU.UTF-8").string() + "' >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) return false;
    setenv("LOCPATH", dir.c_str(), 1);
    return std::setlocale(LC_ALL, "ru_RU.UTF-8") != nullptr;
}

TEST(LocaleIndependence, ConversionsIgnoreTheCLocale) {
    if (!useCommaLocale()) GTEST_SKIP() << "no locale with a decimal comma could be made here";
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    ProgramState state;
    push(state, {TypeIndex::Single, "1.5", DecimalSeparator{}});
    EXPECT_EQ(test::hex(std::span(state.ValueBytes.bytes()).first(4)), "00 00 C0 3F");
    EXPECT_THROW(push(state, {TypeIndex::Single, "1,5", DecimalSeparator{}}), Error);
    push(state, {TypeIndex::Double, "-2.5e-3", DecimalSeparator{}});
    EXPECT_EQ(test::hex(std::span(state.ValueBytes.bytes()).first(8)), "7B 14 AE 47 E1 7A 64 BF");
    std::setlocale(LC_ALL, "C");
}

}  // namespace
}  // namespace bitlayout

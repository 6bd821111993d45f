// The texts every conversion benchmark times: the same for push and for
// the parsers it is compared with.
#pragma once

#include <string>
#include <vector>

namespace bitlayout::bench {

// Realistic texts of 1 to 20 characters: integers, short decimals,
// exponents, negative numbers.
inline const std::vector<std::string> kFloatTexts = {
    "1", "0.1", "-2.5", "3.14159", "1e10", "6.02e23", "-1.5e-7", "123456.789", "0.000123", "42",
    "2.718281828459045", "-0.001", "1.7e38", "9.99", "65535", "1e-5", "-273.15", "0.3333333333",
    "1234567890123", "5e-300",
};
inline const std::vector<std::string> kIntegerTexts = {
    "5", "-1", "300", "-128", "65535", "2147483647", "-42", "0", "1000", "12345",
    "-32768", "99", "255", "7", "-2147483648", "100000", "31", "-7", "8", "4096",
};

}  // namespace bitlayout::bench

// The answer key of a sheet, as the companion prints it: exercise --answers
// from a seed, for a few exercises, with one of the separators. Bytes 0-3
// are the seed, byte 4 the count, byte 5 the separator. Each line's answer,
// read back against the line's own bits, must be right: the text converts
// to exactly those bytes, and "—" stands only where the fields say no text
// can give them (or, for a finite Extended, where the search must tell).
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/run.h"
#include "core/program/catalogue.h"
#include "core/program/convert.h"
#include "tests/core/answer_classes.h"

using namespace bitlayout;

namespace {

void require(bool ok) {
    if (!ok) std::abort();
}

// The shown bits, most significant byte first, to bytes in memory order.
std::vector<uint8_t> bytesOf(std::string_view bits, int n) {
    std::vector<uint8_t> bytes(static_cast<size_t>(n));
    size_t bit = 0;
    for (char c : bits) {
        if (c == ' ') continue;
        require((c == '0' || c == '1') && bit < static_cast<size_t>(8 * n));
        uint8_t& b = bytes[static_cast<size_t>(n) - 1 - bit / 8];
        b = static_cast<uint8_t>(b | ((c - '0') << (7 - bit % 8)));
        ++bit;
    }
    require(bit == static_cast<size_t>(8 * n));
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 6) return 0;
    const uint32_t seed = data[0] | (data[1] << 8) | (data[2] << 16) | (uint32_t{data[3]} << 24);
    const int count = 1 + data[4] % 8;
    static constexpr std::string_view kSeparators[] = {".", ",", "\xD9\xAB", "\xE2\x8E\x96"};  // . , U+066B U+2396
    const std::string sepText(kSeparators[data[5] % 4]);
    const std::string seedText = std::to_string(seed), countText = std::to_string(count);
    const char* argv[] = {"bitlayout-cli", "exercise", "--answers", "--seed", seedText.c_str(),
                          "--count", countText.c_str(), "--decimal-separator", sepText.c_str()};
    std::ostringstream out, err;
    require(cli::run(static_cast<int>(std::size(argv)), argv, out, err) == cli::kExitDone && err.str().empty());
    const DecimalSeparator sep = *DecimalSeparator::fromCharacter(sepText);

    std::istringstream lines(out.str());
    std::string line;
    int printed = 0;
    while (std::getline(lines, line)) {
        ++printed;
        const size_t tab1 = line.find('\t'), tab2 = line.find('\t', tab1 + 1);
        require(tab1 != std::string::npos && tab2 != std::string::npos);
        const std::optional<int> type = findType(line.substr(0, tab1));
        require(type.has_value());
        const int n = typeSize(*type);
        const std::vector<uint8_t> shown = bytesOf(std::string_view(line).substr(tab1 + 1, tab2 - tab1 - 1), n);
        const std::string answer = line.substr(tab2 + 1);
        if (answer.starts_with("— ")) {
            require(test::expectedClass(*type, shown) != NoAnswer::None);
            continue;
        }
        const Conversion c = convert({*type, answer, sep});
        require(c.status == ConversionStatus::Ok);
        for (size_t i = 0; i < shown.size(); ++i) require(c.bytes[i] == shown[i]);
    }
    require(printed == count);
    return 0;
}

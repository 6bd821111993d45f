/*
 * Turns the arguments of the sheet command into a request, draws the question variants for it and
 * writes them to out in one of five formats. Options are read left to right, so a repeated one
 * replaces its earlier value, and mistakes in them leave as exceptions before anything is written.
 * The roster is opened only after the whole command line has been accepted, so a usage mistake is
 * reported ahead of an unreadable file.
 */
#include "cli/sheet.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>

#include "cli/failures.h"
#include "cli/render.h"
#include "core/meaning/sheet.h"
#include "core/program/catalogue.h"
#include "core/text/whole_number.h"
#include "sheet/render.h"

namespace bitlayout::cli {

namespace {

// Sets bit t for each type index t that findType gives: indexes 0 and 3 make 1 + 8 = 9. A type
// named twice changes nothing, and the piece after a trailing comma is looked up like any other.
uint16_t typesFrom(const std::string& list) {
    uint16_t mask = 0;
    std::string_view rest = list;
    while (true) {
        const size_t comma = rest.find(',');
        const std::string name(rest.substr(0, comma));
        const std::optional<int> t = findType(name);
        if (!t) throw UsageError{"unknown type '" + name + "' in --types (see bitlayout-cli types)"};
        mask = static_cast<uint16_t>(mask | 1u << *t);
        // On the last name comma is npos, and substr above has taken all that was left. Returning
        // here keeps comma + 1 from wrapping to 0, which would repeat the same name for ever.
        if (comma == std::string_view::npos) return mask;
        rest.remove_prefix(comma + 1);
    }
}

std::vector<std::string> readRoster(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw InputError{"cannot read the roster " + path};
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> names = rosterNames(text);
    // An empty list is also what drawVariants gets when there is no --roster, so a roster without
    // names must stop here or it would pass for none.
    if (names.empty()) throw InputError{"the roster " + path + " names no student"};
    return names;
}

int run(const std::vector<std::string>& args, std::ostream& out) {
    SheetRequest request;
    std::optional<std::string> roster;
    std::string format = "html";
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i], value;
        const size_t eq = name.find('=');
        // Only the first = splits, so a value may contain more of them.
        if (eq != std::string::npos && name.rfind("--", 0) == 0) {
            value = name.substr(eq + 1);
            name.resize(eq);
        } else if (name.rfind("--", 0) == 0) {
            if (i + 1 >= args.size()) throw UsageError{name + " needs a value"};
            // The next argument is taken as the value even if it starts with --.
            value = args[++i];
        } else {
            throw UsageError{"sheet takes no argument '" + name + "'"};
        }
        if (name == "--seed") {
            const auto v = wholeNumber(value, 0, 0xFFFFFFFFu);
            if (!v) throw UsageError{"--seed takes a whole number from 0 to 4294967295"};
            request.seed = static_cast<uint32_t>(*v);
        } else if (name == "--count") {
            const auto v = wholeNumber(value, 0, kMaxSheetQuestions);
            if (!v || *v == 0) throw UsageError{"--count takes a whole number from 1 to " + std::to_string(kMaxSheetQuestions)};
            request.count = static_cast<int>(*v);
        } else if (name == "--types") {
            request.types = typesFrom(value);
        } else if (name == "--kind") {
            if (value == "number") request.kinds = SheetKinds::Number;
            else if (value == "bits") request.kinds = SheetKinds::Bits;
            else if (value == "both") request.kinds = SheetKinds::Both;
            else throw UsageError{"--kind takes number, bits or both"};
        } else if (name == "--format") {
            // Checking the name here lets the last branch of the output chain stand for json
            // alone.
            if (value != "html" && value != "moodle" && value != "gift" && value != "csv" && value != "json")
                throw UsageError{"unknown format '" + value + "'"};
            format = value;
        } else if (name == "--roster") {
            roster = value;
        } else {
            throw UsageError{"unknown option " + name};
        }
    }
    const std::vector<Variant> variants = drawVariants(request, roster ? readRoster(*roster) : std::vector<std::string>{});
    const DecimalSeparator sep;
    if (format == "html") out << sheet::html(variants, sep);
    else if (format == "moodle") out << sheet::moodleXml(variants, sep);
    else if (format == "gift") out << sheet::gift(variants, sep);
    else if (format == "csv") out << sheet::csv(variants, sep);
    else out << sheet::json(variants, sep);
    return 0;
}

}  // namespace

int sheetCommand(const std::vector<std::string>& args, std::ostream& out) {
    return run(args, out);
}

}  // namespace bitlayout::cli

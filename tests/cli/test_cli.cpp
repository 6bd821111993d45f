// The companion's contract, through the built binary: output, stderr and
// exit code of each subcommand, and the separator rules.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int code;
    std::string out;
    std::string err;
};

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the binary with exactly these arguments and environment.
Outcome runCli(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    const fs::path dir = fs::path(BITLAYOUT_TEST_TMP);
    fs::create_directories(dir);
    const fs::path outPath = dir / ("out." + std::to_string(getpid()));
    const fs::path errPath = dir / ("err." + std::to_string(getpid()));
    const pid_t pid = fork();
    if (pid == 0) {
        const int o = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int e = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(o, 1);
        dup2(e, 2);
        std::vector<char*> argv{const_cast<char*>(BITLAYOUT_CLI)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const std::string& v : env) envp.push_back(const_cast<char*>(v.c_str()));
        envp.push_back(nullptr);
        execve(BITLAYOUT_CLI, argv.data(), envp.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(outPath), slurp(errPath)};
}

// Locales compiled into the build tree, so no system locale is needed.
class Cli : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        locales_ = fs::path(BITLAYOUT_TEST_TMP) / "locales";
        fs::create_directories(locales_);
        for (const char* l : {"ru_RU", "ps_AF"}) {
            const fs::path target = locales_ / (std::string(l) + ".UTF-8");
            if (fs::exists(target / "LC_NUMERIC")) continue;
            const std::string cmd = "localedef -i " + std::string(l) + " -f UTF-8 '" + target.string() + "' >/dev/null 2>&1";
            (void)std::system(cmd.c_str());
        }
    }
    static bool haveLocale(const char* l) { return fs::exists(locales_ / (std::string(l) + ".UTF-8") / "LC_NUMERIC"); }
    static std::vector<std::string> env(const std::string& locale = "C.UTF-8") {
        return {"LOCPATH=" + locales_.string(), "LC_ALL=" + locale, "PATH=/usr/bin:/bin"};
    }
    static fs::path locales_;
};
fs::path Cli::locales_;

struct Case {
    const char* what;
    std::vector<std::string> args;
    int code;
    std::string out;  // exact, or a prefix when it ends in "..."
    std::string err;  // exact, or a prefix when it ends in "..."
};

void expectText(const std::string& got, const std::string& want, const char* what, const char* stream) {
    if (want.size() >= 3 && want.compare(want.size() - 3, 3, "...") == 0) {
        EXPECT_EQ(got.substr(0, want.size() - 3), want.substr(0, want.size() - 3)) << what << " (" << stream << ")";
    } else {
        EXPECT_EQ(got, want) << what << " (" << stream << ")";
    }
}

TEST_F(Cli, Contract) {
    const std::string single1 =
        "знаковый бит\n"
        "|\n"
        "00111111 10000000 00000000 00000000\n"
        "         ---МАНТИССА---------------\n"
        "3F       80       00       00\n";
    const std::vector<Case> cases = {
        {"hex, memory order", {"show", "--format", "hex", "Single", "1"}, 0, "00 00 80 3F\n", ""},
        {"option with =", {"show", "--format=hex", "double", "0.1"}, 0, "9A 99 99 99 99 99 B9 3F\n", ""},
        {"options after the type", {"show", "Real", "--format", "hex", "0.1"}, 0, "7D CD CC CC CC 4C\n", ""},
        {"type in any case", {"show", "--format", "hex", "LONGINT", "-2147483648"}, 0, "00 00 00 80\n", ""},
        {"a negative number is no option", {"show", "--format", "hex", "ShortInt", "-128"}, 0, "80\n", ""},
        {"text picture", {"show", "Single", "1"}, 0, single1, ""},
        {"integer picture", {"show", "Word", "7"}, 0, "00000000 00000111\n00       07\n", ""},
        {"json", {"show", "--format", "json", "Byte", "5"}, 0,
         "{\"type\": \"Byte\", \"text\": \"5\", \"bytes\": \"05\", \"bits\": \"00000101\"}\n", ""},
        {"json keeps the text as given", {"show", "--format", "json", "Byte", " 5"}, 0,
         "{\"type\": \"Byte\", \"text\": \" 5\", \"bytes\": \"05\", \"bits\": \"00000101\"}\n", ""},
        {"blanks count: leading", {"show", "--format", "hex", "Byte", " 42"}, 0, "2A\n", ""},
        {"blanks count: trailing", {"show", "--format", "hex", "Byte", "42 "}, 2, "",
         "'42 ' is not a valid integer value.\n"},
        {"overflow message with its full stop", {"show", "Single", "1e39"}, 2, "", "Floating point overflow.\n"},
        {"-- ends the options", {"show", "--format", "hex", "--", "Byte", "--1"}, 2, "",
         "'--1' is not a valid integer value.\n"},
        {"check right", {"check", "Byte", "5", "00000101"}, 0, "Вы ответили правильно!\n", ""},
        {"check right, hex answer", {"check", "Byte", "$05", "00000101"}, 0, "Вы ответили правильно!\n", ""},
        {"check wrong", {"check", "Byte", "6", "00000101"}, 1, "Вы ответили неправильно!\n", ""},
        {"check with blanks between bytes", {"check", "Single", "1", "00111111 10000000 00000000 00000000"}, 0,
         "Вы ответили правильно!\n", ""},
        {"check bad answer", {"check", "Byte", "five", "00000101"}, 2, "", "'five' is not a valid integer value.\n"},
        {"check short bits", {"check", "Word", "5", "00000101"}, 64, "", "bitlayout-cli: BITS must be 16 ..."},
        {"check junk bits", {"check", "Byte", "5", "0000010x"}, 64, "", "bitlayout-cli: BITS must be 8 ..."},
        {"check blank inside a byte", {"check", "Byte", "5", "0000 0101"}, 64, "", "bitlayout-cli: BITS ..."},
        {"first exercises", {"exercise", "--count", "3"}, 0,
         "Single\t00010001 01011100 00001001 01001000\n"
         "Double\t00001000 01010011 00111110 11001111 10010111 10111110 10101111 11011000\n"
         "ShortInt\t11000011\n",
         ""},
        {"one exercise by default", {"exercise"}, 0, "Single\t00010001 01011100 00001001 01001000\n", ""},
        {"exercise json", {"exercise", "--format", "json"}, 0,
         "[\n  {\"type\": \"Single\", \"bits\": \"00010001 01011100 00001001 01001000\"}\n]\n", ""},
        {"exercise count zero", {"exercise", "--count", "0"}, 64, "", "bitlayout-cli: --count ..."},
        {"exercise count junk", {"exercise", "--count", "x"}, 64, "", "bitlayout-cli: --count ..."},
        {"explain: the misreading on the next line",
         {"check", "--explain", "Single", "1.5707964", "01000000 01001001 00001111 11011011"}, 1,
         "Вы ответили неправильно!\n"
         "Похоже, вы ошиблись в порядке на единицу: показатель степени двойки равен 1, а не 0.\n",
         ""},
        {"explain: bytes reversed, option after the arguments",
         {"check", "Word", "13330", "00010010 00110100", "--explain"}, 1,
         "Вы ответили неправильно!\nПохоже, вы прочитали байты в обратном порядке: старший байт показан слева.\n", ""},
        {"explain: nothing when no misreading gives the answer",
         {"check", "--explain", "Single", "3", "01000000 01001001 00001111 11011011"}, 1, "Вы ответили неправильно!\n",
         ""},
        {"explain: nothing more after a right answer",
         {"check", "--explain", "Single", "3.1415927", "01000000 01001001 00001111 11011011"}, 0,
         "Вы ответили правильно!\n", ""},
        {"explain: a rejected answer is still exit 2", {"check", "--explain", "Byte", "five", "00000101"}, 2, "",
         "'five' is not a valid integer value.\n"},
        {"explain takes no value", {"check", "--explain=yes", "Byte", "5", "00000101"}, 64, "",
         "bitlayout-cli: --explain takes no value\n"},
        {"explain is no option of show", {"show", "--explain", "Byte", "5"}, 64, "",
         "bitlayout-cli: unknown option --explain\n"},
        // Seed 1 is where the designed sequence stands after one draw.
        {"exercise from another seed", {"exercise", "--seed", "1", "--count", "2"}, 0,
         "Single\t00100010 10111000 00010010 10010000\nWord\t01011111 10110001\n", ""},
        {"exercise seed 0 is the designed sequence", {"exercise", "--seed=0"}, 0,
         "Single\t00010001 01011100 00001001 01001000\n", ""},
        {"exercise largest seed", {"exercise", "--seed", "4294967295"}, 0, "LongInt\t01100100 10111001 11101110 01010010\n",
         ""},
        {"exercise seed too large", {"exercise", "--seed", "4294967296"}, 64, "", "bitlayout-cli: --seed ..."},
        {"exercise seed negative", {"exercise", "--seed", "-1"}, 64, "", "bitlayout-cli: --seed ..."},
        {"exercise seed junk", {"exercise", "--seed", "1x"}, 64, "", "bitlayout-cli: --seed ..."},
        {"decode: the picture of bits brought from homework", {"decode", "Single", "00111111 10000000 00000000 00000000"},
         0, single1, ""},
        {"decode: --hex takes show's hex output", {"decode", "--hex", "Single", "00 00 80 3F"}, 0, single1, ""},
        {"decode: hex digits in any case, blanks optional", {"decode", "--hex", "--format", "json", "word", "0aFf"}, 0,
         "{\"type\": \"Word\", \"bytes\": \"0A FF\", \"bits\": \"11111111 00001010\"}\n", ""},
        {"decode: integer shows its two bytes", {"decode", "Integer", "1111111111111110"}, 0,
         "знаковый бит\n|\n11111111 11111110\nFF       FE\n",
         ""},
        {"decode: too few bits", {"decode", "Single", "0011"}, 2, "", "bitlayout-cli: Single takes 32 bits, not 4\n"},
        {"decode: too many bytes", {"decode", "--hex", "Byte", "00 01"}, 2, "",
         "bitlayout-cli: Byte takes 1 bytes (2 hex digits), not 4 hex digits\n"},
        {"decode: a bad character", {"decode", "Byte", "0000010x"}, 2, "", "bitlayout-cli: 'x' is not a bit (0 or 1)\n"},
        {"decode: hex is no bit", {"decode", "Byte", "0000010A"}, 2, "", "bitlayout-cli: 'A' is not a bit (0 or 1)\n"},
        {"decode: a bad character shown whole", {"decode", "--hex", "Byte", "0Я"}, 2, "",
         "bitlayout-cli: 'Я' is not a hex digit\n"},
        {"decode: a blank inside a byte", {"decode", "Byte", "0000 0101"}, 2, "",
         "bitlayout-cli: a blank may stand only between two bytes\n"},
        {"decode: no hex format", {"decode", "--format", "hex", "Byte", "00000000"}, 64, "",
         "bitlayout-cli: unknown format 'hex'\n"},
        {"decode: missing bits", {"decode", "Byte"}, 64, "", "bitlayout-cli: expected TYPE BITS\n"},
        {"types table", {"types"}, 0, "type      znak  poryadok  mantissa  vsego\nsingle    +     8 ...", ""},
        {"help", {"--help"}, 0, "usage: bitlayout-cli show ...", ""},
        {"version", {"--version"}, 0, "bitlayout-cli ...", ""},
        {"no subcommand", {}, 64, "", "bitlayout-cli: a subcommand is needed..."},
        {"unknown subcommand", {"convert"}, 64, "", "bitlayout-cli: unknown subcommand..."},
        {"unknown type", {"show", "Float", "1"}, 64, "", "bitlayout-cli: unknown type 'Float'..."},
        {"unknown format", {"show", "--format", "xml", "Byte", "1"}, 64, "", "bitlayout-cli: unknown format..."},
        {"unknown option", {"show", "--colour", "Byte", "1"}, 64, "", "bitlayout-cli: unknown option --colour\n"},
        {"missing number", {"show", "Byte"}, 64, "", "bitlayout-cli: expected TYPE NUMBER\n"},
        {"option without value", {"show", "Byte", "1", "--format"}, 64, "", "bitlayout-cli: --format needs a value\n"},
        {"separator of two characters", {"show", "--decimal-separator", ",,", "Single", "1"}, 64, "",
         "bitlayout-cli: --decimal-separator ..."},
        {"separator option", {"show", "--decimal-separator", ",", "--format", "hex", "Single", "1,5"}, 0,
         "00 00 C0 3F\n", ""},
        {"non-ASCII separator option", {"show", "--decimal-separator", "\xD9\xAB", "--format", "hex", "Single",
                                        "1\xD9\xAB" "5"},
         0, "00 00 C0 3F\n", ""},
        {"C locale reads a dot", {"show", "--format", "hex", "Single", "1.5"}, 0, "00 00 C0 3F\n", ""},
        {"C locale rejects a comma", {"show", "--format", "hex", "Single", "1,5"}, 2, "",
         "'1,5' is not a valid floating point value.\n"},
    };
    for (const Case& c : cases) {
        const Outcome o = runCli(c.args, env());
        EXPECT_EQ(o.code, c.code) << c.what;
        expectText(o.out, c.out, c.what, "stdout");
        expectText(o.err, c.err, c.what, "stderr");
    }
}

TEST_F(Cli, SeparatorComesFromTheLocale) {
    if (!haveLocale("ru_RU") || !haveLocale("ps_AF")) GTEST_SKIP() << "localedef could not build the test locales";
    struct LocaleCase {
        const char* locale;
        const char* text;
        int code;
    };
    const LocaleCase cases[] = {
        {"ru_RU.UTF-8", "1,5", 0},
        {"ru_RU.UTF-8", "1.5", 2},
        {"ps_AF.UTF-8", "1\xD9\xAB" "5", 0},
        {"ps_AF.UTF-8", "1.5", 2},
    };
    for (const LocaleCase& c : cases) {
        const Outcome o = runCli({"show", "--format", "hex", "Single", c.text}, env(c.locale));
        EXPECT_EQ(o.code, c.code) << c.locale << " " << c.text << ": " << o.err;
        if (c.code == 0) {
            EXPECT_EQ(o.out, "00 00 C0 3F\n");
        }
    }
    // The option wins over the locale.
    const Outcome o = runCli({"show", "--decimal-separator", ".", "--format", "hex", "Single", "1.5"}, env("ru_RU.UTF-8"));
    EXPECT_EQ(o.out, "00 00 C0 3F\n");
}

}  // namespace

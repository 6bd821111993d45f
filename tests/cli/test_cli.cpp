// The companion's contract, through the built binary: output, stderr and
// exit code of each subcommand, and the separator rules.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Carries one finished run of the binary from runCli to the tests: the exit code and the two
// streams, read back from files after the child has ended. Most tests build an argument list, pass
// it with an environment to runCli, and compare these three members with literals. Nothing here
// links against the program's own code, so a change in its wording or its exit codes shows up as a
// failed comparison.
struct Outcome {
    // The exit status from 0 to 255, or -1 when the process did not exit by itself, for instance
    // when a signal ended it. No expected code in the tests is -1, so a crash fails the
    // comparison.
    int code;
    // Left empty when stdout was sent to a path chosen by the caller, so an empty string here does
    // not then mean that the program printed nothing.
    std::string out;
    std::string err;
};

// Reads in binary mode so that bytes such as carriage returns arrive unchanged. A file that cannot
// be opened gives an empty string, not an error; a caller for whom that matters has to notice it,
// as the documentation test does by counting its examples.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// What a shell command prints on stdout, and whether it exited 0.
struct Piped {
    std::string out;
    // Starts as false, so a command that popen could not start is reported as failed with no
    // output.
    bool ok = false;
};

// The command goes through a shell, so the caller quotes whatever needs it; runCli is the way to
// pass arguments untouched. The shell's stderr is not collected and goes where the test's own
// stderr goes.
Piped piped(const std::string& command) {
    Piped r;
    FILE* p = popen(command.c_str(), "r");
    if (p == nullptr) return r;
    char buf[4096];
    // Appends by count, not as a C string, so a zero byte in the output would be kept. The pipe is
    // drained to its end before pclose; closing it earlier could stop a command that is still
    // writing.
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
    // pclose waits for the shell and returns its wait status, which is 0 just for a normal exit
    // with code 0. For commands joined by && that means that each of them succeeded.
    r.ok = pclose(p) == 0;
    return r;
}

// Runs the binary with exactly these arguments and environment; stdout goes
// to `stdoutFile` when one is given (its content is then not read).
Outcome runCli(const std::vector<std::string>& args, const std::vector<std::string>& env,
               const char* stdoutFile = nullptr) {
    const fs::path dir = fs::path(BITLAYOUT_TEST_TMP);
    fs::create_directories(dir);
    // The process id in the names keeps test processes running at the same time in this directory
    // from overwriting each other's files. Later calls in one process reuse the same two files,
    // which is why they are opened with O_TRUNC and read back before runCli returns.
    const fs::path outPath = dir / ("out." + std::to_string(getpid()));
    const fs::path errPath = dir / ("err." + std::to_string(getpid()));
    // fork and execve are used in place of a shell so that empty arguments, blanks, quotes and
    // control bytes reach the binary exactly as the test wrote them. Many cases depend on this,
    // such as a trailing carriage return or an empty option value.
    const pid_t pid = fork();
    if (pid == 0) {
        // A given stdoutFile replaces the capture file, which lets a test point stdout at a device
        // such as /dev/full. O_CREAT and O_TRUNC do no harm to a device that already exists.
        const int o = open(stdoutFile != nullptr ? stdoutFile : outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int e = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Descriptors 1 and 2 survive execve, so the new program writes straight into the two
        // files without knowing it. This has to come before the execve call, since nothing after a
        // successful one runs.
        dup2(o, 1);
        dup2(e, 2);
        // argv[0] is the path of the binary, followed by the arguments and the null pointer that
        // execve needs as the end mark. The casts are there because execve takes pointers to
        // non-const char; the strings belong to the caller's vector and outlive the call.
        std::vector<char*> argv{const_cast<char*>(BITLAYOUT_CLI)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        // This list becomes the whole environment. Nothing is inherited from the shell that
        // started the tests, so a developer's own LANG or LC_ALL cannot change the expected
        // decimal separator.
        std::vector<char*> envp;
        for (const std::string& v : env) envp.push_back(const_cast<char*>(v.c_str()));
        envp.push_back(nullptr);
        execve(BITLAYOUT_CLI, argv.data(), envp.data());
        // Reached just when execve failed. _exit ends the child without running exit handlers or
        // flushing the stdio buffers it copied from the parent, which could otherwise print test
        // output twice. The code 127 matches no expected code, so the failure is seen.
        _exit(127);
    }
    int status = 0;
    // Waiting comes before the files are read: once the child has ended, everything it wrote is in
    // them. Without the wait, slurp could read a half-written file.
    waitpid(pid, &status, 0);
    // WEXITSTATUS has a meaning only when WIFEXITED holds, hence the test before it. With a
    // stdoutFile the output is not read back, since the path may be a device and not a stored
    // text.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, stdoutFile != nullptr ? "" : slurp(outPath), slurp(errPath)};
}

// Locales compiled into the build tree, so no system locale is needed.
class Cli : public ::testing::Test {
protected:
    // GoogleTest calls this once before the first test of the fixture, so locales_ is set by the
    // time env and haveLocale use it. A test that needs a locale must still ask haveLocale,
    // because building one may fail without stopping the suite.
    static void SetUpTestSuite() {
        locales_ = fs::path(BITLAYOUT_TEST_TMP) / "locales";
        fs::create_directories(locales_);
        // The two locales differ in their decimal separator: ru_RU has a comma, one byte, and
        // ps_AF has U+066B, two bytes in UTF-8. Together they cover a one-byte and a multi-byte
        // separator taken from the environment.
        for (const char* l : {"ru_RU", "ps_AF"}) {
            const fs::path target = locales_ / (std::string(l) + ".UTF-8");
            // A locale built by an earlier run is kept. LC_NUMERIC is the file looked for because
            // it holds the decimal separator, the one part the tests depend on; haveLocale looks
            // for the same file.
            if (fs::exists(target / "LC_NUMERIC")) continue;
            // The slash in the target path makes localedef write a directory there and not add to
            // the system's archive. The path is in single quotes for the shell, so blanks in it do
            // no harm. The exit status is dropped, and the presence of LC_NUMERIC decides later.
            const std::string cmd = "localedef -i " + std::string(l) + " -f UTF-8 '" + target.string() + "' >/dev/null 2>&1";
            (void)std::system(cmd.c_str());
        }
    }
    static bool haveLocale(const char* l) { return fs::exists(locales_ / (std::string(l) + ".UTF-8") / "LC_NUMERIC"); }
    // The default locale gives a dot as the decimal separator, so tests that pass no locale write
    // numbers as 0.1. LOCPATH makes the C library look for locales in the build tree, and LC_ALL
    // outranks every other locale variable.
    static std::vector<std::string> env(const std::string& locale = "C.UTF-8") {
        return {"LOCPATH=" + locales_.string(), "LC_ALL=" + locale, "PATH=/usr/bin:/bin"};
    }
    static fs::path locales_;
};
// Empty until SetUpTestSuite fills it, because BITLAYOUT_TEST_TMP is turned into a path only
// there.
fs::path Cli::locales_;

// One run and what it must give. It is an aggregate filled by position in the tables, so
// reordering the members would silently swap out and err, which have the same type.
struct Case {
    const char* what;
    std::vector<std::string> args;
    int code;
    std::string out;  // exact, or a prefix when it ends in "..."
    std::string err;  // exact, or a prefix when it ends in "..."
};

// Compares a whole text, or just its start when want ends in three ASCII dots. For "bitlayout-cli:
// BITS ..." the last three characters are cut off and the first 20 of got are compared. A shorter
// got fails the comparison without throwing, as substr from 0 takes what there is. The
// one-character ellipsis in the Russian sentences is not this mark, so those are compared in full.
void expectText(const std::string& got, const std::string& want, const char* what, const char* stream) {
    if (want.size() >= 3 && want.compare(want.size() - 3, 3, "...") == 0) {
        EXPECT_EQ(got.substr(0, want.size() - 3), want.substr(0, want.size() - 3)) << what << " (" << stream << ")";
    } else {
        EXPECT_EQ(got, want) << what << " (" << stream << ")";
    }
}

// Runs a table of command lines, each in a process of its own, so no case can depend on the one
// before it. New cases can be added or moved freely.
TEST_F(Cli, Contract) {
    // Single 1 is the word 3F800000. The picture shows its bytes with the most significant first,
    // so 3F stands on the left, while --format hex prints memory order, 00 00 80 3F. Cases for
    // show and decode share this text, which ties both subcommands to the same picture.
    const std::string single1 =
        "знаковый бит\n"
        "|\n"
        "00111111 10000000 00000000 00000000\n"
        "         ---МАНТИССА---------------\n"
        "3F       80       00       00\n";
    // What the bits mean, under the picture (show and decode alike).
    const std::string single1Meaning =
        "значение: 1\n"
        "класс: нормализованное число\n"
        "знак: 0 (плюс)\n"
        "порядок: 01111111 = 127, степень двойки 127 - 127 = 0\n"
        "мантисса: 00000000000000000000000; вся мантисса со скрытой единицей: 1\n";
    // The numbers that store them, before the answer.
    const std::string single1Accepted = "Эти биты хранят все числа от 9.9999997019767761227…e-1 до 1.0000000596046447754…, оба конца входят (для текстов до 19 значащих цифр).\n";
    // The tail shared by two cases that differ in the text given, "5" and " 5", but not in what is
    // stored. The accepted ends are the outermost 32-bit signed numbers that leave 5 on division
    // by 256: -2147483648 + 5 = -2147483643 below, and 2147483648 - 256 + 5 = 2147483397 above.
    const std::string byte5Json =
        "\"value\": \"5\", \"short\": \"5\", \"class\": \"integer\", "
        "\"fields\": [{\"name\": \"bits\", \"bits\": \"00000101\", \"value\": \"5\"}], "
        "\"error\": {\"exact\": \"0\", \"short\": \"0\", \"relative\": \"0\", \"ulps\": \"0\"}, \"answer\": \"5\""
        ", \"accepted\": {\"value\": \"5\", \"modulus\": \"256\", \"lowest\": \"-2147483643\", \"highest\": \"2147483397\"}}\n";
    // The codes expected here are 0 for success, 1 for a wrong answer to check, 2 for a value or
    // bits that cannot be read, and 64 for a mistake in usage. An empty out or err is compared
    // exactly, so it demands that the stream stays silent. The wrap cases can be checked by hand:
    // 70000 as Word is 70000 - 65536 = 4464, which is 1170 in hex and so 70 11 in memory, and
    // -65536 / 70000 gives the relative error -0.9362.
    const std::vector<Case> cases = {
        {"hex, memory order", {"show", "--format", "hex", "Single", "1"}, 0, "00 00 80 3F\n", ""},
        {"option with =", {"show", "--format=hex", "double", "0.1"}, 0, "9A 99 99 99 99 99 B9 3F\n", ""},
        {"options after the type", {"show", "Real", "--format", "hex", "0.1"}, 0, "7D CD CC CC CC 4C\n", ""},
        {"type in any case", {"show", "--format", "hex", "LONGINT", "-2147483648"}, 0, "00 00 00 80\n", ""},
        {"a negative number is no option", {"show", "--format", "hex", "ShortInt", "-128"}, 0, "80\n", ""},
        {"text picture, then its meaning", {"show", "Single", "1"}, 0,
         single1 + single1Meaning + "ошибка перевода: 0 — хранится само введённое число\n" + single1Accepted + "ответ: 1\n", ""},
        {"integer picture, then its meaning", {"show", "Word", "7"}, 0,
         "00000000 00000111\n00       07\n"
         "значение: 7\nкласс: целое число\nбиты: 0000000000000111 = 7 без знака, 7 со знаком\n"
         "ошибка перевода: 0 — хранится само введённое число\n"
         "Эти биты хранят все целые числа от -2147483641 до 2147418119, дающие при делении на 65536 остаток 7: 7; 65543; -65529; …\n"
         "ответ: 7\n",
         ""},
        {"json", {"show", "--format", "json", "Byte", "5"}, 0,
         "{\"type\": \"Byte\", \"text\": \"5\", \"bytes\": \"05\", \"bits\": \"00000101\", " + byte5Json, ""},
        {"json keeps the text as given", {"show", "--format", "json", "Byte", " 5"}, 0,
         "{\"type\": \"Byte\", \"text\": \" 5\", \"bytes\": \"05\", \"bits\": \"00000101\", " + byte5Json, ""},
        {"json of 0.1: exact value, fields, error, answer", {"show", "--format", "json", "Double", "0.1"}, 0,
         "{\"type\": \"Double\", \"text\": \"0.1\", \"bytes\": \"9A 99 99 99 99 99 B9 3F\", "
         "\"bits\": \"00111111 10111001 10011001 10011001 10011001 10011001 10011001 10011010\", "
         "\"value\": \"0.1000000000000000055511151231257827021181583404541015625\", "
         "\"short\": \"1.0000000000000000555…e-1\", \"class\": \"normal\", \"fields\": ["
         "{\"name\": \"sign\", \"bits\": \"0\", \"value\": \"0\"}, "
         "{\"name\": \"exponent\", \"bits\": \"01111111011\", \"value\": \"1019\", \"power\": -4, \"bias\": 1023}, "
         "{\"name\": \"fraction\", \"bits\": \"1001100110011001100110011001100110011001100110011010\", "
         "\"value\": \"2702159776422298\", \"significand\": \"1.600000000000000088817841970012523233890533447265625\"}], "
         "\"error\": {\"exact\": \"0.0000000000000000055511151231257827021181583404541015625\", "
         "\"short\": \"5.5511151231257827021…e-18\", \"relative\": \"5.551e-17\", \"ulps\": \"0.4\"}, "
         "\"answer\": \"0.1\""
         ", \"accepted\": {\"low\": \"0.09999999999999999860883308742953712311418712488375604152679443359375\", \"low_closed\": true, \"high\": \"0.10000000000000001249339715882202828112212955602444708347320556640625\", \"high_closed\": true, \"digits\": 19}}\n",
         ""},
        {"the integer wrap: 300 as Byte", {"show", "Byte", "300"}, 0,
         "00101100\n2C\nзначение: 44\nкласс: целое число\nбиты: 00101100 = 44 без знака, 44 со знаком\n"
         "ошибка перевода (хранится - введено): -256\n300 не помещается в Byte (0…255): хранится 300 - 256 = 44\n"
         "Эти биты хранят все целые числа от -2147483604 до 2147483436, дающие при делении на 256 остаток 44: 44; 300; -212; …\n"
         "ответ: 44\n",
         ""},
        {"the wrap in JSON", {"show", "--format", "json", "ShortInt", "200"}, 0,
         "{\"type\": \"ShortInt\", \"text\": \"200\", \"bytes\": \"C8\", \"bits\": \"11001000\", \"value\": \"-56\", "
         "\"short\": \"-56\", \"class\": \"integer\", "
         "\"fields\": [{\"name\": \"bits\", \"bits\": \"11001000\", \"value\": \"200\"}], "
         "\"error\": {\"exact\": \"-256\", \"short\": \"-256\", \"relative\": \"-1.28\", \"ulps\": \"-256\"}, "
         "\"answer\": \"-56\""
         ", \"accepted\": {\"value\": \"-56\", \"modulus\": \"256\", \"lowest\": \"-2147483448\", \"highest\": \"2147483592\"}}\n",
         ""},
        // Five digits: units of the last place are the exact error, not rounded to four digits.
        {"a wrap of five digits in JSON", {"show", "--format", "json", "Word", "70000"}, 0,
         "{\"type\": \"Word\", \"text\": \"70000\", \"bytes\": \"70 11\", \"bits\": \"00010001 01110000\", "
         "\"value\": \"4464\", \"short\": \"4464\", \"class\": \"integer\", "
         "\"fields\": [{\"name\": \"bits\", \"bits\": \"0001000101110000\", \"value\": \"4464\"}], "
         "\"error\": {\"exact\": \"-65536\", \"short\": \"-65536\", \"relative\": \"-0.9362\", \"ulps\": \"-65536\"}, "
         "\"answer\": \"4464\""
         ", \"accepted\": {\"value\": \"4464\", \"modulus\": \"65536\", \"lowest\": \"-2147479184\", \"highest\": \"2147422576\"}}\n",
         ""},
        {"a whole short value is plain", {"show", "--format", "json", "Single", "0.5"}, 0,
         "{\"type\": \"Single\", \"text\": \"0.5\", \"bytes\": \"00 00 00 3F\", "
         "\"bits\": \"00111111 00000000 00000000 00000000\", \"value\": \"0.5\", \"short\": \"0.5\", "
         "\"class\": \"normal\", \"fields\": [{\"name\": \"sign\", \"bits\": \"0\", \"value\": \"0\"}, "
         "{\"name\": \"exponent\", \"bits\": \"01111110\", \"value\": \"126\", \"power\": -1, \"bias\": 127}, "
         "{\"name\": \"fraction\", \"bits\": \"00000000000000000000000\", \"value\": \"0\", \"significand\": \"1\"}], "
         "\"error\": {\"exact\": \"0\", \"short\": \"0\", \"relative\": \"0\", \"ulps\": \"0\"}, \"answer\": \"0.5\""
         ", \"accepted\": {\"low\": \"0.499999985098838806138791222843931194574906839989125728607177734375\", \"low_closed\": true, \"high\": \"0.50000002980232238772241755431213761085018632002174854278564453125\", \"high_closed\": true, \"digits\": 19}}\n",
         ""},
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
        // Sixteen digits, yet rejected: the hint names the blank rule too.
        {"check two blanks between bytes", {"check", "Word", "5", "00000000  00000101"}, 64, "",
         "bitlayout-cli: BITS must be 16 digits 0 or 1, most significant byte first, at most one blank between bytes\n"},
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
        {"explain: the sentence's numbers take the separator",
         {"check", "--explain", "--decimal-separator", ",", "Single", "0,5", "00111111 11000000 00000000 00000000"}, 1,
         "Вы ответили неправильно!\nПохоже, вы забыли скрытую единицу: у нормализованного числа мантисса равна 1,f, "
         "хотя единица перед запятой не хранится.\n",
         ""},
        {"explain: the C locale's dot", {"check", "--explain", "Single", "0.5", "00111111 11000000 00000000 00000000"}, 1,
         "Вы ответили неправильно!\nПохоже, вы забыли скрытую единицу: у нормализованного числа мантисса равна 1.f, "
         "хотя единица перед точкой не хранится.\n",
         ""},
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
        {"exercise with answers: a third column", {"exercise", "--count", "4", "--answers"}, 0,
         "Single\t00010001 01011100 00001001 01001000\t1.73578e-28\n"
         "Double\t00001000 01010011 00111110 11001111 10010111 10111110 10101111 11011000\t1.4571686042377653e-268\n"
         "ShortInt\t11000011\t-61\n"
         "Extended\t10000110 01001100 01000111 11010010 11011110 11100000 00111101 01001110 00001010 10100110\t— "
         "Это ненормализованное число (порядок ненулевой, а целый бит равен 0): сопроцессор отвергает такой операнд, "
         "и ни один текст его не даёт.\n",
         ""},
        {"exercise answers use the separator", {"exercise", "--seed", "7", "--answers", "--decimal-separator", ","}, 0,
         "Real\t10010100 10100010 01011001 01111100 01100110 10100011\t-19949341667,2\n", ""},
        {"exercise answers in JSON", {"exercise", "--count", "4", "--answers", "--format", "json"}, 0,
         "[\n  {\"type\": \"Single\", \"bits\": \"00010001 01011100 00001001 01001000\", \"answer\": \"1.73578e-28\"},\n"
         "  {\"type\": \"Double\", \"bits\": \"00001000 01010011 00111110 11001111 10010111 10111110 10101111 11011000\", "
         "\"answer\": \"1.4571686042377653e-268\"},\n"
         "  {\"type\": \"ShortInt\", \"bits\": \"11000011\", \"answer\": \"-61\"},\n"
         "  {\"type\": \"Extended\", \"bits\": \"10000110 01001100 01000111 11010010 11011110 11100000 00111101 01001110 "
         "00001010 10100110\", \"answer\": null, \"no_answer\": \"Это ненормализованное число (порядок ненулевой, а "
         "целый бит равен 0): сопроцессор отвергает такой операнд, и ни один текст его не даёт.\"}\n]\n",
         ""},
        {"exercise from another seed", {"exercise", "--seed", "1", "--count", "2"}, 0,
         "Single\t00100010 10111000 00010010 10010000\nWord\t01011111 10110001\n", ""},
        {"exercise seed 0 is the designed sequence", {"exercise", "--seed=0"}, 0,
         "Single\t00010001 01011100 00001001 01001000\n", ""},
        {"exercise largest seed", {"exercise", "--seed", "4294967295"}, 0, "LongInt\t01100100 10111001 11101110 01010010\n",
         ""},
        {"exercise checks the separator", {"exercise", "--decimal-separator", ",,"}, 64, "",
         "bitlayout-cli: --decimal-separator ..."},
        {"exercise seed too large", {"exercise", "--seed", "4294967296"}, 64, "", "bitlayout-cli: --seed ..."},
        {"exercise seed negative", {"exercise", "--seed", "-1"}, 64, "", "bitlayout-cli: --seed ..."},
        {"exercise seed junk", {"exercise", "--seed", "1x"}, 64, "", "bitlayout-cli: --seed ..."},
        {"decode: the picture of bits brought from homework", {"decode", "Single", "00111111 10000000 00000000 00000000"},
         0, single1 + single1Meaning + single1Accepted + "ответ: 1\n", ""},
        {"decode: --hex takes show's hex output", {"decode", "--hex", "Single", "00 00 80 3F"}, 0,
         single1 + single1Meaning + single1Accepted + "ответ: 1\n", ""},
        {"decode: hex digits in any case, blanks optional", {"decode", "--hex", "--format", "json", "word", "0aFf"}, 0,
         "{\"type\": \"Word\", \"bytes\": \"0A FF\", \"bits\": \"11111111 00001010\", \"value\": \"65290\", "
         "\"short\": \"65290\", \"class\": \"integer\", "
         "\"fields\": [{\"name\": \"bits\", \"bits\": \"1111111100001010\", \"value\": \"65290\"}], \"answer\": \"65290\""
         ", \"accepted\": {\"value\": \"65290\", \"modulus\": \"65536\", \"lowest\": \"-2147418358\", \"highest\": \"2147483402\"}}\n",
         ""},
        {"decode: integer shows its two bytes", {"decode", "Integer", "1111111111111110"}, 0,
         "знаковый бит\n|\n11111111 11111110\nFF       FE\n"
         "значение: -2\nкласс: целое число\nбиты: 1111111111111110 = 65534 без знака, -2 со знаком\n"
         "Эти биты хранят все целые числа от -2147418114 до 2147483646, дающие при делении на 65536 остаток 65534: -2; 65534; -65538; …\n"
         "ответ: -2\n",
         ""},
        {"decode: no answer, and why", {"decode", "--hex", "--format", "json", "Single", "00 00 80 FF"}, 0,
         "{\"type\": \"Single\", \"bytes\": \"00 00 80 FF\", \"bits\": \"11111111 10000000 00000000 00000000\", "
         "\"value\": null, \"short\": null, \"class\": \"infinity\", \"fields\": ["
         "{\"name\": \"sign\", \"bits\": \"1\", \"value\": \"1\"}, "
         "{\"name\": \"exponent\", \"bits\": \"11111111\", \"value\": \"255\", \"bias\": 127}, "
         "{\"name\": \"fraction\", \"bits\": \"00000000000000000000000\", \"value\": \"0\"}], "
         "\"answer\": null, \"no_answer\": \"Это бесконечность: слишком большое число при вводе даёт ошибку переполнения, а "
         "не бесконечность.\""
         ", \"accepted\": null}\n",
         ""},
        {"decode: too few bits", {"decode", "Single", "0011"}, 2, "", "bitlayout-cli: Single takes 32 bits, not 4\n"},
        {"decode: too many bytes", {"decode", "--hex", "Byte", "00 01"}, 2, "",
         "bitlayout-cli: Byte takes 1 byte (2 hex digits), not 4 hex digits\n"},
        {"decode: one hex digit", {"decode", "--hex", "Word", "5"}, 2, "",
         "bitlayout-cli: Word takes 2 bytes (4 hex digits), not 1 hex digit\n"},
        {"decode: a bad character", {"decode", "Byte", "0000010x"}, 2, "", "bitlayout-cli: 'x' is not a bit (0 or 1)\n"},
        {"decode: hex is no bit", {"decode", "Byte", "0000010A"}, 2, "", "bitlayout-cli: 'A' is not a bit (0 or 1)\n"},
        {"decode: a bad character shown whole", {"decode", "--hex", "Byte", "0Я"}, 2, "",
         "bitlayout-cli: 'Я' is not a hex digit\n"},
        {"decode: a blank inside a byte", {"decode", "Byte", "0000 0101"}, 2, "",
         "bitlayout-cli: a blank may stand only between two bytes\n"},
        // A homework file with CRLF endings: the carriage return shows as \r
        // instead of moving back over the message; the core's text is kept.
        {"a control character in a rejected number", {"show", "Byte", "5\r"}, 2, "",
         "'5\\r' is not a valid integer value.\n"},
        {"a control character in a rejected answer", {"check", "Single", "0.5\x1b", "00111111 00000000 00000000 00000000"},
         2, "", "'0.5\\x1B' is not a valid floating point value.\n"},
        {"a control character in decode's bits", {"decode", "Byte", "0000010\r"}, 2, "",
         "bitlayout-cli: '\\r' is not a bit (0 or 1)\n"},
        {"a C1 control as its two bytes", {"decode", "--hex", "Byte", "0\xC2\x9B"}, 2, "",
         "bitlayout-cli: '\\xC2\\x9B' is not a hex digit\n"},
        {"a control character in a usage hint", {"show", "Single\t", "1"}, 64, "",
         "bitlayout-cli: unknown type 'Single\\t' (see bitlayout-cli types)\n"},
        {"a control character in an option's name", {"show", "--format\x7f=hex", "Byte", "1"}, 64, "",
         "bitlayout-cli: unknown option --format\\x7F\n"},
        {"decode: no hex format", {"decode", "--format", "hex", "Byte", "00000000"}, 64, "",
         "bitlayout-cli: unknown format 'hex'\n"},
        {"decode: missing bits", {"decode", "Byte"}, 64, "", "bitlayout-cli: expected TYPE BITS\n"},
        // BITS with blanks and no quotes arrive as one argument a byte.
        {"check: bits unquoted", {"check", "Word", "5", "00000000", "00000101"}, 64, "",
         "bitlayout-cli: expected TYPE NUMBER BITS (put BITS in quotes when it has blanks)\n"},
        {"decode: hex bytes unquoted", {"decode", "--hex", "Word", "05", "00"}, 64, "",
         "bitlayout-cli: expected TYPE BITS (put BITS in quotes when it has blanks)\n"},
        {"show: one argument too many", {"show", "Byte", "5", "6"}, 64, "", "bitlayout-cli: expected TYPE NUMBER\n"},
        {"types table", {"types"}, 0, "type      znak  poryadok  mantissa  vsego\nsingle    +     8 ...", ""},
        {"help", {"--help"}, 0, "usage: bitlayout-cli show ...", ""},
        {"help after a subcommand", {"show", "--help"}, 0, "usage: bitlayout-cli show ...", ""},
        {"help among the arguments", {"check", "Byte", "5", "--help"}, 0, "usage: bitlayout-cli show ...", ""},
        {"help after -- is a number", {"show", "Byte", "--", "--help"}, 2, "", "'--help' is not a valid integer value.\n"},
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
        {"calc: a rejected operand", {"calc", "Double", "0.1", "+", "x"}, 2, "",
         "'x' is not a valid floating point value.\n"},
        {"calc: an operand beyond the type", {"calc", "Single", "1e39", "*", "1"}, 2, "", "Floating point overflow.\n"},
        {"calc: integer division by zero", {"calc", "LongInt", "7", "/", "0"}, 2, "",
         "Деление на ноль: у 7 div 0 нет частного.\n"},
        {"calc: the lowest value / -1", {"calc", "Integer", "-32768", ":", "-1"}, 2, "",
         "-32768 div -1 = 32768 не помещается в Integer (-32768…32767): такое деление переполняет тип, и процессор "
         "прерывает его, как деление на ноль.\n"},
        {"calc: Real has no infinity", {"calc", "Real", "1", "/", "0"}, 2, "", "Результата нет — деление на ноль..."},
        {"calc: the separator", {"calc", "--decimal-separator", ",", "Double", "0,5", "+", "0,25"}, 0,
         "A = 0,5\nA = 1,0000000000000000000000000000000000000000000000000000 × 2^-1\n...", ""},
        {"calc: an unknown operation", {"calc", "Byte", "1", "%", "1"}, 64, "", "bitlayout-cli: OP is one of..."},
        {"calc: too few arguments", {"calc", "Byte", "1", "+"}, 64, "", "bitlayout-cli: expected TYPE A OP B [C]\n"},
    };
    // The EXPECT macros let the loop go on after a mismatch, so one run lists every case that
    // differs. The what text is the sole clue to which row failed, so it should stay distinct.
    for (const Case& c : cases) {
        const Outcome o = runCli(c.args, env());
        EXPECT_EQ(o.code, c.code) << c.what;
        expectText(o.out, c.out, c.what, "stdout");
        expectText(o.err, c.err, c.what, "stderr");
    }
}

// Output that does not reach the disk is not done: every subcommand that
// prints, into a full device, exits 74 with the reason; a million exercises
// stop at the first failed write. A usage mistake prints nothing, so it
// stays what it was.
TEST_F(Cli, WriteErrorIsReported) {
    // Linux's /dev/full opens normally and fails each write with ENOSPC, which gives a full disk
    // without filling one. Systems without the device skip the test.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    // The two check rows would exit 0 and 1 if the verdict could be written; here both must give
    // 74, so a failed write outranks the verdict. The short outputs matter as much as the long
    // one: a few bytes may sit in a buffer until the end, so the failure may appear only at the
    // final flush.
    const std::vector<std::vector<std::string>> printing = {
        {"exercise", "--count", "3"},
        {"exercise", "--count", "1000000", "--answers"},
        {"show", "Double", "1"},
        {"show", "--format", "json", "Single", "1"},
        {"decode", "--hex", "Byte", "05"},
        {"check", "Byte", "5", "00000101"},
        {"check", "Byte", "6", "00000101"},
        {"types"},
        {"--help"},
        {"--version"},
    };
    for (const std::vector<std::string>& args : printing) {
        // With /dev/full as stdoutFile the out member is empty by construction, so just the code
        // and stderr are compared.
        const Outcome o = runCli(args, env(), "/dev/full");
        EXPECT_EQ(o.code, 74) << args[0];
        // The words after the colon are the system's text for ENOSPC, expected in English because
        // the run uses C.UTF-8.
        EXPECT_EQ(o.err, "bitlayout-cli: the output could not be written: No space left on device\n") << args[0];
    }
    // "+5" is refused while the options are read, before there is output to lose, so the full
    // device must not turn 64 into 74.
    const Outcome usage = runCli({"exercise", "--count", "+5"}, env(), "/dev/full");
    EXPECT_EQ(usage.code, 64);
    // rfind with position 0 can match only at the start, so this is a prefix test that does not
    // search the rest of the text.
    EXPECT_EQ(usage.err.rfind("bitlayout-cli: --count", 0), 0u) << usage.err;
}

// decode takes BITS exactly as check does: what check refuses as a usage
// mistake, decode refuses with its reason, and what check reads, decode
// reads to the same bits.
TEST_F(Cli, DecodeTakesBitsAsCheckDoes) {
    // One BITS text, given both to check and to decode for the type Word, with the reason decode
    // must print if the text is refused.
    struct Row {
        const char* bits;
        const char* reason;  // decode's message; empty when both take the bits
    };
    // The texts that are taken hold the number 5 in 16 bits. Several refused ones also have
    // sixteen digits, for example "0000000 000000101" with 7 and 9, so it is the place of the
    // blank and not the count that refuses them. The last row has 15 digits and fails on the count
    // alone.
    const Row rows[] = {
        {"0000000000000101", ""},
        {"00000000 00000101", ""},
        {" 00000000 00000101", "a blank may stand only between two bytes"},
        {"00000000 00000101 ", "a blank may stand only between two bytes"},
        {"00000000  00000101", "at most one blank may stand between two bytes"},
        {"0000000 000000101", "a blank may stand only between two bytes"},
        {"00000000\t00000101", "'\\t' is not a bit (0 or 1)"},
        {"00000000 00000101\r", "'\\r' is not a bit (0 or 1)"},
        {"00000000 0000010", "Word takes 16 bits, not 15"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.bits);
        // The answer given is 5, the value of the bits in the accepted rows. Exit 0 from check
        // thus proves more than that the text was taken: the bits were also read as 5.
        const Outcome c = runCli({"check", "Word", "5", r.bits}, env());
        const Outcome d = runCli({"decode", "--format", "json", "Word", r.bits}, env());
        // An empty reason marks a row that both subcommands must accept.
        if (*r.reason == 0) {
            EXPECT_EQ(c.code, 0) << c.err;
            EXPECT_EQ(d.code, 0) << d.err;
            // JSON output puts one blank between bytes whatever the input had, so one expected
            // string serves the row with a blank and the row without.
            EXPECT_NE(d.out.find("\"bits\": \"00000000 00000101\""), std::string::npos) << d.out;
        } else {
            // The same bad text has a different code in each subcommand: 64 from check, with a
            // general hint about BITS, and 2 from decode, with the exact reason.
            EXPECT_EQ(c.code, 64);
            EXPECT_EQ(c.err.rfind("bitlayout-cli: BITS must be 16 digits", 0), 0u) << c.err;
            EXPECT_EQ(d.code, 2);
            EXPECT_EQ(d.out, "");
            EXPECT_EQ(d.err, "bitlayout-cli: " + std::string(r.reason) + "\n");
        }
    }
}

// decode --bytes takes every form a student pastes, says which it read and
// decodes the same bytes; a text of another count or in no form is refused
// with the type's byte count, and --hex keeps its own reading.
TEST_F(Cli, DecodeBytesReadsEachPastedForm) {
    // One pasted text with the two names its form must be reported under, the key in JSON and the
    // Russian words in the text output.
    struct Row {
        const char* text;
        const char* form;  // the JSON key
        const char* said;  // the line's words for the form
    };
    // Each row spells the same four bytes of Single 0.1, whose word is 3DCCCCCD. Memory order
    // starts with the lowest byte, so the byte lists and both arrays read CD CC CC 3D, while the
    // 0x and $ words and the bits start with the highest, 3D. A reading in the wrong order would
    // give another number and fail every check on the answer.
    const Row rows[] = {
        {"CD CC CC 3D", "memory", "шестнадцатеричные байты в порядке памяти"},
        {"cd-cc-cc-3d", "memory", "шестнадцатеричные байты в порядке памяти"},
        {"0x3DCCCCCD", "word", "шестнадцатеричное слово в порядке значения"},
        {"$3DCCCCCD", "word", "шестнадцатеричное слово в порядке значения"},
        {"{0xCD, 0xCC, 0xCC, 0x3D}", "c", "массив байтов C"},
        {"($CD,$CC,$CC,$3D)", "pascal", "массив байтов Паскаля"},
        {"00111101 11001100 11001100 11001101", "bits", "биты, как их показывают клетки"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        const Outcome text = runCli({"decode", "--bytes", "Single", r.text}, env());
        EXPECT_EQ(text.code, 0) << text.err;
        // The start of the output is the picture, always with the most significant byte first, so
        // it is the same for every row however the text was written.
        EXPECT_TRUE(text.out.starts_with("знаковый бит\n|\n00111101 11001100 11001100 11001101\n")) << text.out;
        // The line that names the form must be the last one, directly after the answer, and it
        // repeats the bytes in memory order from offset 0.
        EXPECT_TRUE(text.out.ends_with("ответ: 0.1\nПрочитано: " + std::string(r.said) +
                                       "; в памяти с адреса +0: CD CC CC 3D.\n"))
            << text.out;
        const Outcome json = runCli({"decode", "--bytes", "--format", "json", "Single", r.text}, env());
        // In JSON the bytes are in memory order for each form, so a word typed as 0x3DCCCCCD comes
        // out turned round, as CD CC CC 3D.
        EXPECT_NE(json.out.find("\"bytes\": \"CD CC CC 3D\""), std::string::npos) << json.out;
        EXPECT_NE(json.out.find("\"answer\": \"0.1\", "), std::string::npos) << json.out;
        // ends_with fixes form as the last key of the object, behind the keys that decode prints
        // without --bytes.
        EXPECT_TRUE(json.out.ends_with(", \"form\": \"" + std::string(r.form) + "\"}\n")) << json.out;
    }

    // The messages name the form that was recognised as well as the count, since the same text can
    // be right for one type and short for another: 0x3DCCCCCD has 8 hex digits, enough for the 4
    // bytes of a Single but half of the 16 digits a Double needs. A text that cannot be used exits
    // 2, while giving --hex and --bytes together is a usage mistake and exits 64.
    const Case refused[] = {
        {"a byte short", {"decode", "--bytes", "Single", "CD CC CC"}, 2, "",
         "bitlayout-cli: Байты не прочитаны: Single занимает 4 байта, а в тексте 6 шестнадцатеричных цифр вместо 8 "
         "(текст прочитан как шестнадцатеричные байты в порядке памяти).\n"},
        {"Single's word for a Double", {"decode", "--bytes", "Double", "0x3DCCCCCD"}, 2, "",
         "bitlayout-cli: Байты не прочитаны: Double занимает 8 байт, а в тексте 8 шестнадцатеричных цифр вместо 16 "
         "(текст прочитан как шестнадцатеричное слово в порядке значения).\n"},
        {"an array too long", {"decode", "--bytes", "Word", "{1, 2, 3}"}, 2, "",
         "bitlayout-cli: Байты не прочитаны: Word занимает 2 байта, а в тексте 3 элемента вместо 2 "
         "(текст прочитан как массив байтов C).\n"},
        {"bits short", {"decode", "--bytes", "Byte", "0000101"}, 2, "",
         "bitlayout-cli: Байты не прочитаны: Byte занимает 1 байт, а в тексте 7 бит вместо 8 "
         "(текст прочитан как биты, как их показывают клетки).\n"},
        {"no form", {"decode", "--bytes", "Extended", "0.1"}, 2, "",
         "bitlayout-cli: Байты не прочитаны: текст не похож ни на байты в порядке памяти (CD CC), ни на слово с 0x "
         "или $ (0xCCCD), ни на массив байтов C ({0xCD, 0xCC}) или Паскаля (($CD, $CC)), ни на биты, как их "
         "показывают клетки; Extended занимает 10 байт.\n"},
        {"--hex and --bytes", {"decode", "--hex", "--bytes", "Single", "CD CC CC 3D"}, 64, "",
         "bitlayout-cli: --hex and --bytes do not go together (--bytes reads memory-order hex too)\n"},
        {"--hex still reads memory order only", {"decode", "--hex", "Single", "0x3DCCCCCD"}, 2, "",
         "bitlayout-cli: 'x' is not a hex digit\n"},
    };
    for (const Case& c : refused) {
        const Outcome o = runCli(c.args, env());
        EXPECT_EQ(o.code, c.code) << c.what;
        expectText(o.out, c.out, c.what, "stdout");
        expectText(o.err, c.err, c.what, "stderr");
    }
}

// show --format c and pascal print declarations that the compilers take:
// compiled and run, each prints the bytes show --format hex prints.
TEST_F(Cli, CopiedArraysCompileToTheStoredBytes) {
    // The values cover the sizes 4, 10, 6, 2 and 1 bytes, so arrays of several lengths are
    // compiled, down to an array of a single element.
    const std::vector<std::vector<std::string>> values = {
        {"Single", "0.1"}, {"Extended", "3.14159"}, {"Real", "-2.5"}, {"Integer", "300"}, {"Byte", "255"}};
    const fs::path dir = fs::path(BITLAYOUT_TEST_TMP) / "compiled";
    fs::create_directories(dir);
    // Builds one C program out of all the declarations. dump prints two capital hex digits a byte
    // with one blank between and a newline at the end, which is the layout of show --format hex,
    // so the outputs can be compared as plain text.
    std::string c = "#include <stdio.h>\nstatic void dump(const unsigned char* p, size_t n) {\n"
                    "    for (size_t i = 0; i < n; ++i) printf(i ? \" %02X\" : \"%02X\", p[i]);\n    printf(\"\\n\");\n}\n"
                    "int main(void) {\n";
    // The Pascal counterpart of dump. Its parameter is an open array, so one procedure takes
    // arrays of every length, and High(p) gives the last index, counted from 0 inside the
    // procedure.
    std::string pascal = "program bytes;\nprocedure dump(const p: array of Byte);\nvar i: Integer;\nbegin\n"
                         "  for i := 0 to High(p) do begin if i > 0 then Write(' '); Write(HexStr(p[i], 2)); end;\n"
                         "  WriteLn;\nend;\n";
    // want gathers the expected hex lines. pascalMain gathers the calls, which have to stand after
    // all the procedures in the finished program, so they are kept apart until the end.
    std::string want, pascalMain = "begin\n";
    for (size_t i = 0; i < values.size(); ++i) {
        const std::vector<std::string>& v = values[i];
        const Outcome hex = runCli({"show", "--format", "hex", v[0], v[1]}, env());
        const Outcome inC = runCli({"show", "--format", "c", v[0], v[1]}, env());
        const Outcome inPascal = runCli({"show", "--format", "pascal", v[0], v[1]}, env());
        // ASSERT stops the test here because the output is pasted into source code below; after a
        // failed run the compiler's complaints would hide the real cause.
        ASSERT_EQ(inC.code, 0) << inC.err;
        ASSERT_EQ(inPascal.code, 0) << inPascal.err;
        // The hex lines are added in the order of values, the same order in which both programs
        // call dump, so the whole outputs match line for line.
        want += hex.out;
        // Cuts the final newline and puts the declaration and its dump call into a block of their
        // own. Each printed declaration names its array x, and the braces keep the five from
        // clashing in main. sizeof x is the byte count because x is an array here and not a
        // pointer.
        c += "    { " + inC.out.substr(0, inC.out.size() - 1) + " dump(x, sizeof x); }\n";
        // Pascal has its declarations before begin, so the printed text goes between the
        // procedure's heading and its body. A procedure for each value keeps the five arrays named
        // x local, as the braces do in C.
        pascal += "procedure p" + std::to_string(i) + ";\n" + inPascal.out + "begin dump(x); end;\n";
        pascalMain += "  p" + std::to_string(i) + ";\n";
    }
    c += "    return 0;\n}\n";
    pascal += pascalMain + "end.\n";
    // The stream is a temporary that is destroyed at the end of the statement, which flushes and
    // closes the file before a compiler is started on it.
    std::ofstream(dir / "bytes.c") << c;
    std::ofstream(dir / "bytes.pas") << pascal;

    // Quoted for the shell, so a build path with blanks works; the file names are joined on after
    // the closing quote.
    const std::string d = "'" + dir.string() + "'";
    if (std::system("command -v cc >/dev/null") == 0) {
        // -Werror turns a warning about the printed declaration into a failure, so the C text must
        // compile cleanly as C99. The program runs only after a successful compile, and run.ok
        // covers both steps.
        const Piped run = piped("cc -std=c99 -Wall -Werror -o " + d + "/c.out " + d + "/bytes.c && " + d + "/c.out");
        EXPECT_TRUE(run.ok) << c;
        EXPECT_EQ(run.out, want) << c;
    } else {
        // A missing C compiler is a failure, while a missing Free Pascal compiler just skips the
        // rest of the test.
        ADD_FAILURE() << "no C compiler (cc) on the path";
    }
    // GTEST_SKIP returns from the test at once, so the Pascal part has to stay behind the C part,
    // which has been checked by this point.
    if (std::system("command -v fpc >/dev/null") != 0) GTEST_SKIP() << "no Free Pascal compiler (fpc) on the path";
    // The compiler's own messages go to /dev/null so that run.out holds nothing but the program's
    // output. -vw and -Sew report warnings and make them fatal, like -Werror for C. The cd puts
    // the compiler's files and the program into the scratch directory.
    const Piped run = piped("cd " + d + " && fpc -vw -Sew -obytes-pas bytes.pas >/dev/null && ./bytes-pas");
    EXPECT_TRUE(run.ok) << pascal;
    EXPECT_EQ(run.out, want) << pascal;
}

// Option values that a looser reading would take: --count and --seed are
// digits only, and a separator that the syntax could read as part of a
// number is refused. Each is a usage mistake: one line, nothing on stdout.
TEST_F(Cli, OptionValuesAreTakenStrictly) {
    // A command line that must exit 64 with exactly this hint on stderr.
    struct Row {
        std::vector<std::string> args;
        std::string hint;
    };
    const std::string count = "bitlayout-cli: --count takes a whole number from 1 to 1000000\n";
    const std::string seed = "bitlayout-cli: --seed takes a whole number from 0 to 4294967295\n";
    const std::string sep = "bitlayout-cli: --decimal-separator takes one character, not a digit, a sign, e, E or a blank\n";
    std::vector<Row> rows;
    // Signs, blanks, the Pascal $ prefix and trailing letters would pass a lenient number parser.
    // 1000001 is the first value over the limit, and the long run of nines does not fit in 64
    // bits, so an overflow must also end in the hint.
    for (const char* v : {"+5", " 5", "5 ", "$5", "-1", "5x", "", "1000001", "99999999999999999999999"})
        rows.push_back({{"exercise", "--count", v}, count});
    // 18446744073709551617 is 2^64 + 1. Arithmetic that wraps at 64 bits would read it as 1, a
    // valid seed, so this row shows that the overflow is noticed before the range is checked.
    for (const char* v : {"+1", " 1", "1 ", "$1", "", "18446744073709551617"}) rows.push_back({{"exercise", "--seed", v}, seed});
    // "1e5" would read two ways with "e"; "1 5" with a blank, "-5" with a sign.
    for (const char* v : {"5", "0", "-", "+", "e", "E", " ", "\t", "\r", ""}) {
        // Each bad separator is tried on two subcommands, show, which reads a number with it, and
        // exercise --answers, which prints numbers with it, so both must apply the same rule.
        rows.push_back({{"show", "--decimal-separator", v, "Single", "1"}, sep});
        rows.push_back({{"exercise", "--answers", "--decimal-separator", v}, sep});
    }
    // The type is Byte, whose answer 5 has no use for a separator, yet the option's value is still
    // checked.
    rows.push_back({{"check", "--decimal-separator", "..", "Byte", "5", "00000101"}, sep});
    for (const Row& r : rows) {
        const Outcome o = runCli(r.args, env());
        // The brackets around each argument make an empty string or a blank visible in a failure
        // message.
        std::string what;
        for (const std::string& a : r.args) what += "[" + a + "]";
        EXPECT_EQ(o.code, 64) << what;
        EXPECT_EQ(o.out, "") << what;
        EXPECT_EQ(o.err, r.hint) << what;
    }
    // What stays accepted: leading zeros, the ends of the ranges, a separator of two bytes.
    EXPECT_EQ(runCli({"exercise", "--count", "007"}, env()).out, runCli({"exercise", "--count", "7"}, env()).out);
    // C2 B7 is one character, U+00B7, in two bytes, so the limit of one character is not a limit
    // of one byte. The literal is split before the 5 because a hex escape takes every hex digit
    // that follows, and "\xB75" would be read as a single escape.
    EXPECT_EQ(runCli({"show", "--format", "hex", "--decimal-separator", "\xC2\xB7", "Single", "1\xC2\xB7" "5"}, env()).out,
              "00 00 C0 3F\n");
}

// The value the conversion steps over: decode names the texts of the two
// values beside it that texts do reach, and each of them shows those bytes'
// neighbours, not the stepped-over bytes.
TEST_F(Cli, UnreachableValueNamesItsNeighbours) {
    // The bytes are those of an Extended in memory order. They are a valid number, so decode exits
    // 0 even though its answer line holds a dash and an explanation in place of a text.
    const Outcome o = runCli({"decode", "--hex", "Extended", "EE 99 7A A1 BE A3 4F DB 78 45"}, env());
    EXPECT_EQ(o.code, 0);
    EXPECT_NE(o.out.find("\nответ: — Перевод текста в число перескакивает через это значение: его не даёт ни один текст. "
                         "Соседние значения дают тексты 9.481445510714632131e421 и 9.481445510714632132e421.\n"),
              std::string::npos)
        << o.out;
    // The two neighbours have 19 significant digits and differ by one in the last, so no text of
    // that length lies between them.
    for (const char* text : {"9.481445510714632131e421", "9.481445510714632132e421"}) {
        const Outcome near = runCli({"show", "--format", "hex", "Extended", text}, env());
        EXPECT_NE(near.out, "EE 99 7A A1 BE A3 4F DB 78 45\n") << text;
    }
}

// The text output's Russian lines: one word for each class (a Single's
// exponent-0 pattern subnormal, an Extended's denormal, every NaN
// "нечисло"), no ASCII class names, and the significand named as the whole
// of it, with the hidden or the stored integer bit.
TEST_F(Cli, ClassAndSignificandInWords) {
    // One bit pattern with the Russian words expected for its class and for its significand.
    struct Row {
        const char* type;
        const char* hex;
        // What follows "класс: " up to the end of the line, with nothing left out.
        const char* classLine;
        const char* significand;  // after "; " on the fraction's line; empty where there is none
    };
    // The bytes are in memory order, so the sign and exponent are at the end for Single, Double
    // and Extended. 00 00 00 00 00 00 F8 3F is the word 3FF8000000000000, whose fraction has just
    // its top bit set: 1 + 0.5 = 1.5. Single 01 00 00 00 has exponent 0 and so no hidden one,
    // which leaves 2^-23 = 1.1920928955078125e-7. The Extended rows ending in C0 FF 3F and 40 FF
    // 3F differ in the stored integer bit alone, hence 1.5 against 0.5.
    const Row rows[] = {
        {"Single", "00 00 00 00", "ноль", "вся мантисса без скрытой единицы: 0"},
        {"Single", "01 00 00 00", "субнормальное число", "вся мантисса без скрытой единицы: 1.1920928955078125e-7"},
        {"Double", "00 00 00 00 00 00 F8 3F", "нормализованное число", "вся мантисса со скрытой единицей: 1.5"},
        {"Single", "00 00 80 7F", "бесконечность", ""},
        {"Single", "00 00 C0 7F", "тихое нечисло (NaN), полезная нагрузка 0", ""},
        {"Single", "01 00 80 7F", "сигнальное нечисло (NaN), полезная нагрузка 1", ""},
        {"Extended", "00 00 00 00 00 00 00 C0 FF 3F", "нормализованное число", "вся мантисса с целым битом: 1.5"},
        {"Extended", "01 00 00 00 00 00 00 00 00 00", "денормализованное число (порядок 0, целый бит 0)",
         "вся мантисса с целым битом: 1.0842021724855044340…e-19"},
        {"Extended", "00 00 00 00 00 00 00 80 00 00", "псевдоденормализованное число (порядок 0, целый бит 1)", "вся мантисса с целым битом: 1"},
        {"Extended", "00 00 00 00 00 00 00 40 FF 3F", "ненормализованное число (порядок не 0, целый бит 0); сопроцессор отвергает его как операнд",
         "вся мантисса с целым битом: 0.5"},
        {"Extended", "00 00 00 00 00 00 00 00 FF 3F", "псевдоноль (порядок не 0, все биты мантиссы 0); сопроцессор отвергает его как операнд",
         "вся мантисса с целым битом: 0"},
        {"Extended", "00 00 00 00 00 00 00 00 FF 7F", "псевдобесконечность (целый бит 0); сопроцессор отвергает её как операнд", ""},
        {"Extended", "01 00 00 00 00 00 00 00 FF 7F",
         "псевдонечисло (целый бит 0), полезная нагрузка 1; сопроцессор отвергает его как операнд", ""},
        {"Extended", "00 00 00 00 00 00 00 C0 FF FF", "неопределённость: тихое нечисло (NaN), которое даёт недопустимая операция", ""},
        {"Real", "00 00 00 00 10 00", "ноль: при порядке 0 остальные биты не учитываются", "не учитывается: порядок 0"},
        {"Word", "FF 0A", "целое число", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.type) + " " + r.hex);
        const Outcome o = runCli({"decode", "--hex", r.type, r.hex}, env());
        ASSERT_EQ(o.code, 0) << o.err;
        // The newlines at both ends make this a match of the whole line, so extra words after the
        // class name fail the test.
        EXPECT_NE(o.out.find(std::string("\nкласс: ") + r.classLine + "\n"), std::string::npos) << o.out;
        const size_t fraction = o.out.find("\nмантисса: ");
        // Infinities, NaNs and integers have no significand to show, so the phrase must not occur
        // anywhere in the output.
        if (*r.significand == 0) {
            EXPECT_EQ(o.out.find("вся мантисса"), std::string::npos) << o.out;
        } else {
            // The position is used for cutting below, and npos + 1 would wrap to 0 and cut out the
            // wrong line; the ASSERT ends the test before that.
            ASSERT_NE(fraction, std::string::npos) << o.out;
            // fraction points at the newline before the line, so the text starts one further on.
            // The length is the distance to the next newline, less that one character.
            const std::string line = o.out.substr(fraction + 1, o.out.find('\n', fraction + 1) - fraction - 1);
            // Compares what follows the first "; ", so the bits in front of it are not checked. If
            // the mark were missing, npos + 2 would wrap to 1 and the comparison would fail
            // without throwing.
            EXPECT_EQ(line.substr(line.find("; ") + 2), r.significand);
        }
    }
}

// Numbers in a line are kept apart by "; ", which a decimal comma cannot be
// read into: "0, 0" would be 0,0.
TEST_F(Cli, ErrorLineWithADecimalComma) {
    // The stored Double lies above 0.1, so the error, stored minus entered, is positive, and the
    // second line says the same in words. One unit of the last place near 0.1 is 2^-56, about
    // 1.39e-17, and 5.55e-18 divided by that gives 0.4.
    const Outcome o = runCli({"show", "--decimal-separator", ",", "Double", "0,1"}, env());
    EXPECT_NE(o.out.find("\nошибка перевода (хранится - введено): 5,5511151231257827021…e-18; относительная 5,551e-17; "
                         "0,4 ед. последнего разряда\nхранится на 5,5511151231257827021…e-18 больше введённого\n"),
              std::string::npos)
        << o.out;
    // 1 is stored exactly, so a single short line stands in place of the three figures.
    const Outcome one = runCli({"show", "--decimal-separator", ",", "Single", "1"}, env());
    EXPECT_NE(one.out.find("\nошибка перевода: 0 — хранится само введённое число\n"), std::string::npos) << one.out;
}

// The worked examples of the README and the manual page, each a "$ " line
// and the lines after it: what the built binary prints for that command, in
// full (a shell runs the line, so "| tail -2" and "# ..." work as written).
struct Example {
    // The command without its "$ " prompt, ready to be given to a shell.
    std::string command;
    // The lines that follow the command, each with its newline, so that it can equal the captured
    // stdout byte for byte.
    std::string output;
};

// README: the lines of the code blocks, up to a blank line or the block's end.
std::vector<Example> readmeExamples(const std::string& text) {
    // Goes through the text once. A prompt line starts an example, the lines after it are added to
    // its output, and a blank line or a fence ends it. Text before the first prompt or after such
    // an end is ignored, so ordinary prose never enters an example, and an expected output cannot
    // contain a blank line.
    std::vector<Example> out;
    std::istringstream in(text);
    std::string line;
    // Points at the last element of out, or is null when no example is open. push_back may move
    // the elements, so the pointer is set again right after each one and an old value is never
    // followed.
    Example* open = nullptr;
    while (std::getline(in, line)) {
        // This is tested before the other branches, so a second prompt directly below the first
        // output starts a new example without a blank line between them.
        if (line.rfind("$ bitlayout-cli ", 0) == 0) {
            out.push_back({line.substr(2), ""});
            open = &out.back();
        } else if (line.empty() || line.rfind("```", 0) == 0) {
            open = nullptr;
        } else if (open != nullptr) {
            open->output += line + "\n";
        }
    }
    return out;
}

// The manual page: the lines between ".nf" and ".fi" with roff's escapes undone.
std::vector<Example> manualExamples(const std::string& text) {
    // Unlike readmeExamples, nothing closes an example here but the next prompt: blank lines
    // inside an unfilled block belong to the output, and a block without a prompt adds to the
    // example before it.
    std::vector<Example> out;
    std::istringstream in(text);
    std::string line;
    bool inExamples = false, unfilled = false;
    while (std::getline(in, line)) {
        // Every section heading sets the flag anew, so the next .SH after EXAMPLES switches the
        // collecting off again.
        if (line.rfind(".SH", 0) == 0) inExamples = line == ".SH EXAMPLES";
        if (line == ".nf" || line == ".fi") unfilled = line == ".nf";
        // A line that starts with a dot is a roff request and not text. The test is made on the
        // raw line, so an output line that begins with a dot has to be written with \& in front;
        // it passes here and loses the \& below.
        if (!inExamples || !unfilled || line.rfind(".", 0) == 0) continue;
        std::string plain;
        for (size_t i = 0; i < line.size(); ++i) {
            // Takes the backslash together with the character after it: \- gives a hyphen, \e a
            // backslash, and other pairs give nothing. So "\-\-format" becomes "--format". A
            // backslash at the very end of a line has no partner and is kept as it is.
            if (line[i] == '\\' && i + 1 < line.size()) {
                const char c = line[++i];
                if (c == '-') plain += '-';
                if (c == 'e') plain += '\\';
                continue;  // "\&" stands for nothing
            }
            plain += line[i];
        }
        // The prompt is looked for after the escapes are undone, because the page may write the
        // command's own hyphen as \-.
        if (plain.rfind("$ bitlayout-cli ", 0) == 0)
            out.push_back({plain.substr(2), ""});
        else if (!out.empty())
            out.back().output += plain + "\n";
    }
    return out;
}

// What a shell prints for the line, run in `dir` with the built binary first
// on the path and the C locale.
std::string shellOutput(const std::string& command, const fs::path& dir) {
    // A single quote cannot be escaped inside single quotes, so each one becomes four characters:
    // close the string, an escaped quote, open it again. The line it's thus turns into it'\''s,
    // and the inner shell sees the original text.
    std::string quoted;  // the line inside single quotes
    for (char c : command) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    // The examples call the program by name, so the directory of the built binary goes first on
    // the path and wins over an installed copy.
    const std::string bin = fs::path(BITLAYOUT_CLI).parent_path().string();
    // env -i clears the environment, so the reader's locale cannot change the output. /usr/bin and
    // /bin stay on the path for tools that an example pipes into, such as tail.
    const std::string line =
        "cd '" + dir.string() + "' && env -i LC_ALL=C.UTF-8 PATH='" + bin + ":/usr/bin:/bin' sh -c '" + quoted + "'";
    // Just stdout is returned. The exit status is dropped, so an example that ends with a non-zero
    // code, like check with a wrong answer, is still compared by its text.
    return piped(line).out;
}

// Uses no fixture, as shellOutput sets its own locale and needs none of the compiled ones. The
// commands run in the order of the document and share one scratch directory, so a file written by
// one example is there for the next.
TEST(Docs, ExamplesAreWhatTheBinaryPrints) {
    const fs::path dir = fs::path(BITLAYOUT_TEST_TMP) / "examples";
    fs::create_directories(dir);
    const fs::path source(BITLAYOUT_SOURCE_DIR);
    for (const char* doc : {"README.md", "data/bitlayout-cli.1"}) {
        const std::string text = slurp(source / doc);
        const std::vector<Example> examples =
            std::string_view(doc).ends_with(".1") ? manualExamples(text) : readmeExamples(text);
        // Guards the loop below, which would pass with nothing to do if the document could not be
        // read or its markup changed so that no prompt was found.
        EXPECT_GE(examples.size(), 8u) << doc;
        for (const Example& e : examples) EXPECT_EQ(shellOutput(e.command, dir), e.output) << doc << ": $ " << e.command;
    }
}

TEST_F(Cli, SeparatorComesFromTheLocale) {
    // Both locales are needed before any case runs; with one of them missing, the whole test is
    // skipped and not partly run.
    if (!haveLocale("ru_RU") || !haveLocale("ps_AF")) GTEST_SKIP() << "localedef could not build the test locales";
    struct LocaleCase {
        const char* locale;
        const char* text;
        int code;
    };
    // Each locale is tried with its own separator and with a dot. The dot must be refused with 2,
    // which shows that the locale's separator replaces the dot and is not merely added to it. D9
    // AB is U+066B in UTF-8, and the literal is split so that the 5 is not taken into the hex
    // escape.
    const LocaleCase cases[] = {
        {"ru_RU.UTF-8", "1,5", 0},
        {"ru_RU.UTF-8", "1.5", 2},
        {"ps_AF.UTF-8", "1\xD9\xAB" "5", 0},
        {"ps_AF.UTF-8", "1.5", 2},
    };
    for (const LocaleCase& c : cases) {
        const Outcome o = runCli({"show", "--format", "hex", "Single", c.text}, env(c.locale));
        EXPECT_EQ(o.code, c.code) << c.locale << " " << c.text << ": " << o.err;
        // The bytes are compared only for accepted texts. They are those of 1.5, the word
        // 3FC00000, so the digit after the separator was really read.
        if (c.code == 0) {
            EXPECT_EQ(o.out, "00 00 C0 3F\n");
        }
    }
    // The option wins over the locale.
    const Outcome o = runCli({"show", "--decimal-separator", ".", "--format", "hex", "Single", "1.5"}, env("ru_RU.UTF-8"));
    // Under ru_RU the same text without the option exits 2, as the table above shows, so these
    // bytes can come only from the option taking effect.
    EXPECT_EQ(o.out, "00 00 C0 3F\n");
}

}  // namespace

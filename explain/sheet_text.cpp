/*
 * Holds the wording of the question sheet, its answer key and the dialog that makes them. Most
 * functions return a fixed or lightly filled sentence. The ones that work on a question use its
 * type to decide how many of its bytes count and its kind to decide whether the answer is a number
 * or a row of bits. The feedback puts together the right answer, the accepted numbers and the
 * decoded fields.
 */
#include "explain/sheet_text.h"

#include <span>

#include "core/formats/decode.h"
#include "explain/accepted_text.h"
#include "explain/answer_text.h"
#include "explain/meaning.h"

namespace bitlayout::explain {

namespace {

// The view points into the question's own bytes, so the question must outlive it.
std::span<const uint8_t> shownOf(const Question& q) {
    return std::span(q.bytes).first(static_cast<size_t>(typeSize(q.type)));
}

}  // namespace

std::string_view sheetTitle() { return "Как хранятся числа в памяти"; }
std::string_view answerKeyTitle() { return "Ключ ответов"; }
std::string variantCaption(uint32_t seed) { return "Вариант " + std::to_string(seed); }
std::string questionCaption(int number) { return "Вопрос " + std::to_string(number); }
std::string_view studentCaption() { return "Ученик"; }
std::string_view answerBoxCaption() { return "Ответ"; }
std::string_view byteCaptionShort() { return "байт"; }

std::string questionText(const Question& q) {
    const std::string type(typeName(q.type));
    // The kinds mirror each other: a number question gives the bits and asks for the value, any
    // other gives the value and asks for the bits.
    if (q.kind == QuestionKind::Number) return "Какое число хранят эти биты типа " + type + "? Старший байт слева.";
    return "Запишите биты числа " + q.answer.text.str() + " в типе " + type + ", старший байт слева.";
}

std::string rightAnswer(const Question& q) {
    if (q.kind == QuestionKind::Number) return answerCell(q.answer);
    const int n = typeSize(q.type);
    std::string bits;
    // The bytes lie least significant first, so they are walked from the last one down to match
    // "старший байт слева". Single 0.1 is stored as CD CC CC 3D and is written 00111101 11001100
    // 11001100 11001101.
    for (int i = n - 1; i >= 0; --i) {
        // Bit 7 comes first within the byte: 3D gives 00111101.
        for (int b = 7; b >= 0; --b) bits += (q.bytes[static_cast<size_t>(i)] >> b & 1) != 0 ? '1' : '0';
        // The blank stands between bytes only; byte 0 is written last and gets none after it.
        if (i != 0) bits += ' ';
    }
    return bits;
}

std::string_view keyHeading(int column) {
    static constexpr std::string_view kHeadings[] = {"№", "Тип", "Дано", "Ответ", "Принимаются"};
    // The column is not checked here, so the caller must keep it within 0 to 4.
    return kHeadings[column];
}

Lines questionFeedback(const Question& q, DecimalSeparator separator) {
    Lines out{{LineKind::Answer, "Правильный ответ: " + rightAnswer(q), {}}};
    out.push_back(acceptedLine(q.type, shownOf(q), separator));
    // typeAt's result is used without a check: the question must carry a type index that the
    // catalogue knows.
    const Decoded d = decode(*typeAt(q.type), shownOf(q));
    // The lines are a temporary of this loop, so their strings can be moved out instead of copied.
    for (Line& l : fieldLines(d, separator)) out.push_back(std::move(l));
    return out;
}

std::string comparedAsText(int type) {
    return "Ответ сравнивается как текст: сайт курса сравнивает числа с двойной точностью, а её не хватает, чтобы "
           "различить соседние значения типа " +
           std::string(typeName(type)) + ". Засчитывается ответ, записанный как правильный.";
}

std::string_view bitsWithOrWithoutBlanks() { return "Биты можно писать с пробелами между байтами или без них."; }

const SheetDialogLabels& sheetDialogLabels() {
    // Built on the first call and kept until the program ends, so the reference and its views may
    // be stored. Designated initializers must follow the order in which the struct declares its
    // fields; a new label goes in the same place in both.
    static const SheetDialogLabels labels{
        .title = "Лист заданий",
        .menuItem = "&Лист заданий…",
        .seed = "&Вариант:",
        .count = "&Число вопросов:",
        .kind = "&Задания:",
        .kindNumber = "число по битам",
        .kindBits = "биты числа",
        .kindBoth = "и то и другое по очереди",
        .types = "Типы",
        .roster = "&Список учеников:",
        .rosterName = "список учеников, файл: по имени на строке",
        .rosterHint = "без списка: один лист варианта",
        .browse = "&Обзор…",
        .chooseRoster = "Список учеников",
        .saveHtml = "Сохранить &HTML…",
        .saveMoodle = "Сохранить &Moodle XML…",
        .print = "&Печать…",
        .close = "Закрыть",
        .htmlFiles = "Страница HTML (*.html)",
        .moodleFiles = "Moodle XML (*.xml)",
        .textFiles = "Текст (*.txt);;Все файлы (*)",
    };
    return labels;
}

std::string rosterUnreadable(std::string_view path, std::string_view reason) {
    // The sentence adds its own full stop, so the reason is expected without one.
    return "Не удалось прочитать список учеников «" + std::string(path) + "»: " + std::string(reason) + ".";
}

std::string rosterEmpty(std::string_view path) {
    return "В списке учеников «" + std::string(path) + "» нет ни одного имени: нужно по имени на строке.";
}

std::string_view typedRosterEmpty() {
    return "В списке учеников нет ни одного имени: нужно по имени на строке; для одного листа варианта оставьте поле "
           "пустым.";
}

std::string questionCountRefusal() {
    // The upper bound is taken from the constant, so the message follows when the limit changes.
    return "Число вопросов — целое число от 1 до " + std::to_string(kMaxSheetQuestions) + ".";
}

std::string_view noTypeChosen() { return "Выберите хотя бы один тип."; }

std::string sheetSaved(std::string_view path) { return "Лист сохранён: " + std::string(path) + "."; }

std::string sheetNotSaved(std::string_view path, std::string_view reason) {
    // As with the roster, the reason comes without a full stop.
    return "Лист не сохранён: не удалось записать «" + std::string(path) + "»: " + std::string(reason) + ".";
}

std::string_view sheetPrinted() { return "Лист отправлен на печать."; }

std::string_view sheetNotPrinted() { return "Лист не напечатан: принтер не принял задание."; }

}  // namespace bitlayout::explain

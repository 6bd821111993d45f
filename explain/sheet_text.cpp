#include "explain/sheet_text.h"

#include <span>

#include "core/formats/decode.h"
#include "explain/accepted_text.h"
#include "explain/answer_text.h"
#include "explain/meaning.h"

namespace bitlayout::explain {

namespace {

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
    if (q.kind == QuestionKind::Number) return "Какое число хранят эти биты типа " + type + "? Старший байт слева.";
    return "Запишите биты числа " + q.answer.text + " в типе " + type + ", старший байт слева.";
}

std::string rightAnswer(const Question& q) {
    if (q.kind == QuestionKind::Number) return answerCell(q.answer);
    const int n = typeSize(q.type);
    std::string bits;
    for (int i = n - 1; i >= 0; --i) {
        for (int b = 7; b >= 0; --b) bits += (q.bytes[static_cast<size_t>(i)] >> b & 1) != 0 ? '1' : '0';
        if (i != 0) bits += ' ';
    }
    return bits;
}

std::string_view keyHeading(int column) {
    static constexpr std::string_view kHeadings[] = {"№", "Тип", "Дано", "Ответ", "Принимаются"};
    return kHeadings[column];
}

Lines questionFeedback(const Question& q, DecimalSeparator separator) {
    Lines out{{LineKind::Answer, "Правильный ответ: " + rightAnswer(q), {}}};
    out.push_back(acceptedLine(q.type, shownOf(q), separator));
    const Decoded d = decode(*typeAt(q.type), shownOf(q));
    for (Line& l : fieldLines(d, separator)) out.push_back(std::move(l));
    return out;
}

std::string comparedAsText(int type) {
    return "Ответ сравнивается как текст: сайт курса сравнивает числа с двойной точностью, а её не хватает, чтобы "
           "различить соседние значения типа " +
           std::string(typeName(type)) + ". Засчитывается ответ, записанный как правильный.";
}

std::string_view bitsWithOrWithoutBlanks() { return "Биты можно писать с пробелами между байтами или без них."; }

}  // namespace bitlayout::explain

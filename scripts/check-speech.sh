#!/usr/bin/env bash
# check-speech.sh [PROGRAM [COMPANION]]: a real screen reader (Orca, Russian voice) over
# the window under Xvfb, walked from the keyboard as a blind student works:
# "Перевод" of Double 0,1, a flip, a step, F1, F2 with 0,1 + 0,2 against
# 0,3, control mode, a new exercise,
# a wrong and a right verdict, "Показать ответ", back to learning mode. Each
# step prints what Orca said and checks the lines it must have said, in
# order. Exits 77 (skipped) where Orca or the tools it needs cannot start.
#
# SPEAK: the driver (default ../shared/screenreader/speak.sh beside the
# repository); STATE: the folder it keeps its state in (default a new one).
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$here/build/default/app/bitlayout}
cli=${2:-$(dirname "$program")/../cli/bitlayout-cli}
speak=${SPEAK:-$here/../shared/screenreader/speak.sh}
skip() { echo "check-speech: skipped: $*"; exit 77; }
[ -x "$program" ] || skip "no program at $program"
[ -f "$speak" ] || skip "no screen reader driver at $speak"
for tool in Xvfb openbox xdotool dbus-launch orca speech-dispatcher espeak-ng localedef; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/setup.sh --speech installs it)"
done
[ -e /usr/libexec/at-spi-bus-launcher ] || skip "at-spi2-core is not installed"

state=${STATE:-$(mktemp -d)}
. "$here/scripts/speech_steps.sh"
export DISPLAY_NUMBER=${DISPLAY_NUMBER:-$(free_display)}
cleanup() { bash "$speak" stop "$state" >/dev/null 2>&1; }
trap cleanup EXIT

box() { WAIT=${WAIT_BOX:-3} bash "$speak" key "$state" "$@"; }

out=$(bash "$speak" start "$state" "$program" 2>&1) || skip "the screen reader could not start: $out"
own_display || skip "Xvfb did not start on :$DISPLAY_NUMBER: $(tail -2 "$state/xvfb.log" 2>/dev/null)"
grep -q "байт 0" <<<"$out" || skip "Orca said nothing of the window at start: $(tail -3 "$state/orca.out" 2>/dev/null)"
printf '== start\n%s\n' "$out"

step "to the type selector" key shift+Tab shift+Tab shift+Tab
expect "Тип данных"
type_ Double >/dev/null
step "Tab to the number field" key Tab
type_ "0,1" >/dev/null
step "Return: Перевод" slow Return
expect "значение: 0,1000000000000000055 и ещё 36 цифр" "больше введённого" "класс: нормализованное число"
once "значение:"
absent "^"

step "Tab, Tab: to byte 0" key Tab Tab
expect "байт 0"
step "Space flips bit 7" slow space
expect "байт 0, бит 7: 0" "значение: 0,0999999999999982291"
absent "пробел точка"
# Arriving in a row from the grid, Orca reads the whole row; then cell by cell.
step "Right: the next cell, and the row" key Right
expect "байт 0, бит 6: 0, мантисса, вес два в степени минус сорок шесть"
step "Right: the cell after it" key Right
expect "байт 0, бит 5: 0, мантисса, вес два в степени минус сорок семь"
absent "бит 4"
absent "заголовок"
absent "точка в центре"
step "Ctrl+Up: a step up" slow ctrl+Up
expect "значение:" "шаг плюс два в степени минус пятьдесят шесть"

step "F1: Разбор числа" slow F1
expect "Разбор числа"
step "Down: its next line" key Down
expect "0 01111111011"
step "Down: the table's first row" key Down
expect "Поле"
step "Escape closes it" key Escape

step "F2: Арифметика" slow F2
expect "Арифметика" "A"
type_ "0,1" >/dev/null
key Tab Tab >/dev/null
type_ "0,2" >/dev/null
key Tab >/dev/null
type_ "0,3" >/dev/null
step "Return: Вычислить" box Return
expect "значение: 0,3000000000000000444" "ошибка операции" "0,1 плюс 0,2 не равно 0,3: другие биты"
once "другие биты"
absent "00111111"
step "Escape closes it" key Escape

step "F10, Right: the mode menu" key F10 Right
expect "Обучение"
absent "Число текст"
absent "байт 0."
step "Down, Return: Контроль" slow Down Return
expect "режим: контроль"
once "режим: контроль"

step "Tab to Генерация числа" key Tab Tab Tab
expect "Генерация числа"
step "Space: a new exercise" slow space
expect "упражнение: тип" "Какое число хранят эти биты?"
step "Alt+G: Показать ответ" slow alt+g
expect "ответ: 1,73578, умножить на десять в степени минус двадцать восемь"
# The first exercise of the sequence, as the companion draws it, with the voice's decimal comma.
answer=""
if [ -x "$cli" ]; then answer=$("$cli" exercise --answers --decimal-separator , | cut -f3); fi
step "to the number field" key shift+Tab shift+Tab
expect "Число"
type_ "77" >/dev/null
step "Return: a wrong answer" box Return
expect "неправильно"
once "неправильно"
step "Return: OK, then the misreading" box Return
expect "Ответ не совпадает с этими битами"
if [ -n "$answer" ]; then
  step "the answer, selected over" key ctrl+a
  type_ "$answer" >/dev/null
  step "Return: the right answer" box Return
  expect "правильно"
  once "правильно"
  step "Return: OK" slow Return
fi
step "F10, Right, Return: back to Обучение" slow F10 Right Return
expect "режим: обучение"

echo
if [ "$failures" -ne 0 ]; then
  echo "check-speech: $failures check(s) failed; Orca's log: $state/orca.log"
  trap - EXIT; cleanup
  exit 1
fi
echo "check-speech: every line was said"
[ -n "${STATE:-}" ] || rm -rf "$state"

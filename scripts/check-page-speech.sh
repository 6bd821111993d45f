#!/usr/bin/env bash
# check-page-speech.sh [SITE]: a real screen reader (Orca, Russian voice) over the web page in
# Chromium under Xvfb, walked from the keyboard as a blind student works: "Перевод" of Double 0,1,
# the bits by arrow and, with the lines, in browse mode, a flip, a step, control mode, a new
# exercise, a wrong and a right verdict, "Показать ответ", back to learning mode, a refused text.
# Each step prints what Orca said and checks the lines it must have said, in order, and those it
# must not. SITE is the built page (default build/web, built here with scripts/web.sh when
# emscripten is installed). Exits 77 (skipped) where Orca, Chromium or the tools they need cannot
# start.
#
# SPEAK: the driver (default ../shared/screenreader/speak.sh beside the repository); STATE: the
# folder it keeps its state in (default a new one).
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
site=${1:-}
speak=${SPEAK:-$here/../shared/screenreader/speak.sh}
skip() { echo "check-page-speech: skipped: $*"; exit 77; }
[ -f "$speak" ] || skip "no screen reader driver at $speak"
for tool in Xvfb openbox xdotool dbus-launch orca speech-dispatcher espeak-ng localedef import chromium python3; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/setup.sh --speech and --web install it)"
done
[ -e /usr/libexec/at-spi-bus-launcher ] || skip "at-spi2-core is not installed"
if [ -z "$site" ]; then
  site=$here/build/web
  if command -v emcmake >/dev/null; then
    (cd "$here" && BITLAYOUT_WEB_NO_SETUP=1 scripts/web.sh --build-only >/dev/null) || { echo "check-page-speech: the page did not build"; exit 1; }
  fi
fi
[ -f "$site/index.html" ] && [ -f "$site/bitlayout-core.wasm" ] || skip "no built page at $site (scripts/web.sh --build-only builds it)"

state=${STATE:-$(mktemp -d)}
mkdir -p "$state"

# Everything this run started carries $state in its command line (the profile, the driver's
# files): what the driver's stop leaves running (Chromium's helpers) is ended by its id.
ours() {
  local p c
  for p in /proc/[0-9]*; do
    c=$(tr '\0' ' ' 2>/dev/null <"$p/cmdline")
    [[ $c == *"$state/"* ]] && echo "${p#/proc/}"
  done
}
cleanup() {
  bash "$speak" stop "$state" >/dev/null 2>&1
  [ -n "${server_pid:-}" ] && kill "$server_pid" 2>/dev/null
  local left
  for _ in 1 2 3 4 5 6 7 8 9 10; do
    left=$(ours)
    [ -z "$left" ] && return
    kill $left 2>/dev/null
    sleep 0.5
  done
  kill -9 $(ours) 2>/dev/null
}
trap cleanup EXIT

# The page's own server, on a free port.
python3 "$here/scripts/web_server.py" --port 0 "$site" >"$state/server.out" 2>&1 &
server_pid=$!
url=""
for _ in $(seq 50); do
  url=$(grep -o 'http://[0-9.:]*/' "$state/server.out" 2>/dev/null) && [ -n "$url" ] && break
  sleep 0.1
done
[ -n "$url" ] || skip "the page's server did not start: $(cat "$state/server.out")"

. "$here/scripts/speech_steps.sh"
export DISPLAY_NUMBER=${DISPLAY_NUMBER:-$(free_display)}

profile=$state/profile
mkdir -p "$profile/Default"
# No translation offer over a Russian page, and the reader's languages Russian: the page takes ",".
printf '{"translate":{"enabled":false},"intl":{"accept_languages":"ru-RU,ru"}}\n' >"$profile/Default/Preferences"
sandbox=()
if [ "$(id -u)" -eq 0 ]; then sandbox=(--no-sandbox --test-type); fi
out=$(bash "$speak" start "$state" chromium "${sandbox[@]}" --force-renderer-accessibility --user-data-dir="$profile" \
        --no-first-run --no-default-browser-check --disable-gpu --disable-background-networking --disable-component-update \
        --disable-sync --disable-features=Translate --window-size=1366,768 --window-position=0,0 --app="$url" 2>&1) \
  || skip "the screen reader could not start: $out"
own_display || skip "Xvfb did not start on :$DISPLAY_NUMBER: $(tail -2 "$state/xvfb.log" 2>/dev/null)"
# The page has loaded when Orca says so; its core starts a moment later.
for _ in $(seq 40); do
  grep -q "Завершение загрузки Форматы хранения данных" <<<"$out" && break
  sleep 0.5
  out=$(bash "$speak" said "$state")
done
grep -q "Завершение загрузки Форматы хранения данных" <<<"$out" \
  || skip "Orca said nothing of the page at start: $(tail -3 "$state/orca.out" 2>/dev/null)"
sleep 1
printf '== start\n%s\n' "$out"

# tab_to TEXT: Tab until Orca says TEXT (at most 25 presses, round the whole page); said is all it
# said on the way. Tab goes on from the focus, or from where Orca's caret last stood, which a key
# moving the caret sets only some time after Orca has spoken: the walk finds its places by Tab alone.
tab_to() {
  local all="" one
  for _ in $(seq 25); do
    one=$(key Tab)
    all="$all$one"$'\n'
    case "$one" in *"$1"*) printf '%s' "$all"; return ;; esac
  done
  printf '%s' "$all"
}
# mode_to TEXT: Orca into the mode it names by TEXT ("Режим фокуса", "Режим чтения"), which Insert+A toggles.
mode_to() {
  local one
  one=$(key Insert+a)
  case "$one" in *"$1"*) printf '%s' "$one" ;; *) key Insert+a ;; esac
}
# No symbol a voice reads as punctuation, no table header.
clean() {
  local t
  for t in "^" "·" "…" "точка в центре" "циркумфлекс" "заголовок столбца"; do absent "$t"; done
}

step "Tab to the type selector" tab_to "Тип данных выпадающий список"
expect "Тип данных"
type_ Double >/dev/null
step "Tab to the number field" key Tab
expect "Число"
type_ "0,1" >/dev/null
# The first conversion after loading renames all 64 cells; the lines are still said, once.
step "Return: Перевод" slow Return
expect "значение: 0,1000000000000000055 и ещё 36 цифр" "больше введённого" "класс: нормализованное число"
once "значение:"
clean

step "Tab to the bits: a toolbar, byte 7, its sign bit" tab_to "бит 63"
expect "байт 7: 3F" "байт 7, бит 63: 0, знак"
clean
step "Right: the next cell, in words" key Right
expect "байт 7, бит 62: 0, порядок, вес два в степени десять"
once "бит 62"
clean
step "End: the last cell" key End
expect "байт 0, бит 0: 0, мантисса, вес два в степени минус пятьдесят два"
step "Space flips bit 0" slow space
expect "байт 0, бит 0: 1" "значение: 0,1000000000000000194"
once "значение:"
absent "пробел точка"
clean
step "Ctrl+Up: a step up" slow ctrl+Up
expect "значение: 0,1000000000000000333" "шаг плюс два в степени минус пятьдесят шесть"
once "значение:"
clean
step "Insert+A: browse mode" mode_to "Режим чтения"
expect "Режим чтения"
step "Up: the row above read cell by cell" key Up
expect "бит " "мантисса, вес два в степени минус"
clean
step "Up, on up: the lines over the bits, each in its spoken form" key Up Up Up Up Up Up Up
expect "мантисса: 1 0 0 1 1 0 0 1" "порядок: 0 1 1 1 1 1 1 1 0 1 1, равно 1019"
clean

step "Tab on, round the page, to the mode" tab_to "радио-кнопка"
expect "Обучение"
step "Insert+A: focus mode" mode_to "Режим фокуса"
step "Right: Контроль" slow Right
expect "Контроль" "режим: контроль"
once "режим: контроль"

step "Tab to Генерация числа" tab_to "Генерация числа"
expect "Генерация числа"
step "Space: a new exercise" slow space
expect "упражнение: тип Single" "Какое число хранят эти биты?"
once "Какое число"
step "back to the number field" key shift+Tab shift+Tab
expect "Число"
type_ "77" >/dev/null
step "Return: a wrong answer, then why" slow Return
expect "неправильно" "Ответ не совпадает с этими битами" "Верно: 0 из 1"
once "неправильно"
step "Tab to Показать ответ" tab_to "Показать ответ"
step "Space: Показать ответ" slow space
expect "ответ: 1,73578, умножить на десять в степени минус двадцать восемь"
once "ответ:"
clean
step "back to the number field" key shift+Tab shift+Tab shift+Tab
expect "Число"
key ctrl+a >/dev/null
type_ "1,73578e-28" >/dev/null
step "Return: the right answer" slow Return
expect "правильно"
once "правильно"
absent "неправильно"

step "shift+Tab thrice, past Арифметика: the mode" key shift+Tab shift+Tab shift+Tab
expect "Контроль"
step "Insert+A: focus mode" mode_to "Режим фокуса"
step "Left: Обучение" slow Left
expect "Обучение" "режим: обучение"
once "режим: обучение"
step "Tab thrice: the number field" key Tab Tab Tab
expect "Число"
key ctrl+a >/dev/null
type_ "abc" >/dev/null
step "Return: a refused text, then what the type takes" slow Return
expect "is not a valid floating point value" "Не число: дробную часть отделяет запятая"
once "Не число"

echo
if [ "$failures" -ne 0 ]; then
  echo "check-page-speech: $failures check(s) failed; Orca's log: $state/orca.log"
  trap - EXIT; cleanup
  exit 1
fi
echo "check-page-speech: every line was said"
[ -n "${STATE:-}" ] || { cleanup; trap - EXIT; rm -rf "$state"; }

# The steps and checks of a walk with a screen reader (sourced by check-speech.sh and
# check-page-speech.sh, which set speak, the driver, and state, its folder). Each step prints what
# Orca said; the checks look at the last step's speech and count their failures in `failures`.

# A display no other run holds: keys sent to another run's display would land in its program.
free_display() {
  local n
  for _ in $(seq 60); do
    n=$((100 + RANDOM % 100))
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || { echo "$n"; return; }
  done
  echo 100
}
# own_display: whether the driver's Xvfb (the first of its processes) still runs, so this run's display is its own.
own_display() { kill -0 "$(head -1 "$state/pids" 2>/dev/null)" 2>/dev/null; }

said=""
failures=0
heard_before=0  # how many utterances came before the last step
step() {  # step TITLE -- ACTION ARGS...
  local title=$1; shift
  heard_before=$(bash "$speak" said "$state" | wc -l)
  said=$("$@")
  printf '== %s\n%s\n' "$title" "$said"
}
# late: on a loaded machine the voice may come after the step's wait; its speech so far, again.
late() {
  local now
  now=$(bash "$speak" said "$state" | tail -n +$((heard_before + 1)))
  [ "$now" = "$said" ] && return 1
  printf '%s\n' "${now#"$said"}" | sed '/^$/d; s/^/(late) /'
  said=$now
}
key() { WAIT=${WAIT_KEY:-1.2} bash "$speak" key "$state" "$@"; }
slow() { WAIT=${WAIT_LINES:-2.5} bash "$speak" key "$state" "$@"; }
type_() { WAIT=0.6 bash "$speak" type "$state" "$1"; }
# expect TEXT...: each text said after the one before it, in the last step's speech.
expect() {
  local rest t tries
  for tries in 1 2 3 4 5 6; do
    rest=$said
    for t in "$@"; do
      case "$rest" in
        *"$t"*) rest=${rest#*"$t"} ;;
        *) t=""; break ;;
      esac
    done
    [ -n "$t" ] || [ "$#" -eq 0 ] && return
    sleep 0.5
    late
  done
  echo "MISSING (in order): $*"; failures=$((failures + 1))
}
# absent TEXT: never said in the last step.
absent() {
  case "$said" in *"$1"*) echo "SAID BUT SHOULD NOT BE: $1"; failures=$((failures + 1)) ;; esac
}
# once TEXT: said exactly once in the last step.
once() {
  local n
  n=$(grep -o -F -- "$1" <<<"$said" | wc -l)
  [ "$n" -eq 1 ] || { echo "SAID $n TIMES, NOT ONCE: $1"; failures=$((failures + 1)); }
}

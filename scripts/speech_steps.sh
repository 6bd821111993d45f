# The steps and checks of a walk with a screen reader (sourced by check-speech.sh and
# check-page-speech.sh, which set speak, the driver, and state, its folder). Each step prints what
# Orca said; the checks look at the last step's speech and count their failures in `failures`.
said=""
failures=0
step() {  # step TITLE -- ACTION ARGS...
  local title=$1; shift
  said=$("$@")
  printf '== %s\n%s\n' "$title" "$said"
}
key() { WAIT=${WAIT_KEY:-1.2} bash "$speak" key "$state" "$@"; }
slow() { WAIT=${WAIT_LINES:-2.5} bash "$speak" key "$state" "$@"; }
type_() { WAIT=0.6 bash "$speak" type "$state" "$1"; }
# expect TEXT...: each text said after the one before it, in the last step's speech.
expect() {
  local rest=$said t
  for t in "$@"; do
    case "$rest" in
      *"$t"*) rest=${rest#*"$t"} ;;
      *) echo "MISSING (in order): $t"; failures=$((failures + 1)); return ;;
    esac
  done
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

#!/usr/bin/env bash
# Plays many bot games from fresh records and checks that none stalls or crawls.
#
#   tools/sweep.sh [--seeds A-B] [--seconds S] [--jobs N] [--out DIR] [--runner PATH] [--read-only]
#                  [--continue S]
#
# Each seed is one `beastbrew run --fresh --prefs DIR/prefs-SEED.json --seconds S --seed SEED
# --offline` (at most N at a time), its event lines kept in DIR/run-SEED.txt. Per seed it prints
# the waves won, the longest stretch of game time without a won wave after the tutorial (from
# tutorial step 14, or from the start when the run never reached it, to the end of the run) and
# where it began, and the game seconds per wall second (wall-x) and per second of processor time
# (cpu-x). A seed fails when that stretch is longer than the stall limit, when it ran slower than
# the speed floor on the wall clock, or when the run did not finish.
# --read-only reads the event lines of an earlier sweep in --out again without playing.
# --continue S then goes on from each seed's saved file for S more game seconds (on a copy, with
# another seed) and checks that the game starts from exactly what was saved (level, wave, tutorial
# step, coins and potions made of its first record line against the saved record), reads the file
# without setting anything aside, and wins a wave in those S seconds.
# Exit status 1 when any seed failed.
set -euo pipefail
cd "$(dirname "$0")/.."

seeds=1-48
seconds=1800
jobs=6
out=
runner=build/dev/apps/beastbrew
play_games=1
continue_seconds=0
stall_limit=600   # game seconds without a won wave
speed_floor=100   # game seconds per wall second

while [ $# -gt 0 ]; do
  case $1 in
    --seeds) seeds=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --runner) runner=$2; shift 2 ;;
    --read-only) play_games=0; shift ;;
    --continue) continue_seconds=$2; shift 2 ;;
    -h|--help) sed -n '2,/^set /p' "$0" | grep '^#' | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "sweep: unknown argument $1" >&2; exit 2 ;;
  esac
done

case $seeds in
  *-*) first=${seeds%-*}; last=${seeds#*-} ;;
  *) first=$seeds; last=$seeds ;;
esac
if ! [[ $first =~ ^[0-9]+$ && $last =~ ^[0-9]+$ && $jobs =~ ^[0-9]+$ && $jobs -ge 1 ]]; then
  echo "sweep: --seeds takes A-B (whole numbers), --jobs a whole number of at least 1" >&2
  exit 2
fi
if ! [[ $continue_seconds =~ ^[0-9]+$ ]]; then
  echo "sweep: --continue takes whole game seconds" >&2
  exit 2
fi
if [ "$play_games" = 0 ] && [ -z "$out" ]; then
  echo "sweep: --read-only needs the --out of the sweep to read" >&2
  exit 2
fi
if [ "$play_games" = 1 ] && [ ! -x "$runner" ]; then
  echo "sweep: no runner at $runner (build it with ./dev build)" >&2
  exit 2
fi
[ -n "$out" ] || out=$(mktemp -d "${TMPDIR:-/tmp}/beastbrew-sweep.XXXXXX")
mkdir -p "$out"
[ "$play_games" = 0 ] || echo "sweep: seeds $first-$last, $seconds game seconds each, $jobs at a time, files in $out" >&2

export runner seconds out
play() {
  local seed=$1
  # The processor time the run used, next to its event lines: on a busy machine the wall clock
  # says more about the other programs than about the game.
  /usr/bin/time -f "cpu seconds %U %S" -o "$out/cpu-$seed.txt" \
    "$runner" run --fresh --prefs "$out/prefs-$seed.json" --seconds "$seconds" --seed "$seed" --offline \
    >"$out/run-$seed.txt" 2>&1 || echo "exit status $?" >>"$out/run-$seed.txt"
  echo "sweep: seed $seed done" >&2
}
export -f play
[ "$play_games" = 0 ] || seq "$first" "$last" | xargs -P "$jobs" -I{} bash -c 'play {}'

failed=0
printf '%5s %6s %12s %8s %8s %8s  %s\n' seed waves longest-gap from wall-x cpu-x verdict
for seed in $(seq "$first" "$last"); do
  cpu=$(awk '/^cpu seconds/ { print $3 + $4 }' "$out/cpu-$seed.txt" 2>/dev/null || true)
  line=$(awk -v end="$seconds" -v limit="$stall_limit" -v floor="$speed_floor" -v cpu="${cpu:-0}" '
    function t(  s) { s = $0; sub(/^\[ */, "", s); return s + 0 }
    / tutorial step [0-9]+ -> 14$/ && from < 0 { from = t() }
    / wave [0-9]+ complete$/ { won[n++] = t() }
    /game seconds per wall second/ { speed = $(NF - 5) + 0; finished = 1 }
    /^game time / { played = $3 + 0 }
    BEGIN { from = -1; n = 0; speed = 0; finished = 0 }
    END {
      start = from < 0 ? 0 : from
      stop = played > 0 ? played : end
      gap = 0; at = start; prev = start
      for (i = 0; i < n; ++i) {
        if (won[i] < start) continue
        if (won[i] - prev > gap) { gap = won[i] - prev; at = prev }
        prev = won[i]
      }
      if (stop - prev > gap) { gap = stop - prev; at = prev }
      cpuSpeed = cpu > 0 ? stop / cpu : 0
      verdict = "ok"
      if (!finished) verdict = "FAIL: the run did not finish"
      else if (gap > limit) verdict = "FAIL: stall"
      else if (speed < floor) verdict = cpuSpeed >= floor ? "FAIL: slow on the wall clock (busy machine?)" : "FAIL: slow"
      printf "%6d %12.0f %8.0f %8.1f %8.1f  %s", n, gap, at, speed, cpuSpeed, verdict
    }' "$out/run-$seed.txt")
  printf '%5d %s\n' "$seed" "$line"
  case $line in *FAIL*) failed=$((failed + 1)) ;; esac
done
total=$((last - first + 1))
echo "sweep: $((total - failed)) of $total seeds passed (stall limit ${stall_limit} s of game time, speed floor ${speed_floor}x)"

if [ "$continue_seconds" -gt 0 ]; then
  export continue_seconds
  go_on() {
    local seed=$1
    cp "$out/prefs-$seed.json" "$out/cont-prefs-$seed.json"
    "$runner" save show --prefs "$out/prefs-$seed.json" >"$out/cont-saved-$seed.txt" 2>&1 || true
    "$runner" run --prefs "$out/cont-prefs-$seed.json" --seconds "$continue_seconds" --seed $((seed + 1000)) \
      --offline >"$out/cont-run-$seed.txt" 2>&1 || echo "exit status $?" >>"$out/cont-run-$seed.txt"
  }
  export -f go_on
  # With --read-only, only the continuations an earlier sweep did not play yet are played.
  for seed in $(seq "$first" "$last"); do
    [ "$play_games" = 1 ] || [ ! -f "$out/cont-run-$seed.txt" ] && echo "$seed"
  done | xargs -r -P "$jobs" -I{} bash -c 'go_on {}'
  # One saved value of the record text `save show` prints.
  saved() { grep -o "\"$1\":{\"Value\":-\{0,1\}[0-9]*}" "$2" | head -1 | grep -o -- '-\{0,1\}[0-9]*}$' | tr -d '}'; }
  cont_failed=0
  for seed in $(seq "$first" "$last"); do
    s="$out/cont-saved-$seed.txt" r="$out/cont-run-$seed.txt"
    want="record: level $(saved Level "$s"), wave $(( $(saved CurentWave "$s") + 1 )), tutorial step $(saved TutorialStep "$s"), coins $(saved Coins "$s"), potions made $(saved MakeBottels "$s")"
    got=$(grep -m1 -o 'record: .*' "$r" || true)
    won=$(grep -c ' wave [0-9]* complete$' "$r" || true)
    verdict=ok
    if [ "$got" != "$want" ]; then verdict="FAIL: started from \"$got\", saved \"$want\""
    elif grep -q -e 'cannot be read' -e 'cannot use' -e 'kept as' "$r"; then verdict="FAIL: the saved file was set aside"
    elif [ "$won" -eq 0 ]; then verdict="FAIL: no wave won in $continue_seconds s"
    fi
    printf 'continue %5d  waves %3d  %s\n' "$seed" "$won" "$verdict"
    [ "$verdict" = ok ] || cont_failed=$((cont_failed + 1))
  done
  echo "sweep: $((total - cont_failed)) of $total continuations started from what was saved and won a wave in ${continue_seconds} s"
  failed=$((failed + cont_failed))
fi
[ "$failed" -eq 0 ]

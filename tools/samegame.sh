#!/usr/bin/env bash
# Checks that a change leaves the game as it plays: the same event lines and the same saved record.
#
#   tools/samegame.sh --out DIR [--runner PATH] [--seeds "1 2 7"] [--seconds S]
#   tools/samegame.sh --compare DIR_BEFORE DIR_AFTER
#
# The first form plays each seed from a fresh record (`--offline --clock-start 1700000000`, so the
# run depends on nothing outside it) and keeps in DIR its event lines (stdout without the lines
# that name the preference path or the wall time) and its preference file. Play once with the
# runner built before a change and once with the one built after it, then compare: the second form
# prints every difference and exits 1 if there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

runner=build/dev/apps/beastbrew
seeds="1 2 7"
seconds=600
out=

if [ "${1:-}" = "--compare" ]; then
  [ $# -eq 3 ] || { echo "usage: tools/samegame.sh --compare DIR_BEFORE DIR_AFTER" >&2; exit 2; }
  status=0
  for f in "$2"/*; do
    name=$(basename "$f")
    if ! cmp -s "$f" "$3/$name"; then
      echo "differs: $name"
      diff <(tr ',' '\n' <"$f") <(tr ',' '\n' <"$3/$name") | head -20 || true
      status=1
    fi
  done
  [ $status -eq 0 ] && echo "same game: $(ls "$2" | wc -l) files identical"
  exit $status
fi

while [ $# -gt 0 ]; do
  case $1 in
    --out) out=$2; shift 2 ;;
    --runner) runner=$2; shift 2 ;;
    --seeds) seeds=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    *) echo "samegame.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
[ -n "$out" ] || { echo "samegame.sh: --out DIR is needed" >&2; exit 2; }
mkdir -p "$out"
for seed in $seeds; do
  prefs="$out/prefs-$seed.json"
  rm -f "$prefs"
  "$runner" run --fresh --seed "$seed" --seconds "$seconds" --offline --clock-start 1700000000 \
    --prefs "$prefs" </dev/null 2>&1 |
    grep -v -e '^beastbrew: preferences ' -e '^continue this game with' -e 'wall time' |
    sed "s|$out/|OUT/|g" >"$out/run-$seed.txt" &
done
wait
echo "played seeds $seeds ($seconds s) into $out"

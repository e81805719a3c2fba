#!/usr/bin/env bash
# The fonts resolve the same whether the toolkit's font list is made on a
# thread of its own beside the start-up or on the first font's demand:
# pinvelo_font_probe prints the program's fonts both ways, in fresh
# processes (a process lists its fonts once). The list's thread races the
# first fonts asked for, so the warm side runs several times.
#
# Usage: check_fonts.sh PROBE
set -u
probe=$1
cold=$("$probe" cold) || { echo "FAIL: the probe did not run without the thread"; exit 1; }
# Every case printed, and some installed font found: an empty answer on
# both sides would agree and prove nothing.
cases=$(grep -c ' -> ' <<<"$cold")
if [ "$cases" -ne 8 ] || ! grep -Eq '^[1-9][0-9]* families: .' <<<"$cold"; then
    echo "FAIL: the probe found no fonts to compare:"; echo "$cold"; exit 1
fi
for run in 1 2 3 4 5; do
    warm=$("$probe" warm) || { echo "FAIL: the probe did not run with the thread (run $run)"; exit 1; }
    if [ "$warm" != "$cold" ]; then
        echo "FAIL: the fonts differ with the font list made on its own thread (run $run):"
        diff <(echo "$cold") <(echo "$warm")
        exit 1
    fi
done
echo "the fonts resolve alike, $cases cases and the family list, 5 runs"

#!/usr/bin/env bash
# Run by ctest after the tests (see CTestCustom.cmake in the build tree): how
# many tests were skipped and why. ctest's own list names them without the
# reason, and hides their output; the reason is the line a script printed after
# "SKIP: ", or the message of a GoogleTest skip.
# Usage: skip_summary.sh <build directory>/Testing/Temporary
# While ctest runs, the log of this run is still LastTest.log.tmp (LastTest.log
# is the previous run's); LastTestsDisabled.log is already complete.
logs=$1
log=$logs/LastTest.log.tmp
[ -f "$log" ] || log=$logs/LastTest.log
[ -f "$logs/LastTestsDisabled.log" ] && [ -f "$log" ] || exit 0
awk '
    FNR == NR && /^[0-9]+\/[0-9]+ Testing: / { test = substr($0, index($0, ": ") + 2); next }
    FNR == NR && /^SKIP: / { reason[test] = substr($0, 7); next }
    FNR == NR && /: Skipped$/ { if ((getline line) > 0 && line != "") reason[test] = line; next }
    FNR == NR { next }
    {
        test = substr($0, index($0, ":") + 1)
        why = (test in reason) ? reason[test] : "no reason given"
        if (!(why in count)) order[++reasons] = why
        count[why]++
        names[why] = names[why] " " test
        skipped++
    }
    END {
        if (!skipped) exit
        printf "%d test%s skipped:\n", skipped, skipped == 1 ? "" : "s"
        for (i = 1; i <= reasons; i++)
            printf "\t%s (%d):%s\n", order[i], count[order[i]], names[order[i]]
    }
' "$log" "$logs/LastTestsDisabled.log"
# A failing post-test command would fail the whole ctest run.
exit 0

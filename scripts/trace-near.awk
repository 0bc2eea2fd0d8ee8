# scripts/trace-compare: whether two traces differ only where the arm64 build of Bullet rounds
# differently (see near_runs there).
# Compares two traces line by line: the same text apart from numbers, and numbers that differ by
# at most one step of the trace's rounding (1e-4). Prints the first line that does not.
function skeleton(line, nums,    n, s) {
    n = 0; s = ""
    while (match(line, /-?[0-9]+(\.[0-9]+)?([eE][-+]?[0-9]+)?/)) {
        s = s substr(line, 1, RSTART - 1) "#"
        nums[++n] = substr(line, RSTART, RLENGTH) + 0
        line = substr(line, RSTART + RLENGTH)
    }
    nums[0] = n
    return s line
}
{
    if ((getline other < second) <= 0) { print "line " FNR ": the second trace ends"; bad = 1; exit }
    if ($0 == other) next
    sa = skeleton($0, x); sb = skeleton(other, y)
    if (sa != sb || x[0] != y[0]) { print "line " FNR ": " $0; bad = 1; exit }
    for (i = 1; i <= x[0]; ++i) {
        d = x[i] - y[i]; if (d < 0) d = -d
        if (d > 1.5e-4) { print "line " FNR ": " $0; bad = 1; exit }
    }
    ++near
}
END {
    if (!bad && (getline other < second) > 0) { print "the first trace ends at line " NR; bad = 1 }
    if (!bad) print near
    exit bad
}

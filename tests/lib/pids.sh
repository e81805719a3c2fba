# The processes a display script starts, remembered for its clean-up.
# Sourced, not run; the list is the file named by PIDS.
#
#   . tests/lib/pids.sh
#   remember_pid "$PID"        # right after starting it
#   end_remembered KILL        # in the clean-up
#
# A busy machine gives a process number out again within minutes. Ending a
# remembered number that has since gone to another program (another suite's
# copy of ours, say) would kill that program, so each number is kept with
# its process's start time and only that very process is ended.

# pid_start PID: the process's start time (clock ticks since boot); nothing
# when there is no such process.
pid_start() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    # Past the command name, which may hold spaces: the state is field 1,
    # the start time field 20.
    set -- ${stat##*) }
    echo "${20:-}"
}

# remember_pid PID: adds the process to the list ("-" when it has already
# ended, which then is never signalled).
remember_pid() {
    local start
    start=$(pid_start "$1")
    echo "$1 ${start:--}" >>"$PIDS"
}

# end_remembered SIGNAL: sends the signal to every remembered process that is
# still the one remembered. A line holding a bare number (no start time) is
# signalled as it is.
end_remembered() {
    local pid start
    [ -r "$PIDS" ] || return 0
    while read -r pid start; do
        [ -n "$pid" ] || continue
        if [ -n "$start" ] && [ "$(pid_start "$pid")" != "$start" ]; then
            continue
        fi
        kill "-$1" "$pid" 2>/dev/null
    done <"$PIDS"
}

# Sourced by ./run and by the tests that start factorytest and deskui as
# ./run does.
#   start_blocked_usr1 COMMAND [ARG...]
# Starts COMMAND in the background ($! is its pid) with SIGUSR1 blocked, so
# a screenshot signal that comes before main() has installed its handler
# waits for it; the program unblocks it once the handler is in place. Until
# env has blocked it, the forked shell ignores it rather than dying of it.
start_blocked_usr1() {
    trap '' USR1
    env --block-signal=USR1 "$@" &
    trap - USR1
}

# Busy loops beside a measurement (sourced): start_busy N starts N of them,
# stop_busy ends them by pid; an interrupt ends them too.
busy=""

start_busy() {
    for _ in $(seq "$1"); do
        sh -c 'while :; do :; done' &
        busy="$busy $!"
    done
}

stop_busy() {
    for pid in $busy; do
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    busy=""
}
trap 'stop_busy; exit 130' INT TERM

#!/bin/sh
# Stand-in start script of a run mode: records the call and returns.
. "${0%/*}/standin-lib.sh"
standin_record "$@"
exit 0

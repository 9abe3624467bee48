#!/bin/sh
# Stand-in: stops a running site survey (there is none to stop here).
. "$(dirname "$0")/standin-lib.sh"
standin_record "$@"
exit 0

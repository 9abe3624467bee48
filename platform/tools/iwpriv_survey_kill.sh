#!/bin/sh
# Stand-in: stops a running site survey (there is none to stop here).
. "${0%/*}/standin-lib.sh"
standin_record "$@"
exit 0

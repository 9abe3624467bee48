#!/bin/sh
# Two calls from the local PBX stand-in to the phone of PHONE_ROOT; see
# two_calls.py beside this file.
#
#   tests/peers/pbx/two_calls.sh [PHONE_ROOT]
# (-B: no byte code written into the checkout)
exec /usr/bin/python3 -B "$(dirname "$0")/two_calls.py" "$@"

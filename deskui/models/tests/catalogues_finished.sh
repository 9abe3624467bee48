#!/bin/sh
# Every message of the foreign catalogues is translated.
set -eu
dir=$1
status=0
for f in "$dir"/Lang_fr.ts "$dir"/Lang_gr.ts "$dir"/Lang_sp.ts "$dir"/Lang_pr.ts "$dir"/Lang_it.ts; do
    if grep -q 'type="unfinished"\|<translation></translation>\|<translation/>' "$f"; then
        echo "unfinished message in $f"
        status=1
    fi
done
exit $status

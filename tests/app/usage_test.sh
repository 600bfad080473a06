#!/bin/sh
# The client answers --help with its usage and status 0, and an unknown
# argument with the complaint, the usage and status 2.
bin=$1
out=$("$bin" --help) || { echo "--help ended with status $?"; exit 1; }
for want in --headless --frames --size --res --data --screenshot HALCYRA_HEADLESS HALCYRA_AUDIO; do
    printf '%s' "$out" | grep -q -- "$want" || { echo "--help does not name $want"; exit 1; }
done
err=$("$bin" --bogus 2>&1 >/dev/null)
status=$?
[ "$status" -eq 2 ] || { echo "--bogus ended with status $status"; exit 1; }
printf '%s' "$err" | grep -q -- "unknown argument --bogus" || { echo "no complaint: $err"; exit 1; }
printf '%s' "$err" | grep -q -- "--screenshot" || { echo "no usage after the complaint: $err"; exit 1; }
exit 0

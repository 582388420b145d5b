#!/usr/bin/env bash
# Every test name is the same from run to run: a parameter without a PrintTo
# (or a name generator) shows as a raw byte dump, heap pointers included.
set -u
names="$(cd "$1" && ctest -N)" || { echo "ctest -N failed in $1"; exit 1; }
dumps="$(grep -E 'byte object <' <<<"$names")"
if [ -n "$dumps" ]; then
  echo "Tests named by raw bytes (give the parameter a PrintTo):"
  echo "$dumps"
  exit 1
fi
echo "ok: $(grep -c 'Test #' <<<"$names") test names, none a byte dump"

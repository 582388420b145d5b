#!/usr/bin/env bash
# scripts/run's arguments, checked before it installs or builds anything:
# usage, a missing edition value, and a relative file named from the caller's folder.
set -u
run="$1/scripts/run"
failures=0
check() { # name, expected exit code, text expected in the output, command...
  local name="$1" code="$2" text="$3"; shift 3
  local out rc
  out="$("$@" 2>&1)"; rc=$?
  if [ "$rc" != "$code" ] || [[ "$out" != *"$text"* ]]; then
    echo "FAIL $name: exit $rc (want $code), output: $out"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}
caller="$(mktemp -d)"
trap 'rm -rf "$caller"' EXIT
cd "$caller"
check "--help prints usage" 0 "Usage: scripts/run" bash "$run" --help
check "-h prints usage" 0 "Usage: scripts/run" bash "$run" -h
check "--edition without a value" 2 "--edition needs a value" bash "$run" --edition
check "--edition with an unknown value" 2 "--edition takes zh or en" bash "$run" --edition fr
check "an unknown option" 2 "unknown option --bogus" bash "$run" --bogus
check "a relative file is the caller's" 1 "no such file: $caller/missing.tvr" bash "$run" missing.tvr
check "an absolute file stays" 1 "no such file: /nonexistent/x.tvr" bash "$run" /nonexistent/x.tvr
exit $((failures > 0))

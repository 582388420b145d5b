#!/usr/bin/env bash
# scripts/run's build step, with cmake, the installer and the program replaced
# by stubs in a copy of the script's folder: a warm start prints only what the
# program prints, builds the program and the demo file alone, and configures
# only a new build folder; a failing build still shows its errors and stops.
set -u
source_root="$1"
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
ok() { echo "ok   $*"; }

root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/scripts" "$root/bin" "$root/build/release/app" "$root/build/release/demo"
cp "$source_root/scripts/run" "$root/scripts/run"
printf '#!/usr/bin/env bash\nexit 0\n' >"$root/scripts/deps"
printf '#!/usr/bin/env bash\necho "program $*"\n' >"$root/build/release/app/tavi-simulate-en"
chmod +x "$root/build/release/app/tavi-simulate-en"
touch "$root/build/release/demo/demo.tvr"
# The stub cmake logs its arguments; a build says what ninja says when nothing
# changed, or fails when the test asks it to.
cat >"$root/bin/cmake" <<'EOF'
#!/usr/bin/env bash
echo "$*" >>"$CMAKE_CALLS"
if [ "$1" = "--build" ]; then
  if [ -n "${CMAKE_FAIL:-}" ]; then echo "x.cpp:1:1: error: broken"; exit 1; fi
  echo "[0/2] Re-checking globbed directories..."
  echo "ninja: no work to do."
else
  echo "-- Configuring done"
fi
EOF
chmod +x "$root/bin/cmake"
export PATH="$root/bin:$PATH" CMAKE_CALLS="$root/calls"
demo="build/release/demo/demo.tvr" # the script runs from its root

# Warm: a configured folder and nothing to do.
touch "$root/build/release/build.ninja"
out="$(bash "$root/scripts/run" 2>&1)"; rc=$?
[ "$rc" = 0 ] && [ "$out" = "program $demo" ] && ok "a warm start prints only the program's output" \
  || fail "warm start: exit $rc, output: $out"
calls="$(cat "$root/calls")"
[[ "$calls" == "--build build/release -j "*" --target tavi-simulate-en demo" ]] \
  && ok "only the program and the demo file are built, without configuring" || fail "warm start ran: $calls"

# Cold: the folder is configured first, quietly.
rm -f "$root/build/release/build.ninja" "$root/calls"
out="$(bash "$root/scripts/run" 2>&1)"; rc=$?
first="$(head -n 1 "$root/calls")"
[ "$rc" = 0 ] && [[ "$first" == "-S . -B build/release -G Ninja "*"-DCMAKE_MESSAGE_LOG_LEVEL=WARNING"* ]] \
  && ok "a new build folder is configured first" || fail "cold start: exit $rc, calls: $(cat "$root/calls")"

# A failing build shows the compiler's error and does not start the program.
touch "$root/build/release/build.ninja"
out="$(CMAKE_FAIL=1 bash "$root/scripts/run" 2>&1)"; rc=$?
[ "$rc" != 0 ] && [[ "$out" == *"error: broken"* ]] && [[ "$out" != *program* ]] \
  && ok "a failing build shows its errors and stops" || fail "failing build: exit $rc, output: $out"

exit $((failures > 0))

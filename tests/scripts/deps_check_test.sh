#!/usr/bin/env bash
# scripts/deps' check, with dpkg-query, apt-get and sudo replaced by stubs on
# PATH: the whole list is looked up in one query, a warm machine installs
# nothing and prints nothing, and exactly the packages that are not installed
# (not installed, only their configuration left, or unknown to dpkg) are
# installed, in the list's order.
set -u
source_root="$1"
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
ok() { echo "ok   $*"; }

root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/bin"
# The stub dpkg-query fills the format's package and status fields, takes the
# states from DPKG_STATES ("name=state ..."; the rest are installed), and for
# an unknown name says so on stderr and exits 1, as dpkg-query does.
cat >"$root/bin/dpkg-query" <<'EOF'
#!/usr/bin/env bash
echo "$*" >>"$CALLS/dpkg-query"
format=""; rc=0
[ "$1" = -W ] && shift
case "$1" in -f) format="$2"; shift 2 ;; -f*|--showformat=*) format="${1#*=}"; format="${format#-f}"; shift ;; esac
for name in "$@"; do
  state=installed
  for entry in $DPKG_STATES; do
    [ "${entry%%=*}" = "$name" ] && state="${entry#*=}"
  done
  if [ "$state" = unknown ]; then
    echo "dpkg-query: no packages found matching $name" >&2; rc=1; continue
  fi
  line="${format//'${Package}'/$name}"
  line="${line//'${db:Status-Status}'/$state}"
  printf '%b' "$line"
done
exit $rc
EOF
printf '#!/usr/bin/env bash\necho "$*" >>"$CALLS/apt-get"\n' >"$root/bin/apt-get"
printf '#!/usr/bin/env bash\nexec "$@"\n' >"$root/bin/sudo"
chmod +x "$root/bin/"*
export PATH="$root/bin:$PATH" CALLS="$root"

run_deps() { # states...; sets out and rc
  rm -f "$root/dpkg-query" "$root/apt-get"
  out="$(DPKG_STATES="$*" bash "$source_root/scripts/deps" 2>&1)"; rc=$?
}
query_count() { [ -f "$root/dpkg-query" ] && wc -l <"$root/dpkg-query" || echo 0; }

run_deps ""
[ "$rc" = 0 ] && [ -z "$out" ] && [ ! -f "$root/apt-get" ] \
  && ok "a warm machine installs nothing and prints nothing" || fail "warm: exit $rc, output: $out"
[ "$(query_count)" = 1 ] && ok "the whole list is checked in one query" \
  || fail "dpkg-query ran $(query_count) times"

run_deps "python3=not-installed g++=unknown cmake=config-files"
install="$(grep '^install' "$root/apt-get" 2>/dev/null)"
[ "$rc" = 0 ] && [[ "$install" == *" --no-install-recommends cmake g++ python3" ]] \
  && ok "exactly the missing packages are installed, unknown ones included" \
  || fail "missing: exit $rc, apt-get: $(cat "$root/apt-get" 2>/dev/null), output: $out"
[ "$(query_count)" = 1 ] && [[ "$out" == "Installing: cmake g++ python3"* ]] \
  && ok "one query, and the installer names what it installs" \
  || fail "dpkg-query ran $(query_count) times, output: $out"

exit $((failures > 0))

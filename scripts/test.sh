#!/usr/bin/env bash
# Runs the whole test suite of build/ (or $HOV_BUILD_DIR), every test case in its
# own process. Tests with windows need an X server: when none is set, an Xvfb of
# its own is started for the run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${HOV_BUILD_DIR:-$root/build}"
jobs="${HOV_TEST_JOBS:-$(nproc)}"
cmd=(ctest --test-dir "$build" --output-on-failure -j "$jobs" "$@")
# No test may start a D-Bus session bus (libdbus forks dbus-launch when no
# address is set); the suite's own environment says the same for each test.
export DBUS_SESSION_BUS_ADDRESS="${DBUS_SESSION_BUS_ADDRESS:-unix:path=/nonexistent}"
if [ -n "${DISPLAY:-}" ]; then
  "${cmd[@]}"
  exit
fi

# Xvfb picks a free server number itself (it claims the number's lock file
# atomically) and writes it to the file once it accepts connections, so suites
# started at the same time never share or race for a number.
displayfile="$(mktemp)"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$displayfile" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; rm -f "$displayfile"' EXIT
for _ in $(seq 1 300); do
  [ -s "$displayfile" ] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.1
done
number="$(tr -d '[:space:]' <"$displayfile")"
if [ -z "$number" ]; then
  echo "test.sh: Xvfb did not start" >&2
  exit 1
fi
DISPLAY=":$number" "${cmd[@]}"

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
else
  bash "$root/scripts/with-xvfb.sh" "${cmd[@]}"
fi

#!/usr/bin/env bash
# Runs the whole test suite of build/ (or $HOV_BUILD_DIR), every test case in its
# own process. Tests with windows need an X server: when none is set, Xvfb is
# started for the run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${HOV_BUILD_DIR:-$root/build}"
jobs="${HOV_TEST_JOBS:-$(nproc)}"
cmd=(ctest --test-dir "$build" --output-on-failure -j "$jobs" "$@")
if [ -n "${DISPLAY:-}" ]; then
  "${cmd[@]}"
else
  xvfb-run -a -s "-screen 0 1280x1024x24" "${cmd[@]}"
fi

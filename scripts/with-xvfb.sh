#!/usr/bin/env bash
# Runs the given command with DISPLAY set to an Xvfb server of its own, which
# ends with the command. Xvfb picks a free server number itself (it claims the
# number's lock file atomically) and writes it to us once it accepts
# connections, so runs started at the same time never share or race for one.
set -euo pipefail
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
  echo "with-xvfb.sh: Xvfb did not start" >&2
  exit 1
fi
DISPLAY=":$number" "$@"

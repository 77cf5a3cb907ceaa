#!/usr/bin/env bash
# Installs what the build, the tests and the example need (Debian packages),
# configures and builds into build/ (or $HOV_BUILD_DIR), then runs the example
# host application when it was built.
#   HOV_SANITIZE=address|thread   build with sanitizers
#   HOV_NO_INSTALL=1              skip the package installation
#   HOV_NO_EXAMPLE=1              do not run the example
#   HOV_EXAMPLE_SECONDS=N         let the example quit by itself after N seconds
# The build type is RelWithDebInfo (benchmarks optimised) unless
# CMAKE_BUILD_TYPE in the environment or an earlier configure chose another.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${HOV_BUILD_DIR:-$root/build}"

packages=(g++ cmake ninja-build pkg-config qtbase5-dev libboost-dev libboost-filesystem-dev
          libxcb1-dev xvfb xauth libgtest-dev libgmock-dev libbenchmark-dev)
if [ "${HOV_NO_INSTALL:-0}" != 1 ]; then
  missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
fi

cmake -S "$root" -B "$build" -G Ninja -DHOV_SANITIZE="${HOV_SANITIZE:-}" \
      -DHOV_BUILD_BENCHMARKS="${HOV_BUILD_BENCHMARKS:-ON}"
cmake --build "$build" -j "$(nproc)"

example="$build/bin/hov_example"
if [ -x "$example" ] && [ "${HOV_NO_EXAMPLE:-0}" != 1 ]; then
  seconds="${HOV_EXAMPLE_SECONDS:-}"
  if [ -z "$seconds" ] && { [ "${CI:-}" = true ] || [ ! -t 0 ]; }; then seconds=5; fi
  args=(); [ -n "$seconds" ] && args=(--quit-after "$seconds")
  if [ -n "${DISPLAY:-}" ]; then
    "$example" "${args[@]}"
  else
    bash "$root/scripts/with-xvfb.sh" "$example" "${args[@]}"
  fi
fi

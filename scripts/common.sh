# Shared by the scripts: where things are, and how to configure a build tree.
# shellcheck shell=bash
set -euo pipefail
HUELOOM_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
HUELOOM_BUILD_ROOT="${HUELOOM_BUILD_ROOT:-$HUELOOM_ROOT/build}"
HUELOOM_JOBS="${HUELOOM_JOBS:-$(nproc)}"

# configure_tree DIR [cmake args...]: configures once, reconfigures when asked.
configure_tree() {
  local dir="$1"; shift
  cmake -S "$HUELOOM_ROOT" -B "$dir" -G Ninja "$@" >/dev/null
}

build_tree() {
  cmake --build "$1" --parallel "$HUELOOM_JOBS"
}

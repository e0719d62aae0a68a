#!/usr/bin/env bash
# scripts/check-qml-imports must fail, naming the Debian package, on QML that
# imports a module this machine lacks, and must pass on the application.
# usage: check_qml_imports_test.sh PATH/TO/check-qml-imports BUILD_DIR
set -uo pipefail
check="$1"
build_dir="$2"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failures=0

expect() {  # expect WHAT CONDITION...
  local what="$1"; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

# Neither install-deps nor anything it pulls in provides QtQuick.Timeline,
# so whether or not someone installed it here, the check must name it.
mkdir -p "$scratch/qml"
cat > "$scratch/qml/Scratch.qml" <<'QML'
import QtQuick
import QtQuick.Timeline

Item {}
QML
"$check" --qml-dir "$scratch/qml" >"$scratch/out" 2>&1
status=$?
cat "$scratch/out"
expect "a module that install-deps does not provide fails the check" test "$status" -eq 1
expect "the failure names the Debian package" grep -q "qml6-module-qtquick-timeline" "$scratch/out"
expect "the failure names the module" grep -q '"QtQuick.Timeline"' "$scratch/out"

# A sub-module ships in its parent's package.
cat > "$scratch/qml/Scratch.qml" <<'QML'
import QtQuick
import QtQuick.Timeline.Private

Item {}
QML
"$check" --qml-dir "$scratch/qml" >"$scratch/out" 2>&1
status=$?
cat "$scratch/out"
expect "a missing sub-module fails the check" test "$status" -eq 1
expect "a sub-module is traced to its parent's package" grep -q "package qml6-module-qtquick-timeline " "$scratch/out"

# The application's own QML and its built module.
"$check" --build-dir "$build_dir" >"$scratch/out" 2>&1
status=$?
cat "$scratch/out"
expect "the application's imports all resolve" test "$status" -eq 0

exit $((failures > 0))

#!/usr/bin/env bash
# scripts/check-qml-strings must name every string a QML file shows outside
# qsTr(), line by line, and leave alone the names, colours and fonts QML also
# writes as literals; then it must pass on the application's QML.
# usage: check_qml_strings_test.sh PATH/TO/check-qml-strings
set -uo pipefail
check="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failures=0

expect() {  # expect WHAT CONDITION...
  local what="$1"; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

# Each shown literal carries the word SHOWN, so the expected lines are read off the file.
cat > "$scratch/Shown.qml" <<'QML'
import QtQuick
import QtQuick.Controls

Item {
    property string heading: "SHOWN heading"
    Text { text: "SHOWN" }
    Text { text: "v" + version }
    Button { text: busy ? "SHOWN busy" : "SHOWN idle" }
    TextField { placeholderText: "SHOWN search..." }
    Label {
        text: ready
              ? "SHOWN ready"
              : "SHOWN waiting"
    }
    ToolTip.text: "SHOWN tip"
    Accessible.name: 'SHOWN in single quotes'
    function warn() { notice("SHOWN could not open the file") }
    FileDialog { nameFilters: ["SHOWN images (*.png)"] }
    Text { text: qsTr("Fine") + " SHOWN after a translated part" }
}
QML
# Nothing here is shown untranslated.
cat > "$scratch/Quiet.qml" <<'QML'
import QtQuick
import QtQuick.Controls.Material
// A comment may say "Anything At All".
/* So may "A Block" comment,
   over "Several Lines". */
Item {
    Text { text: qsTr("Hello") }
    Text { text: qsTr("Signed in with %1").arg(name) }
    Text { text: qsTranslate("Context", "Other Words") }
    Text { font.family: "Courier New" }
    Text { text: "\u2715" }
    Text { text: count + " / " + total }
    property string icon: "add_photo"
    property color tint: "#E69500"
    state: "expanded"
    Shortcut { sequence: "Esc" }
    Loader {
        sourceComponent: {
            switch (screen) {
            case "ColorPickerScreen": return picker
            default: return splash
            }
        }
    }
    function mode() { return focus === "Flesh Focus" ? 1 : 0 }
    property string file: "Palettes Export.json"  // untranslated: a file name, never shown
}
QML

"$check" "$scratch/Shown.qml" >"$scratch/shown.out" 2>&1
status=$?
cat "$scratch/shown.out"
expect "shown literals fail the check" test "$status" -eq 1
while IFS=: read -r line _; do
  expect "line $line is named" grep -q "Shown.qml:$line: " "$scratch/shown.out"
done < <(grep -n 'SHOWN\|"v"' "$scratch/Shown.qml")
expected="$(grep -o "\"[^\"]*SHOWN[^\"]*\"\|'[^']*SHOWN[^']*'\|\"v\"" "$scratch/Shown.qml" | wc -l)"
expect "each shown literal is named once ($expected)" test "$(grep -c 'outside qsTr' "$scratch/shown.out")" -eq "$expected"

"$check" "$scratch/Quiet.qml" >"$scratch/quiet.out" 2>&1
status=$?
cat "$scratch/quiet.out"
expect "names, colours, fonts, comments and translated text pass" test "$status" -eq 0

"$check" "$scratch/Missing.qml" >/dev/null 2>&1
expect "a file that is not there is an error of the check itself" test $? -eq 2

"$check" >"$scratch/app.out" 2>&1
status=$?
tail -n 5 "$scratch/app.out"
expect "every string the application's QML shows goes through qsTr()" test "$status" -eq 0

exit $((failures > 0))

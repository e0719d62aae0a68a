#!/usr/bin/env bash
# Builds the Debian package from an already built tree, unpacks it into a
# scratch folder and checks what a painter's machine would get: the files and
# where they go, the dependencies, and that the unpacked programs run from
# there (the application library found beside them, not in the build tree).
#
# usage: package_test.sh BUILD_DIR SOURCE_DIR SCRATCH_DIR VERSION ICON_SIZES(;-separated)
set -euo pipefail
build="$1" source="$2" scratch="$3" version="$4"
IFS=';' read -r -a icon_sizes <<<"$5"
app_id=org.hueloom.Hueloom

failures=0
fail() { echo "package: $*"; failures=$((failures + 1)); }

rm -rf "$scratch"
mkdir -p "$scratch/out" "$scratch/root"
(cd "$build" && cpack --config CPackConfig.cmake -B "$scratch/out" >"$scratch/cpack.log" 2>&1) ||
  { cat "$scratch/cpack.log"; echo "package: cpack failed"; exit 1; }
shopt -s nullglob
debs=("$scratch"/out/hueloom_*.deb)
[ ${#debs[@]} -eq 1 ] || { cat "$scratch/cpack.log"; echo "package: expected one .deb, found ${#debs[@]}"; exit 1; }
deb="${debs[0]}"
echo "package: built $(basename "$deb")"

# The control fields.
[ "$(dpkg-deb --field "$deb" Package)" = hueloom ] || fail "Package is not hueloom"
[ "$(dpkg-deb --field "$deb" Version)" = "$version" ] || fail "Version is $(dpkg-deb --field "$deb" Version), not $version"
[ "$(dpkg-deb --field "$deb" Architecture)" = "$(dpkg --print-architecture)" ] || fail "wrong Architecture"
depends="$(dpkg-deb --field "$deb" Depends)"
echo "package: Depends: $depends"
has_dependency() { grep -Eq "(^|, )$1( \(|,|$)" <<<"$depends"; }
# Computed from the binaries: the C library and the Qt libraries they link.
for library in libc6 libstdc\\+\\+6 libqt6core6 libqt6gui6 libqt6qml6 libqt6quick6; do
  has_dependency "$library" || fail "Depends lacks $library (dpkg-shlibdeps did not run on the binaries?)"
done
# Loaded at run time without being linked: every QML module, the plugins and
# the fonts scripts/install-deps installs for the application.
runtime="$(sed -n '/^packages=(/,/^)/p' "$source/scripts/install-deps" | sed 's/#.*//' | tr -s ' \t' '\n' |
  grep -E '^(qml6-module-.+|fonts-.+|qt6-.+-plugins)$' || true)"
[ -n "$runtime" ] || fail "no run-time packages found in scripts/install-deps"
for package in $runtime; do
  has_dependency "$package" || fail "Depends lacks $package, which the application loads at run time"
done

# The files, all under /usr, and nothing a user of the program does not need.
dpkg-deb -x "$deb" "$scratch/root"
root="$scratch/root"
(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | sort) >"$scratch/files.txt"
echo "package: $(wc -l <"$scratch/files.txt") files"
required=(
  usr/bin/hueloom
  usr/bin/hueloom-cli
  usr/bin/hueloom-service
  usr/lib/systemd/system/hueloom-service.service
  usr/share/doc/hueloom/examples/hueloom-service.example.json
  usr/lib/hueloom/libhueloom_app.so
  "usr/share/applications/$app_id.desktop"
  "usr/share/metainfo/$app_id.metainfo.xml"
  "usr/share/icons/hicolor/scalable/apps/$app_id.svg"
)
for size in "${icon_sizes[@]}"; do required+=("usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"); done
for file in "${required[@]}"; do
  grep -qxF "$file" "$scratch/files.txt" || fail "missing $file"
done
while read -r file; do
  case "$file" in
    usr/*) ;;
    *) fail "$file is outside /usr" ;;
  esac
  case "$file" in
    usr/include/* | *.h | *.a | *.cmake | */pkgconfig/* | *_test | */bench_* | *core_reference*)
      fail "$file is a development or test file" ;;
  esac
done <"$scratch/files.txt"
for program in usr/bin/hueloom usr/bin/hueloom-cli usr/bin/hueloom-service; do
  [ -x "$root/$program" ] || fail "$program is not executable"
done

# The installed menu entry and metainfo pass the validators too.
desktop-file-validate "$root/usr/share/applications/$app_id.desktop" || fail "the installed menu entry is invalid"
appstreamcli validate --no-net --no-color "$root/usr/share/metainfo/$app_id.metainfo.xml" >"$scratch/appstream.txt" 2>&1 ||
  { cat "$scratch/appstream.txt"; fail "the installed metainfo is invalid"; }

# The unpacked programs run. The application library must come from the
# package's private folder, through the program's relative run path.
runpath="$(readelf -d "$root/usr/bin/hueloom" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')"
[ "$runpath" = '$ORIGIN/../lib/hueloom' ] || fail "hueloom's run path is '$runpath'"
resolved="$(env -u LD_LIBRARY_PATH ldd "$root/usr/bin/hueloom" | sed -n 's/.*libhueloom_app.so => \([^ ]*\).*/\1/p')"
[ "$(readlink -f "$resolved")" = "$(readlink -f "$root/usr/lib/hueloom/libhueloom_app.so")" ] ||
  fail "hueloom loads its library from '$resolved', not from the package"

if help="$(env -u LD_LIBRARY_PATH "$root/usr/bin/hueloom-cli" --help 2>&1)"; then
  grep -q "convert" <<<"$help" || fail "hueloom-cli --help does not list its commands: $help"
else
  fail "the unpacked hueloom-cli --help failed: $help"
fi
# --version needs no display: it answers before a window is thought of.
if shown="$(env -u LD_LIBRARY_PATH -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/hueloom" --version 2>&1)"; then
  [ "$shown" = "hueloom $version" ] || fail "hueloom --version printed '$shown'"
else
  fail "the unpacked hueloom --version failed: $shown"
fi

if [ "$failures" -ne 0 ]; then
  echo "package: $failures problem(s)"
  exit 1
fi
echo "package: the package installs its files under /usr, depends on what it loads, and its programs run"

#!/usr/bin/env python3
"""The menu entry, the AppStream metainfo and the rendered icons, held to the
freedesktop validators and to each other.

usage: desktop_files_test.py PACKAGING_DIR RENDERED_ICONS_DIR PROJECT_VERSION ICON_SIZES
(ICON_SIZES separated by semicolons, as CMake writes a list)."""
import configparser
import struct
import subprocess
import sys
import xml.etree.ElementTree as ElementTree
from pathlib import Path

APP_ID = "org.hueloom.Hueloom"
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def validator_findings(command):
    """Everything a validator says beyond its success line; it fails on warnings too."""
    answer = subprocess.run(command, capture_output=True, text=True)
    lines = [line for line in (answer.stdout + answer.stderr).splitlines()
             if line.strip() and not line.startswith("\u2714") and not line.startswith("P:")
             and not line.startswith("I:")]
    if answer.returncode != 0 and not lines:
        lines = [f"exit status {answer.returncode}"]
    return lines


def desktop_entry(path):
    parser = configparser.ConfigParser(interpolation=None, delimiters=("=",))
    parser.optionxform = str  # keys are case-sensitive
    parser.read(path, encoding="utf-8")
    return parser["Desktop Entry"]


def png_size(path):
    header = path.read_bytes()[:24]
    if len(header) < 24 or not header.startswith(PNG_SIGNATURE) or header[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", header[16:24])


def release_versions(metainfo):
    return [release.get("version") for release in metainfo.iter("release")]


def main():
    packaging, icons, version, sizes = Path(sys.argv[1]), Path(sys.argv[2]), sys.argv[3], sys.argv[4].split(";")
    desktop_path = packaging / f"{APP_ID}.desktop"
    metainfo_path = packaging / f"{APP_ID}.metainfo.xml"
    problems = []

    for line in validator_findings(["desktop-file-validate", str(desktop_path)]):
        problems.append(f"desktop-file-validate: {line}")
    # --no-net: the screenshot and home page addresses are not fetched.
    for line in validator_findings(["appstreamcli", "validate", "--no-net", "--no-color", str(metainfo_path)]):
        problems.append(f"appstreamcli: {line}")

    entry = desktop_entry(desktop_path)
    metainfo = ElementTree.parse(metainfo_path).getroot()

    exec_words = entry.get("Exec", "").split()
    if exec_words[:1] != ["hueloom"] or "%F" not in exec_words:
        problems.append(f"Exec is {entry.get('Exec')!r}: the file manager must hand the program its files (%F)")
    if entry.get("Icon") != APP_ID or not (packaging / "icons" / f"{APP_ID}.svg").is_file():
        problems.append(f"Icon {entry.get('Icon')!r} is not the installed icon {APP_ID}")
    launchable = metainfo.findtext("launchable")
    if launchable != desktop_path.name:
        problems.append(f"the metainfo launches {launchable!r}, the menu entry is {desktop_path.name}")
    if metainfo.findtext("id") != APP_ID:
        problems.append(f"the metainfo id is {metainfo.findtext('id')!r}, not {APP_ID}")

    # A release is written into the metainfo for every version, newest first.
    versions = release_versions(metainfo)
    if not versions or versions[0] != version:
        problems.append(f"the newest release in the metainfo is {versions[:1]}, the program is {version}")

    # Both files announce the same image types.
    desktop_types = {kind for kind in entry.get("MimeType", "").split(";") if kind}
    metainfo_types = {kind.text for kind in metainfo.iter("mediatype")}
    if not desktop_types:
        problems.append("the menu entry announces no image types")
    if desktop_types != metainfo_types:
        problems.append(f"image types differ: menu entry {sorted(desktop_types)}, metainfo {sorted(metainfo_types)}")

    for size in sizes:
        png = icons / "hicolor" / f"{size}x{size}" / "apps" / f"{APP_ID}.png"
        if not png.is_file():
            problems.append(f"no rendered icon {png}")
        elif png_size(png) != (int(size), int(size)):
            problems.append(f"{png} is {png_size(png)}, not {size} x {size}")

    for problem in problems:
        print(f"desktop files: {problem}")
    if problems:
        return 1
    print(f"desktop files: the menu entry, the metainfo and {len(sizes)} icon sizes are valid")
    return 0


if __name__ == "__main__":
    sys.exit(main())

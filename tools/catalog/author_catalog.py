#!/usr/bin/python3
"""Writes data/paint_catalog.json, the Aldermoor paint catalogue.

Each paint's display colour is authored below as a hex value (or, for the few
paints whose L*a*b* is fixed in advance, as the L*a*b* to hit, which the tool
finds by searching every 8-bit sRGB colour). The L*a*b* written beside each hex
is always computed from it with the paint-side conversion of the core
(src/core/palette_mixer/conversions.cpp), reproduced here operation for
operation in IEEE double arithmetic, and rounded to three decimals with halves
away from zero; so "hex" and "lab" always describe the same colour and the core
can check that on every entry.

Usage: tools/catalog/author_catalog.py [OUTPUT]   (default: data/paint_catalog.json)
Running it again reproduces the file byte for byte. Needs python3-numpy (only
for the search over all 16.7 million colours; candidates are then re-checked in
plain Python arithmetic).
"""
import json
import math
import os
import sys
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
DEFAULT_OUTPUT = REPO / "data" / "paint_catalog.json"

# --- the paint-side conversion, exactly as the core computes it -------------

WHITE_X, WHITE_Y, WHITE_Z = 95.047, 100.0, 108.883
EPSILON = 0.008856
KAPPA_SLOPE = 7.787
OFFSET = 16.0 / 116.0


def linearise(channel):
    v = channel / 255.0
    return math.pow((v + 0.055) / 1.055, 2.4) if v > 0.04045 else v / 12.92


def lab_f(t):
    return math.pow(t, 1.0 / 3.0) if t > EPSILON else KAPPA_SLOPE * t + OFFSET


def rgb_to_lab(r, g, b):
    R = linearise(r) * 100
    G = linearise(g) * 100
    B = linearise(b) * 100
    x = 0.4124564 * R + 0.3575761 * G + 0.1804375 * B
    y = 0.2126729 * R + 0.7151522 * G + 0.072175 * B
    z = 0.0193339 * R + 0.119192 * G + 0.9503041 * B
    fx = lab_f(x / WHITE_X)
    fy = lab_f(y / WHITE_Y)
    fz = lab_f(z / WHITE_Z)
    return (116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz))


def round3(value):
    """Three decimals, halves away from zero, keeping the sign of zero
    (a grey's a* of -1e-14 becomes -0.0) -- what std::round(v * 1000) / 1000 gives."""
    scaled = value * 1000
    magnitude = math.floor(abs(scaled))
    if abs(scaled) - magnitude >= 0.5:
        magnitude += 1
    return math.copysign(float(magnitude), scaled) / 1000


def hex_to_rgb(text):
    digits = text.lstrip("#")
    return tuple(int(digits[i:i + 2], 16) for i in (0, 2, 4))


def rounded_lab(hex_text):
    return tuple(round3(c) for c in rgb_to_lab(*hex_to_rgb(hex_text)))


# --- search for a hex whose rounded L*a*b* matches given components ---------

def search_hex(wanted, near):
    """The 8-bit colour whose rounded L*a*b* equals every component in
    `wanted` ({"L": .., "a": .., "b": ..}, any subset), nearest to `near` in
    RGB; fails when no colour matches."""
    import numpy as np

    v = np.arange(256) / 255.0
    lin = np.where(v > 0.04045, ((v + 0.055) / 1.055) ** 2.4, v / 12.92) * 100
    R, G, B = lin[:, None, None], lin[None, :, None], lin[None, None, :]
    xyz = (0.4124564 * R + 0.3575761 * G + 0.1804375 * B,
           0.2126729 * R + 0.7151522 * G + 0.072175 * B,
           0.0193339 * R + 0.119192 * G + 0.9503041 * B)

    def f(t):
        return np.where(t > EPSILON, np.power(t, 1.0 / 3.0), KAPPA_SLOPE * t + OFFSET)

    fx, fy, fz = f(xyz[0] / WHITE_X), f(xyz[1] / WHITE_Y), f(xyz[2] / WHITE_Z)
    lab = {"L": 116 * fy - 16, "a": 500 * (fx - fy), "b": 200 * (fy - fz)}
    # A loose pre-filter in vector arithmetic; the exact test is done below.
    mask = np.ones((256, 256, 256), dtype=bool)
    for key, target in wanted.items():
        mask &= np.abs(lab[key] - target) < 0.002
    index = {"L": 0, "a": 1, "b": 2}
    matches = []
    for r, g, b in np.argwhere(mask):
        hex_text = "#%02X%02X%02X" % (r, g, b)
        lab_exact = rounded_lab(hex_text)
        if all(lab_exact[index[k]] == t for k, t in wanted.items()):
            matches.append((int(r), int(g), int(b)))
    if not matches:
        raise SystemExit(f"author_catalog: no 8-bit colour has L*a*b* {wanted}")
    target = hex_to_rgb(near)
    best = min(matches, key=lambda c: (sum((p - q) ** 2 for p, q in zip(c, target)), c))
    return "#%02X%02X%02X" % best


# --- the catalogue -----------------------------------------------------------
# (code, name, pigments, colour). colour is a hex masstone, or a dict with the
# L*a*b* components to hit and "near", the colour to stay closest to.
# Hex case is kept as written.

PAINTS = [
    ("401", "Cadmium Yellow Lemon", ["PY35"], "#FBE72E"),
    ("110", "Yellow Lake", ["PY128"], "#E9BC22"),
    ("605", "Genuine Naples Yellow Light", ["PY41"], "#F2DA98"),
    ("248", "Citron", ["PY175"], "#DDDA3C"),
    ("109", "Bright Yellow Lake", ["PY150"], "#F6D020"),
    ("402", "Cadmium Yellow", ["PY35"], "#F9C80E"),
    ("236", "Yellow Benzimidazolone", ["PY154"], "#F5B800"),
    ("249", "Warm Yellow", ["PY74"], "#F6B91C"),
    ("501", "Aureolin", ["PY40"], "#E4C42E"),
    ("235", "Turner's Yellow", ["PY65"], "#F1A91E"),
    ("403", "Cadmium Golden Yellow", ["PY35"], "#F5A41A"),
    ("404", "Cadmium Yellow Deep", ["PY35"], "#EC7A1E"),
    ("202", "Yellow Lake Deep", ["PY110"], "#E0A012"),
    ("203", "Indian Yellow", ["PY110", "PY83"], "#E29A14"),
    ("204", "Indian Yellow Red Shade", ["PY110", "PO48"], "#D66A1C"),
    ("246", "Brilliant Orange", ["PO73"], "#F26522"),
    ("222", "Permanent Orange", ["PO43"], "#F57A20"),
    ("502", "Cadmium Orange", ["PO20"], "#F2701F"),
    ("245", "Orange Sunset", ["PO73", "PY154", "PR254"], "#EE5E2B"),
    ("234", "Orange Benzimidazolone", ["PO36"], "#EE6F24"),
    ("301", "Napthol Red", ["PR170"], "#C41E3A"),
    ("230", "Pyrrole Red", ["PR254"], "#D8302E"),
    ("205", "Scarlet Lake", ["PR188"], "#D42A35"),
    ("406", "Crimson Lake", ["PR177"], "#A3182F"),
    ("503", "Cadmium Red Light", ["PR108"], "#E2492F"),
    ("701", "Genuine Vermilion", ["PR106"], "#E0402F"),
    ("319", "Rose Dore", ["PV19"], "#D6587A"),
    ("504", "Cadmium Red", ["PR108"], "#C6343E"),
    ("311", "Quinacridone Rose Organic", ["PV19"], "#C2185B"),
    ("310", "Alizarin Claret", ["PR83"], "#7A1A2C"),
    ("505", "Cadmium Red Deep", ["PR108"], "#A8262E"),
    ("321", "Quinacridone Coral", ["PR209"], "#EA5F4A"),
    ("247", "Opera Rose", ["PR122", "PV19"], "#F0408C"),
    ("207", "Brilliant Pink", ["PR122", "PV19", "PW6"], "#F2A3B5"),
    ("601", "Cobalt Violet Light", ["PV14"], "#B57AB8"),
    ("602", "Cobalt Violet Dark", ["PV14"], "#7E3F8F"),
    ("241", "Belladonna", ["PV23", "PR122", "PB29"], "#5E2D63"),
    ("304", "Manganese Violet", ["PV16"], "#6E4A9E"),
    ("313", "Indanthrone Blue", ["PB60"], "#2C3466"),
    ("231", "Phthalocyanine Blue Red Shade", ["PB15:1"], "#0B1640"),
    ("209", "Phthalocyanine Blue Lake", ["PB15:3"], "#0F2558"),
    ("208", "Ultramarine Violet", ["PV15"], "#5A4A9A"),
    ("242", "Wisteria", ["PV23", "PB29", "PW6"], "#A592C8"),
    ("113", "Ultramarine Blue", ["PB29"], "#2B3F9E"),
    ("229", "Caribbean Turquoise", ["PB16"], "#00A3A8"),
    ("506", "Cobalt Blue", ["PB28"], "#2E5CAB"),
    ("227", "Pale Violet", ["PV23", "PW6"], "#B9A6D3"),
    ("702", "Lapis Lazuli (Afghan)", ["LAPIS LAZULI"], "#373F53"),
    ("212", "Kings Blue Deep", ["PB29", "PW6"], "#5577C2"),
    ("318", "Blue Verditer", ["PB15:3", "PG7", "PW6"], "#5A9EC0"),
    ("211", "Kings Blue Light", ["PB29", "PW6", "PW4"], "#8FAEDC"),
    ("251", "Aqua Green", ["PG7", "PB15:3", "PW6"], "#3FB8A2"),
    ("603", "Cerulean Blue", ["PB35"], "#2F7FB8"),
    ("114", "Phthalocyanine Blue & Titanium White", ["PB15:3", "PW6"], "#4F86C6"),
    ("213", "Phthalocyanine Green Lake", ["PG7"], "#082E26"),
    ("210", "Phthalocyanine Turquoise", ["PB15:3", "PG7", "PW6", "PW4"], "#00728A"),
    ("240", "Vivid Blue", ["PB15:6"], "#1A63C0"),
    ("507", "Cobalt Turquoise Deep", ["PB36"], "#00788A"),
    ("516", "Cobalt Teal Blue Shade", ["PG50"], "#178F9A"),
    ("214", "Phthalocyanine Green Yellow Shade", ["PG36"], "#08301F"),
    ("513", "Cobalt Teal", ["PG50"], "#2AA598"),
    ("511", "Viridian", ["PG18"], "#2A7A64"),
    ("216", "Emerald Green", ["PG7", "PY3", "PW6"], "#2FA464"),
    ("508", "Cobalt Green Deep", ["PG26"], "#2E6B4F"),
    ("215", "Permanent Green Light", ["PG7", "PY74", "PW6"], "#5DB64A"),
    ("412", "Cadmium Green", ["PY35", "PG18"], "#5E9A3A"),
    ("116", "Bright Green Lake", ["PG7", "PY150", "PY3"], "#3C8C3A"),
    ("410", "Green Gold", ["PY129"], "#A6A12A"),
    ("132", "Italian Green Umber", ["PBr7"], "#5E5A3E"),
    ("102", "Titanium White No.2 (Linseed Oil)", ["PW6"], "#F3F0E6"),
    ("308", "Cremnitz No.2 (Linseed Oil)", ["PW1"], "#F1EBDA"),
    ("117", "Unbleached Titanium Dioxide", ["PW6"], "#E3D7BE"),
    ("606", "Genuine Naples Yellow Dark", ["PY41"], "#E8C27A"),
    ("119", "Yellow Ochre", ["PY42"], "#A7782B"),
    ("244", "New Gamboge", ["PY150", "PO62"], "#F0A30A"),
    ("121", "Raw Umber", ["PBr7"], "#4F4232"),
    ("226", "Warm Light Yellow", ["PY74", "PY42", "PW6"], "#F5D67A"),
    ("218", "Naples Yellow", ["PW6", "PY42", "PR101"], "#EFC98A"),
    ("133", "French Yellow Ochre", ["PY43"], "#C39A4C"),
    ("120", "Raw Sienna", ["PBr7"], "#B0742F"),
    ("219", "Transparent Oxide Yellow", ["PY42"], "#B8782A"),
    ("118", "Yellow Ochre Deep", ["PY43"], "#A86A28"),
    ("223", "Italian Brown Ochre", ["PBr7"], "#8C5A32"),
    ("126", "Burnt Umber", ["PBr7"], "#5A3A28"),
    ("224", "Transparent Oxide Brown", ["PBr6"], "#6E3A22"),
    ("124", "Red Umber", ["PBr7"], "#6A3A30"),
    ("122", "Venetian Red", ["PR101"], "#9A3F2E"),
    ("125", "Burnt Sienna", ["PBr7"], "#8A4028"),
    ("411", "Quinacridone Gold", ["PO49"], "#C07A1A"),
    ("138", "Herculane Red", ["PR102"], "#A14F3D"),
    ("220", "Transparent Oxide Red", ["PR101"], "#8A3520"),
    ("254", "Rose Blush", ["PW6", "PR101", "PV19"], {"L": 59.011, "a": 29.39, "b": 20.287, "near": "#C8796C"}),
    ("123", "Indian Red", ["PR101"], "#7A3230"),
    ("317", "Madder Brown", ["PR101"], "#5E2A26"),
    ("608", "Rose Madder", ["NR9"], "#C03A5A"),
    ("302", "Alizarin Crimson", ["PR83"], "#8E1B2F"),
    ("303", "Magenta", ["PR122"], "#A8226E"),
    ("233", "Ultramarine Pink", ["PR259"], "#B98A9A"),
    ("322", "Quinacridone Purple", ["PV55"], "#6E1E4A"),
    ("309", "Amethyst", ["PV15"], "#7B5690"),
    ("217", "Permanent Sap Green", ["PG7", "PY110", "PR101", "PBk9"], "#4F6B26"),
    ("238", "Hookers Green", ["PG7", "PY110", "PB15:3", "PBr7"], "#2E5A32"),
    ("115", "Terre Verte", ["PG23"], "#6E8263"),
    ("305", "Oxide of Chromium", ["PG17"], "#5E7A4A"),
    ("239", "Moss Green", ["PY42", "PG7", "PBk9"], "#6B7A3A"),
    ("237", "Olive Green", ["PY150", "PG7", "PR101"], "#6D6B30"),
    ("130", "Titanium White No.3 (Linseed Oil)", ["PW6"], {"L": 96.151, "near": "#F6F4EC"}),
    ("140", "Neutral Grey N7", ["PW6", "PBr6", "PBk6"], "#A8A8A8"),
    ("136", "Neutral Grey", ["PW6", "PBk6", "PB29"], {"a": -1.605, "b": -2.404, "near": "#787C80"}),
    ("314", "Perylene Violet", ["PV29"], "#3E2528"),
    ("128", "Lamp Black", ["PBk6"], "#1C1D1F"),
    ("243", "Lavender", ["PV23", "PW6"], "#B7A3D6"),
    ("134", "Vandyke Brown", ["PBr7"], "#3E3128"),
    ("127", "Paynes Grey", ["PB29", "PBk9", "PV19"], "#2E3137"),
    ("228", "Indigo", ["PB60", "PBk6", "PV23"], "#2A3140"),
    ("139", "Neutral Tint", ["PBk6", "PV19", "PB15:3"], "#1d1b1c"),
    ("129", "Ivory Black", ["PBk9"], "#1B1B1B"),
    ("312", "Deep Purple (Dioxazine)", ["PV23"], "#21123A"),
    ("135", "Vine Black", ["PBk8"], "#262624"),
    ("112", "Prussian Blue", ["PB27"], "#1F3446"),
    ("225", "Foundation White", ["PW1", "PW4"], "#EEE8D8"),
    ("101", "Titanium White No.1 (Safflower Oil)", ["PW6"], "#F8F3E1"),
    ("307", "Cremnitz No. 1 (Walnut Oil)", ["PW1"], "#F2ECDD"),
    ("512", "Lead Tin Yellow Light", ["PY53", "PW6"], "#F3E07A"),
    ("703", "Stack Lead White", ["PW1"], "#EFE7D3"),
    ("103", "Zinc White", ["PW4"], {"L": 96.132, "near": "#F0F6FA"}),
    ("137", "Warm White (Lead White Alternative)", ["PW6", "PW4", "PY42"], "#F3E9D2"),
    ("514", "Lead Tin Yellow Lemon", ["PY53"], "#EEE685"),
    ("108", "Lemon Yellow", ["PY3"], "#F6EB3A"),
]

# Rows whose L*a*b* is pinned: if the conversion above ever drifted from the
# core's, these would no longer come out and the tool stops.
PINNED_LAB = {
    "401": (90.717, -10.925, 83.082),
    "101": (95.787, -1.346, 9.27),
    "119": (53.841, 10.949, 47.475),
    "504": (45.378, 57.454, 29.384),
    "129": (9.767, -0.0, 0.0),
    "140": (68.865, -0.0, 0.0),
    "210": (44.043, -18.114, -20.807),
    "139": (10.022, 1.213, -0.346),
    "702": (26.711, 2.168, -13.114),
}


def same_float(p, q):
    return p == q and math.copysign(1, p) == math.copysign(1, q)


def resolve_hex(colour):
    if isinstance(colour, str):
        return colour
    wanted = {k: v for k, v in colour.items() if k in ("L", "a", "b")}
    return search_hex(wanted, colour["near"])


def build_entries():
    entries = []
    for code, name, pigments, colour in PAINTS:
        hex_text = resolve_hex(colour)
        L, a, b = rounded_lab(hex_text)
        if code in PINNED_LAB:
            pinned = PINNED_LAB[code]
            if not all(same_float(p, q) for p, q in zip((L, a, b), pinned)):
                raise SystemExit(f"author_catalog: {code} gives {(L, a, b)}, expected {pinned}")
        entries.append({"code": code, "name": name, "pigments": pigments, "hex": hex_text,
                        "lab": {"L": L, "a": a, "b": b}})
    return entries


def render(entries):
    lines = [json.dumps(entry, ensure_ascii=False) for entry in entries]
    return "[\n  " + ",\n  ".join(lines) + "\n]\n"


def write_atomically(path, text):
    temporary = path.with_name(path.name + ".tmp")
    with open(temporary, "w", encoding="utf-8", newline="\n") as handle:
        handle.write(text)
        handle.flush()
        os.fsync(handle.fileno())
    os.replace(temporary, path)


def main():
    output = Path(sys.argv[1]) if len(sys.argv) > 1 else DEFAULT_OUTPUT
    write_atomically(output, render(build_entries()))


if __name__ == "__main__":
    main()

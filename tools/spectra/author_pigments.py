#!/usr/bin/python3
"""Writes data/aldermoor/pigments.json: absorption (K) and scattering (S)
spectra of every catalogue paint for the two-constant Kubelka–Munk model.

For each paint of data/paint_catalog.json:
1. Masstone. The reflectance R(λ) of the paint's masstone is the smoothest
   spectrum whose colour under D65 (CIE 1931 2-degree observer) is exactly the
   catalogue colour: R = (tanh z + 1) / 2 keeps it inside 0..1, and z minimises
   the sum of squared steps between neighbouring samples subject to the three
   XYZ equations (Newton's method on the Lagrange conditions).
2. Scattering. S(λ) = S0 · (560 / λ)^0.5: a level S0 set by the paint's hiding
   power (whites and opaque inorganics scatter strongly; transparent organics,
   lakes and transparent oxides weakly), rising gently towards short
   wavelengths as scattering by fine particles does.
3. Absorption. K(λ) = S(λ) · (1 − R)² / (2R), so that R∞ = 1 + K/S −
   √((K/S)² + 2K/S) gives back the masstone. How far the paint moves white in
   a tint follows from K; the strong staining organics (phthalocyanines,
   dioxazine) have near-black masstones and therefore very large K/S.
4. Ratings. "opacity" is the hiding class of step 2; "tintingStrength" is read
   off the model: the OkLab distance a 1 : 10 mixture with Titanium White No.1
   moves from that white.

Usage: tools/spectra/author_pigments.py [OUTPUT]
Needs python3-numpy and python3-colormath (Debian). K and S are written with
six significant digits; running the tool again reproduces the file byte for
byte.
"""
import json
import math
import os
import sys
from pathlib import Path

import numpy as np

sys.path.insert(0, str(Path(__file__).resolve().parent))
import cie_tables  # noqa: E402

REPO = Path(__file__).resolve().parents[2]
CATALOGUE = REPO / "data" / "paint_catalog.json"
DEFAULT_OUTPUT = REPO / "data" / "aldermoor" / "pigments.json"

BRAND = "Aldermoor"
WHITE_XYZ = np.array([95.047, 100.0, 108.883])
WAVELENGTHS = np.arange(cie_tables.FIRST_NM, cie_tables.LAST_NM + 1, cie_tables.STEP_NM, dtype=float)
SCATTER_REFERENCE_NM = 560.0
SCATTER_EXPONENT = 0.5
SIGNIFICANT_DIGITS = 6
TINT_WHITE_CODE = "101"
TINT_WHITE_PARTS = 10

# Hiding classes, most opaque first, and their scattering levels.
OPACITY_ORDER = ["opaque", "semi-opaque", "semi-transparent", "transparent"]
SCATTER_LEVEL = {"opaque": 0.6, "semi-opaque": 0.4, "semi-transparent": 0.25, "transparent": 0.12}
# Whites scatter more than any coloured pigment; zinc white much less than titanium.
WHITE_SCATTER_LEVEL = {"PW6": 1.0, "PW1": 0.8, "PW4": 0.35}

# Hiding power of each pigment in oil.
PIGMENT_OPACITY = {
    "PW6": "opaque", "PW1": "opaque", "PW4": "semi-transparent",
    "PY35": "opaque", "PO20": "opaque", "PR108": "opaque", "PR106": "opaque",
    "PY41": "opaque", "PY53": "opaque", "PY42": "opaque", "PY43": "semi-opaque",
    "PBr7": "semi-opaque", "PBr6": "semi-opaque", "PR101": "opaque", "PR102": "opaque",
    "PG17": "opaque", "PG18": "transparent", "PG23": "transparent", "PG26": "semi-transparent",
    "PG50": "semi-transparent", "PB28": "semi-transparent", "PB35": "opaque", "PB36": "semi-transparent",
    "PV14": "semi-transparent", "PV16": "semi-transparent", "PB29": "semi-transparent",
    "PV15": "semi-transparent", "PR259": "semi-transparent", "PB27": "transparent",
    "PBk9": "semi-opaque", "PBk6": "opaque", "PBk8": "semi-opaque", "PB60": "transparent",
    "PB15:1": "transparent", "PB15:3": "transparent", "PB15:6": "transparent",
    "PB16": "transparent", "PG7": "transparent", "PG36": "transparent",
    "PV19": "transparent", "PV23": "transparent", "PV55": "transparent", "PV29": "transparent",
    "PR122": "transparent", "PR83": "transparent", "NR9": "transparent", "PR177": "transparent",
    "PR170": "semi-transparent", "PR254": "semi-opaque", "PR188": "semi-transparent",
    "PR209": "transparent", "PO73": "semi-opaque", "PO43": "semi-transparent",
    "PO36": "semi-opaque", "PO62": "semi-transparent", "PO48": "transparent",
    "PO49": "transparent", "PY3": "semi-transparent", "PY74": "semi-transparent",
    "PY65": "semi-opaque", "PY83": "transparent", "PY110": "transparent",
    "PY128": "transparent", "PY129": "transparent", "PY150": "transparent",
    "PY154": "semi-transparent", "PY175": "semi-transparent", "PY40": "transparent",
    "LAPIS LAZULI": "semi-transparent",
}

# Tinting-strength words by how far (OkLab) a 1 : 10 tint moves the white.
TINT_CLASSES = [(0.25, "very high"), (0.15, "high"), (0.07, "moderate"), (0.0, "low")]


# --- colour conversions -------------------------------------------------------

def xyz_weights():
    """Rows w_X, w_Y, w_Z with XYZ = w · R, scaled so a perfect reflector is
    exactly the sRGB white (as the core does)."""
    x_bar, y_bar, z_bar, d65 = (np.array(t) for t in cie_tables.tables())
    rows = np.array([d65 * x_bar, d65 * y_bar, d65 * z_bar])
    return rows * (WHITE_XYZ / rows.sum(axis=1))[:, None]


def linearise(channel):
    v = channel / 255.0
    return math.pow((v + 0.055) / 1.055, 2.4) if v > 0.04045 else v / 12.92


def hex_to_rgb(text):
    digits = text.lstrip("#")
    return [int(digits[i:i + 2], 16) for i in (0, 2, 4)]


def hex_to_xyz(text):
    r, g, b = (linearise(c) * 100 for c in hex_to_rgb(text))
    return np.array([0.4124564 * r + 0.3575761 * g + 0.1804375 * b,
                     0.2126729 * r + 0.7151522 * g + 0.072175 * b,
                     0.0193339 * r + 0.119192 * g + 0.9503041 * b])


XYZ_TO_LINEAR = np.array([[3.2404542, -1.5371385, -0.4985314],
                          [-0.969266, 1.8760108, 0.041556],
                          [0.0556434, -0.2040259, 1.0572252]])
LINEAR_TO_LMS = np.array([[0.4122214708, 0.5363325363, 0.0514459929],
                          [0.2119034982, 0.6806995451, 0.1073969566],
                          [0.0883024619, 0.2817188376, 0.6299787005]])
LMS_TO_OKLAB = np.array([[0.2104542553, 0.793617785, -0.0040720468],
                         [1.9779984951, -2.428592205, 0.4505937099],
                         [0.0259040371, 0.7827717662, -0.808675766]])


def xyz_to_oklab(xyz):
    lms = LINEAR_TO_LMS @ (XYZ_TO_LINEAR @ (xyz / 100))
    return LMS_TO_OKLAB @ np.cbrt(np.maximum(lms, 0))


# --- the Kubelka–Munk model ---------------------------------------------------

def reflectance_from_ks(k_over_s):
    return 1 + k_over_s - np.sqrt(k_over_s * k_over_s + 2 * k_over_s)


def mix_reflectance(parts):
    K = sum(c * k for k, s, c in parts)
    S = sum(c * s for k, s, c in parts)
    return reflectance_from_ks(K / S)


# --- masstone reflectance -----------------------------------------------------

def smoothest_reflectance(target, weights):
    """The smoothest R = (tanh z + 1)/2 with weights · R = target."""
    n = weights.shape[1]
    steps = (np.diag([1.0] + [2.0] * (n - 2) + [1.0])
             - np.diag(np.ones(n - 1), 1) - np.diag(np.ones(n - 1), -1))

    def residual(z, lam):
        th = np.tanh(z)
        return np.concatenate([steps @ z + (1 - th ** 2) / 2 * (weights.T @ lam),
                               weights @ ((th + 1) / 2) - target])

    # Approach the target from a grey of the same lightness, so that saturated
    # and very dark colours converge too.
    z = np.zeros(n)
    lam = np.zeros(3)
    grey = WHITE_XYZ * (target[1] / 100.0)
    for share in (0.25, 0.5, 0.75, 1.0):
        goal = grey + share * (target - grey)

        def residual_at(z, lam, goal=goal):
            r = residual(z, lam)
            r[n:] += target - goal
            return r

        for _ in range(200):
            F = residual_at(z, lam)
            if np.max(np.abs(F)) < 1e-12:
                break
            th = np.tanh(z)
            d1 = (1 - th ** 2) / 2
            d2 = -th * (1 - th ** 2)
            J = np.zeros((n + 3, n + 3))
            J[:n, :n] = steps + np.diag(d2 * (weights.T @ lam))
            J[:n, n:] = d1[:, None] * weights.T
            J[n:, :n] = weights * d1[None, :]
            step = np.linalg.solve(J, -F)
            size = 1.0
            norm = np.linalg.norm(F)
            while size > 1e-6 and np.linalg.norm(residual_at(z + size * step[:n], lam + size * step[n:])) >= norm:
                size /= 2
            z = z + size * step[:n]
            lam = lam + size * step[n:]
        else:
            raise SystemExit(f"author_pigments: no reflectance found for XYZ {target}")
    return (np.tanh(z) + 1) / 2


# --- one paint ------------------------------------------------------------------

def opacity_of(paint):
    name = paint["name"].lower()
    classes = [PIGMENT_OPACITY[p] for p in paint["pigments"]]
    if "transparent" in name:
        return "transparent"
    if "lake" in name and not any(p in WHITE_SCATTER_LEVEL for p in paint["pigments"]):
        return "transparent"
    if "sienna" in name:
        return "semi-transparent"
    return min(classes, key=OPACITY_ORDER.index)


def scatter_level(paint, opacity):
    whites = [WHITE_SCATTER_LEVEL[p] for p in paint["pigments"] if p in WHITE_SCATTER_LEVEL]
    if whites:
        return max(whites)
    return SCATTER_LEVEL[opacity]


def significant(values):
    return [float(f"{v:.{SIGNIFICANT_DIGITS}g}") for v in values]


def author(paint, weights):
    target = hex_to_xyz(paint["hex"])
    R = smoothest_reflectance(target, weights)
    opacity = opacity_of(paint)
    S = scatter_level(paint, opacity) * (SCATTER_REFERENCE_NM / WAVELENGTHS) ** SCATTER_EXPONENT
    K = S * (1 - R) ** 2 / (2 * R)
    return {"K": np.array(significant(K)), "S": np.array(significant(S)), "opacity": opacity}


def tint_class(distance):
    for threshold, word in TINT_CLASSES:
        if distance >= threshold:
            return word
    return TINT_CLASSES[-1][1]


def build(catalogue):
    weights = xyz_weights()
    spectra = {paint["code"]: author(paint, weights) for paint in catalogue}
    white = spectra[TINT_WHITE_CODE]
    white_oklab = xyz_to_oklab(weights @ mix_reflectance([(white["K"], white["S"], 1.0)]))
    entries = []
    for paint in catalogue:
        own = spectra[paint["code"]]
        tint = mix_reflectance([(own["K"], own["S"], 1.0), (white["K"], white["S"], TINT_WHITE_PARTS)])
        distance = float(np.linalg.norm(xyz_to_oklab(weights @ tint) - white_oklab))
        masstone = xyz_to_oklab(weights @ mix_reflectance([(own["K"], own["S"], 1.0)]))
        error = float(np.linalg.norm(masstone - xyz_to_oklab(hex_to_xyz(paint["hex"]))))
        if error > 1e-4:
            raise SystemExit(f"author_pigments: {paint['code']} masstone is {error} away from its colour")
        lab = paint["lab"]
        entries.append({
            "name": paint["name"],
            "pigment": ", ".join(paint["pigments"]),
            "brand": BRAND,
            "displayRgb": hex_to_rgb(paint["hex"]),
            "opacity": own["opacity"],
            "tintingStrength": tint_class(distance),
            "lab": [lab["L"], lab["a"], lab["b"]],
            "K": [float(v) for v in own["K"]],
            "S": [float(v) for v in own["S"]],
        })
    return entries


def render(entries):
    lines = [json.dumps(entry, ensure_ascii=False) for entry in entries]
    return ('{"brand": "' + BRAND + '", "medium": "oil", '
            '"wavelengths": {"first": 380, "last": 780, "step": 5},\n'
            ' "pigments": [\n  ' + ",\n  ".join(lines) + "\n]}\n")


def main():
    output = Path(sys.argv[1]) if len(sys.argv) > 1 else DEFAULT_OUTPUT
    catalogue = json.loads(CATALOGUE.read_text(encoding="utf-8"))
    text = render(build(catalogue))
    output.parent.mkdir(parents=True, exist_ok=True)
    temporary = output.with_name(output.name + ".tmp")
    with open(temporary, "w", encoding="utf-8", newline="\n") as handle:
        handle.write(text)
        handle.flush()
        os.fsync(handle.fileno())
    os.replace(temporary, output)


if __name__ == "__main__":
    main()

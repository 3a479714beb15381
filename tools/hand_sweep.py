#!/usr/bin/env python3
"""Writes the analyser sweep a known end-fed wire would give, for trying `longwire-cli model
--measured`: the wire written as a NEC-2 deck by hand, independently of the program's own deck
writer (uniform 10 cm segments, the exact Sommerfeld-Norton ground at every height, the source at
the junction of counterpoise and down-lead), run through nec2c, and saved as a Touchstone 1-port
file as an analyser at the radio's side of the transformer would save it, or at the shack end of a
feed line: the line worked out through its cosh and sinh (a matched 50 ohm line, its loss growing
with the square root of f).

usage: tools/hand_sweep.py LENGTH FROM_MHZ TO_MHZ STEP_MHZ OUT.s1p [--transformer N]
           [--line METRES,DB_PER_100M_AT_10MHZ,VF] [--counterpoise METRES] [--ground PERMITTIVITY,S_PER_M]
(10 m up, 1 m down-lead, 2 mm copper; by default a 9:1, no line, a 4 m counterpoise at the
transformer and average ground, 13 and 0.005 S/m)
"""
import cmath
import math
import os
import subprocess
import sys
import tempfile


def segments(metres):
    return max(1, round(metres / 0.1))


def options(args):
    known = {"--transformer": "9", "--line": "", "--counterpoise": "4", "--ground": "13,0.005"}
    if len(args) % 2:
        sys.exit(__doc__)
    for name, value in zip(args[::2], args[1::2]):
        if name not in known:
            sys.exit(f"unknown option {name}\n{__doc__}")
        known[name] = value
    return known


def main():
    if len(sys.argv) < 6:
        sys.exit(__doc__)
    length, lo, hi, step = (float(a) for a in sys.argv[1:5])
    out = sys.argv[5]
    opts = options(sys.argv[6:])
    ratio = float(opts["--transformer"])
    counterpoise = float(opts["--counterpoise"])
    permittivity, conductivity = (float(x) for x in opts["--ground"].split(","))
    line = tuple(float(x) for x in opts["--line"].split(",")) if opts["--line"] else None
    height, lead = 10.0, 1.0
    feed = height - lead
    n = int(round((hi - lo) / step))
    freqs = [round(lo + i * step, 6) for i in range(n + 1)]
    deck = ["CM by hand", "CE",
            f"GW 1 {segments(lead)} 0 0 {feed} 0 0 {height} 0.001",
            f"GW 2 {segments(length - lead)} 0 0 {height} {length - lead} 0 {height} 0.001",
            f"GW 3 {segments(counterpoise)} 0 0 {feed} {-counterpoise} 0 {feed} 0.001",
            "GE 0", "LD 5 0 0 0 5.8E7", f"GN 2 0 0 0 {permittivity} {conductivity}", "EX 0 1 1 0 1 0"]
    for f in freqs:
        deck += [f"FR 0 1 0 0 {f} 0", "XQ"]
    deck.append("EN")
    with tempfile.TemporaryDirectory() as work:
        with open(os.path.join(work, "in.nec"), "w") as f:
            f.write("\n".join(deck) + "\n")
        subprocess.run(["nec2c", "-i", os.path.join(work, "in.nec"), "-o", os.path.join(work, "out.txt")], check=True)
        lines = open(os.path.join(work, "out.txt")).read().split("\n")
    z = [complex(float(lines[i + 3].split()[6]), float(lines[i + 3].split()[7]))
         for i, line in enumerate(lines) if "ANTENNA INPUT PARAMETERS" in line]
    if len(z) != len(freqs):
        sys.exit(f"nec2c answered {len(z)} of {len(freqs)} frequencies")
    where = f"at the radio's side of the {ratio:g}:1"
    if line:
        where = f"through {line[0]:g} m of line losing {line[1]:g} dB per 100 m at 10 MHz, velocity factor {line[2]:g}"
    with open(out, "w") as f:
        f.write(f"! a {length:g} m end-fed wire 10 m up, modelled by hand (tools/hand_sweep.py), {where}\n"
                "# MHz S RI R 50\n")
        for mhz, zw in zip(freqs, z):
            zl = zw / ratio
            if line:
                metres, db, vf = line
                gamma = complex(db / 100 * math.sqrt(mhz / 10) * math.log(10) / 20,
                                2 * math.pi * mhz / (vf * 299.792458))
                ch, sh = cmath.cosh(gamma * metres), cmath.sinh(gamma * metres)
                zl = 50 * (zl * ch + 50 * sh) / (50 * ch + zl * sh)
            g = (zl - 50) / (zl + 50)
            f.write(f"{mhz:.6f} {g.real:.6f} {g.imag:.6f}\n")
    print(f"wrote {out}: {len(freqs)} points, {freqs[0]:g} to {freqs[-1]:g} MHz")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the analyser sweep a known end-fed wire would give, for trying `longwire-cli model
--measured`: the wire written as a NEC-2 deck by hand, independently of the program's own deck
writer (uniform 10 cm segments, the exact Sommerfeld-Norton ground at every height, the source at
the junction of counterpoise and down-lead), run through nec2c, and saved as a Touchstone 1-port
file as an analyser at the radio's side of the 9:1 transformer would save it.

usage: tools/hand_sweep.py LENGTH FROM_MHZ TO_MHZ STEP_MHZ OUT.s1p  (10 m up, 1 m down-lead, 4 m
counterpoise at the transformer, 2 mm copper, average ground)
"""
import cmath
import math
import os
import subprocess
import sys
import tempfile


def segments(metres):
    return max(1, round(metres / 0.1))


def main():
    length, lo, hi, step = (float(a) for a in sys.argv[1:5])
    out = sys.argv[5]
    height, lead, counterpoise = 10.0, 1.0, 4.0
    feed = height - lead
    n = int(round((hi - lo) / step))
    freqs = [round(lo + i * step, 6) for i in range(n + 1)]
    deck = ["CM by hand", "CE",
            f"GW 1 {segments(lead)} 0 0 {feed} 0 0 {height} 0.001",
            f"GW 2 {segments(length - lead)} 0 0 {height} {length - lead} 0 {height} 0.001",
            f"GW 3 {segments(counterpoise)} 0 0 {feed} {-counterpoise} 0 {feed} 0.001",
            "GE 0", "LD 5 0 0 0 5.8E7", "GN 2 0 0 0 13 0.005", "EX 0 1 1 0 1 0"]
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
    with open(out, "w") as f:
        f.write(f"! a {length:g} m end-fed wire 10 m up, modelled by hand (tools/hand_sweep.py)\n# MHz S RI R 50\n")
        for mhz, zw in zip(freqs, z):
            g = (zw / 9 - 50) / (zw / 9 + 50)
            f.write(f"{mhz:.6f} {g.real:.6f} {g.imag:.6f}\n")
    print(f"wrote {out}: {len(freqs)} points, {freqs[0]:g} to {freqs[-1]:g} MHz")


if __name__ == "__main__":
    main()

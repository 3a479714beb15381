#!/usr/bin/env python3
"""The rule against the antenna: writes docs/model.md from longwire-cli model --scan.

For the default wire (10 m up, fed at its end through a 9:1 transformer on a 1 m down-lead, 2 mm
wire, average ground) with a 5 m counterpoise: per band and multiple, the rule's red stretch, the
lengths where NEC-2's |Z| (the greatest of the band's edges and centre) exceeds 1 and 2 kohm around
it, and where it peaks. Then, for counterpoises of 2.5, 5 and 10 m, the share of lengths on each band
that the model calls hard (worst SWR through 9:1 above 10).

usage: bench/model_validation.py [build/cli/longwire-cli] [docs/model.md]
"""
import json
import os
import subprocess
import sys

CLI = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/cli/longwire-cli")
OUT = sys.argv[2] if len(sys.argv) > 2 else "docs/model.md"
BANDS = "80,60,40,30,20,17,15,12,10,6"
FROM, TO = 2.0, 60.0


def cli(*args):
    return json.loads(subprocess.run([CLI, *args, "--format", "json"], check=True, capture_output=True, text=True).stdout)


def scan(counterpoise, step):
    data = cli("model", "--scan", f"{FROM:g}-{TO:g}", "--step", str(step), "--bands", BANDS, "--counterpoise", str(counterpoise))
    lengths = [row["length"] for row in data["scan"]]
    names = [b["band"] for b in data["scan"][0]["bands"]]
    z = {n: [row["bands"][i]["maxAbsZ"] for row in data["scan"]] for i, n in enumerate(names)}
    swr = {n: [row["bands"][i]["worstSwr"] for row in data["scan"]] for i, n in enumerate(names)}
    return lengths, names, z, swr


def run_around(lengths, values, peak, limit):
    """The contiguous stretch of lengths around index peak where values exceed limit."""
    if values[peak] <= limit:
        return None
    lo = hi = peak
    while lo > 0 and values[lo - 1] > limit:
        lo -= 1
    while hi + 1 < len(values) and values[hi + 1] > limit:
        hi += 1
    return lengths[lo], lengths[hi]


def main():
    edges = {b["name"]: (b["lowMHz"], b["highMHz"]) for b in cli("explain", "1", "--bands", BANDS)["inputs"]["bands"]}
    lengths, names, z, _ = scan(5, 0.1)
    rows, shifts = [], {}
    covered, uncovered, whole = 0, [], set()
    for band in names:
        lo_f, hi_f = edges[band]
        centre_f = (lo_f + hi_f) / 2
        k = 1
        while 150 * k / hi_f <= TO:
            stretch = (150 * k / hi_f, 150 * k / lo_f)
            centre = 150 * k / centre_f
            half = 75 / centre_f  # half a half-wave: the neighbours' peaks lie beyond
            window = [i for i, l in enumerate(lengths) if centre - half <= l <= centre + half]
            k += 1
            if not window or stretch[0] < FROM or window[-1] == len(lengths) - 1:
                continue
            peak = max(window, key=lambda i: z[band][i])
            shift = (centre - lengths[peak]) / centre * 100
            w1 = run_around(lengths, z[band], peak, 1000)
            w2 = run_around(lengths, z[band], peak, 2000)
            if w1 and w1[0] <= lengths[0] and w1[1] >= lengths[-1]:
                whole.add(band)  # high everywhere: the counterpoise, not the wire, decides
            elif w1 and w1[0] > lengths[0]:
                shifts.setdefault(band, []).append(shift)
            if w1 and w1[0] <= stretch[0] + 0.1 and stretch[1] - 0.1 <= w1[1]:
                covered += 1
            else:
                uncovered.append(f"{band} m k={k - 1}")
            fmt = lambda w: f"{w[0]:.1f}–{w[1]:.1f} ({w[1] - w[0]:.1f})" if w else "none"
            rows.append(f"| {band} m | {k - 1} | {stretch[0]:.2f}–{stretch[1]:.2f} ({stretch[1] - stretch[0]:.2f}) | "
                        f"{fmt(w1)} | {fmt(w2)} | {lengths[peak]:.1f} ({z[band][peak]:.0f} Ω) | {shift:.1f} |")

    hard = {}
    for cp in (2.5, 5, 10):
        cl, cn, _, cs = scan(cp, 0.2)
        hard[cp] = {n: sum(1 for s in cs[n] if s is None or s > 10) / len(cl) * 100 for n in cn}

    all_shifts = sorted(s for v in shifts.values() for s in v)
    median = all_shifts[len(all_shifts) // 2]
    whole_text = ", ".join(sorted(whole, key=int)) + " m" if whole else "none"
    uncovered_text = ", ".join(uncovered) if uncovered else "none"
    with open(OUT, "w", encoding="utf-8") as f:
        f.write(f"""# The rule against the antenna

`bench/model_validation.py` writes this page from `longwire-cli model --scan` (NEC-2, nec2c). The
wire: 10 m up, fed at its end through a 9:1 transformer at the foot of a 1 m down-lead, 2 mm wire,
average ground (permittivity 13, conductivity 0.005 S/m), lengths {FROM:g} to {TO:g} m. |Z| is the
greatest of the band's low edge, centre and high edge.

## Headline

- Of the {len(rows)} red stretches from {FROM:g} to {TO:g} m, {covered} lie wholly inside a stretch of lengths
  where the model's |Z| exceeds 1 kΩ (within the scan's 0.1 m step); not so: {uncovered_text}. There
  the 1 kΩ window is narrower than the rule's stretch, whose upper part then has a lower |Z|.
- Where the wire decides (every band but {whole_text}, whose |Z| stays above 1 kΩ at every length
  scanned), the model's peak sits {all_shifts[0]:.1f} to {all_shifts[-1]:.1f} % below the rule's centre 150 k / f,
  median {median:.1f} % (the wire's end effect and the feed; a negative figure is a peak above it). The
  counterpoise check (`longwire-cli explain --counterpoise`) uses 4 % as its margin below a stretch.
- The hard-to-match windows (|Z| above 1 kΩ) are several times wider than the rule's stretches on
  40 m to 12 m (2 to 8 m against 0.02 to 1.3 m); on 6 m they are about as wide as the stretches.
- The counterpoise decides whole bands: a 5 m counterpoise is about a half-wave on 10 m, and |Z| on
  10 m then stays above 1 kΩ at every length (the 10 m rows below), whatever the wire. Through a
  9:1 transformer the 2.5 to 3.6 kΩ of those peaks is an SWR of about 5 to 8, a tuner's job rather
  than "hard" by the verdict's threshold of 10, so the last table, which counts only "hard",
  does not show it.

## Per band and multiple, 5 m counterpoise

Lengths in metres, widths in brackets; shift: how far the peak lies below the rule's centre.

| band | k | rule's stretch | \\|Z\\| > 1 kΩ | \\|Z\\| > 2 kΩ | peak | shift (%) |
|---|---|---|---|---|---|---|
""")
        f.write("\n".join(rows) + "\n")
        f.write("""
## The counterpoise decides whole bands

Share of the lengths from 2 to 60 m (every 0.2 m) that the model calls hard (worst SWR through 9:1
above 10), by counterpoise length:

| band | """ + " | ".join(f"{cp:g} m" for cp in hard) + " |\n|---|" + "---|" * len(hard) + "\n")
        for band in names:
            f.write(f"| {band} m | " + " | ".join(f"{hard[cp][band]:.0f} %" for cp in hard) + " |\n")
        f.write("""
## What it means for choosing a length

Pick a length in a white gap of the chart, and away from its edges: at least the width of the
windows above minus the rule's stretch, on the side below the red more than above. Check the
counterpoise too (`longwire-cli explain LENGTH --counterpoise M`): a counterpoise that is a
half-wave on a band, or up to 4 % shorter, makes that band hard whatever the wire. Then check the
wire you will hang: `longwire-cli model LENGTH` with its height, feed, counterpoise and ground.
""")
    print(f"wrote {OUT}: {len(rows)} stretches, peak shifts {all_shifts[0]:.1f} to {all_shifts[-1]:.1f} %, median {median:.1f} %")


if __name__ == "__main__":
    main()

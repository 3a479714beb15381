#!/usr/bin/env python3
"""The rule against the antenna: writes docs/model.md from longwire-cli model --scan.

For the default wire (10 m up, fed at its end through a 9:1 transformer on a 1 m down-lead, 2 mm
copper wire, average ground) with a 5 m counterpoise: per band and multiple, the rule's red stretch,
the lengths where NEC-2's |Z| (the greatest over the band, sampled edge to edge) exceeds 1 and 2 kohm
around it, and where it peaks. Then, for counterpoises of 2.5, 5 and 10 m, the share of lengths on each band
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
    # a band NEC-2 cannot model at a length has no number there: counted as nothing known
    z = {n: [row["bands"][i].get("maxAbsZ", 0) for row in data["scan"]] for i, n in enumerate(names)}
    swr = {n: [row["bands"][i].get("worstSwr") for row in data["scan"]] for i, n in enumerate(names)}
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
    lengths, names, z, swr5 = scan(5, 0.1)
    rows, shifts, widths = [], {}, {}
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
            if w1 and w1[0] > lengths[0] and w1[1] < lengths[-1]:
                widths.setdefault(band, []).append((w1[1] - w1[0], stretch[1] - stretch[0]))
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

    lines = []
    for band in names:
        if band in widths:
            w = widths[band]
            lines.append(f"{band} m {min(a for a, _ in w):.1f} to {max(a for a, _ in w):.1f} m "
                         f"against {min(b for _, b in w):.2f} to {max(b for _, b in w):.2f} m")
    width_text = "; ".join(lines)
    whole_swr = {b: (min(x for x in swr5[b] if x is not None), max(x for x in swr5[b] if x is not None))
                 for b in whole}
    all_shifts = sorted(s for v in shifts.values() for s in v)
    median = all_shifts[len(all_shifts) // 2]
    whole_text = ", ".join(sorted(whole, key=int)) + " m" if whole else "none"
    uncovered_text = ("; not so: " + ", ".join(uncovered) + ". There the 1 kΩ window is narrower than the rule's "
                      "stretch, whose upper part then has a lower |Z|") if uncovered else ""
    with open(OUT, "w", encoding="utf-8") as f:
        f.write(f"""# The rule against the antenna

`bench/model_validation.py` writes this page from `longwire-cli model --scan` (NEC-2, nec2c). The
wire: 10 m up, fed at its end through a 9:1 transformer at the foot of a 1 m down-lead, 2 mm wire,
copper, average ground (permittivity 13, conductivity 0.005 S/m), lengths {FROM:g} to {TO:g} m every
0.1 m. |Z| is the greatest over the band: the model samples each band from edge to edge, a sample for
every 1/40 of a half-wave by which the wire and counterpoise change across it (3 samples on 80 m for
a short wire, 60 and more on 6 m for a long one), which finds a band's worst within a few per cent of
a sweep every 0.1 % of the frequency (`tst_model bandsSampledDenselyEnough`).

## Headline

- Of the {len(rows)} red stretches from {FROM:g} to {TO:g} m, {covered} lie wholly inside a stretch of lengths
  where the model's |Z| exceeds 1 kΩ (within the scan's 0.1 m step){uncovered_text}.
- Where the wire decides (every band but {whole_text}, whose |Z| stays above 1 kΩ at every length
  scanned), the model's peak sits {all_shifts[0]:.1f} to {all_shifts[-1]:.1f} % below the rule's centre 150 k / f,
  median {median:.1f} % (the wire's end effect and the feed; a negative figure is a peak above it). The
  counterpoise check (`longwire-cli explain --counterpoise`) uses 4 % as its margin below a stretch.
- The hard-to-match windows (|Z| above 1 kΩ) against the rule's stretches, where both ends of the
  window lie inside the scan: {width_text}.
""" + ("".join(f"""- On {b} m |Z| stays above 1 kΩ at every length scanned: the 5 m counterpoise decides that band,
  whatever the wire. Through 9:1 that is an SWR of {whole_swr[b][0]:.1f} to {whole_swr[b][1]:.1f}.
""" for b in sorted(whole, key=int))) + """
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
half-wave on a band, or up to 4 % shorter, keeps that band's |Z| high whatever the wire. Then check
the wire you will hang: `longwire-cli model LENGTH` with its height, feed, counterpoise and ground,
or let `longwire-cli suggest` search the garden's lengths for you.

## How far the model can be trusted

The figures of `build/tests/tst_model` (run by `./dev test`, printed as it runs), against nec2c 1.3:

- Convergence: halving every segment moves a band's greatest |Z| by 0.04 to 1.45 % in seven
  configurations (end fed on 80, 40 and 20 m, a counterpoise on the lawn, an inverted L on a rod
  and with a counterpoise, free space; `feedConverges`). The source is a 5 cm segment at the
  junction of the counterpoise and the down-lead, with segments as short for half a metre on every
  wire meeting it, then growing at most twice per segment.
- Against an independent deck of the same wire with uniform 5 cm segments everywhere (510 segments,
  exact ground): 3335-j572 Ω against 3327-j533 Ω at 7.0 MHz (`agreesWithAFinerIndependentDeck`).
  The deck of the earlier model (a 0.25 m source with 1 m neighbours) read 7 % low there.
- A riser on a rod over perfect ground, written by the same deck writer, reads 33 to 40 Ω at its
  quarter-wave resonance (`monopoleFromTheWriter`).
- Efficiency (the pattern averaged over the sky at the band's centre): a riser on a rod over perfect
  ground 98 %, the end-fed wire over perfect ground 95 % (NEC-2's own power budget says 98.6 %
  there: its pattern and its currents agree to about 3 %), less over poor and lower ground
  (`efficiencySaysWhereThePowerGoes`).
- Sampling: a band's worst |Z| and SWR within 5 % of a sweep every 0.1 % (41.5 m on 6 m: 1662 Ω
  from 26 samples against 1663 Ω swept; `bandsSampledDenselyEnough`).
- Where NEC-2 cannot answer, the model says so per band instead of printing a number: a negative
  resistance, an efficiency outside 0 to 100 %, and wires low over real ground reaching more than a
  wavelength (nec2c's exact ground gives negative resistances there: a 195 m wire 10 m up on
  160 m). A ground rod in real ground is modelled over perfect ground with 30 Ω of rod loss, and
  the answer says it is approximate.
""")
    print(f"wrote {OUT}: {len(rows)} stretches, peak shifts {all_shifts[0]:.1f} to {all_shifts[-1]:.1f} %, median {median:.1f} %")


if __name__ == "__main__":
    main()

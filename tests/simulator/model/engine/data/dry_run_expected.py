#!/usr/bin/env python3
"""Expected records of the dry two-hill run (test_OrGaia.cpp, DryTwoHillRun), worked
out step by step from the model's rules, independently of the C++ code.

Field: lines L1 (value 1) and L2 (value 2), one race R1 compatible with both (mask 3),
10 initial lesions on L1's only leaf on 7/1, none on L2. Seven days from 7/1, every
period 26 degrees, wind class 0, no rain, no dew (every period dry), no sunshine.
Leaf: start age 5.6 (half elongated from the start, stage 5), area 10 cm2, row 100 %,
so the calculation area is 10. Horizontal diffusion 2, vertical 3. Distribution rates
1.3 (own hill) and 0.7 (other hills), stabilizing coefficient 1.

Writes dry_run_expected.csv: plant, day, then per day the germ record's LesionLength,
Cohort, DryAttached, LesionArea, Lesions1mm, and the eight values each of attached,
produced, released, remaining and outside spores.
"""
import math

DAYS = 7
T = 26.0
AREA = 10.0           # leaf area = calculation area
HDIFF = 2.0
VDIFF = 3.0
DSELF, DOTHER, STAB = 1.3, 0.7, 1.0


class Germ:
    def __init__(self, lesions):
        self.length = [0.0] * DAYS
        self.length[0] = 0.1
        self.cohort = [0.0] * DAYS
        self.cohort[0] = lesions
        self.l1 = [0.0] * DAYS
        self.dry_rec = [0.0] * DAYS
        self.area_rec = [0.0] * DAYS
        self.att = [[0.0] * 8 for _ in range(DAYS)]
        self.prod = [[0.0] * 8 for _ in range(DAYS)]
        self.rel = [[0.0] * 8 for _ in range(DAYS)]
        self.rem = [[0.0] * 8 for _ in range(DAYS)]
        self.out = [[0.0] * 8 for _ in range(DAYS)]
        self.attached = self.produced = self.released = 0.0
        self.pool = self.outside = self.drypool = 0.0
        self.remaining_area = 0.0   # the leaf's remaining area


def grow(g, d):
    for a in range(d, 0, -1):
        L = g.length[a - 1]
        if L > 1:
            g1 = 0.0 if L > 25 else 2.0
            tt = T if T < 26 else 26 + 1.5 * (T - 26)
            g2 = max(1 - 0.00694 * (tt - 26) ** 2, 0.0)
        else:
            g1 = 1.1 / (19 - 0.54 * T)
            g2 = 1.0
        g.length[a] = L + g1 * g2


def lesion_area(g, d):
    s = 0.0
    for i in range(d + 1):
        if g.cohort[i] > 0:
            L = g.length[d - i]
            w = 0.1 if L < 1 else 2.0 if L < 5 else 3.0 if L < 10 else 4.0
            s += g.cohort[i] * L * w
    g.area_rec[d] = s
    return s


def sporulate(g, d, p):
    pf = 0.35 if p in (4, 5) else 0.15
    h = 0.001                      # no wetness codes on the day
    resp = 0.0625 * T - 0.75       # temperature response at 26 degrees
    s = 0.0
    for i in range(d + 1):
        L = g.length[d - i]
        if g.cohort[i] > 0 and L >= 1:
            per = max(7000 - 26000 * (math.log10(4 * L + 6) - 1.5) ** 2, 10)
            s += g.cohort[i] * resp * per * pf * h * STAB
    g.produced = s
    g.prod[d][p] = s


def main():
    germs = [Germ(10.0), Germ(0.0)]
    dry_count = 0
    for d in range(DAYS):
        for g in germs:
            if d >= 1:
                grow(g, d)
            a = lesion_area(g, d)
            g.remaining_area = max((AREA - a / 100) / HDIFF, 0.0)
        for p in range(8):
            night = 0.3 if p in (3, 4, 5) else 0.0
            rr = min(0.001 + 0.0 + night + 0.001, 1.0)  # wind 0, dry, no rain
            df = 1.0
            for g in germs:            # sporulation, own dispersal, release
                if 3 <= p <= 6:
                    sporulate(g, d, p)
                gsum = g.pool + g.produced + g.outside
                amount = g.remaining_area * (rr * gsum / VDIFF ** 0) ** df if gsum > 0 else 0.0
                if amount != 0:
                    g.attached += amount * DSELF
                g.attached *= 0.65     # the only leaf is the top leaf
                g.att[d][p] = g.attached
                g.pool += g.produced + g.outside
                g.released = g.pool * rr
                g.pool -= g.released
                g.rem[d][p] = g.pool
                g.rel[d][p] = g.released
                g.produced = g.outside = 0.0
            for k, g in enumerate(germs):   # hand-over to the other hill, in plant order
                other = germs[1 - k]
                if other.length[d] != 0 and g.released > 0:
                    other.outside += other.remaining_area * (rr * g.released / VDIFF ** 0) ** df * DOTHER
                    other.out[d][p] = other.outside
            dry_count += 1               # every period dry
            for g in germs:
                g.drypool += g.attached
                g.attached = 0.0
                if dry_count >= 2:
                    g.drypool *= 0.1
                if dry_count >= 4:
                    g.drypool *= 0.01
                if dry_count >= 8:
                    g.drypool *= 0.001
                g.dry_rec[d] = g.drypool
        for g in germs:                  # nothing penetrated: only the counts
            s1 = sum(g.cohort[i] for i in range(d + 1) if g.length[d - i] > 1)
            if s1 > 0:
                g.l1[d] = s1
    with open(__file__.replace('.py', '.csv'), 'w') as f:
        for k, g in enumerate(germs):
            for d in range(DAYS):
                vals = [g.length[d], g.cohort[d], g.dry_rec[d], g.area_rec[d], g.l1[d]]
                vals += g.att[d] + g.prod[d] + g.rel[d] + g.rem[d] + g.out[d]
                f.write(','.join([str(k), str(d)] + [repr(v) for v in vals]) + '\n')


if __name__ == '__main__':
    main()

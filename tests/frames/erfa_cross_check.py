"""The itrf and gcrs frames against an independent computation with ERFA.

Runs frames_dump on a C04 series, reads the series itself, interpolates the
Earth orientation values on its own (UT1-TAI linearly between days, TAI-UTC
from ERFA's table of leap seconds) and computes both frames with ERFA's
routines through Debian's python3-erfa:

  itrf  r = W R3(GMST06(UT1)) r_teme, v = W (R3 v_teme - omega x R3 r_teme),
        W = eraPom00(xp, yp, eraSp00(TT))
  gcrs  r = C2T^T r_itrf with C2T = eraC2t06a(TT, UT1, xp, yp),
        v = C2T^T (v_itrf + W (omega x W^T r_itrf))

The sidereal angle is ERFA's eraGmst06 with UT1 for both dates (the
precession polynomial in UT1, as the frames' pseudo-Earth-fixed rotation
writes it), at the exact UT1 instant: the date in two parts, UTC's day and
its fraction plus UT1-UTC (one double of the date would resolve 40 us, 6 cm
at geostationary distance). A UT1-UTC of exactly zero is the one-double
date of the pseudo-Earth-fixed frame, whose bits a table of zeros keeps.
The states are low, 12-hour, geostationary and higher.

Tolerances: positions 1 mm, velocities 1 um/s, UT1-UTC 1e-9 s, the pole
1e-15 rad.

    erfa_cross_check.py FRAMES_DUMP EOPC04_FILE
"""

import math
import subprocess
import sys

import erfa
import numpy as np

OMEGA = 7.292115146706979e-5  # rad/s, the frames' Earth rotation rate
DAY = 86400.0


def read_c04(path):
    """MJD -> (xp arcsec, yp arcsec, UT1-UTC s), from the 14 C04 layout."""
    table = {}
    with open(path, encoding="ascii") as f:
        for line in f:
            w = line.split()
            if len(w) < 7 or len(w[0]) != 4 or not w[0].isdigit():
                continue
            table[int(w[3])] = (float(w[4]), float(w[5]), float(w[6]))
    return table


def tai_minus_utc(mjd):
    y, m, d, _ = erfa.jd2cal(2400000.5, float(mjd))
    return erfa.dat(y, m, d, 0.0)


def eop_at(table, jd, jf):
    """UT1-UTC (s), xp, yp (rad) at a UTC instant: UT1-TAI interpolated."""
    mjd = (jd - 2400000.5) + jf
    day = math.floor(mjd)
    f = mjd - day
    xa, ya, ua = table[day]
    if f == 0.0:
        return ua, xa * erfa.DAS2R, ya * erfa.DAS2R
    xb, yb, ub = table[day + 1]
    ut1_tai_a = ua - tai_minus_utc(day)
    ut1_tai_b = ub - tai_minus_utc(day + 1)
    ut1_tai = ut1_tai_a + (ut1_tai_b - ut1_tai_a) * f
    dut1 = ut1_tai + tai_minus_utc(day)
    return (dut1, (xa + (xb - xa) * f) * erfa.DAS2R, (ya + (yb - ya) * f) * erfa.DAS2R)


def reference(jd, jf, dut1, xp, yp, r_teme, v_teme):
    ut1a, ut1b = (jd + jf, 0.0) if dut1 == 0.0 else (jd, jf + dut1 / DAY)
    tai1, tai2 = erfa.utctai(jd, jf)
    tt1, tt2 = erfa.taitt(tai1, tai2)
    gst = erfa.gmst06(ut1a, ut1b, ut1a, ut1b)
    rot = erfa.rz(gst, np.eye(3))
    omega = np.array([0.0, 0.0, OMEGA])
    r_pef = rot @ r_teme
    v_pef = rot @ v_teme - np.cross(omega, r_pef)
    w = erfa.pom00(xp, yp, erfa.sp00(tt1, tt2))
    r_itrf = w @ r_pef * 1000.0
    v_itrf = w @ v_pef * 1000.0
    c2t = erfa.c2t06a(tt1, tt2, ut1a, ut1b, xp, yp)
    r_gcrs = c2t.T @ r_itrf
    v_gcrs = c2t.T @ (v_itrf + w @ np.cross(omega, w.T @ r_itrf))
    return r_itrf, v_itrf, r_gcrs, v_gcrs


def main():
    dump, c04 = sys.argv[1], sys.argv[2]
    table = read_c04(c04)
    out = subprocess.run([dump, c04], check=True, capture_output=True, text=True).stdout
    failures = 0
    checks = 0
    worst = {"itrf r": 0.0, "itrf v": 0.0, "gcrs r": 0.0, "gcrs v": 0.0}
    for line in out.splitlines():
        w = line.split()
        unix = int(w[0])
        jd, jf, dut1, xp, yp = (float(x) for x in w[1:6])
        r_teme = np.array([float(x) for x in w[6:9]])
        v_teme = np.array([float(x) for x in w[9:12]])
        got = [np.array([float(x) for x in w[i:i + 3]]) for i in (12, 15, 18, 21)]

        # The instant and the orientation values, on their own.
        own_jd = 2440587.5 + unix // 86400
        own_jf = (unix % 86400) / DAY
        own = eop_at(table, own_jd, own_jf)
        checks += 1
        if (own_jd, own_jf) != (jd, jf) or abs(own[0] - dut1) > 1e-9 or \
                abs(own[1] - xp) > 1e-15 or abs(own[2] - yp) > 1e-15:
            failures += 1
            print(f"{unix}: Earth orientation {dut1!r} {xp!r} {yp!r}, expected {own!r}")

        ref = reference(jd, jf, own[0], own[1], own[2], r_teme, v_teme)
        for name, g, e, tol in zip(worst, got, ref, (1e-3, 1e-6, 1e-3, 1e-6)):
            d = float(np.max(np.abs(g - e)))
            worst[name] = max(worst[name], d)
            checks += 1
            if not d <= tol:
                failures += 1
                print(f"{unix} {r_teme}: {name} differs by {d:.3e} (tolerance {tol:g})")
    print("largest differences: " + ", ".join(f"{k} {v:.2e}" for k, v in worst.items()))
    print(f"{checks - failures} passed, {failures} failed")
    return 1 if failures or checks == 0 else 0


if __name__ == "__main__":
    sys.exit(main())

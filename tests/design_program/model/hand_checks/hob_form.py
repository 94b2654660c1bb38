#!/usr/bin/env python3
"""Where the involute a hob cuts begins, two ways.

1. Along the line of action: the rack's reference line stands x (the shift)
   from the pitch line, so the point of the flank where the edge round
   meets it lies d = a - h - x inside the pitch line, and it generates the
   involute at L = Rp sin(phi) - d / sin(phi) from the base-circle tangent
   point: radius sqrt(L^2 + Rb^2). L <= 0: the member is undercut.
2. By cutting: the rack (straight flanks, edge rounds, tip line) is rolled
   on the pitch circle, and at each radius the tooth is what no position of
   the rack removes. The form radius is the lowest radius from which the cut
   flank is the involute (to 1e-8 in); on an undercut tooth, where the
   round's trochoid crosses the involute.
Spur, 20 deg pressure angle."""
from math import *

def inv(a): return tan(a) - a

def closed_form(N, P, a, t, rho, x, phi=radians(20), prot=0.0):
    Rp = N / (2 * P); Rb = Rp * cos(phi)
    h = rho * (1 - sin(phi))
    if prot:
        h = rho * (1 - cos(phi)) / tan(phi) + prot / sin(phi) - rho * sin(phi) + rho
    L = Rp * sin(phi) - (a - h - x) / sin(phi)
    return L, sqrt(L * L + Rb * Rb)

def rack_tooth_hits(r, s, N, P, a, t, rho, x, phi, prot=0.0):
    """Angles (gear frame) where the circle of radius r meets the right side
    of the rack tooth centred at u = 0, the rack moved s. Without
    protuberance the side is the edge round up to its tangent point with the
    flank, then the flank. With one (p), the round's centre stands above the
    end of the tip's half flat, the round runs to its outermost point, and a
    radial flank rises from there to meet the main flank at the hob's
    tip-to-flank height."""
    Rp = N / (2 * P)
    yref = Rp + x                   # reference line
    ytip = yref - a
    yc = ytip + rho                 # round centre height
    def uflank(y): return t / 2 - (yref - y) * tan(phi)
    if prot == 0:
        h = rho * (1 - sin(phi))
        uc = uflank(yc) - rho / cos(phi)
        arc_end = -phi              # direction of the tangent point from the centre
    else:
        h = rho * (1 - cos(phi)) / tan(phi) + prot / sin(phi) - rho * sin(phi) + rho
        assert h >= rho
        uc = t / 2 - (a - h) * tan(phi) - rho
        arc_end = 0.0
    ytan = ytip + h                 # where the main flank begins
    hits = []
    A = t / 2 - yref * tan(phi) + s; B = tan(phi)
    qa = 1 + B * B; qb = 2 * A * B; qc = A * A - r * r
    disc = qb * qb - 4 * qa * qc
    if disc >= 0:
        for y in ((-qb + sqrt(disc)) / (2 * qa), (-qb - sqrt(disc)) / (2 * qa)):
            if y >= ytan and y > 0:
                hits.append((A + B * y, y))
    cx, cy = uc + s, yc
    d = hypot(cx, cy)
    if d > 0 and abs(r - d) <= rho <= r + d:
        base = atan2(cy, cx)
        cosg = max(-1, min(1, (r * r + d * d - rho * rho) / (2 * r * d)))
        g = acos(cosg)
        for ang in (base + g, base - g):
            u, y = r * cos(ang), r * sin(ang)
            dirc = atan2(y - cy, u - cx)
            if -pi / 2 - 1e-12 <= dirc <= arc_end + 1e-12:
                hits.append((u, y))
    if prot != 0:
        # radial flank u = uc + rho + s from yc to ytan
        u = uc + rho + s
        if abs(u) <= r:
            y = sqrt(r * r - u * u)
            if yc <= y <= ytan:
                hits.append((u, y))
    return [atan2(y, u) + s / Rp for u, y in hits]

def cut_boundary(r, N, P, a, t, rho, x, phi, prot=0.0):
    """The flank of the gear tooth right of the rack tooth: right on the rack
    is clockwise on the gear, so the boundary is the smallest gear-frame
    angle the rack's right side reaches at radius r."""
    Rp = N / (2 * P)
    f = lambda s: -min(rack_tooth_hits(r, s, N, P, a, t, rho, x, phi, prot) or [1e9])
    # scan, then refine around the best
    lo, hi = -1.2 * Rp, 1.2 * Rp
    n = 4000
    best = max(range(n + 1), key=lambda k: f(lo + (hi - lo) * k / n))
    s0 = lo + (hi - lo) * best / n; w = (hi - lo) / n
    a_, b_ = s0 - w, s0 + w
    g = (sqrt(5) - 1) / 2
    for _ in range(100):
        c = b_ - g * (b_ - a_); d = a_ + g * (b_ - a_)
        if f(c) > f(d): b_ = d
        else: a_ = c
    return -f((a_ + b_) / 2)

def involute_angle(r, N, P, t, x, phi):
    """The same flank as a pure involute: where the straight flank's
    generated profile lies at radius r (measured the same way)."""
    Rp = N / (2 * P); Rb = Rp * cos(phi)
    # the flank passes the pitch point when s0 = -(t/2 - x tan phi)
    s0 = -(t / 2 - x * tan(phi))
    th_p = pi / 2 + s0 / Rp
    # the gear's tooth lies clockwise of this flank and narrows outward
    return th_p - (inv(acos(Rb / r)) - inv(phi))

def cut_form(N, P, a, t, rho, x, phi=radians(20), tol=1e-8, prot=0.0):
    Rp = N / (2 * P); Rb = Rp * cos(phi)
    dev = lambda r: r * (cut_boundary(r, N, P, a, t, rho, x, phi, prot) - involute_angle(r, N, P, t, x, phi))
    # from the pitch circle down, the lowest radius where the deviation stays within tol
    hi = Rp
    assert abs(dev(hi)) < tol, dev(hi)
    lo = Rb * 1.0000001
    if abs(dev(lo)) < tol:
        return lo, 0.0
    for _ in range(60):
        mid = (lo + hi) / 2
        if abs(dev(mid)) < tol: hi = mid
        else: lo = mid
    return hi, dev(lo)

cases = [
    ("20 teeth, Pd 10, hob a 0.14 rho 0.02 protuberance 0.002, x -0.004/(2 tan 20)", 20, 10, 0.14, pi / 20, 0.02, -0.004 / (2 * tan(radians(20))), 0.002),
    ("20 teeth, Pd 8, hob addendum 1.1, edge radius 0.5499, x -0.0042", 20, 8, 1.1 / 8, pi / 16, 0.549881 / 8, -0.0042),
    ("10 teeth, Pd 10, standard hob", 10, 10, 1.25 / 10, pi / 20, 0.471910 / 10, 0.0),
    ("7 teeth, Pd 10, standard hob", 7, 10, 1.25 / 10, pi / 20, 0.471910 / 10, 0.0),
    ("20 teeth, Pd 8, standard hob, x -0.0042", 20, 8, 1.25 / 8 - 0.0042, pi / 16, 0.471910 / 8, -0.0042),
    ("19 teeth, Pd 6, 25 deg, standard hob", 19, 6, 1.25 / 6, pi / 12, None, 0.0),
]
for case in cases:
    name, N, P, a, t, rho, x = case[:7]
    prot = case[7] if len(case) > 7 else 0.0
    phi = radians(20)
    if rho is None:
        phi = radians(25)
        rho = (t / 2 - a * tan(phi)) / (tan(phi) * sin(phi) + cos(phi) - tan(phi))
    L, rf = closed_form(N, P, a, t, rho, x, phi, prot)
    rc, d = cut_form(N, P, a, t, rho, x, phi, prot=prot)
    print("%-66s L %+.5f  line of action %.5f  cut %.5f%s" % (name, L, rf, rc, "  (undercut)" if L <= 0 else ""))

#!/usr/bin/env python3
"""Where a pin touches the flank, against where the involute begins.

The pin (a ball on a helical member) is placed by the published relation
inv(phi_c) = e (d / (Db cos psi_b) + tb / Db - pi / N), then its contact is
found in 3-D: the point of the involute helicoid nearest the ball's centre,
by a direct search over the helicoid's two parameters. That the nearest
distance is d / 2 checks the centre; its radius is the contact radius.

The forms it is held to, each worked here:
- a hob's form, not undercut: the rack point where the edge round meets the
  flank stands d = a - rho (1 - sin phi_n) - x inside the pitch line and
  generates the involute at L = Rp sin phi_t - e d / sin phi_t from the base
  tangent point: radius hypot(L, Rb); x the rack shift that cuts the limit's
  thickness, (T + t_n - pi / Pn) / (2 tan phi_n).
- an undercut hob's form: hob_form.py's cut simulation (rack rolled, spur).
- a full-radius root: the circle centred on the space's centre line that
  touches the root circle and the involute flank, found by searching the
  centre's radius with the nearest distance to the involute curve."""
import contextlib
import io
import os
import sys
from math import *

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
with contextlib.redirect_stdout(io.StringIO()):
    import hob_form


def inv(a): return tan(a) - a


def inv_inverse(v):
    lo, hi = 0.0, 1.5
    for _ in range(200):
        mid = (lo + hi) / 2
        if inv(mid) < v: lo = mid
        else: hi = mid
    return (lo + hi) / 2


class Member:
    """N teeth, normal pitch Pn, normal pressure angle and helix (deg),
    normal circular thickness tn at the standard circle, e +1 / -1."""
    def __init__(self, N, Pn, phin_deg, psi_deg, tn, e=1):
        self.N, self.Pn, self.e = N, Pn, e
        self.psi = radians(psi_deg)
        self.phin = radians(phin_deg)
        self.phi = atan(tan(self.phin) / cos(self.psi))
        self.Rp = N / (2 * Pn * cos(self.psi))
        self.Rb = self.Rp * cos(self.phi)
        self.psib = atan(tan(self.psi) * cos(self.phi))
        self.tn = tn
        t = tn / cos(self.psi)
        # base thickness as an angle from the tooth's centre line
        self.half_base = t / (2 * self.Rp) + e * inv(self.phi)

    # the flank facing the space whose centre line is the x axis, at z = 0:
    # its polar angle at radius r
    def flank_angle(self, phi_r):
        return pi / self.N - self.half_base + self.e * inv(phi_r)

    def flank_point(self, u, z):
        """u: roll angle (tan phi_r), z along the axis: the helicoid turns
        by z tan(psi_b) / Rb."""
        phi_r = atan(u)
        r = self.Rb / cos(phi_r)
        a = self.flank_angle(phi_r) + z * tan(self.psib) / self.Rb
        return r * cos(a), r * sin(a), z

    def pin_centre(self, d):
        v = self.e * (d / (2 * self.Rb * cos(self.psib)) + self.half_base - pi / self.N)
        return self.Rb / cos(inv_inverse(v))

    def nearest(self, centre, u0):
        """The nearest point of the helicoid to (centre, 0, 0)."""
        def dist(u, z):
            x, y, zz = self.flank_point(u, z)
            return sqrt((x - centre) ** 2 + y * y + zz * zz)
        u, z, step = u0, 0.0, 0.05
        best = dist(u, z)
        while step > 1e-13:
            moved = False
            for du, dz in ((step, 0), (-step, 0), (0, step * self.Rb), (0, -step * self.Rb)):
                if u + du <= 0: continue
                dd = dist(u + du, z + dz)
                if dd < best:
                    best, u, z, moved = dd, u + du, z + dz, True
            if not moved: step /= 2
        x, y, zz = self.flank_point(u, z)
        return best, hypot(x, y)

    def pin(self, d):
        rc = self.pin_centre(d)
        u0 = tan(acos(self.Rb / rc))
        dist, contact = self.nearest(rc, u0)
        assert abs(dist - d / 2) < 1e-9, (dist, d / 2)
        even = self.N % 2 == 0
        M = 2 * rc + self.e * d if even else 2 * rc * cos(pi / (2 * self.N)) + self.e * d
        return M, contact

    def pin_touching(self, radius):
        """The pin whose contact lies at radius (halving on the 3-D contact)."""
        lo, hi = 0.5 / self.Pn, 2.5 / self.Pn
        for _ in range(50):
            mid = (lo + hi) / 2
            try:
                c = self.pin(mid)[1]
            except (AssertionError, ValueError):
                # no contact on the involute: the pin drops below it
                c = 0 if self.e == 1 else 1e9
            if (c < radius) == (self.e == 1): lo = mid
            else: hi = mid
        return (lo + hi) / 2

    def hob_form(self, a, T, rho):
        x = (T + self.tn - pi / self.Pn) / (2 * tan(self.phin))
        depth = a - rho * (1 - sin(self.phin)) - x
        L = self.Rp * sin(self.phi) - self.e * depth / sin(self.phi)
        return hypot(L, self.Rb), L

    def full_radius_form(self, RR):
        """The fillet circle centred on the space centre line at radius y,
        touching the root circle (radius y - e rho = RR) and the involute
        curve (z = 0): the radius where it touches the involute."""
        def gap(y):
            rho = self.e * (y - RR)
            best, r = 1e9, 0
            for k in range(1, 4001):
                u = 1.2 * k / 4000
                x, yy, _ = self.flank_point(u, 0)
                dd = hypot(x - y, yy)
                if dd < best: best, r = dd, hypot(x, yy)
            # refine around the coarse minimum
            lo_u, hi_u = max(1e-9, tan(acos(self.Rb / r)) - 0.001), tan(acos(self.Rb / r)) + 0.001
            for _ in range(200):
                m1, m2 = lo_u + (hi_u - lo_u) / 3, hi_u - (hi_u - lo_u) / 3
                d1 = hypot(self.flank_point(m1, 0)[0] - y, self.flank_point(m1, 0)[1])
                d2 = hypot(self.flank_point(m2, 0)[0] - y, self.flank_point(m2, 0)[1])
                if d1 < d2: hi_u = m2
                else: lo_u = m1
                x, yy, _ = self.flank_point((lo_u + hi_u) / 2, 0)
            return hypot(x - y, yy) - rho, hypot(x, yy)
        # y runs from the root outward (inward on a ring) until the circle reaches the flank
        lo, hi = RR, RR + self.e * 0.5 * self.Rp
        g_lo = gap(lo)[0]
        for _ in range(80):
            mid = (lo + hi) / 2
            if (gap(mid)[0] > 0) == (g_lo > 0): lo = mid
            else: hi = mid
        return gap((lo + hi) / 2)[1]


def span_contact(m, n, tn):
    """Span over n teeth at thickness tn: W = ((n - e) pi cos phi_n / Pn + e tbn),
    touching at diameter sqrt(Db^2 + (W cos psi_b)^2)."""
    tb = 2 * m.Rb * (tn / cos(m.psi) / (2 * m.Rp) + m.e * inv(m.phi))
    pb = pi * cos(m.phin) / m.Pn
    W = (n - m.e) * pb + m.e * tb * cos(m.psib)
    return W, hypot(m.Rb, W * cos(m.psib) / 2)


def report(title, m, pin):
    M, c = m.pin(pin)
    print("  %s: pin %.4f  M %.5f  touches at %.5f" % (title, pin, M, c))


# 1. 8/40, Pd 10, 14.5 deg, spur, the pinion cut by the standard hob (thickness
#    pi / 20, addendum 0.125 + its shift at Min, edge radius from the land).
print("8-tooth pinion, Pd 10, 14.5 deg, standard hob; teeth 0.1531 / 0.1571 in")
phin = radians(14.5)
T = pi / 20
for tn in (0.1531, 0.1571):
    p = Member(8, 10, 14.5, 0, tn)
    x_min = (T + 0.1531 - pi / 10) / (2 * tan(phin))
    a = 0.125 + x_min
    rho = (T / 2 - a * tan(phin)) / (tan(phin) * sin(phin) + cos(phin) - tan(phin))
    x = (T + tn - pi / 10) / (2 * tan(phin))
    form, dev = hob_form.cut_form(8, 10, a, T, rho, x, phi=phin)
    L = hob_form.closed_form(8, 10, a, T, rho, x, phin)[0]
    print("  tooth %.4f: a %.6f rho %.6f x %+.6f  L %+.5f  undercut form radius %.5f  Rb %.5f"
          % (tn, a, rho, x, L, form, p.Rb))
    report("pin 0.1728", p, 0.1728)
    report("pin 0.165", p, 0.165)
    print("  pin touching at that form: %.5f" % p.pin_touching(form))

# 2. 20/40, Pd 8, 20 deg, addendum factors 1.6 / 0.4, full-radius roots (whole
#    depth 2.25 / Pd from the tip), standard thickness pi / 16 at both limits.
print("20/40 Pd 8, addenda 1.6 / 0.4, full-radius root")
p = Member(20, 8, 20, 0, pi / 16)
RR = 1.25 + 1.6 / 8 - 2.25 / 8
form = p.full_radius_form(RR)
g = Member(40, 8, 20, 0, pi / 16)
C = 3.75
lc = hypot(p.Rb, C * sin(p.phi) - sqrt((2.5 + 0.4 / 8) ** 2 - g.Rb ** 2))
print("  root %.5f  involute begins %.5f  lowest contact %.5f  Rb %.5f" % (RR, form, lc, p.Rb))
report("pin 0.195", p, 0.195)
print("  pin touching at that form: %.5f" % p.pin_touching(form))

# 3. 20/40 helical, Pn 8, 20 deg normal, 15 deg helix, pinion hob 1.1 / 1.5708
#    / 0.5499 per unit pitch, teeth 0.1933 / 0.1943 in normal.
print("20/40 helical 15 deg, Pn 8, pinion hob 1.1 / 1.5708 / 0.5499")
for tn in (0.1933, 0.1943):
    p = Member(20, 8, 20, 15, tn)
    form, L = p.hob_form(1.1 / 8, 1.5708 / 8, 0.5499 / 8)
    print("  tooth %.4f: hob form %.5f (L %.5f)  Rb %.5f" % (tn, form, L, p.Rb))
    report("ball 0.1558", p, 0.1558)
    print("  ball touching at that form: %.5f" % p.pin_touching(form))
g = Member(40, 8, 20, 15, 0.1933)
C = (20 + 40) / (2 * 8 * cos(radians(15)))
lc = hypot(p.Rb, C * sin(p.phi) - sqrt((g.Rp + 1 / 8) ** 2 - g.Rb ** 2))
print("  lowest contact on the pinion %.5f" % lc)

# 4. A ring: 20/60 internal, Pd 10, 20 deg, ring addendum 0.8 / Pd, ring cut
#    by a rack of addendum 0.95, thickness 1.5708 and edge radius 0.3 per unit
#    pitch, teeth pi / 20 and 0.1531: its form lies outward, the pins inside.
print("20/60 ring, Pd 10, ring rack 0.95 / 1.5708 / 0.3")
for tn in (0.1531, pi / 20):
    r = Member(60, 10, 20, 0, tn, e=-1)
    form, L = r.hob_form(0.95 / 10, 1.5708 / 10, 0.3 / 10)
    print("  tooth %.4f: form %.5f  Rb %.5f" % (tn, form, r.Rb))
    report("pin 0.1", r, 0.1)
    print("  pin touching at that form: %.5f" % r.pin_touching(form))
p = Member(20, 10, 20, 0, pi / 20)
C = 2.0
lc = hypot(r.Rb, C * sin(r.phi) + sqrt((p.Rp + 0.1) ** 2 - p.Rb ** 2))
print("  the pinion's tips reach the ring at %.5f" % lc)
r = Member(60, 10, 20, 0, pi / 20, e=-1)
print("  full-radius ring, root 3.125: involute ends at %.5f" % r.full_radius_form(3.125))
print("20/40 Pd 8, full-radius pinion of dedendum 0.8 per Pd")
p = Member(20, 8, 20, 0, pi / 16)
print("  involute begins %.5f; a span over 2 teeth touches at radius %.5f, over 3 at %.5f"
      % (p.full_radius_form(1.25 - 0.8 / 8), span_contact(p, 2, pi / 16)[1], span_contact(p, 3, pi / 16)[1]))
print("20/40 Pd 10, stub pinion: tip 1.02 in, root 0.99 in, full-radius")
p = Member(20, 10, 20, 0, pi / 20)
print("  involute begins %.5f" % p.full_radius_form(0.99))

# 5. A helical pinion's full-radius fillet, worked on the virtual spur gear of
#    its normal section (N / cos^3 psi teeth, the depth below the pitch circle
#    kept): the 20-tooth pinion of an internal 20/60 pair, Pn 8, 20 deg, 30 deg
#    helix, whole depth 2.25 / Pn from the larger tip (root 0.15625 in below the
#    pitch circle), teeth p_t / 2 less 0.002 and 0.004 in (transverse), against
#    the lowest contact of the ring's tips (4.20513 in at its larger addendum).
print("20/60 internal, Pn 8, 30 deg helix: the pinion's full-radius fillet")
psi = radians(30); Pt = 8 * cos(psi)
phit = atan(tan(radians(20)) / cos(psi))
Rp = 20 / (2 * Pt); Sn = 20 / cos(psi) ** 3; sRp = Sn / (2 * 8)
for half_backlash in (0.002, 0.004):
    tn = (pi / (2 * Pt) - half_backlash) * cos(psi)
    Ri = Member(Sn, 8, 20, 0, tn).full_radius_form(sRp - 0.15625)
    print("  tooth %.6f normal: involute begins %.5f" % (tn, Rp + Ri - sRp))
Rr = 60 / (2 * Pt); C = (60 - 20) / (2 * Pt)
L = sqrt((Rr - 1 / 8) ** 2 - (Rr * cos(phit)) ** 2) - C * sin(phit)
print("  the ring's tips reach it at %.5f" % hypot(Rp * cos(phit), L))

#!/usr/bin/env python3
"""The default design (20/40, Pd 8, 20 deg, standard distance 3.75 in,
teeth 0.1933 / 0.1943 in, addenda 0.997 to 1 per Pd) with its pinion cut by a
hob of addendum 1.1, thickness 1.5708 and edge radius 0.5499 per unit pitch:
the form the hob cuts against the gear's lowest point of contact."""
from math import *

phi = radians(20); P = 8
Rp1, Rp2 = 20 / (2 * P), 40 / (2 * P)
Rb1, Rb2 = Rp1 * cos(phi), Rp2 * cos(phi)
C = Rp1 + Rp2
a, T, rho = 1.1 / P, 1.5708 / P, 0.5499 / P
h = rho * (1 - sin(phi))
def shift(t): return (T + t - pi / P) / (2 * tan(phi))
def form(x):
    L = Rp1 * sin(phi) - (a - h - x) / sin(phi)
    return L, hypot(L, Rb1)
for t in (0.1933, 0.1943):
    x = shift(t)
    L, r = form(x)
    print("tooth %.4f: shift %+.6f  L %.6f  form radius %.5f" % (t, x, L, r))
for af in (0.997, 1.0):
    Ra2 = Rp2 + af / P
    Llc = C * sin(phi) - sqrt(Ra2 ** 2 - Rb2 ** 2)
    print("gear addendum %.3f: lowest contact on the pinion %.5f" % (af, hypot(Llc, Rb1)))
# The hob dimensions that bring the thicker tooth's form down to the lowest
# contact (the gear's largest tips), each alone; a hob whose edge radii meet
# (half flat below -0.003 / Pd) is no cure.
Ra2 = Rp2 + 1.0 / P
Llc = C * sin(phi) - sqrt(Ra2 ** 2 - Rb2 ** 2)
x = shift(0.1943)
d = (Rp1 * sin(phi) - Llc) * sin(phi)
def half_flat(a_, T_, rho_):
    return T_ / 2 - (a_ - rho_ * (1 - sin(phi))) * tan(phi) - rho_ * cos(phi)
a_need = d + h + x
rho_need = (a - x - d) / (1 - sin(phi))
T_need = T + 2 * ((a - h - d) - x) * tan(phi)
for what, value, hf in (("hob addendum", a_need, half_flat(a_need, T, rho)),
                        ("edge radius", rho_need, half_flat(a, T, rho_need)),
                        ("hob thickness", T_need, half_flat(a, T_need, rho))):
    print("%s %.5f per Pd: half flat %+.5f in%s" % (what, value * P, hf, "  (edge radii meet: no cure)" if hf < -0.003 / P else ""))

# The shorter gear addendum that cures it instead: its largest tip (no edge
# break) must meet the line of action no nearer the pinion's tangent point
# than the thicker tooth's form, and the contact ratio from the least tips
# (the tolerance 0.003 in kept) must stay at 1 or more.
L = C * sin(phi)
Lform = sqrt(form(shift(0.1943))[1] ** 2 - Rb1 ** 2)
tip2 = hypot(L - Lform, Rb2)
factor = floor((tip2 - Rp2) * P * 1e4) / 1e4
least2 = Rp2 + factor / P - 0.003
least1 = Rp1 + 1.0 / P - 0.003
ratio = (sqrt(least1 ** 2 - Rb1 ** 2) + sqrt(least2 ** 2 - Rb2 ** 2) - L) / (pi * cos(phi) / P)
print("gear addendum factor at most %.4f (contact ratio %.4f)" % (factor, ratio))

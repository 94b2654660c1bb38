#!/usr/bin/env python3
"""Hand check of a helical pair at a typed centre distance: normal and
transverse turned at each circle by that circle's helix angle.

24/48, normal diametral pitch 8, 20 deg normal pressure angle, 30 deg helix,
centre distance 5.25 in."""
from math import *

Pn, psi, phin = 8.0, radians(30), radians(20)
N1, N2, C = 24, 48, 5.25
Pt = Pn * cos(psi)
phit = atan(tan(phin) / cos(psi))
Rs1 = N1 / (2 * Pt)
Ro1 = C * N1 / (N1 + N2)              # operating pitch radius
psio = atan(tan(psi) * Ro1 / Rs1)     # helix angle at the operating circle
PCo = 2 * pi * Ro1 / N1               # transverse operating circular pitch
print("psi_o %.4f deg" % degrees(psio))

# Case 1: 50 % split, backlash 0.004 / 0.008 transverse at the operating circle.
for B in (0.008, 0.004):
    t = (PCo - B) / 2
    tn = t * cos(psio)
    Bn = PCo * cos(psio) - 2 * tn
    print("backlash %.3f: TTK_o %.6f TTK_on %.5f normal backlash %.5f" % (B, t, tn, Bn))

# Case 2: 0.188 / 0.190 normal at the operating circle, both members.
for tn in (0.190, 0.188):
    t = tn / cos(psio)
    print("normal %.3f: transverse %.6f transverse backlash %.5f" % (tn, t, PCo - 2 * t))

# Control: the standard distance, where psi_o = psi.
Cs = (N1 + N2) / (2 * Pt)
print("standard distance %.6f" % Cs)

# Normal top land of a 20-tooth, Pn 10, 30 deg helix pinion, addendum 1/Pn,
# normal thickness pi/20 at the standard circle: turned by the tip helix angle.
Pn, N = 10.0, 20
Pt = Pn * cos(psi); phit = atan(tan(phin) / cos(psi))
Rp = N / (2 * Pt); Rb = Rp * cos(phit); Ra = Rp + 1 / Pn
inv = lambda a: tan(a) - a
t = pi / 20 / cos(psi)
phia = acos(Rb / Ra)
land_t = 2 * Ra * (t / (2 * Rp) + inv(phit) - inv(phia))
psia = atan(tan(psi) * Ra / Rp)
print("top land transverse %.7f normal %.7f (cos psi would give %.7f)" % (land_t, land_t * cos(psia), land_t * cos(psi)))

# Pointed pinion: 7/40, Pd 10, 20 deg, pinion addendum factor 1.6 (1.603
# with the 0.003 tolerance), thickness 0.20076 in at the standard circle.
phi = radians(20); Rp = 0.35; Rb = Rp * cos(phi)
for af in (1.6, 1.603):
    Ra = Rp + af / 10
    phia = acos(Rb / Ra)
    print("pinion addendum %.3f: top land %.5f" % (af, 2 * Ra * (0.20076 / (2 * Rp) + inv(phi) - inv(phia))))

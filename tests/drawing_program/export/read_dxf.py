"""Reads an outline DXF with an independent DXF reader and prints its entities."""
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
kinds = [e.dxftype() for e in doc.modelspace()]
assert kinds.count("CIRCLE") == 15, kinds
assert kinds.count("POLYLINE") == 4, kinds
for e in doc.modelspace():
    assert e.dxf.layer == "0"
    if e.dxftype() == "POLYLINE":
        points = [v.dxf.location for v in e.vertices]
        assert len(points) >= 5
        # No zero-length segment: no vertex repeats the one before it.
        for a, b in zip(points, points[1:]):
            assert (a - b).magnitude > 1e-9, (a, b)
print("ok", len(kinds), "entities")

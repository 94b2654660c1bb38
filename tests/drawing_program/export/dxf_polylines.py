"""Prints the vertices of every POLYLINE of each DXF file named, as an
independent DXF reader reads them: a line "FILE" before each file's, then one
polyline a line ("x y x y ..."), and each CIRCLE as a line "CIRCLE x y r".
Exit 3 when that reader is not installed."""
import sys

try:
    import ezdxf
except ImportError:
    sys.exit(3)

for name in sys.argv[1:]:
    print("FILE")
    for entity in ezdxf.readfile(name).modelspace():
        if entity.dxftype() == "POLYLINE":
            print(" ".join(f"{v.dxf.location.x!r} {v.dxf.location.y!r}" for v in entity.vertices))
        elif entity.dxftype() == "CIRCLE":
            c = entity.dxf.center
            print(f"CIRCLE {c.x!r} {c.y!r} {entity.dxf.radius!r}")

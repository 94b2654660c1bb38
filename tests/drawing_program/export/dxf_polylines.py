"""Prints the vertices of every POLYLINE of each DXF file named, as an
independent DXF reader reads them: a line "FILE" before each file's, then one
polyline a line ("x y x y ..."). Exit 3 when that reader is not installed."""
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

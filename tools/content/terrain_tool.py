"""The engine's terrain heights for the generators, through the scraprun-terrain tool.

The terrain's maths lives only in engine/terrain; this asks the built tool rather than working
the heights out again. tools/content/regenerate.sh builds the tool first; SCRAPRUN_TERRAIN names
another build of it.
"""
import json
import math
import os
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))


def tool_path():
    path = os.environ.get("SCRAPRUN_TERRAIN") or os.path.join(ROOT, "build", "tools", "terrain", "scraprun-terrain")
    if not os.access(path, os.X_OK):
        raise SystemExit("no terrain tool at %s: run tools/content/regenerate.sh, or set SCRAPRUN_TERRAIN" % path)
    return path


class _Tool:
    """One running scraprun-terrain, shared by every Ground."""
    _process = None

    @classmethod
    def ask(cls, line):
        if cls._process is None:
            cls._process = subprocess.Popen([tool_path()], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
        cls._process.stdin.write(line + "\n")
        cls._process.stdin.flush()
        reply = cls._process.stdout.readline().strip()
        if not reply or reply.startswith("error"):
            raise SystemExit("scraprun-terrain: %s (asked %s)" % (reply or "no answer", line[:80]))
        return reply


def segment_distance(px, pz, a, b):
    abx, abz = b[0] - a[0], b[1] - a[1]
    len2 = abx * abx + abz * abz
    t = 0.0 if len2 <= 0 else max(0.0, min(1.0, ((px - a[0]) * abx + (pz - a[1]) * abz) / len2))
    return math.hypot(px - (a[0] + abx * t), pz - (a[1] + abz * t))


class Ground:
    """Heights of one Terrain component (its scene fields), as the game builds them."""

    def __init__(self, t):
        self.t = t
        self.n = t["resolution"]
        self._fields = json.dumps(t, separators=(",", ":"))
        self._cache = {}
        self._select()

    def _select(self):
        if _Tool.__dict__.get("_current") is not self:
            _Tool.ask("terrain " + self._fields)
            _Tool._current = self

    def _ask(self, key):
        if key not in self._cache:
            self._select()
            self._cache[key] = float(_Tool.ask(key))
        return self._cache[key]

    def road_distance(self, x, z):
        road = self.t["road"]
        return min(segment_distance(x, z, road[i], road[i + 1]) for i in range(len(road) - 1))

    def height(self, x, z):
        """Ground height at terrain-local (x, z), bilinear like the game's HeightAtLocal."""
        return self._ask("h %r %r" % (float(x), float(z)))

    def road_height(self, x, z):
        """Height of the road's flat part near (x, z)."""
        return self._ask("r %r %r" % (float(x), float(z)))

    def lowest_edge(self):
        return self._ask("edge")

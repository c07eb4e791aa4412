"""The levels' roads: smooth lines through control points, arc-length lookups along them, and
the checks a road must pass (grade, clearance from itself)."""
import math

from terrain_tool import segment_distance


def catmull_rom(points, spacing):
    """Points about `spacing` metres apart along a Catmull-Rom curve through `points`."""
    pts = [points[0]] + list(points) + [points[-1]]
    dense = []
    for i in range(1, len(pts) - 2):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[i + 1], pts[i + 2]
        for k in range(40):
            t = k / 40.0
            t2, t3 = t * t, t * t * t
            dense.append(tuple(0.5 * ((2 * p1[j]) + (-p0[j] + p2[j]) * t + (2 * p0[j] - 5 * p1[j] + 4 * p2[j] - p3[j]) * t2
                                      + (-p0[j] + 3 * p1[j] - 3 * p2[j] + p3[j]) * t3) for j in range(2)))
    dense.append(tuple(points[-1]))
    out, walked = [dense[0]], 0.0
    for a, b in zip(dense, dense[1:]):
        walked += math.dist(a, b)
        if walked >= spacing:
            out.append(b)
            walked = 0.0
    if math.dist(out[-1], dense[-1]) > spacing * 0.3:
        out.append(dense[-1])
    else:
        out[-1] = dense[-1]
    return out


class Path:
    """Arc-length lookups on a polyline."""

    def __init__(self, points):
        self.points = points
        self.s = [0.0]
        for a, b in zip(points, points[1:]):
            self.s.append(self.s[-1] + math.dist(a, b))
        self.length = self.s[-1]

    def at(self, s):
        """(x, z, dx, dz): the point `s` metres along and the unit direction there."""
        s = max(0.0, min(self.length, s))
        for i in range(len(self.points) - 1):
            if self.s[i + 1] >= s or i == len(self.points) - 2:
                a, b = self.points[i], self.points[i + 1]
                seg = self.s[i + 1] - self.s[i]
                t = 0.0 if seg <= 0 else (s - self.s[i]) / seg
                dx, dz = (b[0] - a[0]) / seg, (b[1] - a[1]) / seg
                return a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, dx, dz

    def nearest_s(self, x, z):
        best, best_s = 1e9, 0.0
        for i in range(len(self.points) - 1):
            a, b = self.points[i], self.points[i + 1]
            d = segment_distance(x, z, a, b)
            if d < best:
                seg = self.s[i + 1] - self.s[i]
                t = ((x - a[0]) * (b[0] - a[0]) + (z - a[1]) * (b[1] - a[1])) / (seg * seg)
                best, best_s = d, self.s[i] + seg * max(0.0, min(1.0, t))
        return best_s


def yaw_of(dx, dz):
    """Degrees about +Y that turn the +Z forward axis to (dx, dz)."""
    return math.degrees(math.atan2(dx, dz))


def road_grades(ground, path, step=4.0):
    """Steepest slope of the road surface along it and across it (rise over run)."""
    along = across = 0.0
    s = 0.0
    while s + step <= path.length:
        x, z, dx, dz = path.at(s)
        x2, z2, _, _ = path.at(s + step)
        along = max(along, abs(ground.road_height(x2, z2) - ground.road_height(x, z)) / step)
        h = ground.road_height(x, z)
        across = max(across, abs(ground.road_height(x - dz * 2, z + dx * 2) - h) / 2.0,
                     abs(ground.road_height(x + dz * 2, z - dx * 2) - h) / 2.0)
        s += step
    return along, across


def self_clearance(path, skip=60.0):
    """Closest approach of two parts of the road more than `skip` metres apart along it."""
    pts, best = path.points, 1e9
    for i in range(len(pts) - 1):
        for j in range(i + 1, len(pts) - 1):
            if path.s[j] - path.s[i + 1] < skip:
                continue
            best = min(best, segment_distance(pts[j][0], pts[j][1], pts[i], pts[i + 1]))
    return best


def serpentine(x0, x1, z0, gap, passes, rng, extra=False, step=50.0, wiggle=9.0, calm=0):
    """Control points of a road that sweeps across the terrain `passes` times, `gap` metres
    apart, with a gentle wiggle on each pass and a round turn at each end; `extra` adds a
    last half pass that climbs away from the rows. The first `calm` points of the first pass
    keep to the line, so the road runs on where the cars point at the start."""
    pts = []
    n = max(2, int(round((x1 - x0) / step)))
    for k in range(passes):
        z = z0 + k * gap
        xs = [x0 + (x1 - x0) * i / n for i in range(n + 1)]
        if k % 2:
            xs.reverse()
        for i, x in enumerate(xs):
            inner = 0 < i < n
            # Drawn even when unused, so calming the start leaves the rest of the road as it was.
            w = rng.uniform(-wiggle, wiggle) if inner else 0.0
            pts.append((x, z + (0.0 if k == 0 and i <= calm else w)))
        if k + 1 < passes:
            # The turn's far point, so the curve rounds the end instead of pinching it.
            end = xs[-1]
            out = gap * 0.42 * (1 if end == x1 else -1)
            pts.append((end + out, z + gap / 2))
    if extra:
        # A turn up the side of the rows and a last straight to a finish at the top.
        end = pts[-1][0]
        out = gap * 0.42 * (1 if end == x1 else -1)
        pts.append((end + out, z0 + (passes - 0.5) * gap))
        pts.append((end, z0 + passes * gap))
        mid = (x0 + x1) / 2
        pts.append((mid + (end - mid) * 0.3, z0 + passes * gap + 8))
    return pts

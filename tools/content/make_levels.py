#!/usr/bin/env python3
"""Writes the four level scenes, assets/scenes/Level1.json .. Level4.json, and the scenery
props they are dressed with, assets/templates/props/<Prop>.json.

Each level is a terrain with a road carved from the start to the finish, the seven cars at
the start (inactive; the VehicleController wakes the chosen one), the shared chase cameras,
the level canvas and the end screen, pickups along the road, enemies beside it, props under a
DetailController, the level's music and a navigation mesh. Later levels have longer roads over
rougher ground.

The terrain's heights are worked out here exactly as the engine does (engine/terrain), so cars,
pickups, props and enemies are put down on the ground rather than dropped onto it. Enemies are
added only once their templates exist (assets/templates/enemies). Run from anywhere; the output
is committed.
"""
import json
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from make_cars import STATS, chase_cameras, compact, rounded  # noqa: E402

ASSETS = os.path.join(HERE, "..", "..", "assets")
SCENES = os.path.join(ASSETS, "scenes")
PROPS = os.path.join(ASSETS, "templates", "props")
ENEMIES = os.path.join(ASSETS, "templates", "enemies")

GAME_OVER_PANEL = "/Canvas/GameOver"
KINDS = ["Brake", "Motor", "Turbo", "Capsule", "Gasoline", "Steel", "Suspension", "Ammo"]


# --- The terrain's heights, as engine/terrain/Terrain.cpp makes them ---

M32 = 0xFFFFFFFF


def _hash(x, z, seed):
    h = ((x & M32) * 374761393 + (z & M32) * 668265263 + (seed & M32) * 2246822519) & M32
    h = ((h ^ (h >> 13)) * 1274126177) & M32
    h ^= h >> 16
    return (h & 0xFFFFFF) / float(0xFFFFFF)


def _smooth(t):
    return t * t * (3.0 - 2.0 * t)


def _value_noise(x, z, seed):
    x0, z0 = math.floor(x), math.floor(z)
    fx, fz = _smooth(x - x0), _smooth(z - z0)
    a, b = _hash(x0, z0, seed), _hash(x0 + 1, z0, seed)
    c, d = _hash(x0, z0 + 1, seed), _hash(x0 + 1, z0 + 1, seed)
    ab = a + (b - a) * fx
    return ab + ((c + (d - c) * fx) - ab) * fz


def _segment_distance(px, pz, a, b):
    abx, abz = b[0] - a[0], b[1] - a[1]
    len2 = abx * abx + abz * abz
    t = 0.0 if len2 <= 0 else max(0.0, min(1.0, ((px - a[0]) * abx + (pz - a[1]) * abz) / len2))
    return math.hypot(px - (a[0] + abx * t), pz - (a[1] + abz * t))


class Ground:
    """Heights of one Terrain component, sample for sample."""

    def __init__(self, t):
        self.t = t
        self.n = t["resolution"]
        self.cell = t["size"] / (self.n - 1)
        self.octaves = 3 + int(math.floor(t["roughness"] * 3.0 + 0.5))
        self.persistence = 0.35 + 0.3 * t["roughness"]
        self._cache = {}

    def road_distance(self, x, z):
        road = self.t["road"]
        return min(_segment_distance(x, z, road[i], road[i + 1]) for i in range(len(road) - 1))

    def road_weight(self, x, z):
        d = self.road_distance(x, z)
        half = self.t["roadWidth"] * 0.5
        if d <= half:
            return 1.0
        if self.t["roadShoulder"] <= 0:
            return 0.0
        return 1.0 - _smooth(max(0.0, min(1.0, (d - half) / self.t["roadShoulder"])))

    def broad(self, x, z):
        return _value_noise(x / self.t["featureSize"], z / self.t["featureSize"], self.t["seed"])

    def sample(self, xi, zi):
        key = (xi, zi)
        if key in self._cache:
            return self._cache[key]
        t = self.t
        x, z = xi * self.cell, zi * self.cell
        amplitude, frequency, total, norm, broad = 1.0, 1.0 / t["featureSize"], 0.0, 0.0, 0.0
        for o in range(self.octaves):
            v = _value_noise(x * frequency, z * frequency, t["seed"] + o * 101)
            total += v * amplitude
            norm += amplitude
            if o == 0:
                broad = v
            amplitude *= self.persistence
            frequency *= 2.0
        hills = total / norm * t["height"]
        road_level = broad * t["height"] - t["roadDepth"]
        w = self.road_weight(x, z)
        h = t.get("baseHeight", 0.0) + hills + (road_level - hills) * w
        self._cache[key] = h
        return h

    def height(self, x, z):
        """Ground height at terrain-local (x, z), bilinear like HeightAtLocal."""
        last = self.n - 1
        fx = max(0.0, min(float(last), x / self.cell))
        fz = max(0.0, min(float(last), z / self.cell))
        x0, z0 = min(int(fx), last - 1), min(int(fz), last - 1)
        tx, tz = fx - x0, fz - z0
        a = self.sample(x0, z0) + (self.sample(x0 + 1, z0) - self.sample(x0, z0)) * tx
        b = self.sample(x0, z0 + 1) + (self.sample(x0 + 1, z0 + 1) - self.sample(x0, z0 + 1)) * tx
        return a + (b - a) * tz

    def road_height(self, x, z):
        """Height of the road's flat part near (x, z), without touching the other octaves."""
        return self.t["height"] * self.broad(x, z) - self.t["roadDepth"] + self.t.get("baseHeight", 0.0)


# --- The road: a smooth line through hand-placed points ---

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
            d = _segment_distance(x, z, a, b)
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
            best = min(best, _segment_distance(pts[j][0], pts[j][1], pts[i], pts[i + 1]))
    return best


# --- Props: scenery made of primitives ---

def mesh(shape, size, colour, offset=None, pattern=None, scale=None, segments=None, emissive=None, shadows=True):
    m = {"type": "MeshRenderer", "shape": shape, "size": size, "color": list(colour) + [1.0]}
    if offset:
        m["offset"] = offset
    if pattern:
        m["pattern"] = pattern
        m["patternScale"] = scale
    if segments:
        m["segments"] = segments
    if emissive:
        m["emissive"] = emissive
    if not shadows:
        m["castShadows"] = False
    return m


def part(name, position, components, rotation=None, scale=None, children=None):
    o = {"name": name, "position": position, "components": components}
    if rotation:
        o["rotation"] = rotation
    if scale:
        o["scale"] = scale
    if children:
        o["children"] = children
    return o


def solid(size, center):
    return {"type": "BoxCollider", "size": size, "center": center}


RUST = [0.50, 0.26, 0.14]
RUST_DARK = [0.34, 0.18, 0.11]
STEEL = [0.42, 0.43, 0.45]
TYRE = [0.09, 0.09, 0.10]
BARK = [0.36, 0.29, 0.22]
ROCK = [0.52, 0.48, 0.43]


def prop_rock():
    return {"name": "Rock", "components": [solid([2.2, 1.3, 1.9], [0, 0.55, 0])], "children": [
        part("Main", [0, 0.5, 0], [mesh("Sphere", [2.2, 1.0, 1.8], ROCK, segments=10)], rotation=[8, 20, 4]),
        part("Side", [0.7, 0.35, 0.45], [mesh("Sphere", [1.1, 0.7, 1.0], [0.47, 0.43, 0.38], segments=8)], rotation=[-10, 40, 12]),
        part("Chip", [-0.9, 0.2, -0.5], [mesh("Box", [0.6, 0.4, 0.5], [0.56, 0.52, 0.46])], rotation=[14, 33, -9]),
    ]}


def prop_boulder():
    return {"name": "Boulder", "components": [solid([4.6, 3.2, 4.0], [0, 1.4, 0])], "children": [
        part("Main", [0, 1.3, 0], [mesh("Sphere", [4.6, 3.0, 4.0], ROCK, segments=12)], rotation=[6, 0, -5]),
        part("Top", [-0.5, 2.5, 0.3], [mesh("Sphere", [2.4, 1.4, 2.2], [0.57, 0.53, 0.47], segments=10)], rotation=[0, 30, 10]),
        part("Slab", [1.9, 0.5, -1.2], [mesh("Box", [1.6, 1.0, 1.3], [0.46, 0.42, 0.37])], rotation=[10, 25, 15]),
        part("Pebble", [-2.2, 0.25, 1.4], [mesh("Sphere", [0.8, 0.5, 0.7], [0.5, 0.46, 0.4], segments=8)]),
    ]}


def prop_scrap_pile():
    pieces = [
        ("Sheet", [0, 0.45, 0], "Box", [2.8, 0.12, 1.8], RUST, [12, 20, 8]),
        ("Girder", [0.3, 0.8, 0.2], "Box", [3.2, 0.25, 0.25], RUST_DARK, [0, -35, 22]),
        ("Pipe", [-0.6, 0.55, 0.6], "Cylinder", [0.35, 2.4, 0.35], STEEL, [0, 30, 80]),
        ("Crate", [0.9, 0.4, -0.5], "Box", [0.9, 0.8, 0.9], [0.40, 0.32, 0.22], [0, 18, 0]),
        ("Drum", [-1.1, 0.4, -0.6], "Cylinder", [0.6, 0.8, 0.6], [0.22, 0.33, 0.45], [0, 0, 0]),
        ("Plate", [0.2, 1.1, -0.1], "Box", [1.4, 0.08, 1.1], [0.58, 0.36, 0.20], [-25, 50, 10]),
        ("Wheel", [1.3, 0.3, 0.8], "Cylinder", [0.8, 0.3, 0.8], TYRE, [70, 10, 0]),
        ("Spring", [-0.2, 1.25, 0.5], "Cylinder", [0.25, 0.7, 0.25], [0.6, 0.58, 0.52], [30, 0, 20]),
    ]
    children = [part(n, p, [mesh(s, sz, c, segments=12 if s != "Box" else None)], rotation=r) for n, p, s, sz, c, r in pieces]
    children.append(part("Heap", [0, 0.15, 0], [mesh("Sphere", [3.4, 0.6, 2.6], [0.30, 0.22, 0.16], segments=10)]))
    return {"name": "ScrapPile", "components": [solid([3.2, 1.4, 2.4], [0, 0.6, 0])], "children": children}


def prop_car_hulk():
    """A burnt-out car: no wheels, rusted through, one door gone, sunk on its axles."""
    return {"name": "CarHulk", "components": [solid([1.8, 1.3, 4.0], [0, 0.65, 0])], "children": [
        part("Body", [0, 0.5, 0], [mesh("Box", [1.75, 0.6, 3.9], RUST)], rotation=[2, 0, 3]),
        part("Cabin", [0, 1.0, -0.25], [mesh("Box", [1.55, 0.5, 1.9], RUST_DARK)], rotation=[0, 0, -4]),
        part("Windows", [0, 1.0, -0.25], [mesh("Box", [1.58, 0.32, 1.7], [0.08, 0.08, 0.09])], rotation=[0, 0, -4]),
        part("Bonnet", [0.1, 0.86, 1.35], [mesh("Box", [1.6, 0.06, 1.1], [0.56, 0.30, 0.16])], rotation=[-14, 6, 0]),
        part("Bumper", [0, 0.3, 2.0], [mesh("Box", [1.8, 0.18, 0.14], STEEL)], rotation=[0, 0, 8]),
        part("Axle", [0, 0.18, 1.2], [mesh("Cylinder", [0.12, 1.7, 0.12], [0.2, 0.2, 0.2], segments=8)], rotation=[0, 0, 90]),
        part("Tyre", [1.4, 0.14, -1.6], [mesh("Cylinder", [0.7, 0.25, 0.7], TYRE, segments=14)], rotation=[0, 0, 4]),
        part("Soot", [0, 0.02, 0], [mesh("Plane", [2.6, 1, 4.6], [0.14, 0.12, 0.11], shadows=False)]),
    ]}


def barrel(name, position, colour, rotation=None):
    return part(name, position, [mesh("Cylinder", [0.6, 0.9, 0.6], colour, segments=14)], rotation=rotation, children=[
        part("BandTop", [0, 0.25, 0], [mesh("Cylinder", [0.62, 0.06, 0.62], RUST_DARK, segments=14)]),
        part("BandLow", [0, -0.25, 0], [mesh("Cylinder", [0.62, 0.06, 0.62], RUST_DARK, segments=14)])])


def prop_barrels():
    return {"name": "Barrels", "components": [solid([1.5, 0.9, 1.4], [0, 0.45, 0])], "children": [
        barrel("A", [0, 0.45, 0], [0.62, 0.30, 0.12]),
        barrel("B", [0.62, 0.45, 0.18], [0.20, 0.34, 0.55]),
        barrel("C", [0.25, 0.45, -0.6], [0.58, 0.52, 0.16]),
        barrel("Fallen", [-0.75, 0.3, 0.45], [0.55, 0.24, 0.12], rotation=[90, 30, 0]),
    ]}


def prop_fire_barrel():
    """A barrel with a fire in it: the light the night level is lit by between the headlamps."""
    return {"name": "FireBarrel", "components": [solid([0.7, 1.0, 0.7], [0, 0.5, 0])], "children": [
        barrel("Barrel", [0, 0.45, 0], [0.30, 0.22, 0.18]),
        part("Embers", [0, 0.88, 0], [mesh("Cylinder", [0.52, 0.06, 0.52], [1.0, 0.45, 0.12], emissive=[1.6, 0.55, 0.1], segments=12, shadows=False)]),
        part("Flame", [0, 1.15, 0], [mesh("Sphere", [0.42, 0.6, 0.42], [1.0, 0.62, 0.2], emissive=[2.0, 0.9, 0.25], segments=10, shadows=False)]),
        part("Glow", [0, 1.6, 0], [{"type": "Light", "kind": "Point", "color": [1.0, 0.55, 0.22], "intensity": 3.0, "range": 14, "glowSize": 1.2}]),
    ]}


def prop_dead_tree():
    limbs = [
        ("Limb1", [0.2, 2.6, 0], [0.14, 1.6, 0.14], [0, 0, -38]),
        ("Limb2", [-0.3, 3.1, 0.1], [0.12, 1.4, 0.12], [10, 0, 42]),
        ("Limb3", [0.05, 3.7, -0.2], [0.09, 1.1, 0.09], [-35, 0, 8]),
        ("Twig", [0.75, 3.2, 0], [0.06, 0.8, 0.06], [0, 0, -70]),
    ]
    children = [part("Trunk", [0, 1.7, 0], [mesh("Cylinder", [0.34, 3.4, 0.34], BARK, segments=10)], rotation=[0, 0, 3])]
    children += [part(n, p, [mesh("Cylinder", sz, [0.40, 0.33, 0.26], segments=8)], rotation=r) for n, p, sz, r in limbs]
    children.append(part("Root", [0, 0.12, 0], [mesh("Cylinder", [0.7, 0.25, 0.7], [0.32, 0.26, 0.2], segments=10)]))
    return {"name": "DeadTree", "components": [solid([0.5, 4.0, 0.5], [0, 2.0, 0])], "children": children}


def prop_tree():
    green, deep = [0.24, 0.44, 0.18], [0.18, 0.36, 0.14]
    return {"name": "Tree", "components": [solid([0.6, 4.0, 0.6], [0, 2.0, 0])], "children": [
        part("Trunk", [0, 1.5, 0], [mesh("Cylinder", [0.4, 3.0, 0.4], BARK, segments=10)]),
        part("Crown", [0, 3.9, 0], [mesh("Sphere", [3.4, 2.8, 3.4], green, segments=12)]),
        part("CrownSide", [0.9, 3.3, 0.5], [mesh("Sphere", [2.0, 1.7, 2.0], deep, segments=10)]),
        part("CrownTop", [-0.4, 4.9, -0.3], [mesh("Sphere", [1.8, 1.4, 1.8], [0.28, 0.50, 0.20], segments=10)]),
    ]}


def prop_bush():
    """Low scrub the car drives through: no collider."""
    return {"name": "Bush", "components": [], "children": [
        part("A", [0, 0.35, 0], [mesh("Sphere", [1.5, 0.8, 1.3], [0.30, 0.42, 0.18], segments=10)]),
        part("B", [0.6, 0.3, 0.3], [mesh("Sphere", [0.9, 0.6, 0.9], [0.36, 0.46, 0.20], segments=8)]),
        part("C", [-0.5, 0.25, -0.3], [mesh("Sphere", [0.8, 0.5, 0.8], [0.26, 0.38, 0.16], segments=8)]),
    ]}


def prop_dry_bush():
    """Desert scrub: thin, pale, no collider."""
    twigs = [part("Twig%d" % i, [0.0, 0.35, 0.0], [mesh("Cylinder", [0.05, 0.9, 0.05], [0.55, 0.45, 0.30], segments=6)],
                  rotation=[30 * math.cos(i * 1.3), i * 47, 30 * math.sin(i * 1.3)]) for i in range(6)]
    twigs.append(part("Tuft", [0, 0.2, 0], [mesh("Sphere", [0.9, 0.35, 0.9], [0.58, 0.52, 0.32], segments=8)]))
    return {"name": "DryBush", "components": [], "children": twigs}


def prop_cactus():
    green = [0.30, 0.45, 0.24]
    return {"name": "Cactus", "components": [solid([0.5, 3.0, 0.5], [0, 1.5, 0])], "children": [
        part("Stem", [0, 1.45, 0], [mesh("Capsule", [0.5, 2.9, 0.5], green, segments=12)]),
        part("ArmL", [-0.55, 1.3, 0], [mesh("Capsule", [0.3, 0.6, 0.3], green, segments=10)], rotation=[0, 0, 90]),
        part("ArmLUp", [-0.75, 1.75, 0], [mesh("Capsule", [0.3, 1.0, 0.3], green, segments=10)]),
        part("ArmR", [0.5, 1.8, 0], [mesh("Capsule", [0.26, 0.5, 0.26], green, segments=10)], rotation=[0, 0, 90]),
        part("ArmRUp", [0.68, 2.15, 0], [mesh("Capsule", [0.26, 0.8, 0.26], green, segments=10)]),
    ]}


def prop_tyre_pile():
    tyres = [part("Tyre%d" % i, [0.05 * (i % 2), 0.15 + 0.3 * i, 0.04 * (i % 3)],
                  [mesh("Cylinder", [1.0, 0.3, 1.0], TYRE, segments=16)], rotation=[4 * (i % 2), 0, 3 * (i % 3 - 1)]) for i in range(4)]
    tyres.append(part("Loose", [1.0, 0.5, 0.2], [mesh("Cylinder", [1.0, 0.3, 1.0], TYRE, segments=16)], rotation=[0, 20, 75]))
    return {"name": "TyrePile", "components": [solid([1.1, 1.2, 1.1], [0, 0.6, 0])], "children": tyres}


def prop_wreck_sign():
    """A bent road sign on a post, the hazard stripes faded."""
    return {"name": "Sign", "components": [solid([0.2, 2.4, 0.2], [0, 1.2, 0])], "children": [
        part("Post", [0, 1.2, 0], [mesh("Cylinder", [0.1, 2.4, 0.1], STEEL, segments=8)], rotation=[0, 0, 6]),
        part("Board", [0.22, 2.25, 0], [mesh("Box", [1.1, 0.7, 0.05], [0.85, 0.75, 0.25], pattern="Hazard", scale=0.8)], rotation=[0, 0, 12]),
    ]}


def prop_start_gate():
    red, dark = [0.80, 0.22, 0.12], [0.15, 0.15, 0.16]
    return {"name": "StartGate", "components": [], "children": [
        part("PillarLeft", [-6.8, 2.5, 0], [{"type": "BoxCollider", "size": [0.6, 7.0, 0.6]}, mesh("Box", [0.6, 7.0, 0.6], red)]),
        part("PillarRight", [6.8, 2.5, 0], [{"type": "BoxCollider", "size": [0.6, 7.0, 0.6]}, mesh("Box", [0.6, 7.0, 0.6], red)]),
        part("Beam", [0, 6.0, 0], [mesh("Box", [14.2, 0.6, 0.5], dark)]),
        part("Banner", [0, 5.3, 0], [mesh("Box", [10.0, 0.9, 0.12], [1, 1, 1], pattern="Checker", scale=1.8)]),
    ]}


PROP_TEMPLATES = {
    "Rock": prop_rock, "Boulder": prop_boulder, "ScrapPile": prop_scrap_pile, "CarHulk": prop_car_hulk,
    "Barrels": prop_barrels, "FireBarrel": prop_fire_barrel, "DeadTree": prop_dead_tree, "Tree": prop_tree,
    "Bush": prop_bush, "DryBush": prop_dry_bush, "Cactus": prop_cactus, "TyrePile": prop_tyre_pile,
    "Sign": prop_wreck_sign, "StartGate": prop_start_gate,
}
# Metres from a prop's centre to its farthest part, to keep props off the road and apart.
PROP_RADIUS = {"Rock": 1.3, "Boulder": 2.6, "ScrapPile": 1.8, "CarHulk": 2.3, "Barrels": 1.0, "FireBarrel": 0.5,
               "DeadTree": 1.2, "Tree": 1.9, "Bush": 0.9, "DryBush": 0.6, "Cactus": 0.9, "TyrePile": 1.2, "Sign": 0.7}


# --- The four levels ---

LEVELS = [
    dict(
        name="Level1", mood="dusty desert afternoon", seed=101,
        terrain=dict(size=256, resolution=161, height=8.0, roughness=0.35, featureSize=95, roadWidth=9.0,
                     roadShoulder=7.0, roadDepth=0.3,
                     colorLow=[0.78, 0.64, 0.44], colorHigh=[0.70, 0.50, 0.32], roadColor=[0.48, 0.41, 0.34]),
        road=[(40, 22), (48, 60), (78, 96), (74, 138), (104, 172), (150, 168), (186, 186), (206, 222)],
        maxGrade=0.12,
        look=dict(sun=[42, -55, 0], sunColour=[1.0, 0.90, 0.72], sunIntensity=1.2,
                  skyZenith=[0.30, 0.50, 0.80], skyHorizon=[0.90, 0.80, 0.62], fogColor=[0.88, 0.78, 0.60],
                  fogStart=70, fogEnd=360, ambient=[0.50, 0.45, 0.38]),
        props=dict(count=76, mix={"Rock": 14, "Boulder": 5, "DryBush": 16, "Cactus": 12, "DeadTree": 8, "CarHulk": 5,
                                  "ScrapPile": 4, "Barrels": 5, "TyrePile": 4, "Sign": 3}),
        dressing=[("CarHulk", 10.5, 9), ("Cactus", -10, 3), ("Barrels", -10.5, 17), ("Rock", 11, 27)],
        pickups=24, firstPickup="Motor",
        enemies={"Zombie": 6},
    ),
    dict(
        name="Level2", mood="green hills", seed=202,
        terrain=dict(size=304, resolution=191, height=14.0, roughness=0.45, featureSize=115, roadWidth=8.5,
                     roadShoulder=7.0, roadDepth=0.3,
                     colorLow=[0.30, 0.44, 0.20], colorHigh=[0.42, 0.56, 0.26], roadColor=[0.50, 0.41, 0.30]),
        road=[(36, 26), (60, 70), (108, 92), (160, 84), (206, 112), (204, 160), (160, 190), (128, 226), (150, 262),
              (210, 268), (262, 246)],
        maxGrade=0.14,
        look=dict(sun=[50, -30, 0], sunColour=[1.0, 0.97, 0.90], sunIntensity=1.15,
                  skyZenith=[0.22, 0.45, 0.82], skyHorizon=[0.74, 0.84, 0.92], fogColor=[0.72, 0.82, 0.88],
                  fogStart=90, fogEnd=420, ambient=[0.42, 0.46, 0.48]),
        props=dict(count=110, mix={"Tree": 30, "Bush": 26, "Rock": 16, "Boulder": 8, "DeadTree": 6, "CarHulk": 6,
                                   "Barrels": 5, "TyrePile": 5, "ScrapPile": 4, "Sign": 4}),
        dressing=[("Tree", -11, 2), ("Tree", 12, 15), ("Bush", -9.5, 19), ("Rock", 11, 30)],
        pickups=30, firstPickup="Turbo",
        enemies={"Zombie": 8, "Alien": 5},
    ),
    dict(
        name="Level3", mood="night with fog", seed=303,
        terrain=dict(size=352, resolution=221, height=18.0, roughness=0.6, featureSize=115, roadWidth=8.0,
                     roadShoulder=6.5, roadDepth=0.3,
                     colorLow=[0.28, 0.33, 0.28], colorHigh=[0.34, 0.38, 0.33], roadColor=[0.66, 0.62, 0.56]),
        road=[(40, 30), (44, 84), (90, 112), (150, 96), (210, 72), (272, 84), (306, 130), (276, 176), (214, 184),
              (160, 206), (150, 256), (196, 296), (262, 300), (310, 318)],
        maxGrade=0.16,
        look=dict(sun=[40, 20, 0], sunColour=[0.62, 0.70, 0.95], sunIntensity=0.6,
                  skyZenith=[0.015, 0.02, 0.05], skyHorizon=[0.12, 0.14, 0.20], fogColor=[0.12, 0.14, 0.19],
                  fogStart=15, fogEnd=140, ambient=[0.24, 0.27, 0.36]),
        props=dict(count=122, mix={"DeadTree": 26, "Rock": 18, "Boulder": 8, "CarHulk": 12, "FireBarrel": 12,
                                   "Barrels": 10, "ScrapPile": 10, "TyrePile": 8, "Sign": 8, "Bush": 10}),
        dressing=[("FireBarrel", -8.5, 1), ("CarHulk", 11, 13), ("DeadTree", -11, 21), ("FireBarrel", 9, 29)],
        pickups=34, firstPickup="Steel",
        enemies={"Zombie": 10, "Alien": 7, "Robot": 5},
    ),
    dict(
        name="Level4", mood="rusty wasteland at dusk", seed=404,
        terrain=dict(size=400, resolution=251, height=22.0, roughness=0.75, featureSize=120, roadWidth=8.0,
                     roadShoulder=6.0, roadDepth=0.3,
                     colorLow=[0.50, 0.32, 0.20], colorHigh=[0.44, 0.34, 0.27], roadColor=[0.56, 0.48, 0.40]),
        road=[(40, 36), (96, 44), (160, 64), (226, 50), (300, 62), (350, 100), (330, 150), (262, 160), (196, 150),
              (130, 170), (90, 214), (112, 262), (176, 270), (240, 262), (300, 284), (330, 330), (290, 362),
              (226, 366)],
        maxGrade=0.18,
        look=dict(sun=[11, -70, 0], sunColour=[1.0, 0.56, 0.30], sunIntensity=0.95,
                  skyZenith=[0.24, 0.18, 0.32], skyHorizon=[0.92, 0.50, 0.28], fogColor=[0.70, 0.40, 0.26],
                  fogStart=50, fogEnd=300, ambient=[0.52, 0.38, 0.32]),
        props=dict(count=140, mix={"ScrapPile": 26, "CarHulk": 22, "Barrels": 16, "TyrePile": 16, "Rock": 16,
                                   "Boulder": 8, "DeadTree": 14, "FireBarrel": 8, "Sign": 10, "DryBush": 4}),
        dressing=[("CarHulk", -11, 5), ("ScrapPile", 11.5, 11), ("TyrePile", -10, 23), ("Barrels", 10.5, 30)],
        pickups=38, firstPickup="Suspension",
        enemies={"Zombie": 12, "Alien": 9, "Robot": 8},
    ),
]

START_S = 14.0          # m along the road where the cars stand
FINISH_BACK = 24.0      # m of road left beyond the finish line
CAR_LIFT = 0.9          # m above the road for the cars' origin (they settle on their springs)
PICKUP_LIFT = 1.0       # m above the road
FIRST_PICKUP_AHEAD = 18.0  # m in front of the cars: the one a run collects first


def choose_seed(level):
    """The first seed from the level's own at which the road is nowhere steeper than allowed."""
    t = dict(level["terrain"])
    path = Path(catmull_rom(level["road"], 8.0))
    t["road"] = [list(p) for p in path.points]
    for seed in range(level["seed"], level["seed"] + 400):
        t["seed"] = seed
        along, across = road_grades(Ground(t), path)
        if max(along, across) <= level["maxGrade"]:
            return seed, along, across
    raise SystemExit("%s: no seed keeps the road under a grade of %.2f" % (level["name"], level["maxGrade"]))


def terrain_object(t):
    return {"name": "Terrain", "position": [0, 0, 0], "components": [
        {"type": "Terrain", **t}, {"type": "HeightfieldCollider"}]}


def surroundings(t, ground):
    """The plain beyond the terrain, a ring of four planes just below the terrain's lowest edge,
    so the world ends in a plateau's rim fading into the fog rather than in the sky. Each
    carries a kinematic floor that catches a car driven over the rim without putting the plain
    into the navigation mesh (bodies' colliders are left out of it)."""
    size, reach = t["size"], 1200.0
    last = ground.n - 1
    edge = [ground.sample(i, j) for i in range(ground.n) for j in (0, last)]
    edge += [ground.sample(j, i) for i in range(ground.n) for j in (0, last)]
    y = min(edge) - 0.4
    strips = [("South", size / 2, -reach / 2, size + 2 * reach, reach), ("North", size / 2, size + reach / 2, size + 2 * reach, reach),
              ("West", -reach / 2, size / 2, reach, size), ("East", size + reach / 2, size / 2, reach, size)]
    return {"name": "Plain", "position": [0, y, 0], "children": [
        {"name": name, "position": [x, 0, z], "components": [
            mesh("Plane", [w, 1, d], t["colorLow"], pattern="Grain", scale=16, shadows=False),
            {"type": "RigidBody", "isKinematic": True, "useGravity": False, "mass": 1000},
            {"type": "BoxCollider", "size": [w, 1, d], "center": [0, -0.5, 0]}]} for name, x, z, w, d in strips]}


def place_props(level, ground, path, rng, taken):
    t = level["terrain"]
    size = t["size"]
    keep_off = t["roadWidth"] / 2 + t["roadShoulder"] + 1.5
    kinds = [k for k, n in level["props"]["mix"].items() for _ in range(n)]
    rng.shuffle(kinds)
    kinds = kinds[:level["props"]["count"]]
    placed = []
    start = path.at(START_S)
    finish = path.at(path.length - FINISH_BACK)
    for kind in kinds:
        r = PROP_RADIUS[kind]
        for _ in range(200):
            s = rng.uniform(0, path.length)
            x, z, dx, dz = path.at(s)
            side = rng.choice([-1, 1])
            off = keep_off + r + rng.expovariate(1 / 14.0)
            px, pz = x + dz * off * side, z - dx * off * side
            if not (8 < px < size - 8 and 8 < pz < size - 8):
                continue
            if ground.road_distance(px, pz) < keep_off + r:
                continue
            if any(math.dist((px, pz), (q[1], q[2])) < r + q[3] + 1.5 for q in placed + taken):
                continue
            if min(math.dist((px, pz), start[:2]), math.dist((px, pz), finish[:2])) < 12 + r:
                continue
            break
        else:
            continue
        # Sunk to the lowest ground under it, so nothing hangs over a slope.
        y = min(ground.height(px + ox * r, pz + oz * r) for ox, oz in ((0, 0), (1, 0), (-1, 0), (0, 1), (0, -1))) - 0.08
        placed.append((kind, px, pz, r, y, rng.uniform(0, 360), path.nearest_s(px, pz)))
    # Ordered along the road, so keeping every fourth at low detail still spreads them along it.
    placed.sort(key=lambda q: q[6])
    return [{"template": "props/" + kind, "name": "%s%d" % (kind, i), "position": [px, y, pz], "rotation": [0, yaw, 0]}
            for i, (kind, px, pz, r, y, yaw, _) in enumerate(placed)]


def start_dressing(level, ground, path):
    """A few props by the start that every detail setting keeps: the first thing the player sees."""
    objs = []
    for i, (kind, lateral, ahead) in enumerate(level["dressing"]):
        x, z, dx, dz = path.at(START_S + ahead)
        px, pz = x + dz * lateral, z - dx * lateral
        r = PROP_RADIUS[kind]
        y = min(ground.height(px + ox * r, pz + oz * r) for ox, oz in ((0, 0), (1, 0), (-1, 0), (0, 1), (0, -1))) - 0.08
        objs.append({"template": "props/" + kind, "name": "%s%d" % (kind, i), "position": [px, y, pz],
                     "rotation": [0, (i * 137 + 40) % 360, 0]})
    return objs


def place_pickups(level, ground, path, rng):
    n = level["pickups"]
    first = level["firstPickup"]
    kinds = [first]
    while len(kinds) < n:
        batch = list(KINDS)
        rng.shuffle(batch)
        kinds += batch
    kinds = kinds[:n]
    # Nothing else of the first kind until the run is well past the first one.
    if first in kinds[1:3]:
        for i in (1, 2):
            if kinds[i] == first:
                kinds[i], kinds[-1] = kinds[-1], kinds[i]
    objs = []
    s0 = START_S + FIRST_PICKUP_AHEAD
    span = path.length - FINISH_BACK - 20 - s0
    for i, kind in enumerate(kinds):
        s = s0 + span * i / (n - 1) if i else s0
        if i:
            s += rng.uniform(-0.3, 0.3) * span / n
        x, z, dx, dz = path.at(s)
        lateral = rng.uniform(-2.2, 2.2)
        px, pz = x + dz * lateral, z - dx * lateral
        if i == 0:
            # Straight ahead of the cars, so driving off with the wheel centred collects it.
            sx, sz, sdx, sdz = path.at(START_S)
            px, pz = sx + sdx * FIRST_PICKUP_AHEAD, sz + sdz * FIRST_PICKUP_AHEAD
        objs.append({"template": "pickups/" + kind, "name": "%s%d" % (kind, i),
                     "position": [px, ground.height(px, pz) + PICKUP_LIFT, pz]})
    assert set(kinds) == set(KINDS), "every kind of component lies on the road"
    return objs


def enemy_template(kind):
    path = os.path.join(ENEMIES, kind + ".json")
    if not os.path.exists(path):
        return None
    with open(path) as f:
        return json.load(f)


def place_enemies(level, ground, path, rng, props):
    t = level["terrain"]
    size = t["size"]
    objs = []
    taken = [(p["position"][0], p["position"][2]) for p in props]
    for kind, count in level["enemies"].items():
        template = enemy_template(kind)
        if template is None:
            print("  %s: no template enemies/%s yet; left out" % (level["name"], kind))
            continue
        # The creature's origin is its body's centre, this high above its feet.
        lift = next((c.get("baseOffset", 0.0) for c in template["components"] if c["type"] == "NavAgent"), 0.0) + 0.05
        for i in range(count):
            for _ in range(200):
                # Spread over the road after the first stretch, so the start is quiet.
                s = rng.uniform(70, path.length - FINISH_BACK)
                x, z, dx, dz = path.at(s)
                side = rng.choice([-1, 1])
                off = rng.uniform(t["roadWidth"] / 2 + 4, t["roadWidth"] / 2 + 22)
                px, pz = x + dz * off * side, z - dx * off * side
                if 10 < px < size - 10 and 10 < pz < size - 10 and all(math.dist((px, pz), q) > 3 for q in taken):
                    break
            taken.append((px, pz))
            yaw = yaw_of(x - px, z - pz)  # facing the road
            objs.append({"template": "enemies/" + kind, "name": "%s%d" % (kind, i),
                         "position": [px, ground.height(px, pz) + lift, pz], "rotation": [0, yaw, 0]})
    return objs


def build_level(level):
    rng = random.Random(level["seed"])
    seed, along, across = choose_seed(level)
    t = dict(level["terrain"])
    path = Path(catmull_rom(level["road"], 8.0))
    t["road"] = [[round(p[0], 2), round(p[1], 2)] for p in path.points]
    t["seed"] = seed
    t = {k: t[k] for k in ["size", "resolution", "height", "seed", "roughness", "featureSize", "road", "roadWidth",
                           "roadShoulder", "roadDepth", "colorLow", "colorHigh", "roadColor"]}
    ground = Ground(t)
    path = Path([tuple(p) for p in t["road"]])

    sx, sz, sdx, sdz = path.at(START_S)
    start_yaw = yaw_of(sdx, sdz)
    start_y = ground.height(sx, sz) + CAR_LIFT
    fs = path.length - FINISH_BACK
    fx, fz, fdx, fdz = path.at(fs)
    ahead = path.at(fs + 3)
    behind = path.at(fs - 3)
    pitch = -math.degrees(math.atan2(ground.height(ahead[0], ahead[1]) - ground.height(behind[0], behind[1]), 6.0))
    gate = path.at(START_S + 6)

    cars = [{"template": "cars/" + name, "name": name, "active": False, "position": [sx, start_y, sz],
             "rotation": [0, start_yaw, 0], "set": {"#Vehicle": {"gameOverMenu": GAME_OVER_PANEL}}} for name in STATS]
    n = len(cars)
    look = level["look"]
    dressing = start_dressing(level, ground, path)
    props = place_props(level, ground, path, rng, [(o["template"], o["position"][0], o["position"][2],
                                                     PROP_RADIUS[o["template"][6:]]) for o in dressing])
    pickups = place_pickups(level, ground, path, rng)
    enemies = place_enemies(level, ground, path, rng, props)
    back = (sx - sdx * 8, start_y + 2.5, sz - sdz * 8)

    objects = [
        {"name": "Sun", "rotation": look["sun"], "components": [
            {"type": "Light", "kind": "Directional", "intensity": look["sunIntensity"], "color": look["sunColour"], "shadows": True},
            {"type": "SceneLook", **{k: look[k] for k in ["skyZenith", "skyHorizon", "fogColor", "fogStart", "fogEnd", "ambient"]}}]},
        terrain_object(t),
        surroundings(t, ground),
        {"template": "props/StartGate", "name": "StartGate", "position": [gate[0], ground.height(gate[0], gate[1]) - 0.5, gate[1]],
         "rotation": [0, yaw_of(gate[2], gate[3]), 0]},
        {"template": "level/Finish", "name": "Finish", "position": [fx, ground.height(fx, fz) + 0.04, fz],
         "rotation": [pitch, yaw_of(fdx, fdz), 0], "set": {"#LevelEnd": {"endScreenCanvas": "/EndScreen"}}},
        {"name": "StartScenery", "components": [{"type": "MeshGroup"}], "children": dressing},
        {"name": "Props", "components": [{"type": "DetailController"}, {"type": "MeshGroup"}], "children": props},
        {"name": "Pickups", "children": pickups},
        {"name": "Enemies", "children": enemies},
        {"name": "Cars", "children": cars},
        {"name": "Cameras", "children": chase_cameras()},
        {"name": "MainCamera", "position": list(back), "rotation": [10, start_yaw, 0], "components": [
            {"type": "SceneCamera", "fieldOfView": 60, "nearPlane": 0.2, "farPlane": 700},
            {"type": "CameraBrain", "blendTime": 0.5},
            {"type": "AudioListener"}]},
        {"name": "Game", "components": [
            {"type": "VehicleController",
             "tpsCameras": ["/Cameras/Tps"] * n, "rightCameras": ["/Cameras/Right"] * n, "leftCameras": ["/Cameras/Left"] * n,
             "vehicles": ["/Cars/" + c for c in STATS]}]},
        {"name": "Music", "components": [
            {"type": "AudioSource", "loop": False, "playOnAwake": False, "spatial": False, "volume": 0.25},
            {"type": "MusicController", "audioClips": ["music_level1", "music_level2", "music_level3", "music_level4"]}]},
        {"name": "Navigation", "components": [{"type": "NavMeshSurface", "cellSize": 0.4, "cellHeight": 0.2}]},
        {"template": "ui/LevelCanvas", "name": "Canvas"},
        {"template": "ui/EndScreen", "name": "EndScreen"},
        {"name": "DesktopControls", "components": [{"type": "DesktopControls", "menu": "/Canvas/PauseMenu"}]},
    ]
    if not enemies:
        objects = [o for o in objects if o["name"] != "Enemies"]
    # A physics step every frame at 60 frames a second, so the car moves as smoothly as it is
    # drawn (kept unrounded: a step a hair longer than the frame drops one now and then).
    scene = {"settings": {"fixedDeltaTime": 1 / 60}, **rounded({"objects": objects})}
    out = os.path.join(SCENES, level["name"] + ".json")
    with open(out, "w") as f:
        f.write(compact(scene) + "\n")
    print("%s (%s): road %.0f m, seed %d, grade %.2f along / %.2f across, clearance %.0f m, "
          "%d props, %d pickups, %d enemies" % (level["name"], level["mood"], path.length, seed, along, across,
                                                self_clearance(path), len(props), len(pickups), len(enemies)))


def write_props():
    os.makedirs(PROPS, exist_ok=True)
    for name, make in PROP_TEMPLATES.items():
        with open(os.path.join(PROPS, name + ".json"), "w") as f:
            f.write(compact(rounded(make())) + "\n")


def main():
    """make_levels.py [--without-enemies] [LevelN ...]: every level, or the ones named."""
    args = sys.argv[1:]
    if "--without-enemies" in args:
        args.remove("--without-enemies")
        for level in LEVELS:
            level["enemies"] = {}
    write_props()
    for level in LEVELS:
        if not args or level["name"] in args:
            build_level(level)


if __name__ == "__main__":
    main()

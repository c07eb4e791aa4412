"""What lies on and along a level's road: edge posts, bend boards and finish masts that make the
road readable, ramps and obstacles, fuel cans, rows of pickups, and the enemies (scouts beside
the road, hordes on it) with the level's values for them.

Everything is placed by distance along the road (s, metres) and a lateral offset (metres to the
right of the centre line, looking along the road)."""
import math

from level_props import PROP_RADIUS, RAMP_WIDTH
from level_road import yaw_of

PICKUP_LIFT = 1.0   # m above the road
# m an obstacle reaches across the road when set down along it (a wreck lies lengthways).
OBSTACLE_HALF_WIDTH = {"CarHulk": 1.1, "Barrels": 0.9, "TyrePile": 0.7, "Rock": 1.2}
ROW_SPACING = 4.5   # m between the pickups of one row
RAMP_LIP_AHEAD = 5.4  # m from a ramp's origin to its lip, along the road


def point(path, s, lateral):
    """World (x, z) at `s` along the road, `lateral` metres to its right, and the road's yaw."""
    x, z, dx, dz = path.at(s)
    return x + dz * lateral, z - dx * lateral, yaw_of(dx, dz)


def bend(path, s, span=25.0):
    """Signed turn of the road over the next `span` metres, radians: > 0 turns right."""
    _, _, ax, az = path.at(s)
    _, _, bx, bz = path.at(s + span)
    return math.atan2(ax * bz - az * bx, ax * bx + az * bz) * -1.0


def is_straight(path, s, before=14.0, after=40.0, limit=0.2):
    return all(abs(bend(path, s + k, 10.0)) < limit for k in range(int(-before), int(after), 5))


class Spots:
    """Stretches of road already used, so ramps, obstacles, cans and rows keep apart."""

    def __init__(self):
        self._taken = []

    def free(self, s, reach):
        return all(abs(s - t) > reach + r for t, r in self._taken)

    def take(self, s, reach):
        self._taken.append((s, reach))


def ground_y(ground, x, z, radius):
    """The lowest ground under a prop's footprint, so nothing hangs over a slope."""
    return min(ground.height(x + ox * radius, z + oz * radius) for ox, oz in ((0, 0), (1, 0), (-1, 0), (0, 1), (0, -1)))


def road_markers(ground, path, t, start_s, finish_s):
    """Posts on both edges every 14 m, and chevron boards on the outside of every bend."""
    edge = t["roadWidth"] / 2 + 0.9
    objs = []
    s = start_s + 10
    while s < finish_s - 4:
        for side in (-1, 1):
            x, z, yaw = point(path, s, edge * side)
            objs.append({"template": "props/MarkerPost", "name": "Post%d" % len(objs),
                         "position": [x, ground.height(x, z) - 0.05, z], "rotation": [0, yaw, 0]})
        s += 14.0
    boards, s, last = [], start_s + 20, -1e9
    while s < finish_s - 10:
        turn = bend(path, s + 10)
        if abs(turn) > 0.35 and s - last > 11:
            # Outside of the bend, turned to face the car coming up to it.
            side = -1 if turn > 0 else 1
            x, z, yaw = point(path, s + 10, (t["roadWidth"] / 2 + 2.6) * side)
            boards.append({"template": "props/BendBoard", "name": "Bend%d" % len(boards),
                           "position": [x, ground.height(x, z) - 0.05, z], "rotation": [0, yaw + 180, 0]})
            last = s
        s += 4.0
    return objs, boards


def finish_masts(ground, path, t, finish_s):
    objs = []
    for i, side in enumerate((-1, 1)):
        x, z, yaw = point(path, finish_s, (t["roadWidth"] / 2 + 1.8) * side)
        objs.append({"template": "props/FinishMast", "name": "FinishMast%d" % i,
                     "position": [x, ground.height(x, z) - 0.1, z], "rotation": [0, yaw, 0]})
    return objs


def place_ramps(level, ground, path, rng, spots, first_s, last_s):
    """Kickers on one half of the road on straights: jump, or drive round on the other half."""
    objs, lips = [], []
    # The ramp's inner edge stays clear of a car on the centre line.
    half = level["terrain"]["roadWidth"] / 2 - RAMP_WIDTH / 2 - 0.05
    n = level["ramps"]
    for i in range(n):
        for _ in range(120):
            s = first_s + (last_s - first_s) * (i + rng.uniform(0.25, 0.75)) / n
            if is_straight(path, s, before=12.0, after=30.0, limit=0.13) and spots.free(s, 30):
                break
        else:
            continue
        side = rng.choice([-1, 1])
        x, z, yaw = point(path, s, half * side)
        # Set on the lowest ground under its foot, so no corner of the foot stands proud.
        foot = [point(path, s - RAMP_LIP_AHEAD, half * side + w) for w in (-RAMP_WIDTH / 2, 0.0, RAMP_WIDTH / 2)]
        y = min(ground.height(fx, fz) for fx, fz, _ in foot)
        objs.append({"template": "props/Ramp", "name": "Ramp%d" % i, "position": [x, y, z], "rotation": [0, yaw, 0]})
        spots.take(s, 30)
        lips.append((s + RAMP_LIP_AHEAD, half * side))
    return objs, lips


def place_obstacles(level, ground, path, rng, spots, first_s, last_s):
    """Wrecks, barrels, tyres and rocks on one half of the road: hit one and it is a crash."""
    kinds = level["obstacles"]
    objs = []
    half = level["terrain"]["roadWidth"] / 2
    for i, kind in enumerate(kinds):
        r = OBSTACLE_HALF_WIDTH[kind]
        for _ in range(200):
            s = rng.uniform(first_s, last_s)
            # On straights: in a bend the line a driver takes cuts across the road.
            if spots.free(s, 14) and is_straight(path, s, before=12.0, after=16.0):
                break
        else:
            continue
        side = rng.choice([-1, 1])
        # Half on the shoulder: it blocks one half of the road and leaves the centre line free.
        lateral = (half - r * 0.5) * side
        x, z, yaw = point(path, s, lateral)
        objs.append({"template": "props/" + kind, "name": "Obstacle%d" % i,
                     "position": [x, ground_y(ground, x, z, PROP_RADIUS[kind]) - 0.08, z],
                     "rotation": [0, yaw + rng.uniform(-10, 10), 0]})
        spots.take(s, 14)
    return objs


def place_fuel_cans(level, ground, path, spots):
    """The level's cans, (s, fuel) each: how much a run may refuel, and where."""
    objs = []
    for i, (s, fuel) in enumerate(level["fuelCans"]):
        # The nearest free stretch, so a can never sits in front of a ramp or an obstacle.
        for shift in (0, 8, -8, 16, -16, 24, -24, 32, -32):
            if spots.free(s + shift, 5):
                s += shift
                break
        x, z, _ = point(path, s, 0.0)
        objs.append({"template": "pickups/FuelCan", "name": "FuelCan%d" % i,
                     "position": [x, ground.height(x, z) + 1.0, z], "set": {"#FuelCan": {"fuel": fuel}}})
        spots.take(s, 5)
    return objs


def pickup(kind, index, x, y, z):
    return {"template": "pickups/" + kind, "name": "%s%d" % (kind, index), "position": [x, y, z]}


def place_pickup_rows(level, ground, path, rng, spots, first_s, last_s, lips, hordes):
    """Rows of one kind on the racing line; the rich rows lie on the risky lines: in the air
    beyond a ramp's lip and in the middle of a horde."""
    rows = [kind for kind, n in level["pickupRows"].items() for _ in range(n)]
    rng.shuffle(rows)
    per_row = level["rowLength"]
    objs = []
    # The first row straight ahead of the cars, so driving off with the wheel centred collects it.
    first = level["firstPickup"]
    rows.remove(first)
    for k in range(per_row):
        x, z, _ = point(path, first_s + k * ROW_SPACING, 0.0)
        objs.append(pickup(first, len(objs), x, ground.height(x, z) + PICKUP_LIFT, z))
    span = last_s - first_s - 40
    for i, kind in enumerate(rows):
        s = first_s + 40 + span * (i + 0.5) / len(rows)
        reach = per_row * ROW_SPACING / 2
        for shift in (0, 6, -6, 12, -12, 18, -18, 24, -24, 30, -30):
            if spots.free(s + shift + reach, reach):
                s += shift
                break
        lateral = rng.uniform(-1.6, 1.6)
        for k in range(per_row):
            x, z, _ = point(path, s + k * ROW_SPACING, lateral)
            objs.append(pickup(kind, len(objs), x, ground.height(x, z) + PICKUP_LIFT, z))
        spots.take(s + per_row * ROW_SPACING / 2, per_row * ROW_SPACING / 2)
    for lip_s, lateral in lips:
        kind = level["airKind"]
        for k, (ahead, lift) in enumerate(((6, 2.6), (10, 2.8), (14, 2.4))):
            x, z, _ = point(path, lip_s + ahead, lateral)
            objs.append(pickup(kind, len(objs), x, ground.height(x, z) + lift, z))
    for s, _ in hordes:
        kind = level["hordeKind"]
        for k in range(3):
            x, z, _ = point(path, s - 3 + k * 3.0, 0.0)
            objs.append(pickup(kind, len(objs), x, ground.height(x, z) + PICKUP_LIFT, z))
    return objs


def enemy_values(level, kind):
    """The level's values for one kind: the behaviour's fields and the agent's speed."""
    v = dict(level["enemyValues"][kind])
    speed = v.pop("speed")
    return {"#" + kind: v, "#NavAgent": {"speed": speed, "stoppingDistance": v["stopRange"]}}


def place_enemies(level, ground, path, rng, templates, props, first_s, last_s):
    """Scouts beside the road that come for the car as it passes, and hordes standing on it."""
    t = level["terrain"]
    size = t["size"]
    taken = [(p["position"][0], p["position"][2]) for p in props]
    objs, hordes = [], []

    def put(kind, name, x, z, yaw):
        template = templates[kind]
        # The creature's origin is its body's centre, this high above its feet.
        lift = next((c.get("baseOffset", 0.0) for c in template["components"] if c["type"] == "NavAgent"), 0.0) + 0.05
        objs.append({"template": "enemies/" + kind, "name": name, "position": [x, ground.height(x, z) + lift, z],
                     "rotation": [0, yaw, 0], "set": enemy_values(level, kind)})
        taken.append((x, z))

    n_hordes, horde_size = level["hordes"]
    for h in range(n_hordes):
        s = first_s + 60 + (last_s - first_s - 100) * (h + 0.5) / n_hordes
        hordes.append((s, horde_size))
        for i in range(horde_size):
            lateral = (i - (horde_size - 1) / 2) * 1.1 + rng.uniform(-0.25, 0.25)
            x, z, yaw = point(path, s + rng.uniform(-2.5, 2.5), lateral)
            put("Zombie", "Horde%dZombie%d" % (h, i), x, z, yaw + 180)

    for kind, count in level["enemies"].items():
        near, far = level["scoutDistance"]
        for i in range(count):
            for _ in range(200):
                s = first_s + 40 + (last_s - first_s - 60) * (i + rng.uniform(0.1, 0.9)) / count
                side = rng.choice([-1, 1])
                off = rng.uniform(t["roadWidth"] / 2 + near, t["roadWidth"] / 2 + far)
                x, z, _ = point(path, s, off * side)
                if 12 < x < size - 12 and 12 < z < size - 12 and all(math.dist((x, z), q) > 3 for q in taken):
                    break
            rx, rz, _ = point(path, s, 0.0)
            put(kind, "%s%d" % (kind, i), x, z, yaw_of(rx - x, rz - z))
    return objs, hordes


# --- Short cuts ---

CUT_WIDTH = 6.0      # m, the flat part of a short cut (the road's shoulder blends it in)
# How far from the mouths' midpoint towards the hairpin's far point a cut bends: about a third
# splits the half turn into three even corners (off the road, at the bend, back on).
CUT_APEX = 0.33
# Where along a cut its obstacles stand, as fractions of its length: on the legs, never at the
# bend, where a car's line crosses the whole width.
CUT_OBSTACLE_AT = (0.28, 0.74, 0.15, 0.86)


def segment_point(a, b, u):
    d = math.dist(a, b)
    dx, dz = (b[0] - a[0]) / d, (b[1] - a[1]) / d
    return a[0] + dx * u, a[1] + dz * u, dx, dz


class Cut:
    """A short cut across the inside of a hairpin: off the road at s0, two straight legs over
    open ground by `apex`, back onto the road at s1."""

    def __init__(self, path, s0, s1, apex):
        self.s0, self.s1 = s0, s1
        self.a, self.c, self.apex = path.at(s0)[:2], path.at(s1)[:2], apex
        self.legs = [(self.a, apex), (apex, self.c)]
        self.length = sum(math.dist(p, q) for p, q in self.legs)
        self.saves = (s1 - s0) - self.length

    def at(self, u):
        """(x, z, dx, dz) `u` metres along the cut from its mouth."""
        first = math.dist(*self.legs[0])
        return segment_point(*self.legs[0], u) if u <= first else segment_point(*self.legs[1], u - first)

    def point(self, u, lateral):
        x, z, dx, dz = self.at(u)
        return x + dz * lateral, z - dx * lateral, yaw_of(dx, dz)

    def distance(self, x, z):
        from terrain_tool import segment_distance
        return min(segment_distance(x, z, p, q) for p, q in self.legs)

    def terrain_points(self):
        return [list(p) for leg in self.legs for p in leg]


def plan_cuts(level, path):
    """The level's short cuts, one across each hairpin it names (0 = the first turn). A hairpin's
    far point is where the serpentine puts it; the cut leaves `cutReach` metres before it."""
    r = level["road"]
    cuts = []
    for k in level.get("cuts", []):
        east = k % 2 == 0
        far = (r["x1"] + 0.42 * r["gap"] if east else r["x0"] - 0.42 * r["gap"], r["z0"] + (k + 0.5) * r["gap"])
        s_far = path.nearest_s(*far)
        reach = level.get("cutReach", 75.0)
        a, c = path.at(s_far - reach), path.at(s_far + reach)
        mx, mz = (a[0] + c[0]) / 2, (a[1] + c[1]) / 2
        cuts.append(Cut(path, s_far - reach, s_far + reach, (mx + (far[0] - mx) * CUT_APEX, mz + (far[1] - mz) * CUT_APEX)))
    return cuts


def cut_grade(ground, cut, step=4.0):
    """Steepest slope along a cut's flat part."""
    grade, u = 0.0, 0.0
    while u + step <= cut.length:
        x, z, _, _ = cut.at(u)
        x2, z2, _, _ = cut.at(u + step)
        grade = max(grade, abs(ground.height(x2, z2) - ground.height(x, z)) / step)
        u += step
    return grade


def off_cuts(objs, cuts, reach):
    """The objects standing clear of every cut's flat part and shoulder (`reach` m per template)."""
    return [o for o in objs if all(c.distance(o["position"][0], o["position"][2]) > reach(o) for c in cuts)]


def cut_dressing(level, ground, path, cuts, obstacles, templates):
    """What marks and fills each cut: green signs either side of its mouth and at its bend, the
    level's cut pickups on its line (two more on the road lead into it), obstacles half across it
    and creatures waiting by its bend."""
    signs, pickups, blocks, creatures = [], [], [], []
    for i, cut in enumerate(cuts):
        for u, laterals in ((5.0, (-1, 1)), (math.dist(*cut.legs[0]), (-1, 1))):
            for side in laterals:
                x, z, yaw = cut.point(u, (CUT_WIDTH / 2 + 0.9) * side)
                signs.append({"template": "props/CutSign", "name": "CutSign%d" % len(signs),
                              "position": [x, ground.height(x, z) - 0.05, z], "rotation": [0, yaw + 180, 0]})
        kind, n = level["cutPickups"]
        # The side of the road the cut leaves by, for the two that lead into it.
        _, _, dx, dz = path.at(cut.s0)
        ax, az, _, _ = cut.at(10.0)
        side = 1 if (ax - cut.a[0]) * dz - (az - cut.a[1]) * dx > 0 else -1
        clear = [(o["position"][0], o["position"][2]) for o in obstacles]
        first_pickup = len(pickups)
        for back in (14.0, 8.0):
            x, z, _ = point(path, cut.s0 - back, 2.0 * side)
            if all(math.dist((x, z), q) > 8 for q in clear):
                pickups.append(pickup(kind, 0, x, ground.height(x, z) + PICKUP_LIFT, z))
        for k in range(n):
            x, z, _, _ = cut.at(12 + (cut.length - 24) * k / max(1, n - 1))
            pickups.append(pickup(kind, 0, x, ground.height(x, z) + PICKUP_LIFT, z))
        for k, p in enumerate(pickups[first_pickup:]):
            p["name"] = "Cut%d%s%d" % (i, kind, k)
        for j, obstacle in enumerate(level.get("cutObstacles", [])):
            u = cut.length * CUT_OBSTACLE_AT[j]
            x, z, yaw = cut.point(u, (CUT_WIDTH / 2 - OBSTACLE_HALF_WIDTH[obstacle] * 0.5) * (1 if j % 2 else -1))
            blocks.append({"template": "props/" + obstacle, "name": "Cut%dObstacle%d" % (i, j),
                           "position": [x, ground_y(ground, x, z, PROP_RADIUS[obstacle]) - 0.08, z],
                           "rotation": [0, yaw + 15 * (j % 3 - 1), 0]})
        first = math.dist(*cut.legs[0])
        for j, kind in enumerate(level.get("cutCreatures", [])):
            # Beside the bend of the cut, on its outside, where a car slows to turn.
            x, z, _ = cut.point(first + (j - 0.5) * 6, -(CUT_WIDTH / 2 + 1.0) * side)
            template = templates[kind]
            lift = next((c.get("baseOffset", 0.0) for c in template["components"] if c["type"] == "NavAgent"), 0.0) + 0.05
            creatures.append({"template": "enemies/" + kind, "name": "Cut%d%s%d" % (i, kind, j),
                              "position": [x, ground.height(x, z) + lift, z], "rotation": [0, 0, 0],
                              "set": enemy_values(level, kind)})
    return signs, pickups, blocks, creatures

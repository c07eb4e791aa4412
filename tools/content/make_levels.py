#!/usr/bin/env python3
"""Writes the four level scenes, assets/scenes/Level1.json .. Level4.json, and the scenery
props they are dressed with, assets/templates/props/<Prop>.json.

Each level is a terrain with a road carved from the start to the finish, the seven cars at
the start (inactive; the VehicleController wakes the chosen one), the shared chase cameras,
the level canvas and the end screen, pickups along the road, enemies beside it, props under a
DetailController, the level's music and a navigation mesh. Later levels have longer roads over
rougher ground.

The terrain's heights come from the engine's own Terrain (terrain_tool.py), so cars, pickups,
props and enemies are put down on the ground rather than dropped onto it. The enemy templates
(make_enemies.py) must exist first. Run through tools/content/regenerate.sh; the output is
committed.
"""
import json
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from make_cars import STATS, chase_cameras, compact, rounded  # noqa: E402
from level_props import PROP_RADIUS, PROP_TEMPLATES, mesh  # noqa: E402
from level_road import Path, catmull_rom, road_grades, self_clearance, serpentine, yaw_of  # noqa: E402
import level_layout as layout  # noqa: E402
from terrain_tool import Ground  # noqa: E402

ASSETS = os.path.join(HERE, "..", "..", "assets")
SCENES = os.path.join(ASSETS, "scenes")
PROPS = os.path.join(ASSETS, "templates", "props")
ENEMIES = os.path.join(ASSETS, "templates", "enemies")

GAME_OVER_PANEL = "/Canvas/GameOver"


# --- The four levels ---

# Enemy values per kind, per level: radius (m, when a creature notices the car), attackSpeed (s
# between strikes), damagePower (before the car's durability takes its share; an alien's leap
# does 1.5 times this), stopRange / damageRange (m) and the agent's speed (m/s).
LEVELS = [
    dict(
        name="Level1", mood="dusty desert afternoon", seed=101,
        terrain=dict(size=300, resolution=188, height=8.0, roughness=0.35, featureSize=95, roadWidth=9.0,
                     roadShoulder=6.0, roadDepth=0.3,
                     colorLow=[0.80, 0.66, 0.45], colorHigh=[0.72, 0.52, 0.33], roadColor=[0.30, 0.27, 0.25]),
        road=dict(x0=46, x1=254, z0=42, gap=68, passes=3, extra=True, calm=2),
        maxGrade=0.12,
        look=dict(sun=[42, -55, 0], sunColour=[1.0, 0.90, 0.72], sunIntensity=1.2,
                  skyZenith=[0.30, 0.50, 0.80], skyHorizon=[0.90, 0.80, 0.62], fogColor=[0.88, 0.78, 0.60],
                  fogStart=70, fogEnd=360, ambient=[0.50, 0.45, 0.38]),
        props=dict(count=100, mix={"Rock": 18, "Boulder": 7, "DryBush": 20, "Cactus": 18, "DeadTree": 10, "CarHulk": 7,
                                   "ScrapPile": 6, "Barrels": 6, "TyrePile": 5, "Sign": 4}),
        dressing=[("CarHulk", 10.5, 9), ("Cactus", -10, 3), ("Barrels", -10.5, 17), ("Rock", 11, 27)],
        ramps=1, obstacles=["Barrels", "TyrePile", "Rock", "Barrels"],
        fuelCans=[(340, 16), (660, 16)],
        pickupRows={"Gasoline": 5, "Motor": 4, "Steel": 2, "Capsule": 1, "Brake": 2, "Turbo": 2, "Suspension": 1,
                    "Ammo": 1},
        rowLength=4, firstPickup="Motor", airKind="Brake", hordeKind="Turbo",
        hordes=(2, 4), scoutDistance=(1, 8),
        cuts=[1], cutPickups=("Steel", 10), cutObstacles=["Rock"], cutCreatures=[],
        enemies={"Zombie": 10},
        enemyValues={"Zombie": dict(radius=22, attackSpeed=1.6, damagePower=53, stopRange=5.5, damageRange=6.0, speed=3.6)},
    ),
    dict(
        name="Level2", mood="green hills", seed=202,
        terrain=dict(size=340, resolution=213, height=14.0, roughness=0.45, featureSize=115, roadWidth=9.0,
                     roadShoulder=6.0, roadDepth=0.3,
                     colorLow=[0.30, 0.44, 0.20], colorHigh=[0.42, 0.56, 0.26], roadColor=[0.84, 0.79, 0.66]),
        road=dict(x0=55, x1=280, z0=45, gap=62, passes=4),
        maxGrade=0.14,
        look=dict(sun=[50, -30, 0], sunColour=[1.0, 0.97, 0.90], sunIntensity=1.15,
                  skyZenith=[0.22, 0.45, 0.82], skyHorizon=[0.74, 0.84, 0.92], fogColor=[0.72, 0.82, 0.88],
                  fogStart=90, fogEnd=420, ambient=[0.42, 0.46, 0.48]),
        props=dict(count=130, mix={"Tree": 36, "Bush": 30, "Rock": 18, "Boulder": 9, "DeadTree": 7, "CarHulk": 7,
                                   "Barrels": 6, "TyrePile": 6, "ScrapPile": 5, "Sign": 6}),
        dressing=[("Tree", -11, 2), ("Tree", 12, 15), ("Bush", -9.5, 19), ("Rock", 11, 30)],
        ramps=2, obstacles=["CarHulk", "Barrels", "TyrePile", "Rock", "Barrels", "TyrePile"],
        fuelCans=[],
        pickupRows={"Gasoline": 4, "Motor": 3, "Steel": 3, "Capsule": 2, "Brake": 2, "Turbo": 1, "Suspension": 1,
                    "Ammo": 1},
        rowLength=4, firstPickup="Turbo", airKind="Suspension", hordeKind="Capsule",
        hordes=(2, 5), scoutDistance=(2, 12),
        cuts=[1], cutPickups=("Capsule", 10), cutObstacles=["Rock", "Barrels"], cutCreatures=["Zombie", "Zombie"],
        enemies={"Zombie": 12, "Alien": 5},
        enemyValues={"Zombie": dict(radius=24, attackSpeed=1.4, damagePower=72, stopRange=5.5, damageRange=6.0, speed=3.8),
                     "Alien": dict(radius=28, attackSpeed=2.0, damagePower=60, stopRange=5.0, damageRange=5.5, speed=6.0)},
    ),
    dict(
        name="Level3", mood="night with fog", seed=303,
        terrain=dict(size=380, resolution=238, height=18.0, roughness=0.6, featureSize=115, roadWidth=8.5,
                     roadShoulder=6.0, roadDepth=0.3,
                     colorLow=[0.18, 0.22, 0.18], colorHigh=[0.22, 0.26, 0.21], roadColor=[0.92, 0.90, 0.84]),
        road=dict(x0=55, x1=322, z0=50, gap=70, passes=4),
        maxGrade=0.16,
        look=dict(sun=[40, 20, 0], sunColour=[0.62, 0.70, 0.95], sunIntensity=0.6,
                  skyZenith=[0.015, 0.02, 0.05], skyHorizon=[0.12, 0.14, 0.20], fogColor=[0.12, 0.14, 0.19],
                  fogStart=22, fogEnd=160, ambient=[0.24, 0.27, 0.36]),
        props=dict(count=140, mix={"DeadTree": 28, "Rock": 20, "Boulder": 9, "CarHulk": 14, "FireBarrel": 16,
                                   "Barrels": 11, "ScrapPile": 11, "TyrePile": 9, "Sign": 10, "Bush": 12}),
        dressing=[("FireBarrel", -8.5, 1), ("CarHulk", 11, 13), ("DeadTree", -11, 21), ("FireBarrel", 9, 29)],
        ramps=3, obstacles=["CarHulk", "Barrels", "TyrePile", "Rock", "CarHulk", "Barrels", "TyrePile", "Rock"],
        fuelCans=[(800, 8)],
        pickupRows={"Gasoline": 4, "Motor": 4, "Steel": 4, "Capsule": 2, "Brake": 1, "Turbo": 1, "Suspension": 1,
                    "Ammo": 1},
        rowLength=4, firstPickup="Steel", airKind="Ammo", hordeKind="Capsule",
        hordes=(3, 5), scoutDistance=(2, 14),
        cuts=[2], cutPickups=("Motor", 10), cutObstacles=["Barrels", "Rock", "TyrePile"], cutCreatures=["Zombie", "Alien"],
        enemies={"Zombie": 14, "Alien": 7, "Robot": 5},
        enemyValues={"Zombie": dict(radius=26, attackSpeed=1.4, damagePower=84, stopRange=5.5, damageRange=6.0, speed=4.0),
                     "Alien": dict(radius=30, attackSpeed=2.0, damagePower=80, stopRange=5.0, damageRange=5.5, speed=6.5),
                     "Robot": dict(radius=42, attackSpeed=3.0, damagePower=116, stopRange=16.0, damageRange=34.0, speed=2.6)},
    ),
    dict(
        name="Level4", mood="rusty wasteland at dusk", seed=404,
        terrain=dict(size=400, resolution=251, height=16.0, roughness=0.75, featureSize=120, roadWidth=8.5,
                     roadShoulder=6.0, roadDepth=0.3,
                     colorLow=[0.44, 0.27, 0.16], colorHigh=[0.40, 0.29, 0.22], roadColor=[0.92, 0.90, 0.86]),
        road=dict(x0=62, x1=322, z0=52, gap=66, passes=5),
        maxGrade=0.14,
        look=dict(sun=[11, -70, 0], sunColour=[1.0, 0.56, 0.30], sunIntensity=0.95,
                  skyZenith=[0.24, 0.18, 0.32], skyHorizon=[0.92, 0.50, 0.28], fogColor=[0.70, 0.40, 0.26],
                  fogStart=50, fogEnd=300, ambient=[0.52, 0.38, 0.32]),
        props=dict(count=140, mix={"ScrapPile": 27, "CarHulk": 22, "Barrels": 17, "TyrePile": 17, "Rock": 17,
                                   "Boulder": 9, "DeadTree": 15, "FireBarrel": 8, "Sign": 10, "DryBush": 4}),
        dressing=[("CarHulk", -11, 5), ("ScrapPile", 11.5, 11), ("TyrePile", -10, 23), ("Barrels", 10.5, 30)],
        ramps=4, obstacles=["CarHulk", "Barrels", "TyrePile", "Rock", "CarHulk", "CarHulk", "Barrels", "TyrePile",
                            "Rock", "Barrels", "Barrels", "TyrePile"],
        fuelCans=[],
        pickupRows={"Gasoline": 4, "Motor": 4, "Steel": 4, "Capsule": 4, "Brake": 3, "Turbo": 3, "Suspension": 2,
                    "Ammo": 2},
        rowLength=4, firstPickup="Suspension", airKind="Turbo", hordeKind="Motor",
        hordes=(4, 6), scoutDistance=(2, 14),
        cuts=[1, 3], cutPickups=("Steel", 10), cutObstacles=["CarHulk", "Barrels", "Rock"], cutCreatures=["Zombie", "Alien"],
        enemies={"Zombie": 18, "Alien": 9, "Robot": 7},
        enemyValues={"Zombie": dict(radius=28, attackSpeed=1.3, damagePower=84, stopRange=5.5, damageRange=6.0, speed=4.2),
                     "Alien": dict(radius=34, attackSpeed=1.8, damagePower=76, stopRange=5.0, damageRange=5.5, speed=7.0),
                     "Robot": dict(radius=45, attackSpeed=3.0, damagePower=116, stopRange=16.0, damageRange=36.0, speed=2.8)},
    ),
]

START_S = 14.0          # m along the road where the cars stand
FINISH_BACK = 24.0      # m of road left beyond the finish line
CAR_LIFT = 0.9          # m above the road for the cars' origin (they settle on their springs)
FIRST_PICKUP_AHEAD = 18.0  # m in front of the cars: the one a run collects first


def road_path(level):
    r = level["road"]
    rng = random.Random(level["seed"] * 7 + 1)
    return Path(catmull_rom(serpentine(r["x0"], r["x1"], r["z0"], r["gap"], r["passes"], rng, r.get("extra", False),
                                           calm=r.get("calm", 0)), 8.0))


def choose_seed(level):
    """The first seed from the level's own at which the road is nowhere steeper than allowed."""
    t = dict(level["terrain"])
    path = road_path(level)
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
    y = ground.lowest_edge() - 0.4
    strips = [("South", size / 2, -reach / 2, size + 2 * reach, reach), ("North", size / 2, size + reach / 2, size + 2 * reach, reach),
              ("West", -reach / 2, size / 2, reach, size), ("East", size + reach / 2, size / 2, reach, size)]
    return {"name": "Plain", "position": [0, y, 0], "children": [
        {"name": name, "position": [x, 0, z], "components": [
            mesh("Plane", [w, 1, d], t["colorLow"], pattern="Grain", scale=16, shadows=False),
            {"type": "RigidBody", "isKinematic": True, "useGravity": False, "mass": 1000},
            {"type": "BoxCollider", "size": [w, 1, d], "center": [0, -0.5, 0]}]} for name, x, z, w, d in strips]}


def prop(ground, kind, index, x, z, yaw):
    """A scenery prop sunk to the lowest ground under its footprint, so nothing hangs over a slope."""
    y = layout.ground_y(ground, x, z, PROP_RADIUS[kind]) - 0.08
    return {"template": "props/" + kind, "name": "%s%d" % (kind, index), "position": [x, y, z], "rotation": [0, yaw, 0]}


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
        placed.append((kind, px, pz, r, rng.uniform(0, 360), path.nearest_s(px, pz)))
    # Ordered along the road, so keeping every fourth at low detail still spreads them along it.
    placed.sort(key=lambda q: q[5])
    return [prop(ground, kind, i, px, pz, yaw) for i, (kind, px, pz, _, yaw, _) in enumerate(placed)]


def start_dressing(level, ground, path):
    """A few props by the start that every detail setting keeps: the first thing the player sees."""
    objs = []
    for i, (kind, lateral, ahead) in enumerate(level["dressing"]):
        x, z, dx, dz = path.at(START_S + ahead)
        objs.append(prop(ground, kind, i, x + dz * lateral, z - dx * lateral, (i * 137 + 40) % 360))
    return objs


def enemy_template(kind):
    path = os.path.join(ENEMIES, kind + ".json")
    if not os.path.exists(path):
        raise SystemExit("no enemy template %s: run make_enemies.py first (tools/content/regenerate.sh)" % path)
    with open(path) as f:
        return json.load(f)




def build_level(level):
    rng = random.Random(level["seed"])
    seed, along, across = choose_seed(level)
    t = dict(level["terrain"])
    path = road_path(level)
    t["road"] = [[round(p[0], 2), round(p[1], 2)] for p in path.points]
    t["seed"] = seed
    t = {k: t[k] for k in ["size", "resolution", "height", "seed", "roughness", "featureSize", "road", "roadWidth",
                           "roadShoulder", "roadDepth", "colorLow", "colorHigh", "roadColor"]}
    path = Path([tuple(p) for p in t["road"]])
    cuts = layout.plan_cuts(level, path)
    if cuts:
        t["cuts"] = [[round(v, 2) for v in p] for c in cuts for p in c.terrain_points()]
        t["cutWidth"] = layout.CUT_WIDTH
    ground = Ground(t)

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
    # The cuts' ground is kept as clear as the road's.
    keep_off = layout.CUT_WIDTH / 2 + t["roadShoulder"] + 1.5
    props = layout.off_cuts(props, cuts, lambda o: keep_off + PROP_RADIUS[o["template"][6:]])
    first_s, last_s = START_S + FIRST_PICKUP_AHEAD, fs - 20
    spots = layout.Spots()
    spots.take(START_S, 30)
    ramps, lips = layout.place_ramps(level, ground, path, rng, spots, first_s + 60, last_s - 40)
    obstacles = layout.place_obstacles(level, ground, path, rng, spots, first_s + 50, last_s)
    # A cut's mouths stay open: no wreck in the way of a car turning off the road or back on.
    mouths = [m for c in cuts for m in (c.a, c.c)]
    obstacles = [o for o in obstacles if all(math.dist((o["position"][0], o["position"][2]), m) > 16 for m in mouths)]
    for r in ramps:
        if any(math.dist((r["position"][0], r["position"][2]), m) < 20 for m in mouths):
            raise SystemExit("%s: %s stands in a short cut's mouth" % (level["name"], r["name"]))
    fuel = layout.place_fuel_cans(level, ground, path, spots)
    templates = {kind: enemy_template(kind) for kind in list(level["enemies"]) + ["Zombie"]}
    enemies, hordes = layout.place_enemies(level, ground, path, rng, templates, props + obstacles, first_s, last_s)
    for horde_s, _ in hordes:
        spots.take(horde_s, 8)
    pickups = layout.place_pickup_rows(level, ground, path, rng, spots, first_s, last_s, lips, hordes)
    cut_signs, cut_pickups, cut_obstacles, cut_creatures = layout.cut_dressing(level, ground, path, cuts, obstacles, templates)
    # A gap in the edge posts where a cut leaves and rejoins the road.
    posts, boards = layout.road_markers(ground, path, t, START_S, fs)
    posts = layout.off_cuts(posts, cuts, lambda o: layout.CUT_WIDTH / 2 + 2.5)
    posts += cut_signs
    obstacles += cut_obstacles
    pickups += cut_pickups
    enemies += cut_creatures
    masts = layout.finish_masts(ground, path, t, fs)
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
        # What makes the road readable stays at every detail setting.
        {"name": "RoadMarkers", "components": [{"type": "MeshGroup"}], "children": posts + boards + masts},
        {"name": "Ramps", "components": [{"type": "MeshGroup"}], "children": ramps},
        {"name": "Obstacles", "components": [{"type": "MeshGroup"}], "children": obstacles},
        {"name": "FuelCans", "children": fuel},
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
    # A physics step every frame at 60 frames a second, so the car moves as smoothly as it is
    # drawn (kept unrounded: a step a hair longer than the frame drops one now and then).
    scene = {"settings": {"fixedDeltaTime": 1 / 60}, **rounded({"objects": objects})}
    out = os.path.join(SCENES, level["name"] + ".json")
    with open(out, "w") as f:
        f.write(compact(scene) + "\n")
    print("%s (%s): road %.0f m, seed %d, grade %.2f along / %.2f across, clearance %.0f m, "
          "%d props, %d ramps, %d obstacles, %d fuel cans, %d pickups, %d enemies"
          % (level["name"], level["mood"], path.length, seed, along, across, self_clearance(path), len(props),
             len(ramps), len(obstacles), len(fuel), len(pickups), len(enemies)))
    for c in cuts:
        print("  cut at %.0f-%.0f m: %.0f m long, saves %.0f m of road, grade %.2f"
              % (c.s0, c.s1, c.length, c.saves, layout.cut_grade(ground, c)))


def write_props():
    os.makedirs(PROPS, exist_ok=True)
    for name, make in PROP_TEMPLATES.items():
        with open(os.path.join(PROPS, name + ".json"), "w") as f:
            f.write(compact(rounded(make())) + "\n")


def main():
    """make_levels.py [LevelN ...]: every level, or the ones named."""
    args = sys.argv[1:]
    # Every template first, so a missing one stops the run before any level is written.
    for level in LEVELS:
        for kind in level["enemies"]:
            enemy_template(kind)
    write_props()
    for level in LEVELS:
        if not args or level["name"] in args:
            build_level(level)


if __name__ == "__main__":
    main()

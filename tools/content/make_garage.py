#!/usr/bin/env python3
"""Writes the garage: display-only copies of the seven cars (assets/templates/garage/<Car>.json)
and the garage scene (assets/scenes/Garage.json).

The display cars are read from the playable car templates (assets/templates/cars/) every run,
so they follow whatever those look like: only what is drawn is kept (meshes, merged mesh
groups, lights and the objects that hold them); physics, wheels, behaviours, sounds and
effects go, the wheel models are turned the way the wheel controller turns them when
driving, and the lamps reach only as far as a parked car's. Run from anywhere; the output is committed.
"""
import copy
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_screens import canvas, compact, rect, rounded, text, write  # noqa: E402
from make_menus import INK, LIGHT, PANEL, YELLOW, icon, label, rounded_image  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(HERE, "..", "..", "assets")
CARS_IN = os.path.join(ASSETS, "templates", "cars")
CARS_OUT = os.path.join(ASSETS, "templates", "garage")

# Vehicles order: element i is the car with value i + 1.
CARS = ["Hatchback", "Sedan", "Pickup", "Bugee", "Military6X6", "Fustang", "KnightRider"]
SHOWN_NAMES = ["HATCHBACK", "SEDAN", "PICKUP", "BUGEE", "MILITARY 6X6", "FUSTANG", "KNIGHT RIDER"]

# Components that draw; everything else on a car template is left out of the display copy.
DRAWN = {"MeshRenderer", "MeshGroup", "Light"}
# m: how far a parked car's lamps reach. The renderer keeps the local lights that reach
# nearest the camera, and a driving car's 30 m headlights would take the whole budget from the
# showroom's own lights; parked, the lamps only need to light their own glass and glow.
PARKED_LAMP_RANGE = 2.5


# --- Display cars ---------------------------------------------------------------------------

def find(root, path):
    """The object at a reference path ("/Models/FrontLeft", "Models/FrontLeft") below root."""
    node = root
    for name in [p for p in path.strip("/").split("/") if p and p != "."]:
        node = next((c for c in node.get("children", []) if c.get("name") == name), None)
        if node is None:
            return None
    return node


def turn_wheel_models(root):
    """Gives each wheel model the turn its wheel controller applies to it at run time, so a
    standing car's wheels stand upright instead of lying flat. Returns the names of the wheel
    models, which the car stands on."""
    models = []

    def walk(node):
        for comp in node.get("components", []):
            if comp.get("type") == "WheelController" and isinstance(comp.get("wheelModel"), str):
                model = find(root, comp["wheelModel"])
                if model is not None:
                    offset = comp.get("localRotOffset", [0, 0, 0])
                    if any(offset):
                        model["rotation"] = list(offset)
                    else:
                        model.pop("rotation", None)
                    model["_wheel"] = True
                    models.append(model.get("name"))
        for child in node.get("children", []):
            walk(child)
    walk(root)
    return models


def strip(node):
    """The object with only its drawn components, and only the children that draw something;
    None when nothing below it draws."""
    if "template" in node:
        # A copy of another template is only known once loaded; it is left out rather than
        # guessed at.
        print("note: left out %s, a template copy inside a car" % node.get("name", node["template"]))
        return None
    kept = dict(node)
    kept["components"] = [dict(c) for c in node.get("components", []) if c.get("type") in DRAWN]
    for comp in kept["components"]:
        if comp["type"] == "Light" and comp.get("kind", "Point") != "Directional":
            comp["range"] = min(comp.get("range", 10), PARKED_LAMP_RANGE)
    children = [s for s in (strip(c) for c in node.get("children", [])) if s is not None]
    kept["children"] = children
    if not kept["components"]:
        kept.pop("components")
    if not children:
        kept.pop("children")
    if "components" not in kept and "children" not in kept:
        return None
    return kept


def display_car(name):
    with open(os.path.join(CARS_IN, name + ".json")) as f:
        source = json.load(f)
    if "template" in source:
        raise SystemExit("cars/%s.json is itself a template copy; the garage copies only plain objects" % name)
    car = copy.deepcopy(source)
    wheels = turn_wheel_models(car)
    car = strip(car) or {"name": name}
    # Not a car the game drives: nothing should find it by the driven car's tag.
    car.pop("tag", None)
    car.pop("active", None)
    car.pop("position", None)
    car.pop("rotation", None)
    car["name"] = name
    # A car stands on its tyres; one without wheel models on its lowest part.
    low = lowest_point(car, wheels_only=bool(wheels))
    drop_markers(car)
    return car, -low if math.isfinite(low) else 0.0


def drop_markers(node):
    node.pop("_wheel", None)
    for child in node.get("children", []):
        drop_markers(child)


# Lowest point of a display car, to stand it on the floor.

def euler_matrix(d):
    """Rotation matrix of Euler degrees applied Z, then X, then Y (the engine's order)."""
    x, y, z = (math.radians(v) for v in d)
    cx, sx, cy, sy, cz, sz = math.cos(x), math.sin(x), math.cos(y), math.sin(y), math.cos(z), math.sin(z)
    ry = [[cy, 0, sy], [0, 1, 0], [-sy, 0, cy]]
    rx = [[1, 0, 0], [0, cx, -sx], [0, sx, cx]]
    rz = [[cz, -sz, 0], [sz, cz, 0], [0, 0, 1]]
    return matmul(ry, matmul(rx, rz))


def matmul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def apply(m, v):
    return [sum(m[i][k] * v[k] for k in range(3)) for i in range(3)]


def lowest_point(node, rotation=None, origin=(0.0, 0.0, 0.0), scale=(1.0, 1.0, 1.0), wheels_only=False, inside=False):
    """Lowest y of the meshes' bounding box corners, through every object's pose below node;
    with wheels_only, of the wheel models' meshes only."""
    rotation = rotation or [[1, 0, 0], [0, 1, 0], [0, 0, 1]]
    inside = inside or node.get("_wheel", False)
    low = math.inf
    for comp in node.get("components", []) if inside or not wheels_only else []:
        if comp.get("type") != "MeshRenderer":
            continue
        size = comp.get("size", [1, 1, 1])
        shape = comp.get("shape", "Box")
        if shape == "Sphere":
            size = [size[0]] * 3
        elif shape in ("Cylinder", "Capsule"):
            size = [size[0], size[1], size[0]]
        elif shape == "Plane":
            size = [size[0], 0.0, size[2]]
        off = comp.get("offset", [0, 0, 0])
        for sx in (-0.5, 0.5):
            for sy in (-0.5, 0.5):
                for sz in (-0.5, 0.5):
                    local = [(off[0] + sx * size[0]) * scale[0], (off[1] + sy * size[1]) * scale[1],
                             (off[2] + sz * size[2]) * scale[2]]
                    low = min(low, origin[1] + apply(rotation, local)[1])
    for child in node.get("children", []):
        p = child.get("position", [0, 0, 0])
        p = [p[i] * scale[i] for i in range(3)]
        at = [origin[i] + apply(rotation, p)[i] for i in range(3)]
        r = matmul(rotation, euler_matrix(child.get("rotation", [0, 0, 0])))
        s = child.get("scale", [1, 1, 1])
        low = min(low, lowest_point(child, r, at, [scale[i] * s[i] for i in range(3)], wheels_only, inside))
    return low


def write_display_cars():
    os.makedirs(CARS_OUT, exist_ok=True)
    lifts = {}
    for name in CARS:
        car, lifts[name] = display_car(name)
        with open(os.path.join(CARS_OUT, name + ".json"), "w") as f:
            f.write(compact(rounded(car)) + "\n")
    return lifts


# --- The showroom ---------------------------------------------------------------------------

BAY = 8.0              # m between the cars along the row
TABLE_TOP = 0.14       # m, height of a turntable's top
BACK_WALL_Z = -6.5     # m, the wall behind the row
CAR_YAW = 32.0         # degrees: each car turns its nose towards the camera's right
CAMERA = (-1.3, 2.2, 6.9)   # m from a car's spot: where the camera stands for it
LOOK = (0.8, 0.25, 0.4)    # m from the car's origin, in its frame, that the camera aims at

CONCRETE = [0.34, 0.34, 0.36]
WALL = [0.46, 0.42, 0.39]
STEEL = [0.30, 0.31, 0.34]
TRIM = [0.13, 0.13, 0.14]
WARM = [1.0, 0.78, 0.52]
ORANGE_GLOW = [1.0, 0.45, 0.1]


def mesh(shape, size, colour, pattern=None, scale=None, emissive=None, shadows=True, unlit=False, segments=None):
    m = {"type": "MeshRenderer", "shape": shape, "size": list(size), "color": list(colour) + [1.0]}
    if pattern:
        m["pattern"] = pattern
        m["patternScale"] = scale
    if emissive:
        m["emissive"] = list(emissive)
    if not shadows:
        m["castShadows"] = False
    if unlit:
        m["unlit"] = True
    if segments:
        m["segments"] = segments
    return m


def thing(name, position, components, rotation=None, children=None, active=None):
    o = {"name": name, "position": [round(v, 4) for v in position], "components": components}
    if rotation and any(rotation):
        o["rotation"] = list(rotation)
    if children:
        o["children"] = children
    if active is not None:
        o["active"] = active
    return o


def bay_x(i):
    # The camera looks along -z, so world +x is the screen's left: the row runs towards -x for
    # the next car to lie to the right.
    return -i * BAY


def aim(source, target):
    """Euler degrees that turn an object at source to face target (its +Z forward)."""
    dx, dy, dz = (target[i] - source[i] for i in range(3))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))
    return [round(pitch, 2), round(yaw, 2), 0]


def tyre_stack(name, x, z, layers):
    tyres = [thing("Tyre%d" % i, (0, 0.15 + 0.3 * i, 0), [mesh("Cylinder", (1.0, 0.3, 1.0), [0.1, 0.1, 0.11], segments=20)],
                   children=[thing("Rim", (0, 0, 0), [mesh("Cylinder", (0.55, 0.32, 0.55), [0.42, 0.42, 0.44], segments=16)])])
             for i in range(layers)]
    return thing(name, (x, 0, z), [], children=tyres)


def drum(name, x, z, colour):
    return thing(name, (x, 0.45, z), [mesh("Cylinder", (0.6, 0.9, 0.6), colour, segments=18)], children=[
        thing("BandTop", (0, 0.25, 0), [mesh("Cylinder", (0.62, 0.05, 0.62), TRIM, segments=18)]),
        thing("BandLow", (0, -0.25, 0), [mesh("Cylinder", (0.62, 0.05, 0.62), TRIM, segments=18)])])


def cabinet(name, x, z):
    drawers = [thing("Drawer%d" % i, (0, 0.25 + 0.22 * i, 0.31), [mesh("Box", (1.1, 0.16, 0.02), [0.62, 0.1, 0.08])])
               for i in range(5)]
    return thing(name, (x, 0, z), [mesh("Box", (1.2, 1.25, 0.6), [0.72, 0.14, 0.1])], children=drawers + [
        thing("Top", (0, 1.27, 0), [mesh("Box", (1.25, 0.04, 0.64), [0.2, 0.2, 0.22])])])


def showroom():
    first, last = bay_x(len(CARS) - 1), bay_x(0)
    centre = (first + last) / 2
    width = last - first + 2 * BAY + 8
    parts = [
        thing("Floor", (centre, -0.1, 2.0), [mesh("Box", (width, 0.2, 26), CONCRETE, "Blocks", 3.0)]),
        thing("BackWall", (centre, 4.0, BACK_WALL_Z), [mesh("Box", (width, 8.0, 0.3), WALL, "Blocks", 1.2)]),
        thing("Skirting", (centre, 0.3, BACK_WALL_Z + 0.17), [mesh("Box", (width, 0.6, 0.04), [0.9, 0.75, 0.1], "Hazard", 1.0)]),
        thing("Beam", (centre, 6.2, BACK_WALL_Z + 0.3), [mesh("Box", (width, 0.45, 0.3), STEEL)]),
        thing("EndWall", (first - BAY, 4.0, 2.0), [mesh("Box", (0.3, 8.0, 26), WALL, "Blocks", 1.2)]),
        thing("StartWall", (last + BAY, 4.0, 2.0), [mesh("Box", (0.3, 8.0, 26), WALL, "Blocks", 1.2)]),
        # Casts no shadow: the ceiling light stands for the lamps below it, not a sun above.
        thing("Ceiling", (centre, 8.1, 2.0), [mesh("Box", (width, 0.2, 26), [0.2, 0.2, 0.22], shadows=False)]),
    ]
    # Between the bays, against the wall: the clutter of a working garage.
    for i in range(len(CARS) + 1):
        x = bay_x(i) + BAY / 2
        z = BACK_WALL_Z + 0.8
        kind = i % 3
        if kind == 0:
            parts.append(tyre_stack("Tyres%d" % i, x, z, 4))
            parts.append(tyre_stack("TyresLow%d" % i, x + 1.05, z + 0.1, 2))
        elif kind == 1:
            parts.append(cabinet("Cabinet%d" % i, x, z))
            parts.append(drum("Drum%d" % i, x + 1.1, z + 0.2, [0.16, 0.34, 0.62]))
        else:
            parts.append(drum("Drum%d" % i, x - 0.4, z, [0.7, 0.16, 0.1]))
            parts.append(drum("DrumB%d" % i, x + 0.35, z + 0.25, [0.22, 0.45, 0.2]))
    # Steel columns between the bays hold the roof.
    for i in range(len(CARS) + 1):
        parts.append(thing("Column%d" % i, (bay_x(i) + BAY / 2 - 1.6, 4.0, BACK_WALL_Z + 0.35),
                           [mesh("Box", (0.45, 8.0, 0.4), STEEL)]))
    return {"name": "Showroom", "children": parts}


def turntable(i):
    x = bay_x(i)
    return thing("Turntable%d" % (i + 1), (x, 0, 0), [], children=[
        thing("Glow", (0, 0.02, 0), [mesh("Cylinder", (5.86, 0.04, 5.86), [0.8, 0.35, 0.08], emissive=[0.45, 0.18, 0.03],
                                         shadows=False, segments=48)]),
        thing("Rim", (0, 0.05, 0), [mesh("Cylinder", (5.7, 0.1, 5.7), [0.55, 0.56, 0.58], segments=48)]),
        thing("Deck", (0, TABLE_TOP / 2, 0), [mesh("Cylinder", (5.4, TABLE_TOP, 5.4), [0.2, 0.2, 0.22], "Checker", 0.9,
                                                   segments=48)]),
    ])


def cars(lifts):
    return {"name": "Cars", "children": [
        {"template": "garage/" + name, "name": name, "position": [bay_x(i), round(TABLE_TOP + lifts[name], 4), 0],
         "rotation": [0, CAR_YAW, 0]} for i, name in enumerate(CARS)]}


def camera_spot(i):
    return [bay_x(i) + CAMERA[0], CAMERA[1], CAMERA[2]]


def camera_spots():
    return {"name": "CameraSpots", "children": [thing("Spot%d" % (i + 1), camera_spot(i), []) for i in range(len(CARS))]}


def lights():
    """The ceiling light always; the three sets by the saved quality. The renderer keeps the
    local lights nearest the camera (and light fades fast with distance), so each set's lights
    sit between the camera and its car: the low set's key light over the front of the
    turntable, the medium set's fill low at its side, the high set's lamp over the bay."""
    low, medium, high = [], [], []
    for i in range(len(CARS)):
        x = bay_x(i)
        car = (x, 0.6, 0)
        key_at = (x - 0.6, 3.4, 2.4)
        low.append(thing("Key%d" % (i + 1), key_at, [
            {"type": "Light", "kind": "Spot", "color": [1.0, 0.93, 0.82], "intensity": 6.5, "range": 10, "spotAngle": 75}],
            rotation=aim(key_at, car)))
        fill_at = (x + 3.0, 1.4, 2.8)
        medium.append(thing("Fill%d" % (i + 1), fill_at, [
            {"type": "Light", "kind": "Point", "color": [0.62, 0.74, 1.0], "intensity": 5, "range": 7}]))
        lamp_at = (x + 0.5, 5.6, 1.0)
        high.append(thing("Lamp%d" % (i + 1), lamp_at, [
            {"type": "Light", "kind": "Point", "color": WARM, "intensity": 8, "range": 12}],
            children=[thing("Shade", (0, 0.25, 0), [mesh("Cylinder", (0.9, 0.3, 0.9), TRIM, segments=20)]),
                      thing("Bulb", (0, 0.05, 0), [mesh("Sphere", (0.36, 0.36, 0.36), WARM, emissive=[1.0, 0.8, 0.55],
                                                        shadows=False)]),
                      thing("Cord", (0, 1.25, 0), [mesh("Cylinder", (0.04, 2.2, 0.04), TRIM, shadows=False)])]))
    ceiling = {"name": "Ceiling", "rotation": [62, 18, 0], "components": [
        {"type": "Light", "kind": "Directional", "intensity": 0.95, "color": [1.0, 0.95, 0.88], "shadows": True},
        {"type": "SceneLook", "skyZenith": [0.08, 0.08, 0.1], "skyHorizon": [0.16, 0.15, 0.15],
         "fogColor": [0.12, 0.11, 0.11], "fogStart": 45, "fogEnd": 140, "ambient": [0.42, 0.4, 0.4]}]}
    objects = [ceiling,
               {"name": "LowLights", "children": low},
               {"name": "MediumLights", "children": medium},
               {"name": "HighLights", "children": high}]
    refs = {"lowLights": ["/Lights/LowLights/" + o["name"] for o in low],
            "mediumLights": ["/Lights/MediumLights/" + o["name"] for o in medium],
            "highLights": ["/Lights/HighLights/" + o["name"] for o in high]}
    return {"name": "Lights", "children": objects}, refs


# --- The canvas -----------------------------------------------------------------------------

GREEN = (0.2, 0.68, 0.0, 1)
DIM = (0.04, 0.04, 0.06, 0.5)
BOX = (0.07, 0.07, 0.1, 0.94)
GREY = (0.7, 0.7, 0.72, 0.9)

KINDS = [("Engine", "ENGINE"), ("Boost", "BOOST"), ("Brake", "BRAKE"), ("Durability", "DURABILITY"), ("Fuel", "FUEL"),
         ("Gun", "GUN"), ("Ability", "ABILITY")]

# The panel's rows in its label order, the statistic each row's bonus reads, and the colour
# of the pickup of that kind.
PARTS = [("steel", "STEEL", "durability", (0.55, 0.66, 0.78)),
         ("motor", "MOTOR", "engine", (0.86, 0.3, 0.22)),
         ("brake", "BRAKE", "brake", (0.95, 0.2, 0.16)),
         ("turbo", "TURBO", "boost power", (0.95, 0.55, 0.2)),
         ("capsule", "CAPSULE", "health", (0.15, 0.78, 0.98)),
         ("suspension", "SUSPENSION", "wheel grip", (0.98, 0.82, 0.12)),
         ("ammo", "AMMO", "ammunition", (0.55, 0.64, 0.3)),
         ("gasoline", "GASOLINE", "fuel tank", (0.9, 0.16, 0.12))]

PANEL_PATH = "/Canvas/NeedsPanel"
BOX_PATH = PANEL_PATH + "/Box"
ROW_H = 46
# Rows of the upgrade grid: two columns, each row tall enough for a finger on a phone (9 mm
# on a 6-inch 2400x1080 screen is 93 canvas units).
UPGRADE_ROW_H = 96
UPGRADE_GAP = 8
UPGRADE_COLUMNS = 2
UPGRADE_WIDTH = 360


def upgrade_slot(index):
    """Anchors, position and size of grid slot `index`, left to right, top to bottom."""
    col, row = index % UPGRADE_COLUMNS, index // UPGRADE_COLUMNS
    lo, hi = col / UPGRADE_COLUMNS, (col + 1) / UPGRADE_COLUMNS
    return (lo, 1), (hi, 1), (0, -row * (UPGRADE_ROW_H + UPGRADE_GAP)), (-UPGRADE_GAP, UPGRADE_ROW_H)


def ui(name, anchor_min, anchor_max, pos, size, components=None, children=None, pivot=(0.5, 0.5), active=None):
    o = {"name": name, "components": [rect(anchor_min, anchor_max, pos, size, pivot)] + (components or [])}
    if children:
        o["children"] = children
    if active is not None:
        o["active"] = active
    return o


def plain(colour, sprite=None, raycast=False, extra=None):
    img = {"type": "Image", "color": list(colour)}
    if sprite:
        img["sprite"] = sprite
    if not raycast:
        img["raycastTarget"] = False
    if extra:
        img.update(extra)
    return img


def level_bar(kind):
    """A track with seven steps; MainPanel fills it to the saved level."""
    ticks = [ui("Tick%d" % n, (n / 7, 0), (n / 7, 1), (0, 0), (3, 2), [plain((0.07, 0.07, 0.1, 1))]) for n in range(1, 7)]
    return ui("Bar", (0, 0), (1, 0), (0, 12), (-28, 12), [plain((1, 1, 1, 0.14)), {"type": "MainPanel", "upgradeType": kind,
                                                                                   "fillImage": "Fill"}],
              children=[ui("Fill", (0, 0), (1, 1), (0, 0), (0, 0), [plain(YELLOW, extra={"fillMethod": "Horizontal",
                                                                                         "fillOrigin": "Left",
                                                                                         "fillAmount": 0})])] + ticks,
              pivot=(0.5, 0))


def upgrade_row(index, kind, shown):
    amin, amax, pos, size = upgrade_slot(index)
    fields = {"type": "NeedsPanelMain", "panel": PANEL_PATH, "upgradeType": kind,
              "upgradePartButton": BOX_PATH + "/Upgrade", "titleText": BOX_PATH + "/Title", "title": shown + " UPGRADE"}
    for part, _, _, _ in PARTS:
        fields[part + "NeedText"] = BOX_PATH + "/Rows/%s/Need" % part.capitalize()
        fields[part + "CountText"] = BOX_PATH + "/Rows/%s/Count" % part.capitalize()
        fields[part + "PowerText"] = BOX_PATH + "/Rows/%s/Power" % part.capitalize()
        fields[part + "NextText"] = BOX_PATH + "/Rows/%s/Next" % part.capitalize()
    bar = level_bar(kind)
    bar["components"][-1]["topLabel"] = "/Canvas/Upgrades/Rows/%s/More" % kind
    return ui(kind, amin, amax, pos, size, [rounded_image(PANEL), {"type": "Button"}, fields], [
        label("Label", shown, 19, YELLOW, (0, 1), (1, 1), (14, -22), (-28, 28), align="Left"),
        label("More", "+", 22, LIGHT, (1, 1), (1, 1), (-34, -54), (60, 30)),
        bar,
    ], pivot=(0.5, 1))


def no_ability_row(index):
    amin, amax, pos, size = upgrade_slot(index)
    return ui("NoAbility", amin, amax, pos, size, [rounded_image((0.08, 0.08, 0.11, 0.5), raycast=False)], [
        label("Label", "ABILITY", 19, (0.6, 0.6, 0.62, 0.8), (0, 1), (1, 1), (14, -22), (-28, 28), align="Left"),
        label("Note", "Fustang and Knight Rider only", 13, (0.7, 0.7, 0.72, 0.75), (0, 0), (1, 0), (14, 22),
              (-28, 24), bold=False, align="Left"),
    ], pivot=(0.5, 1))


def upgrades_column():
    rows = [upgrade_row(i, kind, shown) for i, (kind, shown) in enumerate(KINDS)]
    rows.append(no_ability_row(len(KINDS) - 1))
    rows_high = (len(KINDS) + UPGRADE_COLUMNS - 1) // UPGRADE_COLUMNS
    height = rows_high * UPGRADE_ROW_H + (rows_high - 1) * UPGRADE_GAP
    # Hung just below the back button, so the heading keeps clear of it on the widest screens.
    return ui("Upgrades", (0, 1), (0, 1), (28, -136), (UPGRADE_WIDTH + UPGRADE_GAP, height + 40), [], [
        label("Heading", "UPGRADES", 20, LIGHT, (0, 1), (1, 1), (4, -14), (-8, 28), align="Left"),
        ui("Rows", (0, 0), (1, 1), (0, -20), (0, -40), [], rows),
    ], pivot=(0, 1))


def needs_row(index, part, shown, stat, colour):
    y = -index * ROW_H
    name = part.capitalize()
    return ui(name, (0, 1), (1, 1), (0, y), (0, ROW_H), [plain((1, 1, 1, 0.05 if index % 2 == 0 else 0.0))], [
        ui("Dot", (0, 0.5), (0, 0.5), (22, 0), (20, 20), [plain(list(colour) + [1], "builtin:circle")]),
        ui("Part", (0, 0.5), (0, 0.5), (46, 8), (180, 24), [
            {"type": "Text", "text": shown, "fontSize": 20, "color": list(LIGHT), "bold": True, "alignment": "Left",
             "verticalAlignment": "Middle"}], pivot=(0, 0.5)),
        ui("Stat", (0, 0.5), (0, 0.5), (46, -11), (180, 18), [
            {"type": "Text", "text": stat, "fontSize": 14, "color": list(GREY), "alignment": "Left",
             "verticalAlignment": "Middle"}], pivot=(0, 0.5)),
        ui("Need", (0, 0.5), (0, 0.5), (265, 0), (80, 36), [
            {"type": "Text", "text": "0x", "fontSize": 24, "color": [0.2, 0.678, 0.0, 1], "bold": True, "alignment": "Centre",
             "verticalAlignment": "Middle"}]),
        ui("Count", (0, 0.5), (0, 0.5), (345, 0), (80, 36), [
            {"type": "Text", "text": "0", "fontSize": 24, "color": list(LIGHT), "alignment": "Centre",
             "verticalAlignment": "Middle"}]),
        ui("Power", (0, 0.5), (0, 0.5), (440, 0), (105, 36), [
            {"type": "Text", "text": "+%0.00", "fontSize": 20, "color": list(YELLOW), "alignment": "Centre",
             "verticalAlignment": "Middle"}]),
        ui("Next", (0, 0.5), (0, 0.5), (545, 0), (105, 36), [
            {"type": "Text", "text": "+%0.00", "fontSize": 20, "color": [0.45, 0.95, 0.35, 1], "bold": True,
             "alignment": "Centre", "verticalAlignment": "Middle"}]),
    ], pivot=(0.5, 1))


def needs_panel():
    header = ui("Header", (0, 1), (1, 1), (0, -86), (-40, 26), [], [
        ui("Part", (0, 0.5), (0, 0.5), (26, 0), (200, 26), [
            {"type": "Text", "text": "PART", "fontSize": 16, "color": list(GREY), "bold": True, "alignment": "Left",
             "verticalAlignment": "Middle"}], pivot=(0, 0.5)),
        ui("Need", (0, 0.5), (0, 0.5), (265, 0), (80, 26), [
            {"type": "Text", "text": "NEED", "fontSize": 16, "color": list(GREY), "bold": True, "alignment": "Centre",
             "verticalAlignment": "Middle"}]),
        ui("Count", (0, 0.5), (0, 0.5), (345, 0), (80, 26), [
            {"type": "Text", "text": "OWNED", "fontSize": 16, "color": list(GREY), "bold": True, "alignment": "Centre",
             "verticalAlignment": "Middle"}]),
        ui("Power", (0, 0.5), (0, 0.5), (440, 0), (105, 26), [
            {"type": "Text", "text": "BONUS NOW", "fontSize": 16, "color": list(GREY), "bold": True, "alignment": "Centre",
             "verticalAlignment": "Middle"}]),
        ui("Next", (0, 0.5), (0, 0.5), (545, 0), (105, 26), [
            {"type": "Text", "text": "AFTER", "fontSize": 16, "color": list(GREY), "bold": True, "alignment": "Centre",
             "verticalAlignment": "Middle"}]),
    ], pivot=(0.5, 0.5))
    rows = ui("Rows", (0, 1), (1, 1), (0, -104), (-40, len(PARTS) * ROW_H),
              [], [needs_row(i, *p) for i, p in enumerate(PARTS)], pivot=(0.5, 1))
    upgrade = ui("Upgrade", (0.5, 0), (0.5, 0), (90, 24), (300, 96), [
        rounded_image(GREEN), {"type": "Button"},
        {"type": "UpgradePartButton", "audioSource": ".", "wrongSound": "refusal", "successSound": "success",
         "needsPanelMain": "/Canvas/Upgrades/Rows/Engine", "label": BOX_PATH + "/Upgrade/Label"},
        {"type": "AudioSource", "spatial": False, "volume": 0.25}],
        [label("Label", "UPGRADE", 26, (1, 1, 1, 1))], pivot=(0.5, 0))
    close = ui("Close", (0.5, 0), (0.5, 0), (-170, 24), (200, 96), [
        rounded_image((0.22, 0.22, 0.26, 1)), {"type": "Button"}, {"type": "NeedsPanelClose", "panel": PANEL_PATH}],
        [label("Label", "CLOSE", 26, LIGHT)], pivot=(0.5, 0))
    box = ui("Box", (1, 0.5), (1, 0.5), (-24, 0), (640, 610), [rounded_image(BOX)], [
        ui("Title", (0, 1), (1, 1), (0, -40), (-48, 50), [
            {"type": "Text", "text": "UPGRADE", "fontSize": 34, "color": list(YELLOW), "bold": True, "alignment": "Left",
             "verticalAlignment": "Middle"}]),
        ui("Rule", (0, 1), (1, 1), (0, -70), (-48, 3), [plain((1.0, 0.55, 0.2, 0.9))]),
        header, rows, upgrade, close,
    ], pivot=(1, 0.5))
    # Full screen and catching pointers: while it is open the garage behind it cannot be
    # browsed, so its labels always belong to the car on show.
    return ui("NeedsPanel", (0, 0), (1, 1), (0, 0), (0, 0), [plain(DIM, raycast=True)], [box], active=False)


def arrow(name, sprite, anchor, x, left):
    return ui(name, anchor, anchor, (x, 0), (100, 100), [
        plain(YELLOW, sprite, raycast=True), {"type": "Button"}, {"type": "LeftAndRightButton", "left": left}])


def play_button():
    return ui("Play", (1, 0), (1, 0), (-28, 28), (320, 100), [
        rounded_image((1.0, 0.78, 0.3, 1)), {"type": "Button"},
        {"type": "PlayGameButton", "lockedMessage": "/Canvas/LockedMessage"}], [
        icon("menu/play", INK, (0, 0.5), (58, 0), (56, 56)),
        label("Label", "PLAY", 52, INK, pos=(28, 0), delta=(-56, 0)),
    ], pivot=(1, 0))


def back_button():
    return ui("Back", (0, 1), (0, 1), (28, -28), (250, 96), [
        rounded_image(PANEL), {"type": "Button"}, {"type": "BackToLevelPicker"}], [
        ui("Icon", (0, 0.5), (0, 0.5), (40, 0), (52, 52), [plain(YELLOW, "builtin:arrow-left")]),
        label("Label", "LEVELS", 30, YELLOW, pos=(34, 0), delta=(-68, 0)),
    ], pivot=(0, 1))


def lock_overlay():
    return ui("LockOverlay", (0.5, 0.5), (0.5, 0.5), (40, -40), (460, 190), [rounded_image((0.02, 0.02, 0.04, 0.78), raycast=False)], [
        ui("Icon", (0.5, 1), (0.5, 1), (0, -58), (84, 84), [plain(YELLOW, "menu/lock")]),
        label("Label", "LOCKED", 38, YELLOW, (0, 0), (1, 0), (0, 62), (0, 46)),
        label("Note", "finish more levels to open this car", 20, LIGHT, (0, 0), (1, 0), (0, 28), (0, 28), bold=False),
    ], active=False)


def locked_message():
    """Over the play button, shown when Play is pressed on a locked car."""
    return ui("LockedMessage", (1, 0), (1, 0), (-28, 140), (560, 44), [
        {"type": "Text", "text": "LOCKED", "fontSize": 24, "color": list(YELLOW), "bold": True, "alignment": "Right",
         "verticalAlignment": "Middle"}], pivot=(1, 0), active=False)


def canvas_objects():
    # No wider than the longest name, so it keeps clear of the back button on a 4:3 screen.
    name = ui("CarName", (0.5, 1), (0.5, 1), (40, -52), (560, 64), [
        {"type": "Text", "text": SHOWN_NAMES[0], "fontSize": 56, "color": list(YELLOW), "bold": True, "alignment": "Centre",
         "verticalAlignment": "Middle"},
        {"type": "CarNameText", "names": SHOWN_NAMES, "indexText": "/Canvas/CarIndex"}])
    index = ui("CarIndex", (0.5, 1), (0.5, 1), (40, -100), (300, 30), [
        {"type": "Text", "text": "1 / 7", "fontSize": 22, "color": list(LIGHT), "alignment": "Centre",
         "verticalAlignment": "Middle"}])
    stripe = ui("Stripe", (0.5, 1), (0.5, 1), (40, -120), (260, 6), [plain((1.0, 0.55, 0.2, 0.9), "builtin:bar")])
    # Two short lines, narrow enough to sit between the upgrades and Play on a 4:3 screen.
    hint = ui("Hint", (0.5, 0), (0.5, 0), (40, 52), (240, 56), [
        {"type": "Text", "text": "tap an upgrade\nto see what it costs", "fontSize": 20, "color": [0.95, 0.93, 0.9, 0.8],
         "alignment": "Centre", "verticalAlignment": "Middle"}])
    return canvas([
        ui("TopShade", (0, 1), (1, 1), (0, 0), (0, 150), [plain((0.02, 0.02, 0.03, 0.45))], pivot=(0.5, 1)),
        name, index, stripe,
        back_button(),
        upgrades_column(),
        arrow("Left", "builtin:arrow-left", (0, 0.5), 450, True),
        arrow("Right", "builtin:arrow-right", (1, 0.5), -70, False),
        lock_overlay(),
        hint,
        play_button(),
        locked_message(),
        needs_panel(),
    ])


def scene(lifts):
    light_objects, light_refs = lights()
    n = len(CARS)
    controller = {"name": "Garage", "components": [
        {"type": "AudioSource", "spatial": False, "volume": 0.25},
        dict({"type": "GarageController", "clip": "music_menu",
              "cars": ["/Cars/" + c for c in CARS],
              "cameraPositions": ["/CameraSpots/Spot%d" % (i + 1) for i in range(n)]}, **light_refs),
        {"type": "CarLock", "ui": "/Canvas/LockOverlay", "note": "/Canvas/LockOverlay/Note"},
        {"type": "Lock", "activate": ["/Canvas/Upgrades/Rows/Ability"], "disable": ["/Canvas/Upgrades/Rows/NoAbility"]}]}
    rig = {"name": "GarageCamera", "position": camera_spot(0), "components": [
        {"type": "VirtualCamera", "followOffset": [0, 0, 0], "lookOffset": list(LOOK), "positionDamping": 0.35,
         "rotationDamping": 0.22, "fieldOfView": 46}]}
    main_camera = {"name": "MainCamera", "position": camera_spot(0), "components": [
        {"type": "SceneCamera", "fieldOfView": 46, "nearPlane": 0.2, "farPlane": 200},
        {"type": "CameraBrain", "blendTime": 0.4},
        {"type": "AudioListener"}]}
    return [light_objects, showroom(), {"name": "Turntables", "children": [turntable(i) for i in range(n)]}, cars(lifts),
            camera_spots(), rig, main_camera, controller, canvas_objects()]


def main():
    lifts = write_display_cars()
    write("Garage", scene(lifts))
    print("wrote", len(CARS), "display cars to", os.path.normpath(CARS_OUT), "and the garage scene")


if __name__ == "__main__":
    main()

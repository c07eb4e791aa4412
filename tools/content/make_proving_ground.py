#!/usr/bin/env python3
"""Writes assets/scenes/ProvingGround.json: flat ground with a road, a ramp, a patch of rough
terrain, a wall, props off the road and hills around it, all seven cars (the one chosen with --car is driven), chase cameras, a light, and the
level canvas with the touch controls and HUD plus the desktop controls."""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_cars import STATS, chase_cameras, compact, rounded  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "scenes", "ProvingGround.json")


def mesh(shape, size, colour, pattern=None, scale=None, shadows=True, offset=None, segments=None):
    m = {"type": "MeshRenderer", "shape": shape, "size": size, "color": list(colour) + [1.0]}
    if pattern:
        m["pattern"] = pattern
        m["patternScale"] = scale
    if not shadows:
        m["castShadows"] = False
    if offset:
        m["offset"] = offset
    if segments:
        m["segments"] = segments
    return m


def box(name, position, size, colour, rotation=None, pattern=None, scale=None, children=None, solid=True):
    comps = [{"type": "BoxCollider", "size": size}] if solid else []
    o = {"name": name, "position": position, "components": comps + [mesh("Box", size, colour, pattern, scale)]}
    if rotation:
        o["rotation"] = rotation
    if children:
        o["children"] = children
    return o


# --- The ground's looks: sky, sun, surfaces and props (none of it in the cars' way) ---

SAND = [0.66, 0.58, 0.45]
WOOD = [0.62, 0.47, 0.32]
CONCRETE = [0.74, 0.73, 0.70]
TYRE = [0.10, 0.10, 0.11]


def look_objects():
    return [
        {"name": "Sun", "rotation": [48, -38, 0], "components": [
            {"type": "Light", "kind": "Directional", "intensity": 1.15, "color": [1.0, 0.95, 0.85], "shadows": True},
            {"type": "SceneLook", "skyZenith": [0.22, 0.42, 0.76], "skyHorizon": [0.80, 0.83, 0.86],
             "fogColor": [0.80, 0.83, 0.86], "fogStart": 80, "fogEnd": 520, "ambient": [0.44, 0.44, 0.48]}]},
    ]


def post(name, x, z):
    """A white marker post with a red reflector, beside the track."""
    return {"name": name, "position": [x, 0.6, z], "components": [
        {"type": "BoxCollider", "size": [0.16, 1.2, 0.16]},
        mesh("Box", [0.16, 1.2, 0.16], [0.92, 0.92, 0.90])],
        "children": [{"name": "Reflector", "position": [0, 0.42, 0],
                      "components": [mesh("Box", [0.18, 0.16, 0.18], [0.85, 0.1, 0.08], shadows=False)]}]}


def tyre_stack(name, x, z, layers=3):
    tyres = [{"name": "Tyre%d" % i, "position": [0, -0.45 + 0.3 * i + 0.15, 0],
              "components": [mesh("Cylinder", [1.0, 0.3, 1.0], TYRE, segments=18)]} for i in range(layers)]
    h = 0.3 * layers
    return {"name": name, "position": [x, 0.45, z], "components": [
        {"type": "BoxCollider", "size": [0.95, h, 0.95], "center": [0, h / 2 - 0.45, 0]}], "children": tyres}


def drum(name, x, z, colour):
    return {"name": name, "position": [x, 0.45, z], "components": [
        {"type": "CapsuleCollider", "radius": 0.3, "height": 0.9},
        mesh("Cylinder", [0.6, 0.9, 0.6], colour, segments=16)],
        "children": [{"name": "Band", "components": [mesh("Cylinder", [0.62, 0.08, 0.62], [0.2, 0.2, 0.2], segments=16)]}]}


def cone(name, x, z):
    return {"name": name, "position": [x, 0.3, z], "components": [
        {"type": "BoxCollider", "size": [0.4, 0.6, 0.4]}],
        "children": [
            {"name": "Base", "position": [0, -0.28, 0], "components": [mesh("Box", [0.42, 0.04, 0.42], [0.9, 0.35, 0.08])]},
            {"name": "Body", "components": [mesh("Cylinder", [0.26, 0.52, 0.26], [0.95, 0.42, 0.08], segments=12)]},
            {"name": "Stripe", "position": [0, 0.06, 0], "components": [mesh("Cylinder", [0.27, 0.1, 0.27], [0.95, 0.95, 0.95], segments=12)]}]}


def crate(name, position, size, yaw=0):
    return {"name": name, "position": position, "rotation": [0, yaw, 0], "components": [
        {"type": "BoxCollider", "size": size}, mesh("Box", size, WOOD, "Planks", 1.6)]}


def gantry(z):
    """The start gate over the track: two pillars and a chequered beam."""
    return {"name": "StartGate", "position": [0, 0, z], "children": [
        box("PillarLeft", [-7.2, 3.0, 0], [0.6, 6.0, 0.6], [0.85, 0.2, 0.12]),
        box("PillarRight", [7.2, 3.0, 0], [0.6, 6.0, 0.6], [0.85, 0.2, 0.12]),
        box("Beam", [0, 6.3, 0], [15.0, 0.6, 0.5], [0.15, 0.15, 0.16], solid=False),
        {"name": "Banner", "position": [0, 5.6, 0], "components": [
            mesh("Box", [11.0, 0.9, 0.12], [1, 1, 1], "Checker", 1.8)]},
    ]}


def hills(name, x, z, seed, inner):
    """Hills around the plain, far from the course. The terrain's edges facing the plain and
    its neighbours are pulled down below the ground (a "road" sunk deep along them), so the
    hills rise out of the plain instead of ending in a sheet hanging in the air.
    inner: the terrain-local (x, z) corners of those edges, in order."""
    size = 480
    return {"name": name, "position": [x, -12.0, z], "components": [
        {"type": "Terrain", "size": size, "resolution": 97, "height": 48, "seed": seed, "roughness": 0.5,
         "featureSize": 120, "road": inner, "roadWidth": 0, "roadShoulder": 90, "roadDepth": 70,
         "colorLow": [0.62, 0.53, 0.38], "colorHigh": [0.50, 0.47, 0.30], "roadColor": [0.62, 0.53, 0.38], "rimHeight": 0},
        {"type": "HeightfieldCollider"}]}


def scenery_objects():
    course = [
        {"name": "Ground", "position": [0, -0.5, 60], "components": [
            {"type": "BoxCollider", "size": [400, 1, 400]},
            mesh("Box", [400, 1, 400], SAND, "Grain", 14, shadows=False)]},
        # Raised a little above the ground so the two never fight for depth far away.
        {"name": "Track", "position": [0, 0.02, 60], "components": [
            mesh("Plane", [10, 1, 260], [0.62, 0.62, 0.64], "Road", 10, shadows=False)]},
        {"name": "StartLine", "position": [0, 0.03, 6], "components": [
            mesh("Plane", [10, 1, 1.2], [1, 1, 1], "Checker", 1.2, shadows=False)]},
        box("Ramp", [0, 0.95, 80], [8, 0.5, 14], WOOD, rotation=[-10, 0, 0], pattern="Planks", scale=4, children=[
            {"name": "EdgeLeft", "position": [-4.03, 0, 0], "components": [mesh("Box", [0.06, 0.56, 14.02], [0.95, 0.78, 0.1], "Hazard", 1.2)]},
            {"name": "EdgeRight", "position": [4.03, 0, 0], "components": [mesh("Box", [0.06, 0.56, 14.02], [0.95, 0.78, 0.1], "Hazard", 1.2)]}]),
        box("RampTop", [0, 2.16, 90.85], [8, 0.5, 8], WOOD, pattern="Planks", scale=4, children=[
            {"name": "EdgeLeft", "position": [-4.03, 0, 0], "components": [mesh("Box", [0.06, 0.56, 8.02], [0.95, 0.78, 0.1], "Hazard", 1.2)]},
            {"name": "EdgeRight", "position": [4.03, 0, 0], "components": [mesh("Box", [0.06, 0.56, 8.02], [0.95, 0.78, 0.1], "Hazard", 1.2)]},
            {"name": "EdgeEnd", "position": [0, 0, 4.03], "components": [mesh("Box", [8.1, 0.56, 0.06], [0.95, 0.78, 0.1], "Hazard", 1.2)]}]),
        box("Wall", [-25, 1.5, 40], [20, 3, 1], CONCRETE, pattern="Blocks", scale=3, children=[
            {"name": "Band", "position": [0, 1.3, 0], "components": [mesh("Box", [20.04, 0.34, 1.04], [0.95, 0.78, 0.1], "Hazard", 1.4)]}]),
        # Its edges are pulled down under the floor (a "road" sunk round its sides), so the bumps
        # rise out of the plain instead of ending in a step.
        {"name": "Rough", "position": [30, -0.6, 20], "components": [
            {"type": "Terrain", "size": 96, "resolution": 97, "height": 2.2, "seed": 7, "roughness": 0.8, "featureSize": 18,
             "road": [[0, 0], [96, 0], [96, 96], [0, 96], [0, 0]], "roadWidth": 0, "roadShoulder": 8, "roadDepth": 1.8,
             "colorLow": [0.50, 0.40, 0.28], "colorHigh": [0.46, 0.48, 0.28], "roadColor": SAND, "rimHeight": 0},
            {"type": "HeightfieldCollider"}]},
        gantry(10),
    ]
    # Nothing on the course moves, so each group is merged into a few draws.
    objs = [{"name": "Course", "components": [{"type": "MeshGroup"}],
             "children": [o for o in course if o["name"] != "Rough"]},
            next(o for o in course if o["name"] == "Rough")]
    props = []
    for i, z in enumerate(range(20, 200, 20)):
        if 66 <= z <= 100:
            continue  # the ramp has its own edges
        props += [post("PostL%d" % i, -6.6, z), post("PostR%d" % i, 6.6, z)]
    for i, z in enumerate(range(14, 34, 4)):
        props += [cone("ConeL%d" % i, -5.7, z), cone("ConeR%d" % i, 5.7, z)]
    props += [tyre_stack("TyresWallL", -36.2, 40), tyre_stack("TyresWallR", -13.8, 40),
              tyre_stack("TyresWallL2", -36.2, 41.1, 2), tyre_stack("TyresGate", 9.0, 9.0),
              tyre_stack("TyresRamp", 6.0, 72.0), tyre_stack("TyresRamp2", -6.0, 72.0, 2)]
    props += [drum("DrumA", 11.0, -4.0, [0.20, 0.36, 0.62]), drum("DrumB", 11.7, -4.4, [0.72, 0.22, 0.12]),
              drum("DrumC", 11.3, -3.3, [0.20, 0.36, 0.62]), drum("DrumD", -10.5, 58.0, [0.72, 0.22, 0.12]),
              drum("DrumE", -11.1, 58.5, [0.75, 0.6, 0.15])]
    props += [crate("CrateA", [-12.0, 0.6, 8.0], [1.2, 1.2, 1.2], 12), crate("CrateB", [-12.1, 1.6, 8.1], [0.8, 0.8, 0.8], 40),
              crate("CrateC", [-13.4, 0.5, 7.4], [1.0, 1.0, 1.0], -8), crate("CrateD", [14.0, 0.6, 120.0], [1.2, 1.2, 1.2], 25)]
    objs.append({"name": "Props", "components": [{"type": "MeshGroup"}], "children": props})
    objs.append({"name": "Hills", "children": [
        # Each square's near edge and its two sides are sunk: (0, 0) is the corner at its position.
        hills("North", -240, 230, 21, [[0, 480], [0, 0], [480, 0], [480, 480]]),
        hills("South", -240, -590, 22, [[0, 0], [0, 480], [480, 480], [480, 0]]),
        hills("East", 140, -240, 23, [[480, 0], [0, 0], [0, 480], [480, 480]]),
        hills("West", -620, -240, 24, [[0, 0], [480, 0], [480, 480], [0, 480]])]})
    return objs


# --- Driving controls and HUD (kept apart from the ground's looks) ---

GAME_OVER_PANEL = "/Canvas/GameOver"  # the cars' gameOverMenu: the panel in the level canvas


def controls_objects():
    """The level canvas shared by every level, and the keyboard and gamepad controls."""
    return [
        {"template": "ui/LevelCanvas", "name": "Canvas"},
        {"name": "DesktopControls", "components": [{"type": "DesktopControls", "menu": "/Canvas/PauseMenu"}]},
    ]


def main():
    cars = []
    for name in STATS:
        cars.append({"template": "cars/" + name, "name": name, "active": False, "position": [0, 1.2, 0],
                     "set": {"#Vehicle": {"gameOverMenu": GAME_OVER_PANEL}}})
    n = len(cars)
    scene = {
        "objects": look_objects() + scenery_objects() + [
            {"name": "Cars", "children": cars},
            {"name": "Cameras", "children": chase_cameras()},
            {"name": "MainCamera", "position": [0, 3, -8], "components": [
                {"type": "SceneCamera", "fieldOfView": 60, "nearPlane": 0.2, "farPlane": 600},
                {"type": "CameraBrain", "blendTime": 0.5},
                {"type": "AudioListener"}]},
            {"name": "Game", "components": [
                {"type": "VehicleController",
                 "tpsCameras": ["/Cameras/Tps"] * n, "rightCameras": ["/Cameras/Right"] * n, "leftCameras": ["/Cameras/Left"] * n,
                 "vehicles": ["/Cars/" + c for c in STATS]}]},
        ] + controls_objects()
    }
    scene = rounded(scene)
    # A physics step every frame at 60 frames a second, so the car moves as smoothly as it is
    # drawn (kept unrounded: a step a hair longer than the frame drops one now and then).
    scene = {"settings": {"fixedDeltaTime": 1 / 60}, **scene}
    with open(OUT, "w") as f:
        f.write(compact(scene) + "\n")
    print("wrote", os.path.normpath(OUT))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes assets/scenes/ProvingGround.json: flat ground, a ramp, a patch of rough terrain and
a wall, all seven cars (the one chosen with --car is driven), chase cameras, a light, and the
level canvas with the touch controls and HUD plus the desktop controls."""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_cars import STATS, compact, rounded  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "scenes", "ProvingGround.json")


def box(name, position, size, colour, rotation=None):
    o = {"name": name, "position": position,
         "components": [{"type": "BoxCollider", "size": size},
                        {"type": "MeshRenderer", "shape": "Box", "size": size, "color": colour + [1.0]}]}
    if rotation:
        o["rotation"] = rotation
    return o


def camera(name, offset, look, damping):
    return {"name": name, "active": False, "components": [
        {"type": "VirtualCamera", "followOffset": offset, "lookOffset": look, "positionDamping": damping, "fieldOfView": 60}]}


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
        "objects": [
            {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light", "kind": "Directional", "intensity": 1.1, "color": [1.0, 0.96, 0.88], "shadows": True}]},
            {"name": "Ground", "position": [0, -0.5, 60], "components": [
                {"type": "BoxCollider", "size": [400, 1, 400]},
                {"type": "MeshRenderer", "shape": "Box", "size": [400, 1, 400], "color": [0.46, 0.44, 0.38, 1.0], "castShadows": False}]},
            {"name": "Track", "position": [0, 0.005, 60], "components": [
                {"type": "MeshRenderer", "shape": "Plane", "size": [10, 1, 260], "color": [0.3, 0.3, 0.32, 1.0], "castShadows": False}]},
            box("Ramp", [0, 0.95, 80], [8, 0.5, 14], [0.62, 0.5, 0.36], rotation=[-10, 0, 0]),
            box("RampTop", [0, 2.16, 90.85], [8, 0.5, 8], [0.62, 0.5, 0.36]),
            box("Wall", [-25, 1.5, 40], [20, 3, 1], [0.7, 0.7, 0.72]),
            {"name": "Rough", "position": [30, -0.6, 20], "components": [
                {"type": "Terrain", "size": 96, "resolution": 97, "height": 2.2, "seed": 7, "roughness": 0.8, "featureSize": 18},
                {"type": "HeightfieldCollider"}]},
            {"name": "Cars", "children": cars},
            {"name": "Cameras", "children": [
                camera("Tps", [0, 2.6, -6.8], [0, 1.0, 2.0], 0.25),
                camera("Right", [4.8, 1.8, -2.5], [0, 0.8, 1.0], 0.2),
                camera("Left", [-4.8, 1.8, -2.5], [0, 0.8, 1.0], 0.2)]},
            {"name": "MainCamera", "position": [0, 3, -8], "components": [
                {"type": "SceneCamera", "fieldOfView": 60, "farPlane": 600},
                {"type": "CameraBrain", "blendTime": 0.5},
                {"type": "AudioListener"}]},
            {"name": "Game", "components": [
                {"type": "VehicleController",
                 "tpsCameras": ["/Cameras/Tps"] * n, "rightCameras": ["/Cameras/Right"] * n, "leftCameras": ["/Cameras/Left"] * n,
                 "vehicles": ["/Cars/" + c for c in STATS]}]},
        ] + controls_objects()
    }
    with open(OUT, "w") as f:
        f.write(compact(rounded(scene)) + "\n")
    print("wrote", os.path.normpath(OUT))


if __name__ == "__main__":
    main()

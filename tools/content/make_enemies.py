#!/usr/bin/env python3
"""Writes the enemy templates, assets/templates/enemies/<Name>.json: the zombie, the alien and
the robot, the robot's projectile and the explosion it leaves.

Each creature is a capsule body centred on its origin (the navigation agent's baseOffset is
half its height) with its visible parts as children named for the animator: Body (carrying
Head), ArmLeft, ArmRight, LegLeft, LegRight. A limb's origin sits half its length below its
joint, so the animator's armPivot / legPivot is half the limb's length. Each part's meshes are
merged (MeshGroup) where nothing below them is posed separately. Run from anywhere; the output
is committed.
"""
import json
import math
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "templates", "enemies")


def rounded(obj):
    if isinstance(obj, float):
        return round(obj, 4)
    if isinstance(obj, (list, tuple)):
        return [rounded(x) for x in obj]
    if isinstance(obj, dict):
        return {k: rounded(v) for k, v in obj.items()}
    return obj


def compact(obj):
    """JSON with short number lists kept on one line."""
    text = json.dumps(obj, indent=2)

    def join(m):
        return "[" + ", ".join(x.strip() for x in m.group(1).split(",")) + "]"

    return re.sub(r"\[\s*((?:-?[0-9.e+-]+\s*,\s*)*-?[0-9.e+-]+)\s*\]", join, text)


def mesh(shape, size, colour, emissive=None, offset=None, unlit=False, shadows=True):
    m = {"type": "MeshRenderer", "shape": shape, "size": list(size), "color": list(colour) + [1.0]}
    if offset and any(offset):
        m["offset"] = list(offset)
    if emissive:
        m["emissive"] = list(emissive)
    if unlit:
        m["unlit"] = True
    if not shadows:
        m["castShadows"] = False
    return m


def obj(name, position=(0, 0, 0), rotation=None, scale=None, components=None, children=None, tag=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if any(position):
        o["position"] = list(position)
    if rotation and any(rotation):
        o["rotation"] = list(rotation)
    if scale:
        o["scale"] = list(scale)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def shape(name, kind, size, colour, position=(0, 0, 0), rotation=None, scale=None, **look):
    return obj(name, position, rotation, scale, [mesh(kind, size, colour, **look)])


def limb(name, joint, length, angle, parts, group=True):
    """A limb hanging from `joint` (x, y, z) and turned by `angle` (Euler degrees) about it: its
    origin lies half its length down its own axis, so the animator pivots it at the joint."""
    rx, ry, rz = (math.radians(a) for a in angle)
    # Down the limb's axis after the rotation (Z, then X, then Y, as the engine applies them).
    d = (0.0, -length / 2, 0.0)
    x, y, z = d
    x, y = x * math.cos(rz) - y * math.sin(rz), x * math.sin(rz) + y * math.cos(rz)
    y, z = y * math.cos(rx) - z * math.sin(rx), y * math.sin(rx) + z * math.cos(rx)
    x, z = x * math.cos(ry) + z * math.sin(ry), -x * math.sin(ry) + z * math.cos(ry)
    origin = (joint[0] + x, joint[1] + y, joint[2] + z)
    return obj(name, origin, angle, components=[{"type": "MeshGroup"}] if group else None, children=parts)


def fold(o, root=True):
    """Moves each plain child mesh (no turn, scale, tag or children of its own) onto its parent
    as a MeshRenderer with an offset: the same picture with far fewer scene objects for every
    system to walk. The creature's own object keeps none, as only its parts tip over at death."""
    kept = []
    for c in o.get("children", []):
        fold(c, False)
        plain = (not root and set(c) <= {"name", "position", "components"} and len(c.get("components", [])) == 1
                 and c["components"][0]["type"] == "MeshRenderer" and "offset" not in c["components"][0])
        if plain:
            m = dict(c["components"][0])
            if any(c.get("position", (0, 0, 0))):
                m["offset"] = list(c["position"])
            o.setdefault("components", []).append(m)
        else:
            kept.append(c)
    if kept:
        o["children"] = kept
    else:
        o.pop("children", None)
    return o


def creature(name, kind_behaviour, height, capsule_radius, mass, agent, animator, audio, parts):
    half = height / 2
    return fold({
        "name": name,
        "tag": "Enemy",
        "components": [
            {"type": "RigidBody", "mass": mass, "drag": 0.0, "angularDrag": 0.5, "freezeRotation": True},
            {"type": "CapsuleCollider", "radius": capsule_radius, "height": height, "friction": 0.2},
            dict({"type": "NavAgent", "baseOffset": half, "radius": capsule_radius + 0.05, "height": height}, **agent),
            dict({"type": "Animator", "groundLevel": -half}, **animator.pop("style", {}), **animator),
            dict({"type": "AudioSource", "spatial": True, "minDistance": 1.5}, **audio),
            kind_behaviour,
        ],
        "children": parts,
    })


# ---------------------------------------------------------------- zombie

def zombie():
    skin = (0.42, 0.58, 0.30)
    skin_dark = (0.30, 0.44, 0.22)
    shirt = (0.47, 0.42, 0.33)
    trousers = (0.20, 0.24, 0.33)
    blood = (0.38, 0.06, 0.05)
    shoe = (0.16, 0.12, 0.10)
    height = 1.8
    hip_y = -0.08
    leg = 0.82
    torso = (0.50, 0.62, 0.27)

    def leg_parts(side, torn):
        parts = [shape("Trouser", "Box", (0.18, leg * (0.62 if torn else 1.0), 0.21), trousers,
                       (0, leg * 0.19 if torn else 0, 0))]
        if torn:
            parts.append(shape("Shin", "Box", (0.13, leg * 0.4, 0.14), skin_dark, (0, -leg * 0.28, 0)))
            parts.append(shape("Rag", "Box", (0.19, 0.06, 0.22), (0.16, 0.19, 0.26), (0.0, -leg * 0.12, 0.0), (0, 0, 12 * side)))
        parts.append(shape("Shoe", "Box", (0.17, 0.09, 0.29), shoe, (0, -leg / 2 + 0.03, 0.05)))
        return parts

    def arm_parts(length, sleeve):
        return [
            shape("Sleeve", "Box", (0.15, length * sleeve, 0.15), shirt, (0, length / 2 - length * sleeve / 2, 0)),
            shape("Forearm", "Box", (0.11, length * (1 - sleeve), 0.11), skin, (0, -length * sleeve / 2, 0)),
            shape("Hand", "Box", (0.12, 0.13, 0.07), skin_dark, (0, -length / 2 - 0.05, 0), (8, 0, 0)),
        ]

    head = obj("Head", (0, torso[1] / 2 + 0.17, 0.03), (-10, 0, 14), components=[{"type": "MeshGroup"}], children=[
        shape("Skull", "Box", (0.28, 0.31, 0.28), skin),
        shape("Brow", "Box", (0.29, 0.05, 0.06), skin_dark, (0, 0.06, 0.13)),
        shape("EyeLeft", "Sphere", (0.065, 0.065, 0.065), (0.95, 0.92, 0.55), (-0.07, 0.02, 0.14), emissive=(0.35, 0.32, 0.05)),
        shape("EyeRight", "Sphere", (0.05, 0.05, 0.05), (0.95, 0.92, 0.55), (0.075, 0.015, 0.14), emissive=(0.35, 0.32, 0.05)),
        shape("Mouth", "Box", (0.16, 0.06, 0.03), (0.12, 0.03, 0.03), (0, -0.09, 0.135)),
        shape("Tooth", "Box", (0.03, 0.03, 0.02), (0.85, 0.82, 0.62), (0.03, -0.075, 0.145)),
        shape("Hair", "Box", (0.24, 0.05, 0.2), (0.10, 0.09, 0.06), (-0.02, 0.165, -0.02), (0, 0, -6)),
        shape("Ear", "Box", (0.04, 0.08, 0.06), skin_dark, (0.15, 0.0, 0.0)),
    ])
    body = obj("Body", (0, hip_y + torso[1] / 2, -0.02), (16, 0, 0), children=[
        obj("Torso", components=[{"type": "MeshGroup"}], children=[
            shape("Shirt", "Box", torso, shirt),
            shape("Belly", "Box", (0.24, 0.2, 0.03), skin, (0.06, -0.12, 0.135)),
            shape("Stain", "Box", (0.16, 0.22, 0.02), blood, (-0.12, 0.1, 0.14), (0, 0, 20)),
            shape("Collar", "Box", (0.32, 0.06, 0.24), (0.40, 0.35, 0.27), (0, torso[1] / 2 + 0.01, 0)),
            shape("Neck", "Box", (0.13, 0.12, 0.13), skin_dark, (0, torso[1] / 2 + 0.06, 0.02)),
            shape("Belt", "Box", (torso[0] + 0.01, 0.07, torso[2] + 0.01), (0.14, 0.10, 0.08), (0, -torso[1] / 2 + 0.04, 0)),
        ]),
        head,
    ])
    # Arms stretched out in front, as a zombie walks; the right one lower and turned in.
    shoulder_y = hip_y + torso[1] * 0.88
    arm = 0.62
    parts = [
        limb("LegLeft", (-0.12, hip_y, 0), leg, (0, 0, 0), leg_parts(-1, False)),
        limb("LegRight", (0.12, hip_y, 0), leg, (0, 0, 0), leg_parts(1, True)),
        body,
        limb("ArmLeft", (-0.31, shoulder_y, 0.1), arm, (-82, 0, 0), arm_parts(arm, 0.45)),
        limb("ArmRight", (0.31, shoulder_y, 0.1), arm, (-64, -8, 0), arm_parts(arm, 0.3)),
    ]
    return creature(
        "Zombie", {"type": "Zombie", "idlingAndRunning": "zombie_groan", "attacking": "crash", "death": "zombie_groan"},
        height, 0.34, 70,
        agent={"speed": 2.8, "acceleration": 6, "angularSpeed": 200},
        animator={"legPivot": leg / 2, "armPivot": arm / 2, "swingSpeed": 1.0, "runBlendTime": 0.3,
                  "style": {"swingAmplitude": 24, "armSwingScale": 0.25, "bobHeight": 0.05, "attackAngle": 35,
                            "attackLean": 18, "deathAngle": 88}},
        audio={"pitch": 0.9},
        parts=parts)


# ---------------------------------------------------------------- alien

def alien():
    skin = (0.58, 0.55, 0.70)
    skin_dark = (0.44, 0.40, 0.56)
    suit = (0.30, 0.24, 0.42)
    glow = (0.25, 0.95, 0.85)
    eye = (0.03, 0.02, 0.05)
    height = 1.7
    hip_y = -0.05
    leg = 0.78
    torso = (0.30, 0.5, 0.19)

    def leg_parts():
        return [
            shape("Thigh", "Capsule", (0.11, leg * 0.55, 0.11), suit, (0, leg * 0.2, 0)),
            shape("Shin", "Capsule", (0.08, leg * 0.55, 0.08), skin_dark, (0, -leg * 0.22, 0)),
            shape("Foot", "Box", (0.09, 0.05, 0.2), skin_dark, (0, -leg / 2 + 0.025, 0.05)),
        ]

    def arm_parts(length):
        fingers = [shape("Finger%d" % i, "Box", (0.022, 0.13, 0.022), skin,
                         ((i - 1) * 0.028, -length / 2 - 0.06, 0.01 * (1 - abs(i - 1))), (6 * (1 - i), 0, 8 * (i - 1)))
                   for i in range(3)]
        return [
            shape("Upper", "Capsule", (0.075, length * 0.55, 0.075), suit, (0, length * 0.22, 0)),
            shape("Lower", "Capsule", (0.06, length * 0.55, 0.06), skin, (0, -length * 0.22, 0)),
        ] + fingers

    # A large, smooth head, widest at the brow, narrowing to a small chin; big black eyes
    # slanting up and out.
    head = obj("Head", (0, torso[1] / 2 + 0.32, 0.02), components=[{"type": "MeshGroup"}], children=[
        shape("Cranium", "Sphere", (1, 1, 1), skin, (0, 0.08, -0.02), scale=(0.52, 0.5, 0.54)),
        shape("Jaw", "Sphere", (1, 1, 1), skin, (0, -0.1, 0.05), scale=(0.26, 0.3, 0.3)),
        shape("EyeLeft", "Sphere", (1, 1, 1), eye, (-0.1, 0.0, 0.17), (0, -22, 30), (0.24, 0.12, 0.1),
              emissive=(0.05, 0.02, 0.12)),
        shape("EyeRight", "Sphere", (1, 1, 1), eye, (0.1, 0.0, 0.17), (0, 22, -30), (0.24, 0.12, 0.1),
              emissive=(0.05, 0.02, 0.12)),
        shape("Mouth", "Box", (0.05, 0.008, 0.01), skin_dark, (0, -0.19, 0.19)),
    ])
    body = obj("Body", (0, hip_y + torso[1] / 2, 0), (4, 0, 0), children=[
        obj("Torso", components=[{"type": "MeshGroup"}], children=[
            shape("Chest", "Capsule", (torso[0], torso[1], torso[0]), suit, scale=(1, 1, torso[2] / torso[0])),
            shape("Belt", "Box", (0.27, 0.04, 0.18), glow, (0, -torso[1] / 2 + 0.1, 0), emissive=(0.12, 0.5, 0.45)),
            shape("Emblem", "Sphere", (0.07, 0.07, 0.07), glow, (0, 0.1, 0.09), emissive=(0.3, 1.1, 1.0)),
            shape("Neck", "Capsule", (0.07, 0.2, 0.07), skin, (0, torso[1] / 2 + 0.08, 0.01)),
        ]),
        head,
    ])
    shoulder_y = hip_y + torso[1] * 0.9
    arm = 0.7
    parts = [
        limb("LegLeft", (-0.085, hip_y, 0), leg, (0, 0, 0), leg_parts()),
        limb("LegRight", (0.085, hip_y, 0), leg, (0, 0, 0), leg_parts()),
        body,
        limb("ArmLeft", (-0.2, shoulder_y, 0), arm, (-6, 0, -7), arm_parts(arm)),
        limb("ArmRight", (0.2, shoulder_y, 0), arm, (-6, 0, 7), arm_parts(arm)),
    ]
    return creature(
        "Alien", {"type": "Alien", "jumpPower": 7.5, "idlingAndRunning": "zombie_groan", "attacking": "crash",
                  "death": "zombie_groan"},
        height, 0.28, 55,
        agent={"speed": 4.2, "acceleration": 10, "angularSpeed": 360},
        animator={"legPivot": leg / 2, "armPivot": arm / 2, "swingSpeed": 1.7,
                  "style": {"swingAmplitude": 38, "armSwingScale": 0.9, "bobHeight": 0.06, "crouchDepth": 0.3,
                            "attackAngle": 110, "deathAngle": -85}},
        # A thin, high voice.
        audio={"pitch": 1.8},
        parts=parts)


# ---------------------------------------------------------------- robot

def robot():
    metal = (0.56, 0.58, 0.62)
    dark = (0.30, 0.32, 0.36)
    joint = (0.18, 0.18, 0.2)
    visor = (1.0, 0.15, 0.06)
    hazard = (0.92, 0.68, 0.12)
    height = 2.2
    hip_y = -0.2
    leg = 0.88
    torso = (0.82, 0.78, 0.52)

    def leg_parts():
        return [
            shape("Thigh", "Box", (0.27, leg * 0.5, 0.3), metal, (0, leg * 0.24, 0)),
            shape("Knee", "Cylinder", (0.2, 0.32, 0.2), joint, (0, 0, 0.02), (0, 0, 90)),
            shape("Shin", "Box", (0.24, leg * 0.5, 0.27), dark, (0, -leg * 0.22, 0)),
            shape("Foot", "Box", (0.32, 0.1, 0.44), metal, (0, -leg / 2 + 0.05, 0.06)),
        ]

    def arm_parts(length, weapon):
        parts = [
            shape("Pauldron", "Box", (0.28, 0.18, 0.3), metal, (0, length / 2 - 0.05, 0)),
            shape("Upper", "Box", (0.18, length * 0.5, 0.2), dark, (0, length * 0.2, 0)),
            shape("Elbow", "Cylinder", (0.15, 0.22, 0.15), joint, (0, 0, 0), (0, 0, 90)),
            shape("Lower", "Box", (0.2, length * 0.45, 0.22), metal, (0, -length * 0.22, 0)),
        ]
        if weapon:
            parts.append(shape("Cannon", "Cylinder", (0.1, 0.3, 0.1), joint, (0, -length / 2 - 0.1, 0)))
            parts.append(shape("CannonTip", "Cylinder", (0.07, 0.03, 0.07), visor, (0, -length / 2 - 0.26, 0),
                               emissive=(1.6, 0.12, 0.04)))
        else:
            parts.append(shape("Claw", "Box", (0.2, 0.14, 0.16), joint, (0, -length / 2 - 0.06, 0)))
        return parts

    head = obj("Head", (0, torso[1] / 2 + 0.24, 0.02), components=[{"type": "MeshGroup"}], children=[
        shape("Casing", "Box", (0.46, 0.36, 0.42), metal),
        shape("Visor", "Box", (0.38, 0.09, 0.03), visor, (0, 0.03, 0.215), emissive=(1.6, 0.12, 0.04), unlit=True),
        shape("VisorFrame", "Box", (0.42, 0.14, 0.02), joint, (0, 0.03, 0.205)),
        shape("Jaw", "Box", (0.3, 0.08, 0.06), dark, (0, -0.12, 0.2)),
        shape("EarLeft", "Cylinder", (0.12, 0.06, 0.12), dark, (-0.25, 0, 0), (0, 0, 90)),
        shape("EarRight", "Cylinder", (0.12, 0.06, 0.12), dark, (0.25, 0, 0), (0, 0, 90)),
        shape("Antenna", "Cylinder", (0.02, 0.25, 0.02), joint, (0.14, 0.3, -0.08)),
        shape("AntennaTip", "Sphere", (0.05, 0.05, 0.05), visor, (0.14, 0.43, -0.08), emissive=(1.6, 0.12, 0.04)),
    ])
    body_y = hip_y + torso[1] / 2
    body = obj("Body", (0, body_y, 0), children=[
        obj("Torso", components=[{"type": "MeshGroup"}], children=[
            shape("Chest", "Box", torso, dark),
            shape("Plate", "Box", (0.62, 0.42, 0.04), metal, (0, 0.1, torso[2] / 2 + 0.02)),
            shape("Stripe", "Box", (0.62, 0.06, 0.045), hazard, (0, -0.16, torso[2] / 2 + 0.02)),
            shape("Lamp1", "Box", (0.06, 0.06, 0.02), (0.2, 1.0, 0.3), (-0.18, 0.22, torso[2] / 2 + 0.045),
                  emissive=(0.2, 1.2, 0.3)),
            shape("Lamp2", "Box", (0.06, 0.06, 0.02), visor, (-0.08, 0.22, torso[2] / 2 + 0.045), emissive=(1.3, 0.2, 0.06)),
            shape("Grille", "Box", (0.22, 0.1, 0.02), joint, (0.15, 0.22, torso[2] / 2 + 0.045)),
            shape("Waist", "Box", (0.5, 0.16, 0.38), joint, (0, -torso[1] / 2 - 0.04, 0)),
            shape("Backpack", "Box", (0.6, 0.56, 0.22), metal, (0, 0.02, -torso[2] / 2 - 0.1)),
            shape("Vent", "Box", (0.4, 0.08, 0.02), joint, (0, 0.18, -torso[2] / 2 - 0.215)),
        ]),
        head,
    ])
    # Its shots leave from the gun drone that hovers over it: one metre ahead of the robot's
    # origin and 3.7 m above it, where Robot spawns them.
    drone = obj("Drone", (0, 3.7, 0.72), components=[{"type": "MeshGroup"}], children=[
        shape("Hull", "Box", (0.5, 0.2, 0.44), dark),
        shape("Dome", "Sphere", (0.3, 0.3, 0.3), metal, (0, 0.1, -0.04)),
        shape("ArmLeftRotor", "Box", (0.34, 0.05, 0.06), joint, (-0.38, 0.02, 0)),
        shape("ArmRightRotor", "Box", (0.34, 0.05, 0.06), joint, (0.38, 0.02, 0)),
        shape("RotorLeft", "Cylinder", (0.36, 0.02, 0.36), (0.12, 0.12, 0.13), (-0.55, 0.07, 0)),
        shape("RotorRight", "Cylinder", (0.36, 0.02, 0.36), (0.12, 0.12, 0.13), (0.55, 0.07, 0)),
        shape("Barrel", "Cylinder", (0.12, 0.3, 0.12), joint, (0, -0.02, 0.28), (90, 0, 0)),
        shape("Muzzle", "Cylinder", (0.1, 0.03, 0.1), visor, (0, -0.02, 0.43), (90, 0, 0), emissive=(1.6, 0.12, 0.04)),
        shape("Eye", "Box", (0.18, 0.05, 0.02), visor, (0, 0.04, 0.225), emissive=(1.6, 0.12, 0.04)),
    ])
    shoulder_y = hip_y + torso[1] * 0.92
    arm = 0.8
    parts = [
        limb("LegLeft", (-0.22, hip_y, 0), leg, (0, 0, 0), leg_parts()),
        limb("LegRight", (0.22, hip_y, 0), leg, (0, 0, 0), leg_parts()),
        body,
        limb("ArmLeft", (-0.55, shoulder_y, 0), arm, (0, 0, -6), arm_parts(arm, False)),
        limb("ArmRight", (0.55, shoulder_y, 0), arm, (-20, 0, 6), arm_parts(arm, True)),
        drone,
    ]
    return creature(
        "Robot", {"type": "Robot", "bullet": "enemies/RobotBullet", "followBullet": True,
                  "idlingAndRunning": "engine_loop", "attacking": "robot_laser", "death": "explosion"},
        height, 0.48, 160,
        agent={"speed": 2.4, "acceleration": 5, "angularSpeed": 150},
        animator={"legPivot": leg / 2, "armPivot": arm / 2, "swingSpeed": 0.9,
                  "style": {"swingAmplitude": 20, "armSwingScale": 0.5, "bobHeight": 0.03, "attackAngle": 70,
                            "attackLean": 6, "deathAngle": -88, "deathLift": 0.45}},
        audio={"pitch": 0.7},
        parts=parts)


# ---------------------------------------------------------------- projectile and explosion

def robot_bullet():
    return {
        "name": "RobotBullet",
        "components": [
            {"type": "RigidBody", "mass": 2, "useGravity": False, "freezeRotation": True},
            {"type": "SphereCollider", "isTrigger": True, "radius": 0.35},
            {"type": "Bullet", "speed": 17.5, "lifeTime": 12.5, "explosionParticle": "enemies/Explosion",
             "boomSound": "explosion"},
        ],
        "children": [
            shape("Core", "Sphere", (0.3, 0.3, 0.3), (1.0, 0.55, 0.3), emissive=(2.5, 0.8, 0.25), unlit=True, shadows=False),
            # Fins show the projectile's spin.
            shape("FinA", "Box", (0.52, 0.05, 0.16), (0.9, 0.2, 0.06), (0, 0, -0.08), emissive=(1.2, 0.2, 0.05), shadows=False),
            shape("FinB", "Box", (0.05, 0.52, 0.16), (0.9, 0.2, 0.06), (0, 0, -0.08), emissive=(1.2, 0.2, 0.05), shadows=False),
            obj("Glow", components=[{"type": "Light", "kind": "Point", "color": [1.0, 0.45, 0.15], "intensity": 2.5,
                                     "range": 5, "glowSize": 1.1}]),
            obj("Trail", (0, 0, -0.2), (0, 180, 0), components=[
                {"type": "ParticleEffect", "playOnAwake": True, "rateOverTime": 45, "lifetime": 0.35, "speed": 0.3,
                 "coneAngle": 25, "startSize": 0.32, "endSize": 0.05, "startColor": [1.0, 0.45, 0.15, 0.9],
                 "endColor": [0.9, 0.1, 0.02, 0.0], "additive": True, "maxParticles": 40}]),
        ],
    }


def explosion():
    return {
        "name": "Explosion",
        "components": [
            # Removes the spent effect once its flames, smoke and sound are over.
            {"type": "TimedDestroy", "delay": 2.5},
        ],
        "children": [
            obj("Fire", rotation=(-90, 0, 0), components=[
                {"type": "ParticleEffect", "playOnAwake": True, "looping": False, "duration": 0.05, "rateOverTime": 0,
                 "burst": 45, "lifetime": 0.7, "speed": 5.5, "coneAngle": 180, "gravity": -1.5, "startSize": 0.9,
                 "endSize": 2.2, "startColor": [1.0, 0.75, 0.3, 1.0], "endColor": [0.9, 0.15, 0.02, 0.0],
                 "additive": True, "maxParticles": 60}]),
            obj("Smoke", rotation=(-90, 0, 0), components=[
                {"type": "ParticleEffect", "playOnAwake": True, "looping": False, "duration": 0.05, "rateOverTime": 0,
                 "burst": 25, "lifetime": 1.8, "speed": 2.2, "coneAngle": 70, "gravity": -0.8, "startSize": 0.8,
                 "endSize": 3.0, "startColor": [0.25, 0.22, 0.2, 0.75], "endColor": [0.4, 0.38, 0.36, 0.0],
                 "maxParticles": 30}]),
            obj("Sparks", rotation=(-90, 0, 0), components=[
                {"type": "ParticleEffect", "playOnAwake": True, "looping": False, "duration": 0.05, "rateOverTime": 0,
                 "burst": 30, "lifetime": 0.6, "speed": 9, "coneAngle": 160, "gravity": 9.8, "startSize": 0.12,
                 "endSize": 0.04, "startColor": [1.0, 0.9, 0.5, 1.0], "endColor": [1.0, 0.4, 0.1, 0.0],
                 "additive": True, "maxParticles": 30}]),
        ],
    }


def main():
    os.makedirs(OUT, exist_ok=True)
    made = {"Zombie": zombie(), "Alien": alien(), "Robot": robot(), "RobotBullet": robot_bullet(),
            "Explosion": explosion()}
    for name, tree in made.items():
        with open(os.path.join(OUT, name + ".json"), "w") as f:
            f.write(compact(rounded(tree)) + "\n")
    print("wrote", len(made), "templates to", os.path.normpath(OUT))


if __name__ == "__main__":
    main()

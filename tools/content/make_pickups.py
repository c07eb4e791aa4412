#!/usr/bin/env python3
"""Writes the eight component pickups, assets/templates/pickups/<Kind>.json.

Each pickup is a small model of its part built from primitives (about a metre across, centred
on the object so it spins in place), a trigger sphere the car drives through, a sound source
for the pickup blip and a point light in the part's colour that the pickup shows only at the
highest quality. Run from anywhere; the output is committed.
"""
import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "templates", "pickups")

TRIGGER_RADIUS = 1.5  # m: wide enough to catch a car passing off-centre
LIGHT_RANGE = 4.0     # m

STEEL = (0.72, 0.74, 0.78)
DARK = (0.16, 0.16, 0.18)
BRASS = (0.86, 0.66, 0.26)


def mesh(shape, size, colour, emissive=None, segments=None):
    m = {"type": "MeshRenderer", "shape": shape, "size": [round(v, 4) for v in size],
         "color": [round(c, 3) for c in colour] + [1.0]}
    if emissive:
        m["emissive"] = [round(e, 3) for e in emissive]
    if segments:
        m["segments"] = segments
    return m


def part(name, shape, size, colour, position=(0, 0, 0), rotation=(0, 0, 0), emissive=None, segments=None):
    o = {"name": name}
    if any(position):
        o["position"] = [round(p, 4) for p in position]
    if any(rotation):
        o["rotation"] = [round(r, 3) for r in rotation]
    o["components"] = [mesh(shape, size, colour, emissive, segments)]
    return o


def glow(colour, amount=0.18):
    return tuple(c * amount for c in colour)


def along(direction):
    """Euler degrees (applied Z, X, Y) that turn local +Y onto `direction`."""
    dx, dy, dz = direction
    n = math.sqrt(dx * dx + dy * dy + dz * dz)
    dx, dy, dz = dx / n, dy / n, dz / n
    a = math.degrees(math.acos(max(-1.0, min(1.0, dy))))
    b = math.degrees(math.atan2(dx, dz)) if abs(dx) + abs(dz) > 1e-9 else 0.0
    return (a, b, 0.0)


def brake():
    red = (0.86, 0.12, 0.10)
    parts = [
        # Disc facing sideways (axis along Z), so the spin about Y shows its face.
        part("Disc", "Cylinder", (0.9, 0.07, 0.9), STEEL, rotation=(90, 0, 0), segments=40),
        part("Hat", "Cylinder", (0.42, 0.16, 0.42), (0.45, 0.46, 0.5), rotation=(90, 0, 0), segments=28),
        part("Hub", "Cylinder", (0.14, 0.22, 0.14), DARK, rotation=(90, 0, 0), segments=16),
        part("Caliper", "Box", (0.34, 0.2, 0.2), red, position=(0, 0.36, 0), emissive=glow(red)),
    ]
    for i in range(5):  # wheel studs
        ang = 2 * math.pi * i / 5
        parts.append(part(f"Stud{i}", "Cylinder", (0.04, 0.26, 0.04), BRASS,
                          position=(0.12 * math.cos(ang), 0.12 * math.sin(ang), 0), rotation=(90, 0, 0), segments=8))
    return red, parts


def motor():
    block = (0.78, 0.2, 0.14)
    parts = [
        part("Block", "Box", (0.8, 0.46, 0.55), block, position=(0, -0.08, 0), emissive=glow(block)),
        part("Head", "Box", (0.84, 0.14, 0.42), STEEL, position=(0, 0.22, 0)),
        part("Sump", "Box", (0.66, 0.12, 0.42), DARK, position=(0, -0.37, 0)),
        part("Pulley", "Cylinder", (0.26, 0.08, 0.26), DARK, position=(-0.44, -0.1, 0.1), rotation=(0, 0, 90), segments=20),
        part("Intake", "Box", (0.7, 0.08, 0.12), (0.25, 0.25, 0.28), position=(0, 0.32, 0.1)),
    ]
    for i in range(4):  # spark plug caps
        parts.append(part(f"Plug{i}", "Cylinder", (0.06, 0.1, 0.06), (0.95, 0.85, 0.2),
                          position=(-0.27 + 0.18 * i, 0.33, -0.1), segments=8))
    return block, parts


def turbo():
    copper = (0.86, 0.46, 0.16)
    parts = [
        # The snail: a round housing with a swelling scroll and the outlet leaving tangentially.
        part("Housing", "Cylinder", (0.62, 0.32, 0.62), copper, rotation=(90, 0, 0), emissive=glow(copper), segments=32),
        part("Scroll", "Sphere", (0.42, 0.42, 0.42), copper, position=(0.2, -0.16, 0)),
        part("Outlet", "Cylinder", (0.2, 0.42, 0.2), copper, position=(0.2, 0.22, 0), segments=16),
        part("Flange", "Cylinder", (0.28, 0.05, 0.28), STEEL, position=(0.2, 0.44, 0), segments=16),
        part("Inlet", "Cylinder", (0.34, 0.2, 0.34), STEEL, position=(0, 0, 0.24), rotation=(90, 0, 0), segments=24),
        part("Nut", "Cylinder", (0.08, 0.08, 0.08), DARK, position=(0, 0, 0.37), rotation=(90, 0, 0), segments=6),
        part("Shaft", "Cylinder", (0.22, 0.3, 0.22), (0.4, 0.4, 0.44), position=(0, 0, -0.28), rotation=(90, 0, 0), segments=16),
    ]
    return copper, parts


def capsule():
    cyan = (0.1, 0.75, 0.95)
    parts = [
        part("Shell", "Capsule", (0.4, 1.0, 0.4), cyan, rotation=(0, 0, 40), emissive=glow(cyan, 0.35), segments=24),
        part("Band", "Cylinder", (0.43, 0.12, 0.43), (0.95, 0.95, 0.97), rotation=(0, 0, 40), segments=24),
    ]
    return cyan, parts


def gasoline():
    red = (0.82, 0.1, 0.08)
    dark_red = (0.55, 0.06, 0.05)
    parts = [
        part("Can", "Box", (0.56, 0.68, 0.24), red, emissive=glow(red)),
        # The pressed cross on both faces.
        part("CrossA", "Box", (0.05, 0.7, 0.26), dark_red, position=(0, -0.03, 0), rotation=(0, 0, 36)),
        part("CrossB", "Box", (0.05, 0.7, 0.26), dark_red, position=(0, -0.03, 0), rotation=(0, 0, -36)),
        part("Handle", "Box", (0.34, 0.05, 0.08), DARK, position=(0.06, 0.43, 0)),
        part("HandleFront", "Box", (0.05, 0.1, 0.08), DARK, position=(-0.09, 0.38, 0)),
        part("HandleMid", "Box", (0.05, 0.1, 0.08), DARK, position=(0.06, 0.38, 0)),
        part("HandleBack", "Box", (0.05, 0.1, 0.08), DARK, position=(0.21, 0.38, 0)),
        part("Spout", "Cylinder", (0.09, 0.16, 0.09), (0.85, 0.78, 0.2), position=(-0.22, 0.38, 0), rotation=(0, 0, 30), segments=12),
    ]
    return red, parts


def steel():
    blue_grey = (0.42, 0.52, 0.62)
    parts = [
        part("TopFlange", "Box", (0.42, 0.06, 1.1), blue_grey, position=(0, 0.2, 0), emissive=glow(blue_grey)),
        part("BottomFlange", "Box", (0.42, 0.06, 1.1), blue_grey, position=(0, -0.2, 0), emissive=glow(blue_grey)),
        part("Web", "Box", (0.06, 0.36, 1.1), (0.36, 0.45, 0.55)),
    ]
    for i, z in enumerate((-0.35, 0.0, 0.35)):  # rivets along the top flange
        parts.append(part(f"Rivet{i}", "Sphere", (0.06, 0.06, 0.06), STEEL, position=(0.13, 0.24, z), segments=8))
        parts.append(part(f"RivetB{i}", "Sphere", (0.06, 0.06, 0.06), STEEL, position=(-0.13, 0.24, z), segments=8))
    return blue_grey, parts


def suspension():
    yellow = (0.98, 0.8, 0.1)
    parts = [
        part("Rod", "Cylinder", (0.1, 1.0, 0.1), STEEL, segments=12),
        part("Body", "Cylinder", (0.2, 0.5, 0.2), DARK, position=(0, -0.18, 0), segments=16),
        part("TopSeat", "Cylinder", (0.5, 0.05, 0.5), (0.3, 0.3, 0.34), position=(0, 0.4, 0), segments=24),
        part("BottomSeat", "Cylinder", (0.5, 0.05, 0.5), (0.3, 0.3, 0.34), position=(0, -0.4, 0), segments=24),
    ]
    # The coil: short capsules laid along a helix between the seats.
    turns, per_turn, radius, bottom, top = 4.0, 12, 0.2, -0.36, 0.36
    steps = int(turns * per_turn)

    def at(i):
        ang = 2 * math.pi * i / per_turn
        return (radius * math.cos(ang), bottom + (top - bottom) * i / steps, radius * math.sin(ang))

    for i in range(steps):
        p0, p1 = at(i), at(i + 1)
        mid = tuple((a + b) / 2 for a, b in zip(p0, p1))
        d = tuple(b - a for a, b in zip(p0, p1))
        length = math.sqrt(sum(c * c for c in d))
        parts.append(part(f"Coil{i:02d}", "Capsule", (0.06, length + 0.06, 0.06), yellow, position=mid,
                          rotation=along(d), emissive=glow(yellow), segments=8))
    return yellow, parts


def ammo():
    olive = (0.34, 0.4, 0.18)
    parts = [
        part("Box", "Box", (0.7, 0.4, 0.38), olive, position=(0, -0.06, 0), emissive=glow(olive)),
        part("Lid", "Box", (0.74, 0.08, 0.42), (0.28, 0.33, 0.15), position=(0, 0.18, 0)),
        part("Handle", "Box", (0.3, 0.04, 0.06), DARK, position=(0, 0.25, 0)),
        part("Stripe", "Box", (0.72, 0.07, 0.39), (0.95, 0.78, 0.12), position=(0, -0.04, 0)),
    ]
    for i, x in enumerate((-0.18, 0.0, 0.18)):  # three rounds standing on the lid
        parts.append(part(f"Case{i}", "Cylinder", (0.08, 0.22, 0.08), BRASS, position=(x, 0.33, -0.08), segments=12))
        parts.append(part(f"Tip{i}", "Capsule", (0.07, 0.12, 0.07), (0.72, 0.42, 0.22), position=(x, 0.46, -0.08), segments=12))
    return olive, parts


KINDS = {
    "Brake": brake,
    "Motor": motor,
    "Turbo": turbo,
    "Capsule": capsule,
    "Gasoline": gasoline,
    "Steel": steel,
    "Suspension": suspension,
    "Ammo": ammo,
}


def pickup(kind):
    colour, parts = KINDS[kind]()
    light_colour = [round(0.5 + 0.5 * c, 3) for c in colour]
    return {
        "name": kind,
        "components": [
            {"type": "SphereCollider", "isTrigger": True, "radius": TRIGGER_RADIUS},
            {"type": "AudioSource", "clip": "pickup", "spatial": True, "minDistance": 3, "maxDistance": 40},
            {"type": "GameComponent", "componentType": kind, "rotationDirectionY": True,
             "pointLight": "Light", "clip": "pickup"},
        ],
        "children": [
            {"name": "Model", "children": parts},
            {"name": "Light", "components": [
                {"type": "Light", "kind": "Point", "color": light_colour, "intensity": 2.5,
                 "range": LIGHT_RANGE, "glowSize": 0.9}]},
        ],
    }


FUEL_CAN_FUEL = 16.0  # fuel units: about 13 s of throttle in any car


def fuel_can():
    """A green jerrycan on a glowing ring, bigger than the parts: it refills, it does not count."""
    green, ring = (0.16, 0.62, 0.22), (1.0, 0.86, 0.2)
    parts = [
        part("Can", "Box", (0.8, 1.0, 0.36), green, emissive=glow(green, 0.3)),
        part("Handle", "Box", (0.5, 0.1, 0.12), DARK, position=(0, 0.58, 0)),
        part("Spout", "Cylinder", (0.12, 0.24, 0.12), DARK, position=(0.3, 0.58, 0), rotation=(0, 0, -30), segments=10),
        part("Band", "Box", (0.82, 0.12, 0.38), ring, position=(0, 0.1, 0), emissive=glow(ring, 0.6)),
        part("Ring", "Cylinder", (1.7, 0.05, 1.7), ring, position=(0, -0.75, 0), emissive=glow(ring, 0.8), segments=28),
    ]
    return {
        "name": "FuelCan",
        "components": [
            {"type": "SphereCollider", "isTrigger": True, "radius": 1.9},
            {"type": "AudioSource", "clip": "pickup", "spatial": True, "minDistance": 3, "maxDistance": 40},
            {"type": "FuelCan", "fuel": FUEL_CAN_FUEL, "clip": "pickup"},
        ],
        "children": [{"name": "Model", "children": parts}],
    }


def main():
    os.makedirs(OUT, exist_ok=True)
    made = {kind: pickup(kind) for kind in KINDS}
    made["FuelCan"] = fuel_can()
    for name, template in made.items():
        with open(os.path.join(OUT, name + ".json"), "w") as f:
            json.dump(template, f, indent=2)
            f.write("\n")
    print(f"wrote {len(made)} pickups to {os.path.normpath(OUT)}")


if __name__ == "__main__":
    main()

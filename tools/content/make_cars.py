#!/usr/bin/env python3
"""Writes the seven car templates, assets/templates/cars/<Car>.json, from the table below.

Each car's base statistics are the weakest values of its upgrade ranges, so a fully upgraded
car reaches the strongest. Shape, wheels and suspension are chosen per car so that each one
drives differently. Run from anywhere; the output is committed.
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "templates", "cars")

# Base statistics (the weakest end of each car's range).
STATS = {
    "Hatchback":   dict(mass=1350, motor=1400, brake=1135, health=45, fuel=52.5, durability=50, boostFuel=2.5, boostPower=3250, idle=0.75, gas=1.25, regen=0, stiffness=2.0, ammo=5),
    "Sedan":       dict(mass=1275, motor=1500, brake=1215, health=65, fuel=70, durability=65, boostFuel=3, boostPower=3785, idle=0.73, gas=1.22, regen=0, stiffness=2.1, ammo=15),
    "Pickup":      dict(mass=1300, motor=1650, brake=1585, health=95, fuel=85, durability=75, boostFuel=3.5, boostPower=4250, idle=0.7, gas=1.2, regen=0, stiffness=2.15, ammo=20),
    "Bugee":       dict(mass=1000, motor=1500, brake=1500, health=85, fuel=100, durability=70, boostFuel=4, boostPower=5000, idle=0.68, gas=1.15, regen=0, stiffness=2.25, ammo=25),
    "Military6X6": dict(mass=1750, motor=2075, brake=2125, health=250, fuel=115, durability=350, boostFuel=4.5, boostPower=5050, idle=0.64, gas=1.11, regen=0.125, stiffness=2.35, ammo=30),
    "Fustang":     dict(mass=1015, motor=1750, brake=1375, health=75, fuel=130, durability=200, boostFuel=5, boostPower=4500, idle=0.6, gas=1.05, regen=0.13, stiffness=2.5, ammo=30, skillCooldown=135, skillPower=50),
    "KnightRider": dict(mass=985, motor=2250, brake=1825, health=85, fuel=145, durability=325, boostFuel=6, boostPower=5000, idle=0.5, gas=0.95, regen=0.15, stiffness=2.6, ammo=32, skillCooldown=10, skillPower=22.5),
}

SKILL = {"Fustang": "OldSedanVip", "KnightRider": "KnightRider"}

# Shape and running gear. Lengths in metres. axles: z of each axle from the body centre (front
# first); track: half the distance between left and right wheels.
GEAR = {
    "Hatchback":   dict(body=(1.70, 0.62, 3.80), cabin=(1.56, 0.55, 1.9, -0.25), colour=(0.85, 0.22, 0.16), radius=0.33, track=0.78, axles=(1.22, -1.18), mount=0.05, travel=0.22, spring=38000, damper=4200, com=(0, -0.15, 0.15), drag=2.2),
    "Sedan":       dict(body=(1.80, 0.58, 4.50), cabin=(1.62, 0.52, 2.3, -0.15), colour=(0.20, 0.34, 0.66), radius=0.34, track=0.80, axles=(1.45, -1.40), mount=0.04, travel=0.20, spring=36000, damper=4000, com=(0, -0.18, 0.10), drag=2.0),
    "Pickup":      dict(body=(1.95, 0.75, 5.10), cabin=(1.80, 0.72, 1.7, 0.55), colour=(0.88, 0.62, 0.14), radius=0.40, track=0.88, axles=(1.65, -1.60), mount=0.12, travel=0.30, spring=42000, damper=5200, com=(0, -0.20, 0.30), drag=2.5),
    "Bugee":       dict(body=(1.75, 0.45, 3.40), cabin=(1.30, 0.55, 1.2, -0.35), colour=(0.30, 0.62, 0.24), radius=0.42, track=0.86, axles=(1.20, -1.15), mount=0.15, travel=0.40, spring=26000, damper=3400, com=(0, -0.22, 0.0), drag=2.3),
    "Military6X6": dict(body=(2.30, 0.95, 5.60), cabin=(2.10, 0.80, 2.2, 1.0), colour=(0.33, 0.38, 0.22), radius=0.50, track=1.02, axles=(1.85, -0.55, -1.90), mount=0.20, travel=0.35, spring=60000, damper=7500, com=(0, -0.30, 0.10), drag=2.8),
    "Fustang":     dict(body=(1.90, 0.58, 4.70), cabin=(1.60, 0.48, 1.9, -0.35), colour=(0.92, 0.80, 0.20), radius=0.36, track=0.84, axles=(1.50, -1.45), mount=0.02, travel=0.18, spring=40000, damper=4600, com=(0, -0.20, 0.0), drag=2.1),
    "KnightRider": dict(body=(1.85, 0.50, 4.70), cabin=(1.55, 0.42, 2.0, -0.30), colour=(0.08, 0.08, 0.10), radius=0.34, track=0.82, axles=(1.50, -1.42), mount=0.0, travel=0.16, spring=42000, damper=4800, com=(0, -0.22, 0.0), drag=1.9),
}


def mesh(shape, size, colour, offset=(0, 0, 0), emissive=None, shadows=True):
    m = {"type": "MeshRenderer", "shape": shape, "size": list(size), "color": list(colour) + [1.0]}
    if any(offset):
        m["offset"] = list(offset)
    if emissive:
        m["emissive"] = list(emissive)
    if not shadows:
        m["castShadows"] = False
    return m


def curve(es, ev, as_, av):
    return {"extremumSlip": es, "extremumValue": ev, "asymptoteSlip": as_, "asymptoteValue": av, "stiffness": 1.0}


def wheel_names(n_axles):
    names = []
    for i in range(n_axles):
        tag = "Front" if i == 0 else ("Rear" if i == n_axles - 1 else "Middle")
        names += [tag + "Left", tag + "Right"]
    return names


def car(name):
    s, g = STATS[name], GEAR[name]
    bw, bh, bl = g["body"]
    cw, ch, cl, cz = g["cabin"]
    r = g["radius"]
    body_y = 0.0
    wheels, models = [], []
    names = wheel_names(len(g["axles"]))
    for i, z in enumerate(g["axles"]):
        for side, x in (("Left", -g["track"]), ("Right", g["track"])):
            wn = names[len(wheels)]
            wheels.append({
                "name": wn,
                "position": [x, g["mount"] - 0.05, z],
                "components": [
                    {"type": "WheelCollider", "radius": r, "mass": 20 if r < 0.45 else 35,
                     "suspensionDistance": g["travel"], "spring": g["spring"], "damper": g["damper"],
                     "targetPosition": 0.5, "forceAppPointDistance": round(r * 0.6, 3),
                     "forwardFriction": curve(0.4, 0.55, 0.8, 0.42),
                     "sidewaysFriction": curve(0.25, 0.48, 0.6, 0.36)},
                    {"type": "WheelController", "wheelModel": "/Models/" + wn, "localRotOffset": [0, 0, 90]},
                ],
            })
            models.append({
                "name": wn,
                "position": [x, g["mount"] - 0.05 - g["travel"] * 0.5, z],
                "components": [mesh("Cylinder", (2 * r, 0.28 if r < 0.45 else 0.36, 2 * r), (0.09, 0.09, 0.1))],
                "children": [{"name": "Hub", "components": [mesh("Cylinder", (r * 1.1, 0.30 if r < 0.45 else 0.38, r * 1.1), (0.72, 0.72, 0.75))]}],
            })
    front_z = bl / 2
    lights = {
        "name": "Lights",
        "children": [
            {"name": "BrakeLightLeft", "position": [-bw / 2 + 0.22, body_y + 0.1, -bl / 2 - 0.05],
             "components": [{"type": "Light", "kind": "Point", "color": [1.0, 0.1, 0.05], "intensity": 2, "range": 4}]},
            {"name": "BrakeLightRight", "position": [bw / 2 - 0.22, body_y + 0.1, -bl / 2 - 0.05],
             "components": [{"type": "Light", "kind": "Point", "color": [1.0, 0.1, 0.05], "intensity": 2, "range": 4}]},
            {"name": "HeadLightLeft", "position": [-bw / 2 + 0.3, body_y + 0.1, front_z + 0.05],
             "components": [{"type": "Light", "kind": "Spot", "color": [1.0, 0.95, 0.8], "intensity": 3, "range": 30, "spotAngle": 50}]},
            {"name": "HeadLightRight", "position": [bw / 2 - 0.3, body_y + 0.1, front_z + 0.05],
             "components": [{"type": "Light", "kind": "Spot", "color": [1.0, 0.95, 0.8], "intensity": 3, "range": 30, "spotAngle": 50}]},
        ],
    }
    colour = g["colour"]
    dark = (0.12, 0.14, 0.18)
    children = [
        {"name": "CenterOfMass", "position": list(g["com"])},
        {"name": "Body", "components": [mesh("Box", (bw, bh, bl), colour, (0, body_y, 0))],
         "children": [
             {"name": "Cabin", "components": [mesh("Box", (cw, ch, cl), dark, (0, body_y + bh / 2 + ch / 2 - 0.02, cz))]},
             {"name": "Bumper", "components": [mesh("Box", (bw * 0.96, 0.18, 0.16), (0.15, 0.15, 0.15), (0, body_y - bh / 2 + 0.12, front_z + 0.06))]},
             {"name": "RearBumper", "components": [mesh("Box", (bw * 0.96, 0.18, 0.16), (0.15, 0.15, 0.15), (0, body_y - bh / 2 + 0.12, -front_z - 0.06))]},
             {"name": "TailLights", "components": [mesh("Box", (bw * 0.8, 0.08, 0.04), (0.5, 0.04, 0.03), (0, body_y + 0.1, -front_z - 0.01), emissive=(0.6, 0.05, 0.02), shadows=False)]},
             {"name": "HeadLamps", "components": [mesh("Box", (bw * 0.8, 0.09, 0.04), (0.9, 0.9, 0.8), (0, body_y + 0.1, front_z + 0.01), emissive=(0.7, 0.7, 0.6), shadows=False)]},
         ]},
        {"name": "Wheels", "children": wheels},
        {"name": "Models", "children": models},
        lights,
        {"name": "Exhaust", "position": [bw / 2 - 0.35, body_y - bh / 2 + 0.1, -bl / 2 - 0.1], "rotation": [0, 180, 0],
         "components": [{"type": "ParticleEffect", "rateOverTime": 30, "lifetime": 1.2, "speed": 1.2, "coneAngle": 12, "gravity": -0.6,
                         "startSize": 0.15, "endSize": 0.7, "startColor": [0.35, 0.35, 0.35, 0.55], "endColor": [0.6, 0.6, 0.6, 0.0], "maxParticles": 150}]},
        {"name": "BoostFlame", "position": [0, body_y, -bl / 2 - 0.15], "rotation": [0, 180, 0],
         "components": [{"type": "ParticleEffect", "rateOverTime": 90, "lifetime": 0.25, "speed": 7, "coneAngle": 8,
                         "startSize": 0.35, "endSize": 0.1, "startColor": [1.0, 0.7, 0.2, 0.9], "endColor": [1.0, 0.2, 0.05, 0.0], "additive": True, "maxParticles": 80}]},
        {"name": "GunMount", "position": [0, body_y + bh / 2 + ch + 0.05, cz]},
    ]
    vehicle = {
        "type": "Vehicle",
        "vehicleType": SKILL.get(name, "Normal"),
        "vehicleEnum": name,
        "centerOfMass": "CenterOfMass",
        "lightsObject": "Lights",
        "motorTorque": s["motor"], "brakeForce": s["brake"], "maxHealth": s["health"], "maxFuel": s["fuel"],
        "durability": s["durability"], "maxBoost": s["boostFuel"], "boostForce": s["boostPower"], "boostRegen": s["regen"],
        "idlingFuelConsumption": s["idle"], "gasFuelConsumption": s["gas"], "wheelStiffness": s["stiffness"],
        "skillCooldown": s.get("skillCooldown", 10), "skillPower": s.get("skillPower", 0), "ammo": s["ammo"],
        "turnWheel": ["Wheels/" + names[0], "Wheels/" + names[1]],
        "gasParticles": ["Exhaust"], "boostParticles": ["BoostFlame"],
        "boostClip": "boost", "rolling": "engine_loop", "stopping": "engine_stop", "damageSound": "crash",
    }
    return {
        "name": name, "tag": "Vehicle",
        "components": [
            {"type": "RigidBody", "mass": s["mass"], "drag": 0.005, "angularDrag": 0.6, "airDrag": g["drag"]},
            # The body's collider stops short of the wheels' reach, so ramps and bumps meet the
            # tyres first (a body touching anything counts as a crash).
            {"type": "BoxCollider", "center": [0, body_y + 0.22, 0], "size": [bw, bh + 0.1, bl]},
            vehicle,
        ],
        "children": children,
    }


def compact(obj):
    """JSON with short number lists kept on one line."""
    text = json.dumps(obj, indent=2)
    import re
    def join(m):
        items = [x.strip() for x in m.group(1).split(",")]
        return "[" + ", ".join(items) + "]"
    text = re.sub(r"\[\s*((?:-?[0-9.e+-]+\s*,\s*)*-?[0-9.e+-]+)\s*\]", join, text)
    return text


def rounded(obj):
    if isinstance(obj, float):
        return round(obj, 4)
    if isinstance(obj, list):
        return [rounded(x) for x in obj]
    if isinstance(obj, dict):
        return {k: rounded(v) for k, v in obj.items()}
    return obj


def main():
    os.makedirs(OUT, exist_ok=True)
    for name in STATS:
        with open(os.path.join(OUT, name + ".json"), "w") as f:
            f.write(compact(rounded(car(name))) + "\n")
    print("wrote", len(STATS), "cars to", os.path.normpath(OUT))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the seven car templates, assets/templates/cars/<Car>.json, from the table below.

Each car's base statistics are the weakest values of its upgrade ranges, so a fully upgraded
car reaches the strongest. Shape, wheels and suspension are chosen per car so that each one
drives differently. Run from anywhere; the output is committed.
"""
import json
import math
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
# first); track: half the distance between left and right wheels; clear: how far the hull's
# underside stays above the ground with the suspension fully compressed (the bump stop holds
# it there), so the wheels take landings, dips and ramp feet and the body only meets what it
# is seen to hit; travel: suspension travel; com: centre of mass; drag: air drag.
GEAR = {
    "Hatchback":   dict(body=(1.70, 0.62, 3.80), cabin=(1.56, 0.55, 1.9, -0.25), colour=(0.85, 0.22, 0.16), radius=0.33, track=0.78, axles=(1.22, -1.18), clear=0.16, travel=0.40, spring=36000, damper=4600, com=(0, -0.30, 0.12), drag=1.25),
    "Sedan":       dict(body=(1.80, 0.58, 4.50), cabin=(1.62, 0.52, 2.3, -0.15), colour=(0.20, 0.34, 0.66), radius=0.34, track=0.80, axles=(1.45, -1.40), clear=0.16, travel=0.40, spring=34000, damper=4400, com=(0, -0.30, 0.08), drag=1.15),
    "Pickup":      dict(body=(1.95, 0.75, 5.10), cabin=(1.80, 0.72, 1.7, 0.55), colour=(0.88, 0.62, 0.14), radius=0.40, track=0.88, axles=(1.65, -1.60), clear=0.20, travel=0.46, spring=40000, damper=5600, com=(0, -0.36, 0.25), drag=1.4),
    "Bugee":       dict(body=(1.75, 0.45, 3.40), cabin=(1.30, 0.55, 1.2, -0.35), colour=(0.30, 0.62, 0.24), radius=0.42, track=0.86, axles=(1.20, -1.15), clear=0.20, travel=0.50, spring=26000, damper=3600, com=(0, -0.26, 0.0), drag=1.3),
    "Military6X6": dict(body=(2.30, 0.95, 5.60), cabin=(2.10, 0.80, 2.2, 1.0), colour=(0.33, 0.38, 0.22), radius=0.50, track=1.02, axles=(1.85, -0.55, -1.90), clear=0.24, travel=0.50, spring=48000, damper=7000, com=(0, -0.50, 0.10), drag=1.5),
    "Fustang":     dict(body=(1.90, 0.58, 4.70), cabin=(1.60, 0.48, 1.9, -0.35), colour=(0.92, 0.80, 0.20), radius=0.36, track=0.84, axles=(1.50, -1.45), clear=0.16, travel=0.38, spring=38000, damper=4800, com=(0, -0.30, 0.0), drag=1.2),
    "KnightRider": dict(body=(1.85, 0.50, 4.70), cabin=(1.55, 0.42, 2.0, -0.30), colour=(0.08, 0.08, 0.10), radius=0.34, track=0.82, axles=(1.50, -1.42), clear=0.16, travel=0.36, spring=40000, damper=5000, com=(0, -0.28, 0.0), drag=1.1),
}

# The gearbox: the speeds (km/h) at which each car changes up. The ratios follow from them and
# the wheel size, as the car changes up at 6000 engine rpm and the engine turns ratio x 10
# times the front wheels; the top ratio is the last one x TOP_STEP.
SHIFTS = {
    "Hatchback":   (36, 60, 85, 112),
    "Sedan":       (36, 62, 88, 118),
    "Pickup":      (38, 64, 90, 118),
    "Bugee":       (40, 66, 92, 120),
    "Military6X6": (38, 64, 92, 122),
    "Fustang":     (40, 68, 98, 128),
    "KnightRider": (42, 72, 104, 136),
}
TOP_STEP = 0.78


def gear_ratios(name):
    r = GEAR[name]["radius"]
    # km/h of the car with the engine at 6000 rpm in a gear of ratio 1.
    per_ratio = 6000 / 10 * 2 * math.pi * r / 60 * 3.6
    ratios = [per_ratio / v for v in SHIFTS[name]]
    # The motor halves every ratio above 2, so a first gear above 2 would pull weaker than second.
    ratios[0] = min(ratios[0], 2.0)
    ratios.append(ratios[-1] * TOP_STEP)
    return [round(x, 3) for x in ratios]


def wheel_mount_y(g):
    """Wheel centre with the suspension fully compressed, from the body centre."""
    return g["radius"] - g["body"][1] / 2 - g["clear"]


def rest_wheel_y(g):
    return wheel_mount_y(g) - g["travel"] * 0.5


# Looks: nothing below changes how a car drives (the colliders, masses and wheels above do);
# these are the visible parts, boxes and cylinders only. Angles in degrees, lengths in metres.
# nose: (length, drop) of the sloped bonnet; tail: the same for the boot; screen/rear: how far
# the windscreen and rear window lean back from upright.
STYLE = {
    "Hatchback":   dict(nose=(0.95, 0.14), tail=(0.0, 0.0), screen=55, rear=18, spoiler=True),
    "Sedan":       dict(nose=(1.25, 0.12), tail=(0.8, 0.06), screen=52, rear=48, mirrors=True),
    "Pickup":      dict(nose=(1.10, 0.10), tail=(0.0, 0.0), screen=38, rear=6, bed=True, rack=True, bullbar=True),
    "Bugee":       dict(nose=(0.85, 0.16), tail=(0.0, 0.0), cage=True),
    "Military6X6": dict(nose=(0.70, 0.18), tail=(0.0, 0.0), screen=12, rear=0, canvas=True, bullbar=True, spare=True),
    "Fustang":     dict(nose=(1.60, 0.10), tail=(0.7, 0.05), screen=58, rear=55, scoop=True, stripes=True, spoiler=True),
    "KnightRider": dict(nose=(1.55, 0.16), tail=(0.9, 0.08), screen=62, rear=58, scanner=True),
}

GLASS = (0.16, 0.21, 0.27)
TRIM = (0.13, 0.13, 0.14)
CHROME = (0.75, 0.76, 0.78)


def part(name, shape, size, colour, position, rotation=None, emissive=None, shadows=True, children=None, scale=None):
    o = {"name": name, "position": [round(v, 4) for v in position], "components": [mesh(shape, size, colour, emissive=emissive, shadows=shadows)]}
    if rotation and any(rotation):
        o["rotation"] = [round(v, 3) for v in rotation]
    if scale:
        o["scale"] = list(scale)
    if children:
        o["children"] = children
    return o


def wedge(name, a, b, corner, width, colour, x=0.0):
    """A box whose outer face runs from a to b ((z, y) points) and that fills the triangle
    a-b-corner behind it: sloped bonnets, windscreens, rear windows."""
    az, ay = a
    bz, by = b
    dz, dy = bz - az, by - ay
    length = math.hypot(dz, dy)
    uz, uy = dz / length, dy / length
    nz, ny = -uy, uz  # a normal of the face; turned to point away from the corner
    cz_, cy_ = corner
    mz, my = (az + bz) / 2, (ay + by) / 2
    if (cz_ - mz) * nz + (cy_ - my) * ny > 0:
        nz, ny = -nz, -ny
    depth = abs((cz_ - az) * nz + (cy_ - ay) * ny) + 0.02
    centre = (mz - nz * depth / 2, my - ny * depth / 2)
    # Turning about X by phi takes the box's +Z to (z cos phi, y -sin phi).
    phi = math.degrees(math.atan2(-ny, nz))
    return part(name, "Box", (width, length, depth), colour, (x, centre[1], centre[0]), rotation=(phi, 0, 0))


def body(name, g):
    st = STYLE[name]
    bw, bh, bl = g["body"]
    cw, ch, cl, cz = g["cabin"]
    paint = g["colour"]
    r = g["radius"]
    top, bottom, front, back = bh / 2, -bh / 2, bl / 2, -bl / 2
    nose_len, nose_drop = st["nose"]
    tail_len, tail_drop = st["tail"]
    drop = max(nose_drop, tail_drop)
    # Lower hull over the full length; the upper band stops short of the sloped nose and tail.
    parts = [part("Hull", "Box", (bw, bh - drop, bl), paint, (0, bottom + (bh - drop) / 2, 0))]
    upper_front, upper_back = front - nose_len, back + tail_len
    parts.append(part("Upper", "Box", (bw, drop, upper_front - upper_back), paint, (0, top - drop / 2, (upper_front + upper_back) / 2)))
    if nose_len > 0:
        parts.append(wedge("Bonnet", (upper_front, top), (front, top - nose_drop), (front, top - drop), bw, paint))
        if nose_drop < drop:
            parts.append(part("NoseFill", "Box", (bw, drop - nose_drop, nose_len), paint, (0, top - drop + (drop - nose_drop) / 2, front - nose_len / 2)))
    if tail_len > 0:
        parts.append(wedge("Boot", (upper_back, top), (back, top - tail_drop), (back, top - drop), bw, paint))
        if tail_drop < drop:
            parts.append(part("TailFill", "Box", (bw, drop - tail_drop, tail_len), paint, (0, top - drop + (drop - tail_drop) / 2, back + tail_len / 2)))

    base = top - 0.02  # the cabin sits just into the body
    roof = base + ch
    if st.get("cage"):
        # A buggy: open seats under a tube roll cage.
        tube = 0.07
        cage = []
        for sx in (-1, 1):
            for zz in (cz + cl / 2, cz - cl / 2):
                cage.append(part("Post%s%s" % ("L" if sx < 0 else "R", "F" if zz > cz else "B"), "Box", (tube, ch, tube), TRIM,
                                 (sx * (cw / 2 - tube / 2), base + ch / 2, zz)))
            cage.append(part("Rail%s" % ("L" if sx < 0 else "R"), "Box", (tube, tube, cl + tube), TRIM, (sx * (cw / 2 - tube / 2), roof, cz)))
        cage.append(part("Hoop", "Box", (cw, tube, tube), TRIM, (0, roof, cz + cl / 2)))
        cage.append(part("HoopBack", "Box", (cw, tube, tube), TRIM, (0, roof, cz - cl / 2)))
        cage.append(part("SeatL", "Box", (0.45, 0.5, 0.45), (0.2, 0.2, 0.22), (-0.3, base + 0.25, cz - 0.2)))
        cage.append(part("SeatR", "Box", (0.45, 0.5, 0.45), (0.2, 0.2, 0.22), (0.3, base + 0.25, cz - 0.2)))
        cage.append(part("Screen", "Box", (cw * 0.9, ch * 0.45, 0.04), GLASS, (0, base + ch * 0.3, cz + cl / 2 + 0.05), rotation=(-15, 0, 0)))
        parts += cage
    else:
        t_f, t_r = math.tan(math.radians(st["screen"])), math.tan(math.radians(st["rear"]))
        run_f, run_r = ch * t_f, ch * t_r
        # The cabin's length is its footprint on the body; the roof is what the windows leave.
        roof_front, roof_back = cz + cl / 2 - run_f, cz - cl / 2 + run_r
        parts.append(part("Cabin", "Box", (cw, ch, roof_front - roof_back), GLASS, (0, base + ch / 2, (roof_front + roof_back) / 2)))
        if run_f > 0.01:
            parts.append(wedge("Windscreen", (roof_front, roof), (roof_front + run_f, base), (roof_front, base), cw, GLASS))
        if run_r > 0.01:
            parts.append(wedge("RearWindow", (roof_back, roof), (roof_back - run_r, base), (roof_back, base), cw, GLASS))
        # Pillars between the windows, and the roof panel in the body colour.
        parts.append(part("Roof", "Box", (cw + 0.03, 0.06, roof_front - roof_back + 0.06), paint, (0, roof + 0.01, (roof_front + roof_back) / 2)))
        for sx in (-1, 1):
            parts.append(part("Pillar%s" % ("L" if sx < 0 else "R"), "Box", (0.05, ch, 0.1), paint,
                              (sx * (cw / 2 + 0.005), base + ch / 2, (roof_front + roof_back) / 2)))
        if st.get("mirrors") or st.get("bullbar"):
            for sx in (-1, 1):
                parts.append(part("Mirror%s" % ("L" if sx < 0 else "R"), "Box", (0.16, 0.1, 0.08), paint,
                                  (sx * (bw / 2 + 0.07), base + 0.12, roof_front + run_f * 0.8)))
        if st.get("spoiler"):
            y = roof if name == "Hatchback" else top + 0.2
            z = roof_back - 0.05 if name == "Hatchback" else back + 0.2
            parts.append(part("Spoiler", "Box", (cw if name == "Hatchback" else bw * 0.92, 0.05, 0.3), TRIM if name != "Fustang" else paint, (0, y + 0.03, z)))
            if name != "Hatchback":
                for sx in (-1, 1):
                    parts.append(part("SpoilerStand%s" % ("L" if sx < 0 else "R"), "Box", (0.05, 0.2, 0.12), TRIM, (sx * bw * 0.35, top + 0.1, z)))
        if st.get("rack"):
            for i, zz in enumerate((roof_back + 0.15, roof_front - 0.15)):
                parts.append(part("RackBar%d" % i, "Box", (cw + 0.1, 0.05, 0.05), TRIM, (0, roof + 0.12, zz)))
            for sx in (-1, 1):
                parts.append(part("RackRail%s" % ("L" if sx < 0 else "R"), "Box", (0.05, 0.05, roof_front - roof_back), TRIM,
                                  (sx * (cw / 2 + 0.02), roof + 0.16, (roof_front + roof_back) / 2)))
            parts.append(part("LightBar", "Box", (cw * 0.7, 0.1, 0.1), (0.9, 0.88, 0.7), (0, roof + 0.22, roof_front - 0.15), emissive=(0.35, 0.33, 0.25)))
        if st.get("canvas"):
            # The covered cargo bed behind the cab.
            length = (roof_back - 0.1) - (back + 0.05)
            zc = (roof_back - 0.1 + back + 0.05) / 2
            parts.append(part("Canvas", "Box", (bw * 0.98, 0.95, length), (0.40, 0.43, 0.28), (0, top + 0.45, zc)))
            parts.append(part("CanvasTop", "Cylinder", (bw * 0.98, length, bw * 0.98), (0.40, 0.43, 0.28), (0, top + 0.92, zc),
                              rotation=(90, 0, 0), scale=(1, 1, 0.35)))
            for i in range(4):
                zz = back + 0.25 + i * (length - 0.4) / 3
                parts.append(part("Rib%d" % i, "Box", (bw + 0.02, 0.98, 0.06), (0.30, 0.33, 0.20), (0, top + 0.46, zz)))
        if st.get("bed"):
            bed_front, bed_back = roof_back - 0.08, back + 0.04
            length = bed_front - bed_back
            zc = (bed_front + bed_back) / 2
            parts.append(part("BedFloor", "Box", (bw - 0.2, 0.04, length - 0.1), (0.22, 0.22, 0.23), (0, top + 0.005, zc)))
            for sx in (-1, 1):
                parts.append(part("BedSide%s" % ("L" if sx < 0 else "R"), "Box", (0.08, 0.32, length), paint, (sx * (bw / 2 - 0.04), top + 0.16, zc)))
            parts.append(part("Tailgate", "Box", (bw, 0.32, 0.08), paint, (0, top + 0.16, bed_back + 0.04)))
            parts.append(part("BedFront", "Box", (bw, 0.32, 0.08), paint, (0, top + 0.16, bed_front - 0.04)))

    # Wheel wells: dark discs on the body's sides around each wheel.
    wheel_y = rest_wheel_y(g)
    for i, z in enumerate(g["axles"]):
        for sx in (-1, 1):
            parts.append(part("Arch%d%s" % (i, "L" if sx < 0 else "R"), "Cylinder", (2 * r + 0.14, 0.02, 2 * r + 0.14), (0.04, 0.04, 0.045),
                              (sx * (bw / 2 + 0.004), wheel_y, z), rotation=(0, 0, 90), shadows=False))

    # Front and back: bumpers, grille, lamps.
    lamp_y = top - drop - 0.1 if nose_drop > 0 else top - 0.15
    tail_y = top - max(tail_drop, 0) - 0.1
    parts.append(part("Bumper", "Box", (bw * 0.98, 0.18, 0.18), TRIM, (0, bottom + 0.12, front + 0.05)))
    parts.append(part("RearBumper", "Box", (bw * 0.98, 0.18, 0.18), TRIM, (0, bottom + 0.12, back - 0.05)))
    parts.append(part("Grille", "Box", (bw * 0.42, 0.14, 0.03), (0.06, 0.06, 0.07), (0, lamp_y - 0.04, front + 0.01)))
    for sx in (-1, 1):
        side = "Left" if sx < 0 else "Right"
        parts.append(part("HeadLamp" + side, "Box", (0.34, 0.12, 0.04), (0.95, 0.95, 0.88), (sx * (bw / 2 - 0.26), lamp_y, front + 0.01),
                          emissive=(0.8, 0.8, 0.7), shadows=False))
        parts.append(part("TailLight" + side, "Box", (0.30, 0.12, 0.04), (0.6, 0.05, 0.03), (sx * (bw / 2 - 0.22), tail_y, back - 0.01),
                          emissive=(0.7, 0.05, 0.02), shadows=False))
    if st.get("scanner"):
        parts.append(part("Scanner", "Box", (bw * 0.5, 0.05, 0.03), (0.9, 0.05, 0.02), (0, lamp_y - 0.03, front + 0.035), emissive=(1.2, 0.08, 0.02), shadows=False))
    if st.get("bullbar"):
        parts.append(part("BullBar", "Box", (bw * 0.8, 0.08, 0.08), TRIM, (0, lamp_y + 0.05, front + 0.2)))
        for sx in (-1, 1):
            parts.append(part("BullBarPost%s" % ("L" if sx < 0 else "R"), "Box", (0.08, 0.45, 0.08), TRIM, (sx * bw * 0.3, bottom + 0.3, front + 0.2)))
    if st.get("scoop"):
        parts.append(part("Scoop", "Box", (0.5, 0.08, 0.6), TRIM, (0, top + 0.02, front - nose_len * 0.45), rotation=(3, 0, 0)))
    if st.get("stripes"):
        for sx in (-1, 1):
            parts.append(part("Stripe%s" % ("L" if sx < 0 else "R"), "Box", (0.14, 0.01, bl - 0.6), (0.95, 0.95, 0.95), (sx * 0.16, top + 0.004, 0.05), shadows=False))
    if st.get("spare"):
        parts.append(part("Spare", "Cylinder", (2 * r, 0.3, 2 * r), (0.09, 0.09, 0.1), (0, top + 0.2, back - 0.18), rotation=(90, 0, 0)))
    parts.append(part("Pipe", "Cylinder", (0.09, 0.2, 0.09), CHROME, (bw / 2 - 0.35, bottom + 0.1, back - 0.1), rotation=(90, 0, 0)))
    # The body's parts never move on it: merged into a few draws.
    return {"name": "Body", "components": [{"type": "MeshGroup"}], "children": parts}, lamp_y, tail_y


def mesh(shape, size, colour, offset=(0, 0, 0), emissive=None, shadows=True):
    m = {"type": "MeshRenderer", "shape": shape, "size": list(size), "color": list(colour) + [1.0]}
    if any(offset):
        m["offset"] = list(offset)
    if emissive:
        m["emissive"] = list(emissive)
    if not shadows:
        m["castShadows"] = False
    return m


# Tyres: (extremum slip, extremum value, asymptote slip, asymptote value); each car's
# wheelStiffness statistic scales them.
FORWARD_GRIP = (0.3, 0.66, 0.8, 0.62)
FRONT_GRIP = (0.22, 0.90, 0.6, 0.74)
REAR_GRIP = (0.22, 0.98, 0.6, 0.82)
BUMP_STOP = 40        # x the spring, past full compression
ANTI_ROLL = 0.2       # x the spring
OVERHANG_SLOPE = 35   # degrees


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
    tyre_w = 0.28 if r < 0.45 else 0.36
    rim = (0.32, 0.36, 0.24) if name == "Military6X6" else (0.72, 0.72, 0.75)
    for i, z in enumerate(g["axles"]):
        for side, x in (("Left", -g["track"]), ("Right", g["track"])):
            wn = names[len(wheels)]
            wheels.append({
                "name": wn,
                "position": [x, wheel_mount_y(g), z],
                "components": [
                    {"type": "WheelCollider", "radius": r, "mass": 20 if r < 0.45 else 35,
                     "suspensionDistance": g["travel"], "spring": g["spring"], "damper": g["damper"],
                     "targetPosition": 0.5, "bumpStop": BUMP_STOP, "antiRoll": round(g["spring"] * ANTI_ROLL),
                     # Low, so the body leans and dives visibly.
                     "forceAppPointDistance": round(r * 0.1, 3),
                     "forwardFriction": curve(*FORWARD_GRIP),
                     # The rear grips a little more than the front: a car pushes wide before it
                     # spins, and straightens itself when the steering is let go.
                     "sidewaysFriction": curve(*(FRONT_GRIP if i == 0 else REAR_GRIP))},
                    {"type": "WheelController", "wheelModel": "/Models/" + wn, "localRotOffset": [0, 0, 90]},
                ],
            })
            models.append({
                "name": wn,
                "position": [x, rest_wheel_y(g), z],
                "components": [mesh("Cylinder", (2 * r, tyre_w, 2 * r), (0.09, 0.09, 0.1))],
                "children": [{"name": "Hub", "components": [mesh("Cylinder", (r * 1.25, tyre_w + 0.02, r * 1.25), rim)],
                              "children": [{"name": "Cap", "components": [mesh("Cylinder", (r * 0.45, tyre_w + 0.05, r * 0.45), (0.3, 0.3, 0.32))]}]}],
            })
    front_z = bl / 2
    body_obj, lamp_y, tail_y = body(name, g)
    hull, body_parts = body_colliders(g)
    brake = {"type": "Light", "kind": "Point", "color": [1.0, 0.1, 0.05], "intensity": 2, "range": 4, "glowSize": 0.55}
    head = {"type": "Light", "kind": "Spot", "color": [1.0, 0.95, 0.8], "intensity": 3, "range": 30, "spotAngle": 50}
    lights = {
        "name": "Lights",
        "children": [
            {"name": "BrakeLightLeft", "position": [-bw / 2 + 0.22, tail_y, -bl / 2 - 0.12], "components": [dict(brake)]},
            {"name": "BrakeLightRight", "position": [bw / 2 - 0.22, tail_y, -bl / 2 - 0.12], "components": [dict(brake)]},
            {"name": "HeadLightLeft", "position": [-bw / 2 + 0.26, lamp_y, front_z + 0.05], "components": [dict(head)]},
            {"name": "HeadLightRight", "position": [bw / 2 - 0.26, lamp_y, front_z + 0.05], "components": [dict(head)]},
        ],
    }
    children = [
        {"name": "CenterOfMass", "position": list(g["com"])},
        body_obj,
        {"name": "Wheels", "children": wheels},
        {"name": "Models", "children": models},
        lights,
        {"name": "Exhaust", "position": [bw / 2 - 0.35, body_y - bh / 2 + 0.1, -bl / 2 - 0.1], "rotation": [0, 180, 0],
         "components": [{"type": "ParticleEffect", "rateOverTime": 30, "lifetime": 1.2, "speed": 1.2, "coneAngle": 12, "gravity": -0.6,
                         "startSize": 0.15, "endSize": 0.7, "startColor": [0.35, 0.35, 0.35, 0.55], "endColor": [0.6, 0.6, 0.6, 0.0], "maxParticles": 150}]},
        {"name": "BoostFlame", "position": [0, body_y, -bl / 2 - 0.15], "rotation": [0, 180, 0],
         "components": [{"type": "ParticleEffect", "rateOverTime": 90, "lifetime": 0.25, "speed": 7, "coneAngle": 8,
                         "startSize": 0.35, "endSize": 0.1, "startColor": [1.0, 0.7, 0.2, 0.9], "endColor": [1.0, 0.2, 0.05, 0.0], "additive": True, "maxParticles": 80}]},
        {"name": "GunMount", "position": [0, body_y + bh / 2 + ch + 0.05, cz], "children": gun_turret()},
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
        "gearRatio": gear_ratios(name),
        "turnWheel": ["Wheels/" + names[0], "Wheels/" + names[1]],
        "gasParticles": ["Exhaust"], "boostParticles": ["BoostFlame"],
        "boostClip": "boost", "rolling": "engine_loop", "stopping": "engine_stop", "damageSound": "crash",
    }
    return {
        "name": name, "tag": "Vehicle",
        "components": [
            {"type": "RigidBody", "mass": s["mass"], "drag": 0.005, "angularDrag": 0.8, "airDrag": g["drag"]},
            hull,
            vehicle,
            {"type": "WorldBounds"},
        ],
        "children": body_parts + children,
    }


def body_colliders(g):
    """The body as the physics sees it (a body touching anything counts as a crash): the hull
    between the axles at its drawn underside; the overhangs ahead of the front and behind the
    rear wheels lifted so that a slope of OVERHANG_SLOPE from the wheel's contact, suspension
    fully compressed, passes under them (ramp feet, landings nose first, the edge of a dip);
    and the cabin. The hull box is on the car itself, so triggers (pickups, the finish,
    projectiles) meet the tagged car there; the others are untagged children, whose contacts
    still reach the car as crashes but which triggers pass over, so nothing counts twice.
    Returns the hull's collider and the children."""
    bw, bh, bl = g["body"]
    cw, ch, cl, cz = g["cabin"]
    front_axle, rear_axle = g["axles"][0], g["axles"][-1]
    ground = wheel_mount_y(g) - g["radius"]
    bottom, top = -bh / 2, bh / 2

    # Slippery: a body pushed against a wall or a cliff slides along it instead of climbing it.
    def collider(x0, x1, y0, y1, z0, z1):
        return {"type": "BoxCollider", "center": [0, round((y0 + y1) / 2, 4), round((z0 + z1) / 2, 4)],
                "size": [round(x1 - x0, 4), round(y1 - y0, 4), round(z1 - z0, 4)], "friction": 0.05}

    def box(name, x0, x1, y0, y1, z0, z1):
        return {"name": name, "components": [collider(x0, x1, y0, y1, z0, z1)]}

    slope = math.tan(math.radians(OVERHANG_SLOPE))
    nose_bottom = max(bottom, ground + (bl / 2 - front_axle) * slope)
    tail_bottom = max(bottom, ground + (rear_axle + bl / 2) * slope)
    return collider(-bw / 2, bw / 2, bottom, top, rear_axle, front_axle), [
        box("BodyNose", -bw / 2, bw / 2, nose_bottom, top, front_axle, bl / 2),
        box("BodyTail", -bw / 2, bw / 2, tail_bottom, top, -bl / 2, rear_axle),
        box("BodyCabin", -cw / 2, cw / 2, top - 0.02, top + ch, cz - cl / 2, cz + cl / 2),
    ]


def chase_cameras():
    """The three chase cameras every driving scene shares, tuned together: behind the car high
    enough that it sits in the lower third with the horizon in view, aiming ahead of it, and
    damped so that it trails the car by about a metre at speed."""
    def camera(name, offset, look, damping):
        return {"name": name, "active": False, "components": [
            {"type": "VirtualCamera", "followOffset": offset, "lookOffset": look, "positionDamping": damping,
             "rotationDamping": 0.1, "fieldOfView": 62}]}
    return [
        camera("Tps", [0, 2.5, -6.6], [0, 1.1, 4.0], 0.14),
        camera("Right", [5.2, 1.8, -2.2], [0, 0.8, 1.5], 0.14),
        camera("Left", [-5.2, 1.8, -2.2], [0, 0.8, 1.5], 0.14),
    ]


# ---------------------------------------------------------------- the gun (kept apart from the looks)

def gun_turret():
    """The roof gun on every car's GunMount: a fixed base, and the turret that turns to each
    enemy it shoots (the Gun behaviour, its firing sound and its muzzle flash). Its barrel runs
    along the turret's forward axis, so no rotation offset is needed."""
    metal = (0.22, 0.23, 0.25)
    barrel = (0.12, 0.12, 0.13)
    flash = {"type": "ParticleEffect", "looping": False, "duration": 0.06, "rateOverTime": 0, "burst": 8,
             "lifetime": 0.09, "speed": 3.5, "coneAngle": 22, "startSize": 0.32, "endSize": 0.06,
             "startColor": [1.0, 0.85, 0.4, 1.0], "endColor": [1.0, 0.45, 0.1, 0.0], "additive": True,
             "worldSpace": False, "maxParticles": 24}
    return [
        {"name": "GunBase", "position": [0, 0.05, 0], "components": [mesh("Cylinder", (0.34, 0.1, 0.34), metal)]},
        {"name": "Gun", "position": [0, 0.19, 0],
         "components": [
             {"type": "AudioSource", "clip": "gun_shot", "spatial": True, "minDistance": 2, "maxDistance": 60},
             {"type": "Gun", "localRotationOffset": [0, 0, 0], "gunSound": "gun_shot"},
         ],
         "children": [
             {"name": "Turret", "components": [mesh("Box", (0.24, 0.16, 0.32), metal)]},
             {"name": "Barrel", "position": [0, 0.01, 0.38], "rotation": [90, 0, 0],
              "components": [mesh("Cylinder", (0.06, 0.5, 0.06), barrel)]},
             {"name": "Muzzle", "position": [0, 0.01, 0.63], "components": [flash]},
         ]},
    ]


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

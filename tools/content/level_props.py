"""Scenery props made of primitives: the templates under assets/templates/props and how far
each reaches from its centre (to keep them off the road and apart)."""
import math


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


def prop_marker_post():
    """A road-edge post with a reflector: a line of them draws the road's edge at any detail."""
    return {"name": "MarkerPost", "components": [], "children": [
        part("Post", [0, 0.55, 0], [mesh("Box", [0.14, 1.1, 0.14], [0.92, 0.92, 0.88], shadows=False)]),
        part("Band", [0, 0.95, 0], [mesh("Box", [0.16, 0.18, 0.16], [0.1, 0.1, 0.1], shadows=False)]),
        part("Reflector", [0, 0.8, 0], [mesh("Box", [0.17, 0.12, 0.17], [1.0, 0.55, 0.08], emissive=[1.4, 0.6, 0.08], shadows=False)]),
    ]}


def prop_bend_board():
    """Chevrons on the outside of a bend, facing the car that comes up to it."""
    return {"name": "BendBoard", "components": [], "children": [
        part("PostL", [-0.9, 0.8, 0], [mesh("Box", [0.1, 1.6, 0.1], STEEL, shadows=False)]),
        part("PostR", [0.9, 0.8, 0], [mesh("Box", [0.1, 1.6, 0.1], STEEL, shadows=False)]),
        part("Board", [0, 1.55, 0], [mesh("Box", [2.4, 0.8, 0.06], [1.0, 0.82, 0.1], pattern="Hazard", scale=0.7,
                                         emissive=[0.5, 0.4, 0.05])]),
    ]}


def prop_finish_mast():
    """A tall mast with a flag and a beacon, one each side of the finish: seen from far off."""
    return {"name": "FinishMast", "components": [solid([0.4, 14, 0.4], [0, 7, 0])], "children": [
        part("Mast", [0, 7, 0], [mesh("Cylinder", [0.3, 14, 0.3], [0.9, 0.9, 0.9], segments=10)]),
        part("Flag", [1.2, 12.6, 0], [mesh("Box", [2.4, 1.5, 0.05], [1, 1, 1], pattern="Checker", scale=0.8)]),
        part("Beacon", [0, 14.3, 0], [mesh("Sphere", [0.7, 0.7, 0.7], [1.0, 0.3, 0.1], emissive=[3.0, 0.8, 0.2], segments=10,
                                          shadows=False)]),
    ]}


def prop_cut_sign():
    """A tall green board either side of a short cut's mouth, lit so it shows at night and in fog."""
    green = [0.15, 0.85, 0.35]
    return {"name": "CutSign", "components": [], "children": [
        part("Post", [0, 1.2, 0], [mesh("Box", [0.14, 2.4, 0.14], STEEL, shadows=False)]),
        part("Board", [0, 2.3, 0], [mesh("Box", [0.9, 0.9, 0.08], green, pattern="Hazard", scale=0.45,
                                         emissive=[0.2, 1.1, 0.35], shadows=False)]),
        part("Reflector", [0, 0.8, 0], [mesh("Box", [0.17, 0.12, 0.17], green, emissive=[0.3, 1.6, 0.45], shadows=False)]),
    ]}


RAMP_WIDTH = 2.6  # m: on one half of the road, leaving the centre line free


def prop_ramp():
    """A plank kicker on one half of the road: 3 m wide, 11 m at 8 degrees, its foot sunk a
    little below the road so the wheels roll onto it, its lip about 1.4 m up."""
    wood = [0.55, 0.40, 0.24]
    angle, length, thick = 8.0, 11.0, 0.5
    a = math.radians(angle)
    # Centre height that puts the deck's top surface 0.12 m under the road at its foot.
    yc = -0.12 - thick / 2 * math.cos(a) + length / 2 * math.sin(a)
    lip_y = yc + length / 2 * math.sin(a) + thick / 2 * math.cos(a)
    return {"name": "Ramp", "components": [], "children": [
        part("Deck", [0, yc, 0], [solid([RAMP_WIDTH, thick, length], [0, 0, 0]),
                                  mesh("Box", [RAMP_WIDTH, thick, length], wood, pattern="Planks", scale=2)], rotation=[-angle, 0, 0]),
        part("Lip", [0, lip_y - 0.05, length / 2 * math.cos(a) - 0.15],
             [mesh("Box", [RAMP_WIDTH + 0.1, 0.12, 0.3], [1.0, 0.82, 0.1], pattern="Hazard", scale=0.5)], rotation=[-angle, 0, 0]),
        part("Prop", [0, (lip_y - 0.3) / 2, length / 2 * math.cos(a) - 0.9], [mesh("Box", [RAMP_WIDTH - 0.4, lip_y - 0.3, 0.3], [0.35, 0.26, 0.17])]),
    ]}


PROP_TEMPLATES = {
    "Rock": prop_rock, "Boulder": prop_boulder, "ScrapPile": prop_scrap_pile, "CarHulk": prop_car_hulk,
    "Barrels": prop_barrels, "FireBarrel": prop_fire_barrel, "DeadTree": prop_dead_tree, "Tree": prop_tree,
    "Bush": prop_bush, "DryBush": prop_dry_bush, "Cactus": prop_cactus, "TyrePile": prop_tyre_pile,
    "Sign": prop_wreck_sign, "StartGate": prop_start_gate, "MarkerPost": prop_marker_post,
    "BendBoard": prop_bend_board, "CutSign": prop_cut_sign, "FinishMast": prop_finish_mast, "Ramp": prop_ramp,
}
# Metres from a prop's centre to its farthest part, to keep props off the road and apart.
PROP_RADIUS = {"Rock": 1.3, "Boulder": 2.6, "ScrapPile": 1.8, "CarHulk": 2.3, "Barrels": 1.0, "FireBarrel": 0.5,
               "DeadTree": 1.2, "Tree": 1.9, "Bush": 0.9, "DryBush": 0.6, "Cactus": 0.9, "TyrePile": 1.2, "Sign": 0.7}

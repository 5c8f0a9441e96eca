"""The level vocabulary: materials, meshes and templates every level is built from.

Run content/Protos/Level/build_levels.py (it imports this file); the templates land in
content/Protos/Vocab/ and the materials in content/Materials/. A change here reaches every
level at once, because the levels hold instances of these templates, not copies.
"""
import copy
import json
import math
import os
import sys

CONTENT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
ROOT = os.path.dirname(CONTENT)


def generated_by():
    """The command that writes the files of this run ("python3 content/Protos/Level/build_levels.py"),
    kept in each file under "generatedBy" so a hand edit is not made where it would be overwritten.
    The readers skip the key."""
    script = os.path.relpath(os.path.abspath(sys.argv[0]), ROOT)
    return "python3 " + script


def write_json(rel, data):
    path = os.path.join(CONTENT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump({"generatedBy": generated_by(), **data}, f, ensure_ascii=False, indent=1)
        f.write("\n")


class Ids:
    """Ids of one file: objects and components share one counter."""

    def __init__(self, start=1):
        self.n = start - 1

    def __call__(self):
        self.n += 1
        return self.n


def obj(ids, name, pos=None, rot=None, scale=None, comps=None, children=None, active=True, layer=None):
    o = {"name": name, "id": ids()}
    if not active:
        o["active"] = False
    if layer is not None:
        o["layer"] = layer
    if pos is not None:
        o["position"] = [round(v, 3) for v in pos]
    if rot is not None:
        o["rotation"] = [round(v, 3) for v in rot]
    if scale is not None:
        o["scale"] = [round(v, 3) for v in scale]
    o["components"] = []
    for c in comps or []:
        c.setdefault("id", ids())
        o["components"].append(c)
    if children:
        o["children"] = children
    return o


def inst(ids, template, pos=None, yaw=None, scale=None, name=None, overrides=None, rot=None):
    o = {"template": template, "id": ids()}
    if name:
        o["name"] = name
    if pos is not None:
        o["position"] = [round(v, 3) for v in pos]
    if rot is not None:
        o["rotation"] = [round(v, 3) for v in rot]
    elif yaw is not None:
        o["rotation"] = [0, round(yaw, 3), 0]
    if scale is not None:
        o["scale"] = [round(v, 3) for v in scale]
    if overrides:
        o["overrides"] = overrides
    return o


def mesh(primitive, material, shadows=True):
    r = {"type": "MeshRenderer", "materials": ["Materials/" + material]}
    if not shadows:
        r["shadowCastingMode"] = "Off"
    return [{"type": "MeshFilter", "primitive": primitive}, r]


def box(size=None, trigger=False, center=None, friction=None):
    c = {"type": "BoxCollider"}
    if size is not None:
        c["size"] = size
    if center is not None:
        c["center"] = center
    if trigger:
        c["isTrigger"] = True
    if friction is not None:
        c["material"] = {"dynamicFriction": friction, "staticFriction": friction}
    return c


def ref(i):
    return {"ref": i}


def asset(path, component=None):
    a = {"asset": path}
    if component:
        a["component"] = component
    return a


def template(path, root):
    write_json(path + ".json", {"root": root})


# ---- materials -------------------------------------------------------------------------------

MATERIALS = {
    "Grass": ("Standard", [0.36, 0.58, 0.27, 1], 0.05),
    "Sand": ("Standard", [0.82, 0.72, 0.5, 1], 0.05),
    "Asphalt": ("Standard", [0.17, 0.17, 0.19, 1], 0.15),
    "RoadLine": ("Standard", [0.95, 0.95, 0.9, 1], 0.2),
    "Ramp": ("Standard", [0.95, 0.55, 0.1, 1], 0.3),
    "RampStripe": ("Standard", [0.12, 0.12, 0.12, 1], 0.3),
    "Concrete": ("Standard", [0.62, 0.62, 0.6, 1], 0.1),
    "GatePost": ("Standard", [0.92, 0.92, 0.95, 1], 0.5),
    "GateGlow": ("Unlit", [0.2, 0.9, 1.0, 0.8], 0.0),
    "JumpGlow": ("Unlit", [1.0, 0.6, 0.1, 0.8], 0.0),
    "DestroyGlow": ("Unlit", [1.0, 0.2, 0.25, 0.8], 0.0),
    "Brick": ("Standard", [0.72, 0.28, 0.18, 1], 0.1),
    "Pillar": ("Standard", [0.9, 0.85, 0.7, 1], 0.2),
    "Crate": ("Standard", [0.6, 0.43, 0.22, 1], 0.1),
    "Cargo": ("Standard", [0.25, 0.5, 0.85, 1], 0.2),
    "Diamond": ("Unlit", [0.45, 0.95, 1.0, 0.9], 0.0),
    "Marker": ("Unlit", [1.0, 1.0, 1.0, 0.25], 0.0),
    "Trunk": ("Standard", [0.42, 0.28, 0.15, 1], 0.05),
    "Leaves": ("Standard", [0.2, 0.5, 0.2, 1], 0.05),
    "Rock": ("Standard", [0.5, 0.48, 0.45, 1], 0.1),
    "Wall": ("Standard", [0.85, 0.82, 0.75, 1], 0.1),
    "Roof": ("Standard", [0.7, 0.2, 0.15, 1], 0.2),
    "Glass": ("Standard", [0.3, 0.45, 0.6, 1], 0.9),
    "PlayerPaint": ("Standard", [0.1, 0.45, 0.95, 1], 0.7),
    "TargetPaint": ("Standard", [0.9, 0.82, 0.15, 1], 0.6),
    "Tire": ("Standard", [0.08, 0.08, 0.08, 1], 0.1),
}


def write_materials():
    for name, (shader, color, gloss) in MATERIALS.items():
        m = {"shader": shader, "color": color}
        if shader == "Standard":
            m["floats"] = {"_Glossiness": gloss}
        write_json("Materials/%s.json" % name, m)


# ---- meshes ----------------------------------------------------------------------------------

def write_wedge_mesh():
    # The unit ramp of the renderer's "Wedge": base on y = 0, rising from -z to the
    # vertical back face at +z. A convex hull is exact for it.
    v = [[-0.5, 0, -0.5], [0.5, 0, -0.5], [0.5, 0, 0.5], [-0.5, 0, 0.5], [-0.5, 1, 0.5], [0.5, 1, 0.5]]
    idx = [0, 4, 5, 0, 5, 1, 0, 1, 2, 0, 2, 3, 3, 2, 5, 3, 5, 4, 0, 3, 4, 1, 5, 2]
    write_json("Protos/Vocab/Meshes/Wedge.json", {"vertices": v, "indices": idx})


HILLS_N = 49          # samples per side
HILLS_SIZE = 240.0    # metres per side
HILLS_HEIGHT = 14.0   # metres at height 1


def hills_height(x, z):
    """0..1 over the unit square: a flat plaza in the middle, rolling hills outside."""
    cx, cz = x - 0.5, z - 0.5
    r = math.sqrt(cx * cx + cz * cz)
    rim = max(0.0, min(1.0, (r - 0.22) / 0.3))
    rim = rim * rim * (3 - 2 * rim)
    waves = 0.5 + 0.25 * math.sin(x * 11.0) * math.cos(z * 9.0) + 0.25 * math.sin((x + z) * 7.0)
    return round(rim * (0.35 + 0.65 * waves), 4)


def write_hills():
    n = HILLS_N
    heights = [hills_height(i / (n - 1), j / (n - 1)) for j in range(n) for i in range(n)]
    lines = ["# rolling hills around a flat plaza (made by vocab.py); generatedBy: " + generated_by()]
    # OBJ files are right-handed: x is written mirrored, so the model lands on the collider's
    # grid (which runs over +x and +z) once the loader mirrors it back.
    for j in range(n):
        for i in range(n):
            lines.append("v %.3f %.3f %.3f" % (-i * HILLS_SIZE / (n - 1), heights[j * n + i] * HILLS_HEIGHT,
                                                j * HILLS_SIZE / (n - 1)))
    for j in range(n - 1):
        for i in range(n - 1):
            a = j * n + i + 1
            b = a + n
            # Counter-clockwise from above, as OBJ files wind their front faces.
            lines.append("f %d %d %d" % (a, b + 1, b))
            lines.append("f %d %d %d" % (a, a + 1, b + 1))
    path = os.path.join(CONTENT, "Protos/Vocab/Meshes/Hills.obj")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")
    return heights


# ---- cars -------------------------------------------------------------------------------------

def load_test_car():
    with open(os.path.join(CONTENT, "Tests/Vehicle/TestCar.json")) as f:
        return json.load(f)["root"]


def paint_car(root, paint):
    for child in root.get("children", []):
        if child["name"] in ("Body", "Cabin", "Front", "RearBumper", "RoofPanel", "LeftDoor", "RightDoor"):
            for c in child["components"]:
                if c["type"] == "MeshRenderer":
                    c["materials"] = ["Materials/" + paint]


def shift_ids(o, offset):
    """A copy of an object tree with every id and {"ref": id} moved by offset."""
    def walk(v):
        if isinstance(v, dict):
            out = {}
            for k, x in v.items():
                if k in ("id", "ref") and isinstance(x, int):
                    out[k] = x + offset
                else:
                    out[k] = walk(x)
            return out
        if isinstance(v, list):
            return [walk(x) for x in v]
        return v
    return walk(copy.deepcopy(o))


def max_id(o):
    best = 0

    def walk(v):
        nonlocal best
        if isinstance(v, dict):
            for k, x in v.items():
                if k == "id" and isinstance(x, int):
                    best = max(best, x)
                walk(x)
        elif isinstance(v, list):
            for x in v:
                walk(x)
    walk(o)
    return best


def level_car():
    """The drivable car of the levels: the vehicle package's test car with the game's
    controller, painted, with a roof rack that keeps a cargo stack in place."""
    root = copy.deepcopy(load_test_car())
    root["name"] = "LevelCar"
    paint_car(root, "PlayerPaint")
    ids = Ids(max_id(root) + 1)
    root["components"].append({"type": "CarController", "id": ids()})
    rails = []
    # Every level car can carry the cargo stack of a cargo level on its roof; other levels have none.
    rails.append(obj(ids, "CargoPoint", pos=[0, 1.635, -0.335], comps=[{"type": "CarTransportationController"}]))
    # Roof panel top at 1.63 m; the rack rails stand 0.3 m high around a 1.4 x 1.7 m floor.
    for name, pos, size in (("RackFront", [0, 1.78, 0.53], [1.5, 0.3, 0.06]),
                            ("RackBack", [0, 1.78, -1.23], [1.5, 0.3, 0.06]),
                            ("RackLeft", [-0.73, 1.78, -0.35], [0.06, 0.3, 1.8]),
                            ("RackRight", [0.73, 1.78, -0.35], [0.06, 0.3, 1.8])):
        rails.append(obj(ids, name, pos=pos, scale=size, layer="Vehicles",
                         comps=mesh("Cube", "RampStripe") + [box()]))
    root["children"].extend(rails)
    return root


def target_car(ids_offset=0):
    """A parked car to wreck: the test car without the player's controller."""
    root = copy.deepcopy(load_test_car())
    root["name"] = "TargetCar"
    root["tag"] = "Untagged"
    paint_car(root, "TargetPaint")
    # A target is there to be hit by every car of the catalogue: the low ones strike under the
    # test car's sills or slide beneath it, so every hit on its body counts, however low (while
    # it stands on its wheels the ground never touches the body). A low car that slides under it
    # and throws it up closes on it slowly along the contact normal: targets feel hits from 1 m/s.
    for c in root["components"]:
        if c["type"] == "VehicleDamage":
            c["collisionIgnoreHeight"] = -1.0
            c["damageThreshold"] = 1.0
    nid = max_id(root) + 1
    root["components"].append({"type": "DestroyBodyController", "id": nid})
    if ids_offset:
        root = shift_ids(root, ids_offset)
    return root, nid + ids_offset


def write_cars():
    template("Protos/Vocab/LevelCar", level_car())
    root, _ = target_car()
    template("Protos/Vocab/TargetCar", root)


# ---- ground, roads, ramps ----------------------------------------------------------------------

def write_ground():
    ids = Ids()
    # A 1 m slab scaled by the instance: (width, 1, length) keeps it 1 m thick, top at y = 0.
    template("Protos/Vocab/Ground", obj(ids, "Ground", children=[
        obj(ids, "Slab", pos=[0, -0.5, 0], comps=mesh("Cube", "Grass", shadows=False) + [box()])]))
    ids = Ids()
    template("Protos/Vocab/SandGround", obj(ids, "SandGround", children=[
        obj(ids, "Slab", pos=[0, -0.5, 0], comps=mesh("Cube", "Sand", shadows=False) + [box()])]))


def write_terrain(heights):
    ids = Ids()
    n = HILLS_N
    template("Protos/Vocab/TerrainHills", obj(ids, "TerrainHills", comps=[
        {"type": "MeshFilter", "mesh": "Protos/Vocab/Meshes/Hills"},
        {"type": "MeshRenderer", "materials": ["Materials/Grass"], "shadowCastingMode": "Off"},
        {"type": "TerrainCollider", "width": n, "length": n, "heights": heights,
         "size": [HILLS_SIZE, HILLS_HEIGHT, HILLS_SIZE]}]))


def write_roads():
    # Visual only: the ground under a road carries the car, so seams never catch a wheel.
    ids = Ids()
    template("Protos/Vocab/RoadStraight", obj(ids, "RoadStraight", children=[
        obj(ids, "Asphalt", pos=[0, 0.01, 0], scale=[8, 0.02, 20], comps=mesh("Cube", "Asphalt", False)),
        obj(ids, "LineLeft", pos=[-3.7, 0.025, 0], scale=[0.2, 0.01, 20], comps=mesh("Cube", "RoadLine", False)),
        obj(ids, "LineRight", pos=[3.7, 0.025, 0], scale=[0.2, 0.01, 20], comps=mesh("Cube", "RoadLine", False)),
    ]))
    # A quarter turn to the right of radius 20 m (centre line), from (0,0,0) heading +z to
    # (20, 0, 20) heading +x, in eight straight pieces.
    ids = Ids()
    pieces = []
    radius, steps = 20.0, 8
    for k in range(steps):
        a0 = (math.pi / 2) * k / steps
        a1 = (math.pi / 2) * (k + 1) / steps
        am = (a0 + a1) / 2
        x = radius - radius * math.cos(am)
        z = radius * math.sin(am)
        seg = 2 * radius * math.sin((a1 - a0) / 2) + 0.6
        pieces.append(obj(ids, "Piece%d" % k, pos=[x, 0.011, z], rot=[0, math.degrees(am), 0],
                          scale=[8, 0.02, seg], comps=mesh("Cube", "Asphalt", False)))
    template("Protos/Vocab/RoadCurve", obj(ids, "RoadCurve", children=pieces))
    # A hill on the road: 16 m up, 12 m level at 2 m, 16 m down (centred, 44 m long).
    ids = Ids()
    wedge = {"type": "MeshCollider", "convex": True, "sharedMesh": "Protos/Vocab/Meshes/Wedge"}
    template("Protos/Vocab/RoadSlope", obj(ids, "RoadSlope", children=[
        obj(ids, "Up", pos=[0, 0, -14], scale=[8, 2, 16], comps=mesh("Wedge", "Asphalt") + [dict(wedge)]),
        obj(ids, "Top", pos=[0, 1, 0], scale=[8, 2, 12], comps=mesh("Cube", "Asphalt") + [box()]),
        obj(ids, "Down", pos=[0, 0, 14], rot=[0, 180, 0], scale=[8, 2, 16],
            comps=mesh("Wedge", "Asphalt") + [dict(wedge)]),
    ]))
    # A speed bump across an 8 m road, 15 cm above it: under the floor of the lowest car of the
    # catalogue, so every car rolls over it on its wheels instead of striking it with its body.
    ids = Ids()
    template("Protos/Vocab/Bump", obj(ids, "Bump", children=[
        obj(ids, "Hump", pos=[0, 0, 0], scale=[8, 0.3, 1.6], comps=mesh("Cube", "RoadLine") + [box()])]))


# The slow-motion box over a ramp's lip: width, height, length (m).
SLOWMO_BOX = [12, 14, 18]

RAMPS = {
    # name: (width, height, length) in metres
    "RampSmall": (6, 1.2, 8),
    "RampMedium": (7, 2.4, 13),
    "RampLarge": (8, 4.0, 18),
    "RampHuge": (10, 7.0, 28),
}


def write_ramps():
    for name, (w, h, l) in RAMPS.items():
        ids = Ids()
        template("Protos/Vocab/" + name, obj(ids, name, children=[
            obj(ids, "Deck", scale=[w, h, l], comps=mesh("Wedge", "Ramp") + [
                {"type": "MeshCollider", "convex": True, "sharedMesh": "Protos/Vocab/Meshes/Wedge"}]),
            obj(ids, "StripeLeft", pos=[-w / 2 + 0.3, h / 2 + 0.02, 0], rot=[-math.degrees(math.atan2(h, l)), 0, 0],
                scale=[0.3, 0.02, math.hypot(h, l)], comps=mesh("Cube", "RampStripe", False)),
            obj(ids, "StripeRight", pos=[w / 2 - 0.3, h / 2 + 0.02, 0], rot=[-math.degrees(math.atan2(h, l)), 0, 0],
                scale=[0.3, 0.02, math.hypot(h, l)], comps=mesh("Cube", "RampStripe", False)),
            obj(ids, "RampStart", pos=[0, 0, -l / 2]),
            obj(ids, "Takeoff", pos=[0, h, l / 2]),
        ]))


# ---- gates and effects -----------------------------------------------------------------------

def glow(name, material):
    ids = Ids()
    template("Protos/Vocab/" + name, obj(ids, name, children=[
        obj(ids, "Floor", pos=[0, 0.03, 0], scale=[12, 0.03, 0.5], comps=mesh("Cube", material, False)),
        obj(ids, "Arch", pos=[0, 6.2, 0], scale=[13, 0.25, 0.25], comps=mesh("Cube", material, False)),
        obj(ids, "Sparkle", pos=[0, 3, 0], comps=[
            {"type": "ParticleSystem", "preset": "Dust", "playOnAwake": True, "looping": True,
             "emissionRate": 6, "maxParticles": 40}]),
    ]))


def gate(name, component, glow_name, extra=None):
    ids = Ids()
    c = {"type": component, "effectProto": asset("Protos/Vocab/" + glow_name),
         "effectBreakProto": asset("Protos/Vocab/GateBurst")}
    if extra:
        c.update(extra)
    # The trigger is wide and tall so a car that is a little off line or in the air still counts.
    template("Protos/Vocab/" + name, obj(ids, name, comps=[c, box(size=[12, 7, 2], center=[0, 3.5, 0], trigger=True)],
                                         children=[
        obj(ids, "PostLeft", pos=[-6.6, 3, 0], scale=[0.4, 3, 0.4], comps=mesh("Cylinder", "GatePost")),
        obj(ids, "PostRight", pos=[6.6, 3, 0], scale=[0.4, 3, 0.4], comps=mesh("Cylinder", "GatePost")),
    ]))


def write_markers():
    """On-screen pointers: the next gate (placed on every gate of a course and on the jump and
    destruction gates) and the best-run ghost."""
    for name, color, offset, size in (("GateMarker", [0.2, 0.9, 1.0, 1], [0, 7.5, 0], [56, 56]),
                                      ("GhostMarker", [1, 1, 1, 0.8], [0, 1.2, 0], [44, 44])):
        ids = Ids()
        template("Protos/Vocab/" + name, obj(ids, name, comps=[
            {"type": "NavigationMarker", "icon": "Sprites/marker_arrow", "color": color, "offset": offset,
             "size": size}]))


def write_gates():
    glow("GateGlow", "GateGlow")
    glow("JumpGlow", "JumpGlow")
    glow("DestroyGlow", "DestroyGlow")
    ids = Ids()
    template("Protos/Vocab/GateBurst", obj(ids, "GateBurst", comps=[{"type": "DestroyOnTime", "destroyTime": 2}],
                                           children=[
        obj(ids, "Burst", pos=[0, 3, 0], comps=[
            {"type": "ParticleSystem", "preset": "Confetti", "playOnAwake": True, "looping": False,
             "burstCount": 60}])]))
    gate("Gate", "CheckPoint", "GateGlow")
    marker = {"navProto": asset("Protos/Vocab/GateMarker")}
    gate("JumpGate", "CheckPointJump", "JumpGlow", marker)
    gate("DestroyGate", "CheckPointDestroy", "DestroyGlow", marker)


# ---- destruction sets --------------------------------------------------------------------------
# A set is one template: its manager, its gate, and its targets. The manager's list must name
# the targets' components, so the targets live inside the set's own file.

def brick(ids, name, pos, size, destroy_type="Move", value=1.0, mass=40, material="Brick", rot=None):
    comp = {"type": "DestroyObjectController", "destroyType": destroy_type, "destroyValue": value}
    o = obj(ids, name, pos=pos, rot=rot, scale=size, comps=mesh("Cube", material) + [
        {"type": "Rigidbody", "mass": mass}, box(friction=0.7), comp])
    return o, comp["id"]


def brick_set(name, layout, win, gate_z=0.0, check_time=10.0, score_string=None):
    ids = Ids()
    kids = [inst(ids, "Protos/Vocab/DestroyGate", pos=[0, 0, gate_z], name="Gate")]
    targets = []
    for i, (pos, size, kind, rot) in enumerate(layout):
        b, cid = brick(ids, "Brick%d" % i, pos, size,
                       destroy_type=kind, value=30 if kind == "Rotate" else 1.0,
                       material="Pillar" if kind == "Rotate" else "Brick",
                       mass=60 if kind == "Rotate" else round(40 * size[0] / 1.18), rot=rot)
        kids.append(b)
        targets.append(ref(cid))
    m = {"type": "CheckPointManagerDestroyCount", "destroyList": targets, "winDestroyCount": win,
         "checkOverTime": check_time}
    if score_string:
        m["scoreString"] = score_string
    template("Protos/Vocab/" + name, obj(ids, name, comps=[m], children=kids))
    DESTROY_SETS[name] = (win, len(targets))


def wall_layout(z, cols, rows, bw=1.2, bh=0.6, bd=0.6, x0=0.0, stagger=True):
    # Staggered courses end in half bricks, as a mason lays them: a full brick shifted half a
    # length would hang over the end of the course below and tip off before anything hits it.
    out = []
    for r in range(rows):
        y = bh / 2 + r * bh + 0.002
        if not (stagger and r % 2):
            for c in range(cols):
                x = x0 + (c - (cols - 1) / 2) * bw
                out.append(([x, y, z], [bw - 0.02, bh, bd], "Move", None))
            continue
        edge = cols * bw / 2
        for side in (-1, 1):
            out.append(([x0 + side * (edge - bw / 4), y, z], [bw / 2 - 0.02, bh, bd], "Move", None))
        for c in range(cols - 1):
            x = x0 + (c - (cols - 2) / 2) * bw
            out.append(([x, y, z], [bw - 0.02, bh, bd], "Move", None))
    return out


def pyramid_layout(z, base, bw=1.2, bh=0.6, bd=0.6):
    out = []
    for r in range(base):
        n = base - r
        for c in range(n):
            x = (c - (n - 1) / 2) * bw
            out.append(([x, bh / 2 + r * bh + 0.002, z], [bw - 0.02, bh, bd], "Move", None))
    return out


def pillar_layout(z0, count, spacing=2.2, rows=1):
    # Standing pillars turned a quarter round: knocked over they lean far from that start.
    out = []
    for r in range(rows):
        for c in range(count):
            x = (c - (count - 1) / 2) * 1.5
            out.append(([x, 1.25, z0 + r * spacing + (c % 2) * 0.8], [0.6, 2.5, 0.6], "Rotate", [0, 90, 0]))
    return out


# Each destruction set's own win count and how many targets it holds, filled in as the sets are
# written: the levels set their cups inside these.
DESTROY_SETS = {}


def write_brick_sets():
    # The single brick, for scenery and hand-made sets (a set's own bricks are written inline).
    ids = Ids()
    b, _ = brick(ids, "Brick", None, [1.18, 0.6, 0.6])
    template("Protos/Vocab/Brick", b)
    brick_set("BrickWall", wall_layout(14, 6, 4), win=6)
    brick_set("BrickPyramid", pyramid_layout(14, 6), win=8)
    brick_set("BrickDouble", wall_layout(14, 5, 3) + wall_layout(20, 7, 4), win=12)
    brick_set("PillarField", pillar_layout(14, 5, rows=3), win=5, score_string="撞倒{0}根柱子")


def target_set(name, placements, check_time=10.0):
    ids = Ids()
    kids = [inst(ids, "Protos/Vocab/DestroyGate", pos=[0, 0, 0], name="Gate")]
    targets = []
    base = 1000
    for i, (pos, yaw) in enumerate(placements):
        car, cid = target_car(base * (i + 1))
        car["name"] = "Target%d" % i
        car["position"] = [round(v, 3) for v in pos]
        car["rotation"] = [0, yaw, 0]
        kids.append(car)
        targets.append(ref(cid))
    template("Protos/Vocab/" + name, obj(ids, name, comps=[
        {"type": "CheckPointManagerOtherDestroy", "destroyList": targets, "checkOverTime": check_time}],
        children=kids))


def write_target_sets():
    target_set("TargetPair", [([-1.2, 0.4, 16], 90), ([1.6, 0.4, 22], 75)])
    target_set("TargetRow", [([0, 0.4, 15], 90), ([0, 0.4, 21], 90), ([0, 0.4, 27], 90)])
    target_set("TargetBlock", [([-1.1, 0.4, 16], 0), ([1.1, 0.4, 16], 0), ([0, 0.4, 23], 90)])


# ---- jump wreck -----------------------------------------------------------------------------

def write_jump_sets():
    # A jump gate at the foot of a ramp, the ramp, and what the car flies into. The camera
    # point looks along the flight.
    for name, ramp, barrier_z, barrier in (
            ("WreckJumpWall", "RampLarge", 36, [14, 6, 2]),
            ("WreckJumpTower", "RampHuge", 48, [16, 10, 2])):
        ids = Ids()
        w, h, l = RAMPS[ramp]
        cam = obj(ids, "CameraPoint", pos=[8, 4, l / 2], rot=[10, -70, 0])
        # The jump camera's first place: off to the side between the lip and the barrier, so
        # the whole flight and the hit are in view (the random placement often shows the car
        # from below the ramp). Its marker is for level authors and hides at the start.
        start = obj(ids, "JumpCameraStartPoint", pos=[16, h + 3, (4 + l + barrier_z) / 2],
                    comps=[{"type": "JumpCameraStartPoint"}], children=[
                        obj(ids, "Marker", scale=[0.6, 0.4, 0.8], comps=mesh("Cube", "GatePost", shadows=False) + [
                            {"type": "ObjectStartHide"}])])
        kids = [
            inst(ids, "Protos/Vocab/JumpGate", pos=[0, 0, 0], name="Gate"),
            inst(ids, "Protos/Vocab/" + ramp, pos=[0, 0, 4 + l / 2], name="Ramp"),
            obj(ids, "Barrier", pos=[0, barrier[1] / 2, barrier_z], scale=barrier,
                comps=mesh("Cube", "Concrete") + [box()]),
            cam, start,
        ]
        template("Protos/Vocab/" + name, obj(ids, name, comps=[
            {"type": "CheckPointManagerJump", "cameraPoint": ref(cam["id"])}], children=kids))


# ---- frozen group, cargo, diamonds -------------------------------------------------------------

def write_frozen_group():
    # Crates stacked into a tower that hold still (kinematic) until the car comes near.
    ids = Ids()
    kids = [obj(ids, "Trigger", pos=[0, 2, -12], comps=[box(size=[24, 4, 12], trigger=True),
                                                      {"type": "RigidBodyTigger"}])]
    k = 0
    for r in range(4):
        for c in range(3 - r % 2):
            x = (c - (2 - r % 2) / 2) * 1.05
            kids.append(obj(ids, "Crate%d" % k, pos=[x, 0.5 + r * 1.0 + 0.002, 0], scale=[1, 1, 1],
                            comps=mesh("Cube", "Crate") + [{"type": "Rigidbody", "mass": 25}, box()]))
            k += 1
    template("Protos/Vocab/FrozenTower", obj(ids, "FrozenTower", comps=[
        {"type": "RigidBodyTiggerController", "startHide": False}], children=kids))


def write_cargo():
    # The stack rides on a car's cargo floor: its frame is the car's cargo point, which sits on
    # that floor (a pickup's bed, the level car's roof rack), so the boxes start resting on it.
    for name, layout in (
            ("CargoStack", [(-0.33, -0.285), (0.33, -0.285), (-0.33, 0.285), (0.33, 0.285)]),
            ("CargoStackTall", [(-0.33, -0.285), (0.33, -0.285), (-0.33, 0.285), (0.33, 0.285), (0, 0, 1)])):
        ids = Ids()
        kids = []
        for i, p in enumerate(layout):
            layer = p[2] if len(p) > 2 else 0
            kids.append(obj(ids, "Box%d" % i, pos=[p[0], 0.255 + 0.5 * layer, p[1]], scale=[0.5, 0.5, 0.5],
                            comps=mesh("Cube", "Cargo") + [{"type": "Rigidbody", "mass": 8}, box(friction=1.0)]))
        template("Protos/Vocab/" + name, obj(ids, name, comps=[{"type": "LevelTransportationPoint"}], children=kids))


def write_diamonds():
    ids = Ids()
    template("Protos/Vocab/Diamond", obj(ids, "Diamond", comps=[{"type": "SphereCollider", "radius": 1.6,
                                                                  "isTrigger": True}], children=[
        obj(ids, "Gem", rot=[45, 0, 45], scale=[0.8, 0.8, 0.8],
            comps=mesh("Cube", "Diamond") + [{"type": "RotateSelf", "rotateSpeedMax": [0, 90, 0]}])]))
    ids = Ids()
    template("Protos/Vocab/DiamondBreak", obj(ids, "DiamondBreak", children=[
        obj(ids, "Sparkle", comps=[{"type": "ParticleSystem", "preset": "Confetti", "playOnAwake": True,
                                    "looping": False, "burstCount": 40}])]))
    ids = Ids()
    # Where a diamond goes: the creater replaces each of these marks by a diamond.
    template("Protos/Vocab/DiamondSpot", obj(ids, "DiamondSpot", scale=[0.5, 0.5, 0.5],
                                             comps=mesh("Sphere", "Marker", False)))


# ---- scenery -----------------------------------------------------------------------------------

def write_scenery():
    ids = Ids()
    template("Protos/Vocab/Tree", obj(ids, "Tree", children=[
        obj(ids, "Trunk", pos=[0, 1.5, 0], scale=[0.5, 1.5, 0.5],
            comps=mesh("Cylinder", "Trunk") + [{"type": "CapsuleCollider", "radius": 0.5, "height": 2}]),
        obj(ids, "Crown", pos=[0, 4, 0], scale=[3, 3.2, 3], comps=mesh("Sphere", "Leaves")),
    ]))
    ids = Ids()
    template("Protos/Vocab/Pine", obj(ids, "Pine", children=[
        obj(ids, "Trunk", pos=[0, 1, 0], scale=[0.4, 1, 0.4], comps=mesh("Cylinder", "Trunk")),
        obj(ids, "Crown", pos=[0, 3.5, 0], scale=[2.2, 5, 2.2], comps=mesh("Capsule", "Leaves")),
    ]))
    ids = Ids()
    template("Protos/Vocab/Rock", obj(ids, "Rock", children=[
        obj(ids, "Stone", pos=[0, 0.6, 0], rot=[8, 30, 12], scale=[3, 1.6, 2.4],
            comps=mesh("Sphere", "Rock") + [{"type": "SphereCollider", "radius": 0.5}])]))
    ids = Ids()
    template("Protos/Vocab/House", obj(ids, "House", children=[
        obj(ids, "Walls", pos=[0, 2, 0], scale=[8, 4, 7], comps=mesh("Cube", "Wall") + [box()]),
        obj(ids, "Roof", pos=[0, 4, -1.75], scale=[8.4, 2, 3.5], comps=mesh("Wedge", "Roof")),
        obj(ids, "RoofBack", pos=[0, 4, 1.75], rot=[0, 180, 0], scale=[8.4, 2, 3.5], comps=mesh("Wedge", "Roof")),
        obj(ids, "Window", pos=[0, 2.2, -3.52], scale=[3, 1.2, 0.05], comps=mesh("Cube", "Glass", False)),
    ]))
    ids = Ids()
    # A flat-roofed block with a ramp up to its roof: diamonds on rooftops are within reach.
    template("Protos/Vocab/Tower", obj(ids, "Tower", children=[
        obj(ids, "Block", pos=[0, 4, 0], scale=[10, 8, 10], comps=mesh("Cube", "Concrete") + [box()]),
        obj(ids, "Windows", pos=[0, 4.5, -5.02], scale=[8, 5, 0.05], comps=mesh("Cube", "Glass", False)),
    ]))
    ids = Ids()
    template("Protos/Vocab/Barrier", obj(ids, "Barrier", children=[
        obj(ids, "Block", pos=[0, 0.5, 0], scale=[4, 1, 0.8], comps=mesh("Cube", "Concrete") + [box()])]))
    ids = Ids()
    template("Protos/Vocab/Cone", obj(ids, "Cone", children=[
        obj(ids, "Cone", pos=[0, 0.4, 0], scale=[0.4, 0.4, 0.4],
            comps=mesh("Cylinder", "Ramp") + [{"type": "Rigidbody", "mass": 3}, box(size=[1, 2, 1])])]))


# ---- cameras ---------------------------------------------------------------------------------

def write_cameras():
    # The slow-motion trigger camera for the lip of a jump ramp: while the car flies through
    # the box its own camera watches from close by at a fifth of the speed.
    ids = Ids()
    eye = obj(ids, "Camera", active=False, comps=[{"type": "Camera", "fieldOfView": 60, "depth": 3}])
    template("Protos/Vocab/SlowMoCamera", obj(ids, "SlowMoCamera", comps=[
        box(size=SLOWMO_BOX, trigger=True, center=[0, SLOWMO_BOX[1] / 2, 0]),
        {"type": "JumpCameraManager", "jumpCamera": ref(eye["components"][0]["id"])}], children=[eye]))
    ids = Ids()
    template("Protos/Vocab/JumpCamera", obj(ids, "JumpCamera", comps=[
        {"type": "Camera", "fieldOfView": 55, "depth": 2}, {"type": "JumpCamera"}]))
    ids = Ids()
    template("Protos/Vocab/TargetCamera", obj(ids, "TargetCamera", comps=[
        {"type": "Camera", "fieldOfView": 50, "depth": 2}, {"type": "TargetCamera", "roundDis": 9}]))


def write_all():
    write_materials()
    write_wedge_mesh()
    heights = write_hills()
    write_cars()
    write_ground()
    write_terrain(heights)
    write_roads()
    write_ramps()
    write_markers()
    write_gates()
    write_brick_sets()
    write_target_sets()
    write_jump_sets()
    write_frozen_group()
    write_cargo()
    write_diamonds()
    write_scenery()
    write_cameras()


if __name__ == "__main__":
    write_all()

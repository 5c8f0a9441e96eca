"""Writes the vehicle test templates (TestCar, TestGround) and the VehicleTest scene.

The car: a box body and cabin, a detachable front, rear bumper and roof panel, two doors
that hang on hinges, four wheels listed left front, right front, left rear, right rear
(front steered, rear driven), a motor with its gearbox and the crash sparks. The ground:
open floor, a 12 degree ramp on x = 0 (take-off edge at z = 66.85, 2.91 m up) and a wall on
x = 30 at z = 40. Run it from anywhere: python3 content/Tests/Vehicle/make_templates.py
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.normpath(os.path.join(HERE, "..", ".."))
ids = iter(range(1, 1000))
def nid(): return next(ids)

def obj(name, pos=None, rot=None, scale=None, comps=None, children=None, layer=None, oid=None):
    o = {"name": name, "id": oid or nid()}
    if layer: o["layer"] = layer
    if pos: o["position"] = pos
    if rot: o["rotation"] = rot
    if scale: o["scale"] = scale
    o["components"] = comps or []
    if children: o["children"] = children
    return o

M = "Tests/Vehicle/Materials/"
def renderer(mat):
    return comp("MeshRenderer", materials=[M + mat])

def comp(t, **f):
    c = {"type": t, "id": nid()}
    c.update(f)
    return c

# ---- car ---------------------------------------------------------------
root_id = nid()
susp_ids = {}
wheel_ids = {}
wheels = []
names = [("WheelLF", -0.8, 1.35, True, False), ("WheelRF", 0.8, 1.35, True, False),
         ("WheelLR", -0.8, -1.3, False, True), ("WheelRR", 0.8, -1.3, False, True)]
impact_ids = {}
for n, _, _, _, _ in names:
    impact_ids[n] = nid()
    susp_ids[n] = nid()
    wheel_ids[n] = nid()
opposite = {"WheelLF": "WheelRF", "WheelRF": "WheelLF", "WheelLR": "WheelRR", "WheelRR": "WheelLR"}
susp_objs = []
for n, x, z, steered, driven in names:
    rim_id = nid(); tire_id = nid()
    tire = obj("Tire", rot=[0, 0, 90], scale=[0.68, 0.11, 0.68],
               comps=[comp("MeshFilter", primitive="Cylinder"), renderer("Tire")], oid=tire_id)
    rim = obj("Rim", comps=[], children=[tire], oid=rim_id)
    wheel_obj_id = nid()
    wheel = obj("Wheel", pos=[0, -0.22, 0],
                comps=[{"type": "Wheel", "id": wheel_ids[n], "rim": {"ref": rim_id}, "tire": {"ref": tire_id},
                        "impactSnd": {"ref": impact_ids[n]}},
                       {"type": "AudioSource", "id": impact_ids[n], "clip": "Sounds/impact", "playOnAwake": False,
                        "volume": 0.7}],
                children=[rim], oid=wheel_obj_id)
    s = obj(n, pos=[x, 0.55, z], layer="Vehicles",
            comps=[{"type": "Suspension", "id": susp_ids[n], "steered": steered, "driven": driven,
                    "oppositeWheel": {"ref": susp_ids[opposite[n]]}, "wheel": {"ref": wheel_ids[n]}}],
            children=[wheel])
    susp_objs.append(s)

engine_id = nid(); gearbox_id = nid(); motor_c = nid(); gearbox_c = nid(); steer_c = nid(); sparks_c = nid()
smoke_c = nid(); boost_c = nid(); crash_c = nid()
engine = obj("Engine", pos=[0, 0.75, 1.45], oid=engine_id,
             comps=[{"type": "GasMotor", "id": motor_c, "transmission": {"ref": gearbox_c},
                     "outputDrives": [{"ref": gearbox_c}], "smoke": {"ref": smoke_c},
                     "boostLoopSnd": {"ref": boost_c}},
                    {"type": "AudioSource", "id": boost_c, "clip": "Sounds/boost_loop", "loop": True,
                     "playOnAwake": False}],
             children=[obj("Smoke", pos=[0, 0.4, 0], rot=[-90, 0, 0],
                           comps=[{"type": "ParticleSystem", "id": smoke_c, "preset": "Smoke",
                                   "playOnAwake": False}])])
gearbox = obj("GearboxTransmission", pos=[0, 0.6, 0.7], oid=gearbox_id,
              comps=[{"type": "GearboxTransmission", "id": gearbox_c,
                      "outputDrives": [{"ref": susp_ids["WheelLR"]}, {"ref": susp_ids["WheelRR"]}]}])
steering = obj("steeringwheel", pos=[-0.4, 1.15, 0.55],
               comps=[{"type": "SteeringControl", "id": steer_c,
                       "steeredWheels": [{"ref": susp_ids["WheelLF"]}, {"ref": susp_ids["WheelRF"]}]}])
sparks = obj("CrashSparks", comps=[{"type": "ParticleSystem", "id": sparks_c, "preset": "Sparks",
                                    "playOnAwake": False, "looping": False, "burstCount": 30},
                                   {"type": "AudioSource", "id": crash_c, "clip": "Sounds/crash",
                                    "playOnAwake": False}])

body_id = nid(); cabin_id = nid()
body = obj("Body", [0, 0.8, 0], None, [1.8, 0.6, 3.9],
           [comp("MeshFilter", primitive="Cube"), renderer("Paint"), comp("BoxCollider")], layer="Vehicles", oid=body_id)
body_mf = body["components"][0]["id"]
cabin = obj("Cabin", [0, 1.32, -0.35], None, [1.6, 0.5, 2.0],
            [comp("MeshFilter", primitive="Cube"), renderer("Glass"), comp("BoxCollider")], layer="Vehicles", oid=cabin_id)
cabin_mf = cabin["components"][0]["id"]

def part(name, pos, scale, mat="Panel", **fields):
    f = {"type": "DetachablePart", "id": nid()}
    f.update(fields)
    return obj(name, pos, None, scale,
               [comp("MeshFilter", primitive="Cube"), renderer(mat), comp("BoxCollider"), f], layer="Vehicles")

front = part("Front", [0, 0.85, 2.05], [1.7, 0.45, 0.3], mass=18, looseStrength=8, breakStrength=13)
rear = part("RearBumper", [0, 0.7, -2.05], [1.7, 0.35, 0.25], mass=12, looseStrength=8, breakStrength=13)
roof = part("RoofPanel", [0, 1.6, -0.35], [1.4, 0.06, 1.7], mat="Paint", mass=8, looseStrength=12, breakStrength=16)
# Doors hinge at their front edge (local z = +0.5 of a 1.1 m door) about the car's up axis.
ldoor = part("LeftDoor", [-0.94, 0.95, 0.15], [0.08, 0.6, 1.1], mass=20, hasHinge=True,
             hingeAnchor=[0, 0, 0.5], hingeAxis=[0, 1, 0], hingeMin=-75, hingeMax=75, hingeBreakForce=6000,
             looseStrength=6, breakStrength=16)
rdoor = part("RightDoor", [0.94, 0.95, 0.15], [0.08, 0.6, 1.1], mass=20, hasHinge=True,
             hingeAnchor=[0, 0, 0.5], hingeAxis=[0, 1, 0], hingeMin=-75, hingeMax=75, hingeBreakForce=6000,
             looseStrength=6, breakStrength=16)

children = [body, cabin, front, rear, roof, ldoor, rdoor] + susp_objs + [engine, gearbox, steering, sparks]
root_comps = [
    {"type": "Rigidbody", "id": nid(), "mass": 1100, "drag": 0, "angularDrag": 0.05,
     "useAutoCenterOfMass": False, "centerOfMass": [0, 0.5, 0.1], "maxAngularVelocity": 20},
    {"type": "VehicleParent", "id": nid(),
     "wheels": [{"ref": wheel_ids[n]} for n, *_ in names],
     "engine": {"ref": motor_c}, "steeringControl": {"ref": steer_c}, "crashSparks": {"ref": sparks_c},
     "crashSnd": {"ref": crash_c}},
    {"type": "VehicleDamage", "id": nid(), "collisionIgnoreHeight": 0.55,
     "damageParts": [{"ref": engine_id}, {"ref": gearbox_id}],
     "deformMeshes": [{"ref": body_mf}, {"ref": cabin_mf}],
     "displaceParts": [{"ref": body_id}, {"ref": cabin_id}]},
]
car = {"root": {"name": "TestCar", "id": root_id, "layer": "Vehicles", "tag": "Player",
                "components": root_comps, "children": children}}
GENERATED_BY = {"generatedBy": "python3 content/Tests/Vehicle/make_templates.py"}
json.dump({**GENERATED_BY, **car}, open(os.path.join(HERE, "TestCar.json"), "w"), indent=1)

# ---- ground ------------------------------------------------------------
ids = iter(range(1, 1000))
def sbox(name, pos, scale, mat, rot=None):
    return obj(name, pos, rot, scale, [comp("MeshFilter", primitive="Cube"), renderer(mat), comp("BoxCollider")])
floor = sbox("Floor", [0, -0.5, 100], [240, 1, 440], "Ground")
ramp = sbox("Ramp", [0, 1.21, 60], [6, 0.5, 14], "Ramp", rot=[-12, 0, 0])
wall = sbox("Wall", [30, 1.5, 40], [12, 3, 1], "Wall")
markers = [obj("RampStart", [0, 0, 40]), obj("Takeoff", [0, 2.91, 66.85])]
ground = {"root": {"name": "TestGround", "id": nid(), "components": [],
                   "children": [floor, ramp, wall] + markers}}
json.dump({**GENERATED_BY, **ground}, open(os.path.join(HERE, "TestGround.json"), "w"), indent=1)

# ---- scene -------------------------------------------------------------
scene = {"objects": [
    {"template": "Tests/Vehicle/TestGround", "id": 1},
    {"template": "Tests/Vehicle/TestCar", "id": 2, "position": [0, 0.1, 0]},
    {"name": "RampStart", "id": 3, "position": [0, 0, 40], "components": []},
    {"name": "Takeoff", "id": 4, "position": [0, 2.91, 66.85], "components": []},
    {"name": "Sun", "id": 5, "rotation": [50, -30, 0], "components": [{"type": "Light", "id": 6}]},
    {"name": "FollowCamera", "id": 7, "position": [0, 3, -7], "components": [
        {"type": "Camera", "id": 8}, {"type": "CameraControl", "id": 9, "target": {"ref": 2}}]},
    {"name": "RampDemo", "id": 10, "components": [
        {"type": "RampDemo", "id": 11, "car": {"ref": 2}, "rampStart": {"ref": 3}, "takeoff": {"ref": 4}}]},
]}
json.dump({**GENERATED_BY, **scene}, open(os.path.join(CONTENT, "scenes", "VehicleTest.json"), "w"), indent=1)

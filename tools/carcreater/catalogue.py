#!/usr/bin/env python3
"""Writes the car catalogue's content from one table of cars.

For every car: its body materials (content/Materials/Car*.json), the drivable template
(content/Protos/Car/<fileName>.json) and the garage display template
(content/Protos/CarShow/<fileName>.json); and the catalogue itself (content/Protos/CarCatalogue.json).
Cars marked "assemble" are not written directly: their body model goes to
tools/carcreater/models/<fileName>.json and the carcreater program dresses it with the parts
of a reference car.

    python3 tools/carcreater/catalogue.py --carcreater build/cars/bin/carcreater
"""
import argparse
import copy
import json
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CONTENT = os.path.join(ROOT, "content")
MODELS = os.path.join(ROOT, "tools", "carcreater", "models")
G = 9.81

# How each car drives comes from a few numbers per row; the wheels, brakes and crash strength
# are worked out from them here, so the table reads as the car's character:
#   grip        (forward, sideways) friction of the front tyres; rear_grip the rear's if different
#   stop        metres the car needs to stop from 100 km/h on full brakes (heavy ones 40-48, light 33-40)
#   drive       "rear" or "all" wheels driven
#   tough       how well the car takes a crash (1 ordinary, more is tougher)
# `tools/dynamics` (the cardynamics program) measures the result; docs/car-dynamics.md holds its table.
FRONT_BRAKE_SHARE = 0.62   # of the braking force, on the front axle: it carries the load when braking
DAMAGE_THRESHOLD = 4.0     # m/s of impact below which a car takes no damage
# Motor health lost per m/s of impact above the threshold, for a car of REFERENCE_MASS; heavier
# cars are built stronger and lose less. A 60 km/h wall must never wreck a car (motor <= 0.2).
MOTOR_DAMAGE = 0.040
REFERENCE_MASS = 1200.0
MOTOR_DAMAGE_MAX = 0.045


def brake_forces(car):
    """Per-wheel brake force (front, rear) in N that stops the car from 100 km/h in `stop` metres."""
    v = 100 / 3.6
    decel = v * v / (2 * car["stop"])
    total = car["mass"] * decel
    return round(total * FRONT_BRAKE_SHARE / 2), round(total * (1 - FRONT_BRAKE_SHARE) / 2)


def motor_damage(car):
    """Motor wear per m/s above the threshold: weighed by the car's mass and its toughness."""
    md = MOTOR_DAMAGE * (REFERENCE_MASS / car["mass"]) ** 0.35 / car.get("tough", 1.0)
    return round(min(md, MOTOR_DAMAGE_MAX), 4)


def axle_grip(car, front):
    return car["grip"] if front else car.get("rear_grip", car["grip"])

# One row per car, in garage order. Sizes in metres, mass in kg, torque in Nm.
# Bars (speed, power, controllability, mass) are out of 5 and follow the tuning below.
CARS = [
    dict(file="Hatchback", rake=(0.35, 0.0), key="hatchback", name="小钢炮", buy=("Coins", 0), videos=0,
         title="新手友好 灵活好开", bars=(2, 2, 5, 1), color=(0.95, 0.55, 0.10),
         body=(1.70, 0.55, 3.60), clearance=0.30, cabin=(1.55, 0.55, 1.90, -0.35), front=0.35,
         wheel=(0.32, 0.22), track=0.74, axles=(1.20, -1.15), mass=950, torque=135, rpm=6800,
         final=3.9, grip=(1.55, 1.55), spring=30000, damper=3000, travel=0.28, steer=36,
         stop=37),
    dict(file="Sedan", rake=(0.5, 0.45), key="sedan", name="都市轿车", buy=("Coins", 3000), videos=3,
         title="平稳舒适 四平八稳", bars=(3, 2, 4, 2), color=(0.20, 0.45, 0.85),
         body=(1.80, 0.55, 4.40), clearance=0.30, cabin=(1.62, 0.50, 2.20, -0.25), front=0.40,
         wheel=(0.34, 0.22), track=0.80, axles=(1.45, -1.40), mass=1250, torque=210, rpm=6500,
         final=3.6, grip=(1.35, 1.35), spring=32000, damper=3300, travel=0.30, steer=34,
         stop=38),
    dict(file="Sports", rake=(0.9, 0.7), key="sports", name="疾风跑车", buy=("Coins", 8000), videos=5,
         title="极速之王", bars=(5, 4, 4, 2), color=(0.90, 0.08, 0.10),
         body=(1.95, 0.42, 4.30), clearance=0.18, cabin=(1.50, 0.38, 1.70, -0.30), front=0.50,
         wheel=(0.34, 0.28), track=0.86, axles=(1.40, -1.30), mass=1100, torque=420, rpm=8000,
         final=3.4, grip=(1.40, 1.40), spring=42000, damper=4200, travel=0.18, steer=32,
         spoiler=True,
         stop=34, rear_grip=(1.45, 1.50)),
    dict(file="Muscle", rake=(0.55, 0.3), key="muscle", name="美式肌肉", buy=("Coins", 15000), videos=6,
         title="暴力推背 后轮甩尾", bars=(4, 5, 2, 4), color=(0.10, 0.10, 0.12), stripe=(0.95, 0.80, 0.10),
         body=(1.95, 0.58, 4.90), clearance=0.26, cabin=(1.66, 0.46, 1.90, -0.55), front=0.65,
         wheel=(0.36, 0.30), track=0.86, axles=(1.60, -1.45), mass=1600, torque=760, rpm=6200,
         final=3.9, grip=(1.15, 1.00), spring=36000, damper=3600, travel=0.26, steer=30,
         spoiler=True,
         stop=44, rear_grip=(1.60, 1.00)),
    dict(file="Suv", rake=(0.25, 0.0), key="suv", name="山地越野", buy=("Coins", 25000), videos=8,
         title="高底盘 撞不坏", bars=(3, 4, 3, 5), color=(0.18, 0.50, 0.22),
         body=(2.00, 0.80, 4.60), clearance=0.50, cabin=(1.86, 0.70, 2.60, -0.40), front=0.45,
         wheel=(0.44, 0.30), track=0.90, axles=(1.50, -1.45), mass=2000, torque=520, rpm=6000,
         final=5.5, grip=(1.20, 1.15), spring=48000, damper=5200, travel=0.36, steer=32,
         assemble="Hatchback",
         stop=45, rear_grip=(1.40, 1.15), tough=1.5),
    dict(file="Rally", rake=(0.45, 0.0), key="rally", name="拉力赛车", buy=("Diamond", 20), videos=0,
         title="抓地力超强 越野飞跃", bars=(4, 4, 5, 2), color=(0.98, 0.98, 0.98), stripe=(0.10, 0.35, 0.95),
         body=(1.80, 0.55, 4.00), clearance=0.34, cabin=(1.60, 0.52, 1.90, -0.30), front=0.40,
         wheel=(0.35, 0.26), track=0.80, axles=(1.30, -1.25), mass=1200, torque=260, rpm=7800,
         final=3.8, grip=(1.60, 1.60), spring=38000, damper=4000, travel=0.34, steer=36,
         spoiler=True, scoop=True,
         stop=35, drive="all"),
    dict(file="Pickup", rake=(0.3, 0.0), key="pickup", name="猛禽皮卡", buy=("ChallengeLevel", 10), videos=0,
         title="运输专用 装得多跑得稳", bars=(3, 5, 3, 5), color=(0.55, 0.35, 0.20),
         body=(2.05, 0.75, 5.30), clearance=0.45, cabin=(1.90, 0.75, 1.80, 0.55), front=0.45,
         wheel=(0.42, 0.30), track=0.92, axles=(1.75, -1.65), mass=2300, torque=850, rpm=5600,
         final=4.9, grip=(1.25, 1.15), spring=52000, damper=5600, travel=0.34, steer=30,
         transport=True,
         stop=46, drive="all", tough=1.2),
    dict(file="Buggy", key="buggy", name="沙滩车", buy=("PlayDay", 3), videos=0,
         title="签到好礼 轻巧弹跳", bars=(3, 2, 4, 1), color=(0.98, 0.85, 0.15),
         body=(1.60, 0.40, 3.10), clearance=0.42, cabin=(1.30, 0.55, 1.30, -0.35), front=0.35,
         wheel=(0.40, 0.32), track=0.80, axles=(1.05, -1.05), mass=700, torque=120, rpm=7000,
         final=4.2, grip=(1.35, 1.35), spring=22000, damper=2000, travel=0.40, steer=38,
         open_top=True,
         stop=35),
    dict(file="Concept", rake=(1.1, 0.9), key="concept", name="未来概念车", buy=("Lock", 0), videos=0,
         title="敬请期待", bars=(5, 5, 4, 3), color=(0.55, 0.20, 0.85),
         body=(2.00, 0.40, 4.70), clearance=0.16, cabin=(1.40, 0.36, 2.30, -0.10), front=0.55,
         wheel=(0.36, 0.30), track=0.90, axles=(1.55, -1.50), mass=1300, torque=620, rpm=9000,
         final=3.5, grip=(1.35, 1.35), spring=44000, damper=4400, travel=0.18, steer=32,
         spoiler=True,
         stop=34, drive="all"),
]


class Ids:
    def __init__(self):
        self.n = 0

    def __call__(self):
        self.n += 1
        return self.n


def rgba(c, a=1.0):
    return [round(c[0], 3), round(c[1], 3), round(c[2], 3), a]


def write_json(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump({"generatedBy": "python3 tools/carcreater/catalogue.py --carcreater CARCREATER",
                   **{k: v for k, v in data.items() if k != "generatedBy"}}, f, ensure_ascii=False, indent=1)
        f.write("\n")


def materials(car):
    f = car["file"]
    mats = {
        f"Car{f}Body": {"shader": "Standard", "color": rgba(car["color"]), "floats": {"_Glossiness": 0.65}},
        f"Car{f}Trim": {"shader": "Standard", "color": rgba([c * 0.55 for c in car["color"]]),
                         "floats": {"_Glossiness": 0.4}},
    }
    if "stripe" in car:
        mats[f"Car{f}Stripe"] = {"shader": "Standard", "color": rgba(car["stripe"]), "floats": {"_Glossiness": 0.6}}
    return mats


SHARED_MATERIALS = {
    "CarTire": {"shader": "Standard", "color": [0.08, 0.08, 0.09, 1], "floats": {"_Glossiness": 0.1}},
    "CarRim": {"shader": "Standard", "color": [0.78, 0.80, 0.83, 1], "floats": {"_Glossiness": 0.8}},
    "CarGlass": {"shader": "Standard", "color": [0.10, 0.16, 0.22, 1], "floats": {"_Glossiness": 0.95}},
    "CarHeadlight": {"shader": "Standard", "color": [1, 0.97, 0.85, 1], "colors": {"_EmissionColor": [0.9, 0.9, 0.75, 1]}},
    "CarTaillight": {"shader": "Standard", "color": [0.85, 0.05, 0.05, 1], "colors": {"_EmissionColor": [0.6, 0.0, 0.0, 1]}},
    "CarDark": {"shader": "Standard", "color": [0.16, 0.16, 0.17, 1], "floats": {"_Glossiness": 0.3}},
    "CarChrome": {"shader": "Standard", "color": [0.85, 0.86, 0.88, 1], "floats": {"_Glossiness": 0.9}},
    "CarStand": {"shader": "Standard", "color": [0.22, 0.24, 0.28, 1], "floats": {"_Glossiness": 0.7}},
}


class Builder:
    """Builds one car's object tree as the scene file format writes it."""

    def __init__(self, car):
        self.car = car
        self.id = Ids()
        self.mat_body = f"Materials/Car{car['file']}Body"
        self.mat_trim = f"Materials/Car{car['file']}Trim"
        self.mat_stripe = f"Materials/Car{car['file']}Stripe" if "stripe" in car else None

    def box(self, name, pos, size, material, collider=True, children=None, extra=None, primitive="Cube", rot=None):
        obj = {"name": name, "id": self.id(), "layer": "Vehicles", "position": [round(v, 3) for v in pos],
               "scale": [round(v, 3) for v in size], "components": [
                   {"type": "MeshFilter", "id": self.id(), "primitive": primitive},
                   {"type": "MeshRenderer", "id": self.id(), "materials": [material]}]}
        if rot:
            obj["rotation"] = rot
        if collider:
            obj["components"].append({"type": "BoxCollider", "id": self.id()})
        if extra:
            obj["components"].extend(extra)
        if children:
            obj["children"] = children
        return obj

    @staticmethod
    def local(parent_size, pos, size):
        """A child's local position and scale under a scaled parent (no rotation)."""
        return ([p / s for p, s in zip(pos, parent_size)], [c / s for c, s in zip(size, parent_size)])

    def part(self, mass, loose, brk, hinge=None, mark=None, radius=1.0):
        # A tougher car's panels hold on through harder hits.
        hold = self.car.get("tough", 1.0) ** 1.5
        comps = [{"type": "DetachablePart", "id": self.id(), "mass": mass, "looseStrength": round(loose * hold, 2),
                  "breakStrength": round(brk * hold, 2), "damageRadius": radius}]
        if hinge:
            comps[0].update({"hasHinge": True, "hingeAnchor": hinge, "hingeAxis": [0, 1, 0], "hingeMin": -75,
                             "hingeMax": 75, "hingeBreakForce": 6000})
        if mark:
            comps.append({"type": "CarPartMark", "id": self.id(), "partType": mark})
        return comps

    def stripe(self, size):
        """A racing stripe along the top of a panel (cars with a stripe colour)."""
        if not self.mat_stripe:
            return None
        p, s = self.local(size, (0, size[1] / 2 + 0.005, 0), (0.4, 0.01, size[2] * 0.98))
        return [self.box("Stripe", p, s, self.mat_stripe, collider=False)]

    # ---- the body ---------------------------------------------------------------------------
    def body(self):
        c = self.car
        W, H, L = c["body"]
        y0 = c["clearance"]
        top = y0 + H
        objs = []
        ids = {}
        body = self.box("Body", (0, y0 + H / 2, 0), (W, H, L), self.mat_body)
        ids["body"] = body["id"]
        if self.mat_stripe:
            p, s = self.local((W, H, L), (0, H / 2 + 0.005, 0), (W * 0.22, 0.01, L * 0.98))
            body["children"] = [self.box("Stripe", p, s, self.mat_stripe, collider=False)]
        objs.append(body)

        cw, ch, cl, cz = c["cabin"]
        if not c.get("open_top"):
            cabin = self.box("Cabin", (0, top + ch / 2, cz), (cw, ch, cl), self.mat_body)
            gp, gs = self.local((cw, ch, cl), (0, 0.02, 0), (cw + 0.02, ch * 0.62, cl * 0.86))
            wp, ws = self.local((cw, ch, cl), (0, 0.02, cl / 2), (cw * 0.9, ch * 0.62, 0.04))
            rp, rs = self.local((cw, ch, cl), (0, 0.02, -cl / 2), (cw * 0.9, ch * 0.6, 0.04))
            cabin["children"] = [self.box("Windows", gp, gs, "Materials/CarGlass", collider=False),
                                 self.box("Windshield", wp, ws, "Materials/CarGlass", collider=False),
                                 self.box("RearWindow", rp, rs, "Materials/CarGlass", collider=False)]
            ids["cabin"] = cabin["id"]
            objs.append(cabin)
            # Raked glass in front of the cabin and, on the sleek cars, a sloping rear (a fastback).
            front_rake, rear_rake = c.get("rake", (0.3, 0.0))
            if front_rake > 0:
                objs.append(self.box("WindshieldRake", (0, top, cz + cl / 2 + front_rake / 2 - 0.01),
                                     (cw * 0.96, ch * 0.95, front_rake), "Materials/CarGlass", collider=False,
                                     primitive="Wedge", rot=[0, 180, 0]))
            if rear_rake > 0:
                objs.append(self.box("RearRake", (0, top, cz - cl / 2 - rear_rake / 2 + 0.01),
                                     (cw * 0.96, ch * 0.95, rear_rake), self.mat_body, collider=False,
                                     primitive="Wedge"))
            roof_size = (cw * 0.92, 0.06, cl * 0.85)
            roof = self.box("RoofPanel", (0, top + ch + 0.03, cz), roof_size, self.mat_trim,
                            extra=self.part(8, 12, 16), children=self.stripe(roof_size))
            objs.append(roof)
        else:
            # A roll cage instead of a roof: four posts and a top frame.
            cage = []
            for sx in (-1, 1):
                for sz in (-1, 1):
                    cage.append(self.box(f"CagePost{'L' if sx < 0 else 'R'}{'F' if sz > 0 else 'B'}",
                                         (sx * cw / 2, top + ch / 2, cz + sz * cl / 2), (0.08, ch, 0.08),
                                         "Materials/CarDark"))
            objs.extend(cage)
            objs.append(self.box("RoofPanel", (0, top + ch, cz), (cw + 0.08, 0.08, cl + 0.08), "Materials/CarDark",
                                 extra=self.part(6, 12, 16)))
            objs.append(self.box("Seat", (0, top + 0.2, cz - 0.1), (0.9, 0.4, 0.6), "Materials/CarDark", collider=False))

        # The front: bumper with lights, comes off as one piece.
        fd = c["front"]
        fh = H * 0.8
        front_size = (W * 0.98, fh, fd)
        lights = []
        for sx in (-1, 1):
            p, s = self.local(front_size, (sx * W * 0.33, fh * 0.12, fd / 2), (W * 0.2, fh * 0.25, 0.04))
            lights.append(self.box("Headlight" + ("L" if sx < 0 else "R"), p, s, "Materials/CarHeadlight",
                                   collider=False))
        gp, gs = self.local(front_size, (0, -fh * 0.1, fd / 2), (W * 0.35, fh * 0.35, 0.03))
        lights.append(self.box("Grille", gp, gs, "Materials/CarDark", collider=False))
        objs.append(self.box("Front", (0, y0 + fh / 2 + H * 0.05, L / 2 + fd / 2 - 0.05), front_size, self.mat_trim,
                             children=lights, extra=self.part(18, 8, 13, mark="CarFont")))
        # Hood panel on the front half of the body.
        hood_len = L * 0.3 if not c.get("transport") else L * 0.25
        hood_size = (W * 0.9, 0.06, hood_len)
        objs.append(self.box("Hood", (0, top + 0.03, L / 2 - hood_len / 2 - 0.05), hood_size,
                             self.mat_body, extra=self.part(10, 10, 15), children=self.stripe(hood_size)))
        if c.get("scoop"):
            objs.append(self.box("Scoop", (0, top + ch + 0.12, cz), (0.5, 0.16, 0.6), "Materials/CarDark",
                                 collider=False))
        # Rear bumper with tail lights.
        rear_size = (W * 0.98, H * 0.5, 0.25)
        tails = []
        for sx in (-1, 1):
            p, s = self.local(rear_size, (sx * W * 0.35, H * 0.1, -0.125), (W * 0.18, H * 0.18, 0.04))
            tails.append(self.box("Taillight" + ("L" if sx < 0 else "R"), p, s, "Materials/CarTaillight",
                                  collider=False))
        objs.append(self.box("RearBumper", (0, y0 + H * 0.3, -L / 2 - 0.1), rear_size, "Materials/CarDark",
                             children=tails, extra=self.part(12, 8, 13)))
        if c.get("spoiler"):
            wing = self.box("Spoiler", (0, top + 0.32, -L / 2 + 0.25), (W * 0.9, 0.05, 0.35), "Materials/CarDark",
                            extra=self.part(5, 9, 14))
            objs.append(wing)
            for sx in (-1, 1):
                objs.append(self.box("SpoilerPost" + ("L" if sx < 0 else "R"), (sx * W * 0.3, top + 0.15, -L / 2 + 0.25),
                                     (0.06, 0.3, 0.1), "Materials/CarDark", collider=False))
        if c.get("transport"):
            # The load bed behind the cab: floor, side walls and a tailgate; the cargo point sits on the floor.
            bed_len = L / 2 + cz - cl / 2 - 0.1
            bed_z = -L / 2 + bed_len / 2 + 0.05
            for sx in (-1, 1):
                objs.append(self.box("BedWall" + ("L" if sx < 0 else "R"), (sx * (W / 2 - 0.05), top + 0.2, bed_z),
                                     (0.1, 0.4, bed_len), self.mat_trim))
            objs.append(self.box("Tailgate", (0, top + 0.2, -L / 2 + 0.05), (W - 0.2, 0.4, 0.08), self.mat_trim,
                                 extra=self.part(14, 9, 14)))
            objs.append({"name": "CargoPoint", "id": self.id(), "position": [0, round(top + 0.01, 3), round(bed_z, 3)],
                         "components": [{"type": "CarTransportationController", "id": self.id()}]})
        # Doors: hinged at their front edge, so a hit leaves them swinging.
        door_len = min(cl * 0.75, 1.2)
        door_h = H * 0.85
        door_z = cz + cl * 0.1
        for sx, side in ((-1, "LeftDoor"), (1, "RightDoor")):
            dp, ds = self.local((0.08, door_h, door_len), (0, door_h * 0.2, 0), (0.02, door_h * 0.12, door_len * 0.2))
            handle = self.box("Handle", (dp[0] * 0 + sx * 0.6, dp[1], -0.3), ds, "Materials/CarChrome", collider=False)
            objs.append(self.box(side, (sx * (W / 2 + 0.04), y0 + H * 0.5, door_z), (0.08, door_h, door_len),
                                 self.mat_body, children=[handle], extra=self.part(20, 6, 16, hinge=[0, 0, 0.5], mark=side)))
        return objs, ids

    # ---- wheels ----------------------------------------------------------------------------------
    def rest_drop(self):
        c = self.car
        compression = c["mass"] * G / 4.0 / c["spring"]
        return max(0.05, c["travel"] - compression)

    def rim_and_tire(self):
        r, w = self.car["wheel"]
        # A tyre whose outer face lies in the body's side would flicker through it (the two
        # faces fight for the same depth): such a wheel is drawn 3 cm narrower, its hub and
        # spoke standing only 2 mm and 5 mm proud of the tyre, so the part of the wheel inside
        # the body stays hidden. Only the picture changes; the wheel keeps its width.
        seen_w, hub_proud, spoke_proud = w, 0.01, 0.015
        if abs(self.car["track"] + w / 2 - self.car["body"][0] / 2) < 0.005:
            seen_w, hub_proud, spoke_proud = w - 0.03, 0.002, 0.005
        tire = {"name": "Tire", "id": self.id(), "rotation": [0, 0, 90],
                "scale": [round(2 * r, 3), round(seen_w / 2, 3), round(2 * r, 3)],
                "components": [{"type": "MeshFilter", "id": self.id(), "primitive": "Cylinder"},
                               {"type": "MeshRenderer", "id": self.id(), "materials": ["Materials/CarTire"]}]}
        hub = {"name": "Hub", "id": self.id(), "rotation": [0, 0, 90],
               "scale": [round(1.2 * r, 3), round(seen_w / 2 + hub_proud, 3), round(1.2 * r, 3)],
               "components": [{"type": "MeshFilter", "id": self.id(), "primitive": "Cylinder"},
                              {"type": "MeshRenderer", "id": self.id(), "materials": ["Materials/CarRim"]}]}
        spoke = {"name": "Spoke", "id": self.id(), "scale": [round(seen_w + 2 * spoke_proud, 3), round(1.5 * r, 3), 0.08],
                 "components": [{"type": "MeshFilter", "id": self.id(), "primitive": "Cube"},
                                {"type": "MeshRenderer", "id": self.id(), "materials": ["Materials/CarDark"]}]}
        rim = {"name": "Rim", "id": self.id(), "components": [], "children": [tire, hub, spoke]}
        return rim, tire

    def corners(self):
        c = self.car
        fz, rz = c["axles"]
        x = c["track"]
        awd = c.get("drive", "rear") == "all"
        return [("WheelLF", -x, fz, True, awd), ("WheelRF", x, fz, True, awd),
                ("WheelLR", -x, rz, False, True), ("WheelRR", x, rz, False, True)]

    def driven_wheels(self):
        return (0, 1, 2, 3) if self.car.get("drive", "rear") == "all" else (2, 3)

    def wheels(self):
        c = self.car
        r, w = c["wheel"]
        drop = self.rest_drop()
        mount_y = r + drop
        suspensions, wheels = [], []
        objs = []
        brakes = brake_forces(c)
        for name, x, z, steered, driven in self.corners():
            sid, wid = self.id(), self.id()
            suspensions.append(sid)
            wheels.append(wid)
            rim, tire = self.rim_and_tire()
            grip = axle_grip(c, steered)
            wheel_obj = {"name": "Wheel", "id": self.id(), "position": [0, round(-drop, 3), 0],
                         "components": [{"type": "Wheel", "id": wid, "radius": r, "width": w,
                                         "forwardGrip": grip[0], "sidewaysGrip": grip[1],
                                         "brakeForce": brakes[0] if steered else brakes[1],
                                         "rim": {"ref": rim["id"]}, "tire": {"ref": tire["id"]}}],
                         "children": [rim]}
            objs.append({"name": name, "id": self.id(), "layer": "Vehicles",
                         "position": [round(x, 3), round(mount_y, 3), round(z, 3)],
                         "components": [{"type": "Suspension", "id": sid, "steered": steered, "driven": driven,
                                         "spring": c["spring"], "damper": c["damper"], "travel": c["travel"],
                                         "wheel": {"ref": wid}}],
                         "children": [wheel_obj]})
        # Axle pairs are each other's opposite wheel (the anti-roll bar).
        for i in (0, 2):
            objs[i]["components"][0]["oppositeWheel"] = {"ref": suspensions[i + 1]}
            objs[i + 1]["components"][0]["oppositeWheel"] = {"ref": suspensions[i]}
        return objs, suspensions, wheels

    # ---- sounds and effects ------------------------------------------------------------------------
    def sound_and_effect(self):
        def source(name, clip, loop=False):
            return {"name": name, "id": self.id(), "components": [
                {"type": "AudioSource", "id": self.id(), "clip": clip, "loop": loop, "playOnAwake": False}]}

        def particles(name, preset, pos):
            return {"name": name, "id": self.id(), "position": pos, "components": [
                {"type": "ParticleSystem", "id": self.id(), "preset": preset, "playOnAwake": False,
                 "looping": preset != "Sparks", "burstCount": 30 if preset == "Sparks" else 0}]}

        L = self.car["body"][2]
        W = self.car["body"][0]
        y = self.car["clearance"] + 0.1
        kids = [source("TireScreech", "Sounds/impact"), source("WheelSnd", "Sounds/impact"),
                source("CrashSnd", "Sounds/crash"), source("BoostSnd", "Sounds/boost_loop", True),
                particles("BoostParticleL", "Smoke", [-W * 0.3, y, -L / 2 - 0.2]),
                particles("BoostParticleR", "Smoke", [W * 0.3, y, -L / 2 - 0.2]),
                particles("CrashSparks", "Sparks", [0, y + 0.3, L / 2]),
                source("GlassBreakSnd", "Sounds/crash")]
        comp = lambda i: kids[i]["components"][0]["id"]
        holder = {"name": "SoundAndEffect", "id": self.id(), "components": [
            {"type": "CarSoundAndEffect", "id": self.id(),
             "tirescreech": {"ref": comp(0)}, "wheelsnd": {"ref": comp(1)}, "crashsnd": {"ref": comp(2)},
             "boostsnd": {"ref": comp(3)}, "boostparticleL": {"ref": comp(4)}, "boostparticleR": {"ref": comp(5)},
             "crashsparks": {"ref": comp(6)}, "glassbreaksnd": {"ref": comp(7)}}], "children": kids}
        return holder, comp(4), comp(5), comp(6)

    def root_components(self, wheels, motor, steering, sparks, damage_parts, deform, displace):
        c = self.car
        W, H, L = c["body"]
        return [
            {"type": "Rigidbody", "id": self.id(), "mass": c["mass"], "drag": 0, "angularDrag": 0.05,
             "useAutoCenterOfMass": False, "centerOfMass": [0, round(c["clearance"] + H * 0.35, 3), 0.1],
             "maxAngularVelocity": 20},
            {"type": "VehicleParent", "id": self.id(), "wheels": [{"ref": w} for w in wheels],
             "engine": {"ref": motor} if motor else None, "steeringControl": {"ref": steering} if steering else None,
             "crashSparks": {"ref": sparks}},
            # Hits below the bumpers' lower edge are the road; a flat-out wall hit wrecks the motor.
            {"type": "VehicleDamage", "id": self.id(), "collisionIgnoreHeight": round(c["clearance"] + 0.05, 3),
             "damageThreshold": DAMAGE_THRESHOLD, "motorDamage": motor_damage(c),
             "damageParts": [{"ref": p} for p in damage_parts], "deformMeshes": [{"ref": m} for m in deform],
             "displaceParts": [{"ref": p} for p in displace]},
            {"type": "CarController", "id": self.id()},
        ]

    def drivetrain(self, suspensions, particles_lr):
        c = self.car
        W, H, L = c["body"]
        y = c["clearance"] + H * 0.4
        motor_id, gear_id, steer_id = self.id(), self.id(), self.id()
        hum_id = self.id()
        engine = self.box("Engine", (0, y, L / 2 - 0.6), (W * 0.45, H * 0.5, 0.6), "Materials/CarDark", collider=False,
                          extra=[{"type": "GasMotor", "id": motor_id, "maxTorque": c["torque"], "maxRPM": c["rpm"],
                                  "transmission": {"ref": gear_id}, "outputDrives": [{"ref": gear_id}],
                                  "boostParticles": [{"ref": p} for p in particles_lr]},
                                 # the motor's hum, pitched by the rpm
                                 {"type": "AudioSource", "id": hum_id, "clip": "Sounds/engine_idle", "loop": True,
                                  "playOnAwake": False, "volume": 0.25},
                                 {"type": "CarEngineSound", "id": self.id(), "source": {"ref": hum_id},
                                  "motor": {"ref": motor_id}}])
        gearbox = {"name": "GearboxTransmission", "id": self.id(), "position": [0, round(y - 0.1, 3), 0.4],
                   "components": [{"type": "GearboxTransmission", "id": gear_id, "finalDrive": c["final"],
                                   "outputDrives": [{"ref": suspensions[i]} for i in self.driven_wheels()]}]}
        cw, ch, cl, cz = c["cabin"]
        top = c["clearance"] + H
        steering = {"name": "steeringwheel", "id": self.id(),
                    "position": [-0.4, round(top + 0.1, 3), round(cz + cl / 2 - 0.5, 3)],
                    "components": [{"type": "SteeringControl", "id": steer_id, "maxSteerAngle": c["steer"],
                                    "steeredWheels": [{"ref": suspensions[0]}, {"ref": suspensions[1]}]}]}
        return engine, gearbox, steering, motor_id, steer_id

    def drivable(self):
        c = self.car
        body, ids = self.body()
        wheel_objs, suspensions, wheels = self.wheels()
        sound, pl, pr, sparks = self.sound_and_effect()
        engine, gearbox, steering, motor_id, steer_id = self.drivetrain(suspensions, (pl, pr))
        deform = [o["components"][0]["id"] for o in body if o["name"] in ("Body", "Cabin")]
        displace = [o["id"] for o in body if o["name"] in ("Body", "Cabin")]
        root = {"name": c["file"], "id": self.id(), "layer": "Vehicles", "tag": "Player"}
        root["components"] = self.root_components(wheels, motor_id, steer_id, sparks, [engine["id"], gearbox["id"]],
                                                  deform, displace)
        root["children"] = body + wheel_objs + [engine, gearbox, steering, sound]
        # The car's sounds: crashes, wheel knocks and the boost loop (as the assembly tool wires them).
        fx = sound["components"][0]
        root["components"][1]["crashSnd"] = fx["crashsnd"]
        for comp in engine["components"]:
            if comp["type"] == "GasMotor":
                comp["boostLoopSnd"] = fx["boostsnd"]
        for corner in wheel_objs:
            for wheel in corner["children"]:
                for comp in wheel["components"]:
                    if comp["type"] == "Wheel":
                        comp["impactSnd"] = fx["wheelsnd"]
        return {"root": root}

    def model(self, reference):
        """The body model for the assembly tool: body, wheel placeholders, motor and steering slots."""
        c = self.car
        W, H, L = c["body"]
        body, ids = self.body()
        for o in body:  # the tool makes the body colliders from the meshes
            strip_colliders(o)
        r, w = c["wheel"]
        units, slots = [], []
        for name, x, z, steered, driven in self.corners():
            rim, tire = self.rim_and_tire()
            slot = {"name": name + "Pos", "id": self.id(), "position": [round(x, 3), round(r + self.rest_drop(), 3),
                                                                        round(z, 3)],
                    "components": [], "children": [rim]}
            slots.append(slot)
            units.append({"parent": {"ref": slot["id"]}, "rim": {"ref": rim["id"]}, "tire": {"ref": tire["id"]}})
        wheels = {"name": "Wheels", "id": self.id(),
                  "components": [{"type": "CarWheelCreaterHelper", "id": self.id(), "newCarWheels": units}],
                  "children": slots}
        y = c["clearance"] + H * 0.4
        engine_slot = self.box("EngineSlot", (0, y, L / 2 - 0.6), (W * 0.45, H * 0.5, 0.6), "Materials/CarDark",
                               collider=False, extra=[{"type": "CarEngineCreaterHelper", "id": self.id()}])
        cw, ch, cl, cz = c["cabin"]
        steer_slot = {"name": "SteeringSlot", "id": self.id(),
                      "position": [-0.4, round(c["clearance"] + H + 0.1, 3), round(cz + cl / 2 - 0.5, 3)],
                      "components": [{"type": "CarStreeringWheelCreaterHelper", "id": self.id()}]}
        root = {"name": c["file"], "id": self.id(), "layer": "Vehicles", "tag": "Player"}
        comps = self.root_components([], None, None, 0, [], [], [])
        comps[1].pop("crashSparks")
        comps.append({"type": "CarCreaterTool", "id": self.id(), "copyCar": {"asset": "Protos/Car/" + reference},
                      "carBodyPhysicMaterial": {"dynamicFriction": 0.5, "staticFriction": 0.5, "bounciness": 0.05},
                      "hasCarBodyPhysicMaterial": True})
        root["components"] = comps
        root["children"] = body + [wheels, engine_slot, steer_slot]
        return {"root": root}

    def settings(self):
        """Tuning the assembled car takes from this table instead of the reference car."""
        c = self.car
        r, w = c["wheel"]
        out = [f"Engine:GasMotor.maxTorque={c['torque']}", f"Engine:GasMotor.maxRPM={c['rpm']}",
               f"GearboxTransmission:GearboxTransmission.finalDrive={c['final']}",
               f"*:Wheel.radius={r}", f"*:Wheel.width={w}", f"*:Suspension.spring={c['spring']}",
               f"*:Suspension.damper={c['damper']}", f"*:Suspension.travel={c['travel']}",
               f"steeringwheel:SteeringControl.maxSteerAngle={c['steer']}",
               f":VehicleDamage.damageThreshold={DAMAGE_THRESHOLD}",
               f":VehicleDamage.motorDamage={motor_damage(c)}"]
        brakes = brake_forces(c)
        for name, x, z, steered, driven in self.corners():
            grip = axle_grip(c, steered)
            wheel = f"Wheels/{name}/Wheel:Wheel"
            out += [f"{wheel}.forwardGrip={grip[0]}", f"{wheel}.sidewaysGrip={grip[1]}",
                    f"{wheel}.brakeForce={brakes[0] if steered else brakes[1]}"]
        return out


def strip_colliders(obj):
    obj["components"] = [k for k in obj["components"] if k["type"] != "BoxCollider"]
    for child in obj.get("children", []):
        strip_colliders(child)


def display(drivable, car):
    """The garage car: the same car standing still on a turntable."""
    show = copy.deepcopy(drivable)
    root = show["root"]
    for comp in root["components"]:
        if comp["type"] == "Rigidbody":
            comp["isKinematic"] = True

    def quiet(o):  # the garage plays its own engine sounds
        o["components"] = [k for k in o.get("components", []) if k["type"] != "CarEngineSound"]
        for ch in o.get("children", []):
            quiet(ch)

    quiet(root)
    ids = []

    def collect(o):
        ids.append(o.get("id", 0))
        for k in o.get("components", []):
            ids.append(k.get("id", 0))
        for ch in o.get("children", []):
            collect(ch)

    collect(root)
    nid = max(ids) + 1
    L = car["body"][2]
    radius = L / 2 + 0.4
    root["children"].append({"name": "Stand", "id": nid, "position": [0, -0.06, 0],
                             "scale": [round(2 * radius, 3), 0.06, round(2 * radius, 3)],
                             "components": [{"type": "MeshFilter", "id": nid + 1, "primitive": "Cylinder"},
                                            {"type": "MeshRenderer", "id": nid + 2, "materials": ["Materials/CarStand"]}]})
    return show


def catalogue():
    entries, objs = [], []
    for i, car in enumerate(CARS):
        buy, value = car["buy"]
        info_id = 100 + i * 2 + 1
        speed, power, ctrl, mass = car["bars"]
        objs.append({"name": car["file"], "id": 100 + i * 2, "components": [{
            "type": "CarInfo", "id": info_id, "showName": car["name"], "fileName": car["file"], "carKey": car["key"],
            "buyType": buy, "buyValue": value, "videoTimes": car["videos"],
            "carAttribute": {"specialTitle": car["title"], "speed": speed, "power": power,
                             "controllability": ctrl, "mass": mass},
            "useTransportation": bool(car.get("transport"))}]})
        entries.append({"ref": info_id})
    return {"root": {"name": "CarCatalogue", "id": 1,
                     "components": [{"type": "CarConfig", "id": 2, "carInfoList": entries}], "children": objs}}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--carcreater", help="path of the carcreater program (for the assembled cars)")
    args = ap.parse_args()
    for name, mat in SHARED_MATERIALS.items():
        write_json(os.path.join(CONTENT, "Materials", name + ".json"), mat)
    for car in CARS:
        for name, mat in materials(car).items():
            write_json(os.path.join(CONTENT, "Materials", name + ".json"), mat)
    for car in CARS:
        b = Builder(car)
        out = os.path.join(CONTENT, "Protos", "Car", car["file"] + ".json")
        if car.get("assemble"):
            model_path = os.path.join(MODELS, car["file"] + ".json")
            write_json(model_path, b.model(car["assemble"]))
            if not args.carcreater:
                print(f"skipping {car['file']}: no --carcreater given", file=sys.stderr)
                continue
            cmd = [args.carcreater, "--model", model_path, "--out", out, "--name", car["file"]]
            for s in b.settings():
                cmd += ["--set", s]
            subprocess.run(cmd, check=True)
            with open(out, encoding="utf-8") as f:
                drivable = json.load(f)
            write_json(out, drivable)  # with the marker, and laid out as the other cars
        else:
            drivable = b.drivable()
            write_json(out, drivable)
        write_json(os.path.join(CONTENT, "Protos", "CarShow", car["file"] + ".json"), display(drivable, car))
    write_json(os.path.join(CONTENT, "Protos", "CarCatalogue.json"), catalogue())


if __name__ == "__main__":
    main()

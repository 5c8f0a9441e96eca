"""Builds the level templates (content/Protos/Level/) and the scenes that list them from the
vocabulary in content/Protos/Vocab/vocab.py.

    python3 content/Protos/Level/build_levels.py [--measured results.json]

Time limits are set around the automatic driver's results, kept in measured.json next to this
file (level key -> score or time). --measured merges the JSON lines printed by
`crashline --headless --autoplay --level X` (one per line) into it first.

Cup thresholds follow the level's author run (content/AuthorRuns/<Level>.json, written by
`tools/author/author.py regenerate`): the top cup at the author's result, a little easier, the
other two wider; a level without an author run sets them around the automatic driver's result.
"""
import json
import math
import os
import random
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "Vocab"))
import vocab  # noqa: E402
from vocab import Ids, asset, inst, obj, ref, template  # noqa: E402

MEASURED_PATH = os.path.join(HERE, "measured.json")
AUTHOR_RUNS = os.path.join(HERE, "..", "..", "AuthorRuns")
START_HEIGHT = 0.46


def load_measured():
    if os.path.exists(MEASURED_PATH):
        with open(MEASURED_PATH) as f:
            measured = json.load(f)
        measured.pop("generatedBy", None)
        return measured
    return {}


def load_author_runs():
    """Level key -> the author run's result (score, type)."""
    runs = {}
    if os.path.isdir(AUTHOR_RUNS):
        for name in sorted(os.listdir(AUTHOR_RUNS)):
            if name.endswith(".json"):
                with open(os.path.join(AUTHOR_RUNS, name)) as f:
                    runs[name[:-5]] = json.load(f)
    return runs


AUTHOR = load_author_runs()


def runtime_key(file_key):
    """The key the game gives a level: its mode and unpadded number ("Story01" -> "Story1")."""
    m = re.match(r"^(\D+?)0*(\d+)$", file_key)
    return m.group(1) + str(int(m.group(2))) if m else file_key + "1"


def yaw_of(dx, dz):
    return math.degrees(math.atan2(dx, dz))


class Level:
    """One level template being written."""

    def __init__(self, key, name, mission, kind, number, mode="Story"):
        self.key, self.name, self.mission, self.kind, self.number, self.mode = key, name, mission, kind, number, mode
        self.ids = Ids()
        self.children = []
        self.points = [(0.0, 0.0)]  # the course's footprint, for the ground and the scenery
        self.start = (0.0, 0.0, 0.0)  # x, z, yaw
        self.unit = {}
        self.camera_target = None
        self.rng = random.Random(key)
        self.ground = "Ground"
        self.clear = []  # (x, z, radius): no scenery here

    # -- pieces
    def add(self, o):
        self.children.append(o)
        return o

    def road(self, a, b):
        dx, dz = b[0] - a[0], b[1] - a[1]
        length = math.hypot(dx, dz)
        if length < 1:
            return
        self.add(inst(self.ids, "Protos/Vocab/RoadStraight", pos=[(a[0] + b[0]) / 2, 0, (a[1] + b[1]) / 2],
                      yaw=yaw_of(dx, dz), scale=[1, 1, (length + 4) / 20.0]))
        steps = max(1, int(length / 8))
        for k in range(steps + 1):
            t = k / steps
            self.clear.append((a[0] + dx * t, a[1] + dz * t, 11))

    def course(self, gates, roads=True):
        """A CheckPointManager over gates in order; each faces the way the car arrives."""
        course_ids = []
        prev = (self.start[0], self.start[1])
        kids = []
        for i, g in enumerate(gates):
            x, z = g[0], g[1]
            kids.append(inst(self.ids, "Protos/Vocab/Gate", pos=[x, 0, z], yaw=yaw_of(x - prev[0], z - prev[1]),
                             name="Gate%d" % (i + 1)))
            if roads:
                self.road(prev, (x, z))
            prev = (x, z)
            self.points.append((x, z))
        manager = {"type": "CheckPointManager", "winDelayTime": 1, "navProto": asset("Protos/Vocab/GateMarker")}
        self.course_obj = self.add(obj(self.ids, "Course", comps=[manager], children=kids))
        self.manager = manager
        return prev

    def piece(self, template_name, x, z, yaw=0, name=None, overrides=None, y=0.0, clear=8):
        self.points.append((x, z))
        self.clear.append((x, z, clear))
        return self.add(inst(self.ids, "Protos/Vocab/" + template_name, pos=[x, y, z], yaw=yaw, name=name,
                             overrides=overrides))

    def along(self, a, b, t):
        return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)

    def scenery(self, count=24, kinds=("Tree", "Tree", "Pine", "Rock", "House")):
        xs = [p[0] for p in self.points]
        zs = [p[1] for p in self.points]
        lo_x, hi_x, lo_z, hi_z = min(xs) - 45, max(xs) + 45, min(zs) - 45, max(zs) + 45
        placed = 0
        tries = 0
        kids = []
        while placed < count and tries < count * 40:
            tries += 1
            x, z = self.rng.uniform(lo_x, hi_x), self.rng.uniform(lo_z, hi_z)
            if any(math.hypot(x - cx, z - cz) < r + 6 for cx, cz, r in self.clear):
                continue
            kind = self.rng.choice(kinds)
            kids.append(inst(self.ids, "Protos/Vocab/" + kind, pos=[x, 0, z], yaw=self.rng.uniform(0, 360)))
            self.clear.append((x, z, 6))
            placed += 1
        self.add(obj(self.ids, "Scenery", children=kids))

    # -- output
    def build(self):
        xs = [p[0] for p in self.points]
        zs = [p[1] for p in self.points]
        cx, cz = (min(xs) + max(xs)) / 2, (min(zs) + max(zs)) / 2
        w, l = max(xs) - min(xs) + 200, max(zs) - min(zs) + 200
        kids = []
        # Cars are placed with their wheel centres at the start point: just above the largest wheels'
        # radius, so no car starts with its wheels in the ground and each settles onto its springs.
        start = obj(self.ids, "StartPoint", pos=[self.start[0], START_HEIGHT, self.start[1]], rot=[0, self.start[2], 0])
        tx, tz = self.camera_target or (cx, cz)
        target = obj(self.ids, "CameraTarget", pos=[tx, 2, tz])
        kids += [start, target]
        if self.ground:
            kids.append(inst(self.ids, "Protos/Vocab/" + self.ground, pos=[cx, 0, cz], scale=[w, 1, l]))
        kids += self.children
        unit = {"type": "LevelUnit", "startPoint": ref(start["id"]), "startCameraTarget": ref(target["id"]),
                "levelName": self.name, "levelMission": self.mission}
        unit.update(self.unit)
        root = obj(self.ids, self.key, comps=[unit], children=kids)
        template("Protos/Level/" + self.key, root)
        return self


# ---- cups, coins, limits -----------------------------------------------------------------------

TIME_KINDS = ("CheckPoint", "CheckPointTimeLimit")


def cups_for(kind, measured, coins_total, fallback, first=1.3, win=None, most=None, limit=None, author=None):
    """Three cups around the automatic driver's result: times at 1.3x (`first`), 1.1x and 0.95x
    of it, scores at the same ratios inverted. With an author run (`author`), the top cup is the
    author's result made a little easier (2 %) and the others keep those ratios to it, the first
    no harder than the automatic driver's own result. Coins split 30 / 30 / 40.

    A cup is never easier than winning: a count's first cup asks for at least the `win` count
    (and none asks for more than the `most` the level holds), a time's first cup is inside the
    `limit`."""
    m = measured if measured else fallback
    a = float(author["score"]) if author and author.get("score") else None
    auto = float(author["automaticScore"]) if a is not None and author.get("automaticScore") else None
    if kind in TIME_KINDS:
        if a is not None:
            # Times round up, so the author run itself always wins the top cup.
            top = math.ceil(a * 1.02 * 10) / 10
            scores = [top * first / 0.95, top * 1.1 / 0.95, top]
            if auto:  # the first cup stays within the automatic driver's reach
                scores[0] = max(scores[0], math.ceil(auto * 1.02 * 10) / 10)
        else:
            scores = [m * first, m * 1.1, m * 0.95]
        if limit:
            scores[0] = min(scores[0], limit)
        scores = [round(s, 1) for s in scores]
    elif kind == "OtherDestroyCount":
        if a is not None:
            top = max(1, math.floor(a + 1e-6))
            c1 = max(win or 1, min(math.floor(top * 0.95 / 1.3), math.floor(auto) if auto else top))
            c2 = min(top - 1, max(c1 + 1, math.floor(top * 0.95 / 1.1)))
            c1 = min(c1, c2) if c2 >= (win or 1) else c1
            scores = [c1, max(c1, c2), top]
        else:
            c1 = max(win or 1, math.floor(m / 1.3))
            c2 = max(c1 + 1, math.floor(m / 1.1))
            c3 = max(c2 + 1, math.ceil(m / 0.95))
            scores = [c1, c2, c3]
        if most is not None:
            assert scores[2] <= most, "the third cup asks for more than the level holds"
    elif a is not None:
        # Scores round down, so the author run itself always wins the top cup.
        top = math.floor(a * 0.98 * 10) / 10
        scores = [round(top * 0.95 / 1.3, 1), round(top * 0.95 / 1.1, 1), top]
        if auto:  # the first cup stays within the automatic driver's reach
            scores[0] = min(scores[0], math.floor(auto * 0.98 * 10) / 10)
            scores[1] = max(scores[0], scores[1])
    else:
        scores = [round(m / 1.3, 1), round(m / 1.1, 1), round(m / 0.95, 1)]
    c1 = int(round(coins_total * 0.3 / 5.0)) * 5
    c3 = coins_total - 2 * c1
    return [{"score": scores[0], "coins": c1}, {"score": scores[1], "coins": c1}, {"score": scores[2], "coins": c3}]


# ---- the levels --------------------------------------------------------------------------------

def checkpoint_level(key, name, mission, number, gates, timed, measured, coins, extras=None, mode="Story",
                     fallback=60.0, limit_ratio=1.6, first_cup=1.3):
    kind = "CheckPointTimeLimit" if timed else "CheckPoint"
    lv = Level(key, name, mission, kind, number, mode)
    lv.course(gates)
    if extras:
        extras(lv)
    m = measured.get(runtime_key(key))
    lv.unit["isTimeLimit"] = timed
    lv.unit["timeLimit"] = round((m or fallback) * limit_ratio + 8) if timed else 600
    lv.unit["cupInfos"] = cups_for(kind, m, coins, fallback, first_cup, limit=lv.unit["timeLimit"] if timed else None,
                                   author=AUTHOR.get(runtime_key(key)))
    lv.scenery()
    return lv.build()


def jump_distance_level(key, name, mission, number, gates, ramp, measured, coins, landing="Ground",
                        time_limit=60, extras=None):
    lv = Level(key, name, mission, "CheckPointJumpDistence", number)
    last = lv.course(gates)
    lv.manager["specialType"] = "JumpDistence"
    prev = gates[-2] if len(gates) > 1 else (0, 0)
    dx, dz = last[0] - prev[0], last[1] - prev[1]
    d = math.hypot(dx, dz)
    ux, uz = dx / d, dz / d
    w, h, l = vocab.RAMPS[ramp]
    rx, rz = last[0] + ux * (6 + l / 2), last[1] + uz * (6 + l / 2)
    lv.piece(ramp, rx, rz, yaw=yaw_of(ux, uz), name="FinalRamp", clear=l)
    # Slow motion from the lip into the first part of the flight.
    sl = vocab.SLOWMO_BOX[2]
    lv.add(inst(lv.ids, "Protos/Vocab/SlowMoCamera", pos=[rx + ux * (l / 2 + sl / 2 - 2), 0, rz + uz * (l / 2 + sl / 2 - 2)],
                yaw=yaw_of(ux, uz), name="SlowMoCamera"))
    # The landing strip, clear of scenery, far enough for the longest flight of the fastest car.
    for k in range(1, 14):
        px, pz = rx + ux * 15 * k, rz + uz * 15 * k
        lv.points.append((px, pz))
        lv.clear.append((px, pz, 14))
    lv.camera_target = (rx, rz)
    if extras:
        extras(lv)
    lv.unit["isTimeLimit"] = True
    lv.unit["timeLimit"] = time_limit
    lv.unit["cupInfos"] = cups_for("CheckPointJumpDistence", measured.get(runtime_key(key)), coins, 20.0,
                                   author=AUTHOR.get(runtime_key(key)))
    lv.scenery()
    return lv.build()


def objective_level(key, name, mission, number, kind, set_name, at, yaw, measured, coins, approach=None,
                    win=None, damage_factor=None, time_limit=60, fallback=300.0, extras=None):
    """A level whose objective is one vocabulary set (jump wreck, brick set, target set); `win`
    is the count a destruction set must reach, when the level asks for another than the set's."""
    overrides = None
    if win is not None:
        overrides = [{"path": "", "component": "CheckPointManagerDestroyCount", "field": "winDestroyCount",
                      "value": win}]
    lv = Level(key, name, mission, kind, number)
    path = approach or []
    prev = (0.0, 0.0)
    for p in path + [at]:
        lv.road(prev, p)
        prev = p
        lv.points.append(p)
    ux, uz = math.sin(math.radians(yaw)), math.cos(math.radians(yaw))
    lv.road(at, (at[0] + ux * 40, at[1] + uz * 40))
    lv.piece(set_name, at[0], at[1], yaw=yaw, name="Objective", overrides=overrides, clear=30)
    lv.points.append((at[0] + ux * 50, at[1] + uz * 50))
    lv.clear.append((at[0] + ux * 30, at[1] + uz * 30, 25))
    lv.camera_target = (at[0] + ux * 15, at[1] + uz * 15)
    if extras:
        extras(lv)
    lv.unit["isTimeLimit"] = True
    lv.unit["timeLimit"] = time_limit
    if damage_factor:
        lv.unit["damageFactor"] = damage_factor
    count = vocab.DESTROY_SETS.get(set_name)
    lv.unit["cupInfos"] = cups_for(kind, measured.get(runtime_key(key)), coins, fallback,
                                   win=win if win is not None else (count[0] if count else None),
                                   most=count[1] if count else None, author=AUTHOR.get(runtime_key(key)))
    lv.scenery()
    return lv.build()


def story_coins(i):
    return 100 + 45 * (i - 1)


def build_story(measured):
    keys = []

    def key(i):
        k = "Story%02d" % i
        keys.append(k)
        return k

    checkpoint_level(key(1), "初次上路", "依次穿过所有检查点", 1,
                     [(0, 45), (10, 95), (0, 145), (-12, 195)], False, measured, story_coins(1),
                     first_cup=2.0)  # the first level: any steady finish earns a cup, on-off keyboard steering too
    checkpoint_level(key(2), "分秒必争", "在限定时间内穿过所有检查点", 2,
                     [(0, 50), (15, 100), (45, 132), (85, 142), (115, 172), (120, 222)], True, measured,
                     story_coins(2))
    jump_distance_level(key(3), "第一次飞跃", "穿过检查点后冲上跳台，飞得越远越好", 3,
                        [(0, 45), (0, 90)], "RampMedium", measured, story_coins(3))
    objective_level(key(4), "粉身碎骨", "冲过跳台撞向高墙，撞得越狠得分越高", 4, "JumpDamage", "WreckJumpWall",
                    (0, 70), 0, measured, story_coins(4), damage_factor=2.0, fallback=200.0)
    objective_level(key(5), "推倒砖墙", "冲过红色检查点，撞倒至少6块砖", 5, "OtherDestroyCount", "BrickWall",
                    (0, 60), 0, measured, story_coins(5), fallback=10.0)

    def parked(lv):
        lv.piece("Cone", -5, 40)
        lv.piece("Cone", 5, 40)
    objective_level(key(6), "撞击目标", "冲过检查点，撞坏停着的车辆", 6, "OtherDamage", "TargetPair",
                    (0, 60), 0, measured, story_coins(6), fallback=200.0, extras=parked)

    def hill_road(lv):
        lv.piece("RoadSlope", 0, 75, yaw=0, name="Hill", clear=24)
        lv.piece("Bump", 0, 28, name="Bump1")
        lv.piece("Bump", 0, 125, name="Bump2")
    checkpoint_level(key(7), "山路疾驰", "翻过山坡，在限定时间内穿过所有检查点", 7,
                     [(0, 40), (0, 110), (0, 150), (35, 178), (75, 188), (105, 225), (105, 270)], True, measured,
                     story_coins(7), extras=hill_road)
    jump_distance_level(key(8), "高台飞跃", "绕过弯道，冲上大跳台飞向远方", 8,
                        [(0, 40), (25, 90), (30, 140), (5, 190), (0, 235)], "RampLarge", measured, story_coins(8))
    objective_level(key(9), "砖塔", "冲过红色检查点，撞倒砖塔中的至少10块砖", 9, "OtherDestroyCount", "BrickPyramid",
                    (30, 110), 20, measured, story_coins(9), approach=[(0, 40), (12, 70)], win=10, fallback=10.0)

    def falling_crates(lv):
        lv.piece("FrozenTower", 10, 146, yaw=0, name="CrateTowerLeft", clear=8)
        lv.piece("FrozenTower", -10, 146, yaw=0, name="CrateTowerRight", clear=8)
    objective_level(key(10), "终极撞击", "冲上巨型跳台，撞向高塔", 10, "JumpDamage", "WreckJumpTower",
                    (0, 90), 0, measured, story_coins(10), damage_factor=2.5, fallback=300.0, extras=falling_crates)
    objective_level(key(11), "连环车阵", "冲过检查点，撞坏一排车辆", 11, "OtherDamage", "TargetRow",
                    (-40, 120), -15, measured, story_coins(11), approach=[(0, 45), (-25, 80)], fallback=300.0)

    def jumps12(lv):
        lv.piece("RampSmall", 0, 70, yaw=0, name="Kicker1", clear=10)
        lv.piece("RampSmall", 60, 212, yaw=90, name="Kicker2", clear=10)
    checkpoint_level(key(12), "极限挑战", "时间很紧，穿过全部检查点并飞过两个跳台", 12,
                     [(0, 40), (0, 120), (20, 165), (45, 195), (45, 212), (100, 212), (130, 240), (130, 290),
                      (100, 330), (60, 345)], True, measured, story_coins(12), extras=jumps12, limit_ratio=1.45)
    jump_distance_level(key(13), "飞越峡谷", "全速冲上巨型跳台，飞越沙地", 13,
                        [(0, 50), (0, 110)], "RampHuge", measured, story_coins(13))
    objective_level(key(14), "拆迁队", "撞倒两道砖墙中的至少20块砖", 14, "OtherDestroyCount", "BrickDouble",
                    (0, 80), 0, measured, story_coins(14), approach=[(0, 40)], win=20, fallback=26.0)
    objective_level(key(15), "柱林", "撞倒石柱阵中的至少6根石柱", 15, "OtherDestroyCount", "PillarField",
                    (25, 100), 10, measured, story_coins(15), approach=[(0, 45)], win=6, fallback=8.0)
    return keys


def build_time(measured):
    courses = [
        ("极速入门", [(0, 60), (20, 120), (60, 150), (110, 150), (150, 120), (170, 60)], None),
        ("蛇形弯道", [(0, 50), (25, 90), (0, 130), (-25, 170), (0, 210), (25, 250), (0, 290), (0, 340)], None),
        ("飞跃赛道", [(0, 60), (0, 140), (30, 180), (80, 190), (130, 180), (160, 140), (160, 80), (130, 40),
                   (90, 30), (60, 0)], [("RampSmall", 0, 100, 0)]),
        ("双跳环线", [(0, 50), (0, 150), (20, 195), (60, 215), (110, 215), (150, 195), (170, 150), (170, 50),
                   (150, 10), (110, -10), (60, -10), (30, 0)], [("RampSmall", 0, 100, 0), ("RampSmall", 170, 100, 180)]),
        ("回旋之王", [(0, 50), (30, 90), (80, 100), (120, 70), (120, 20), (80, -10), (40, 0), (20, 40), (40, 80),
                   (80, 80), (100, 50), (90, 20), (60, 20), (60, 55)], None),
        ("山丘冲刺", [(0, 50), (0, 130), (0, 170), (40, 200), (90, 205), (140, 190), (160, 150), (160, 90),
                   (160, 40)], [("RoadSlope", 0, 90, 0), ("RampSmall", 160, 120, 180)]),
        ("长弯冲刺", [(0, 60), (10, 125), (40, 170), (90, 195), (145, 190), (185, 155), (200, 100), (190, 45),
                   (160, 10)], [("RampSmall", 5, 92, 9)]),
    ]
    keys = []
    for i, (name, gates, pieces) in enumerate(courses, start=1):
        key = "Time%02d" % i
        keys.append(key)

        def extras(lv, pieces=pieces):
            for kind, x, z, yaw in pieces or []:
                lv.piece(kind, x, z, yaw=yaw, clear=24 if kind == "RoadSlope" else 10)
        checkpoint_level(key, name, "穿过全部%d个检查点，越快越好" % len(gates), i, gates, True, measured,
                         150 + 60 * (i - 1), extras=extras, mode="Time", fallback=45.0)
    return keys


def build_cargo(measured):
    routes = [
        ("小心轻放", [(0, 50), (0, 100), (10, 150), (10, 200)], [("Bump", 0, 30, 0), ("Bump", 3, 125, 0)],
         "CargoStack"),
        ("上坡下坡", [(0, 50), (0, 130), (30, 170), (80, 180), (120, 210)], [("RoadSlope", 0, 90, 0)],
         "CargoStack"),
        ("颠簸之路", [(0, 40), (0, 100), (-30, 140), (-30, 190), (0, 230)],
         [("Bump", 0, 25, 0), ("Bump", 0, 60, 0), ("Bump", 0, 80, 0)], "CargoStackTall"),
        ("长途运输", [(0, 50), (0, 130), (35, 170), (85, 175), (85, 225), (85, 290), (50, 330)],
         [("RoadSlope", 0, 90, 0), ("Bump", 60, 173, 90), ("RoadSlope", 85, 255, 0)], "CargoStackTall"),
    ]
    keys = []
    for i, (name, gates, pieces, stack) in enumerate(routes, start=1):
        key = "Transportation%02d" % i
        keys.append(key)

        def extras(lv, pieces=pieces, stack=stack):
            for kind, x, z, yaw in pieces:
                lv.piece(kind, x, z, yaw=yaw, clear=24 if kind == "RoadSlope" else 9)
            # The stack rides on the car from its first frame; here it waits where the car appears.
            lv.add(inst(lv.ids, "Protos/Vocab/" + stack, pos=[0, 0.33, 0], name="Cargo"))
        checkpoint_level(key, name, "把货物运到终点，一件也不能掉", i, gates, False, measured,
                         200 + 80 * (i - 1), extras=extras, mode="Transportation", fallback=60.0)
    return keys


def build_free():
    lv = Level("Free", "自由驾驶", "在广阔的原野上自由驰骋，收集散落各处的钻石", "Other", 1, "Free")
    lv.ground = None
    size = vocab.HILLS_SIZE
    lv.add(inst(lv.ids, "Protos/Vocab/TerrainHills", pos=[-size / 2, 0, -size / 2], name="Terrain"))
    spots = []

    def terrain_y(x, z):
        return vocab.hills_height((x + size / 2) / size, (z + size / 2) / size) * vocab.HILLS_HEIGHT

    def spot(x, z, y=None, name=None):
        yy = (terrain_y(x, z) if y is None else y) + 1.0
        spots.append(inst(lv.ids, "Protos/Vocab/DiamondSpot", pos=[x, yy, z], name=name or "Spot%d" % len(spots)))
    # On the plaza, in a ring around the start.
    for k in range(10):
        a = 2 * math.pi * k / 10 + 0.3
        r = 18 + 6 * (k % 3)
        spot(r * math.sin(a), r * math.cos(a))
    # Landmarks: ramps with diamonds over their lips, towers with diamonds on the roof.
    landmarks = [("RampLarge", 0, 42, 0), ("RampMedium", -38, 20, -60), ("RampMedium", 40, -10, 110),
                 ("Tower", 46, 30, 0), ("Tower", -44, -30, 30), ("House", 10, -46, 0), ("House", -20, 46, 90)]
    for kind, x, z, yaw in landmarks:
        lv.add(inst(lv.ids, "Protos/Vocab/" + kind, pos=[x, 0, z], yaw=yaw))
        if kind in vocab.RAMPS:
            w, h, l = vocab.RAMPS[kind]
            ux, uz = math.sin(math.radians(yaw)), math.cos(math.radians(yaw))
            spot(x + ux * (l / 2 + 6), z + uz * (l / 2 + 6), y=h + 1.5)
        elif kind == "Tower":
            spot(x, z, y=8.5)
    # Out in the hills and in hidden corners.
    for x, z in ((80, 80), (-85, 70), (90, -75), (-80, -90), (0, 100), (105, 5), (-100, 0), (5, -105)):
        spot(x, z)
    lv.add(obj(lv.ids, "Diamonds", comps=[
        {"type": "DiamondCreater", "diamondProto": asset("Protos/Vocab/Diamond"),
         "diamondBreakProto": asset("Protos/Vocab/DiamondBreak"), "createrKey": "Gobi"}], children=spots))
    rng = random.Random("Free")
    trees = []
    for _ in range(40):
        x, z = rng.uniform(-110, 110), rng.uniform(-110, 110)
        if math.hypot(x, z) < 60:
            continue
        trees.append(inst(lv.ids, "Protos/Vocab/" + rng.choice(["Tree", "Pine", "Rock"]),
                          pos=[x, terrain_y(x, z) - 0.3, z], yaw=rng.uniform(0, 360)))
    lv.add(obj(lv.ids, "Scenery", children=trees))
    # The open country ends where the terrain does: unseen walls along its edges keep the car
    # from driving off into the void (it would fall for good, and a repair puts it back there).
    half, thick, tall = size / 2, 4.0, 60.0
    walls = []
    for name, x, z, sx, sz in (("North", 0, half - thick / 2, size, thick), ("South", 0, -half + thick / 2, size, thick),
                               ("East", half - thick / 2, 0, thick, size), ("West", -half + thick / 2, 0, thick, size)):
        walls.append(obj(lv.ids, name, pos=[x, tall / 2 - 10, z],
                         comps=[{"type": "BoxCollider", "size": [sx, tall, sz]}]))
    lv.add(obj(lv.ids, "Bounds", children=walls))
    lv.unit.update({"isTimeLimit": False, "timeLimit": 600, "levelID": 1,
                    "cupInfos": [{"score": 0, "coins": 0}, {"score": 0, "coins": 0}, {"score": 0, "coins": 0}]})
    lv.build()
    return "Free"


# ---- scenes ----------------------------------------------------------------------------------

def level_config(ids, story, time, cargo, free):
    def lref(k):
        return asset("Protos/Level/" + k, "LevelUnit")
    return obj(ids, "LevelConfig", comps=[{
        "type": "LevelConfig", "storyLevelList": [lref(k) for k in story], "timeLevelList": [lref(k) for k in time],
        "transportationLevelList": [lref(k) for k in cargo], "freeLevel": lref(free)}])


def sun(ids):
    # The shadow switch of the settings page acts on every scene light through its controller.
    light = {"type": "Light", "lightType": "Directional", "intensity": 1.1, "shadows": "Soft"}
    o = obj(ids, "Sun", rot=[50, -30, 0], comps=[light, {"type": "LightShadowController"},
                                                 {"type": "LowDeviceLight"}])
    return o


def camera_effects(camera_obj):
    """A post-processing layer on a camera, switched by the settings page."""
    camera_obj["components"] += [{"type": "PostProcessLayer"}, {"type": "CameraEffectController"},
                                 {"type": "LowDeviceCamera"}]
    return camera_obj


def fps_show(ids):
    # The frame-rate readout: hidden unless started with --show-fps; F3 toggles it.
    return obj(ids, "FPSShow", comps=[{"type": "FPSShow"}])


def write_scenes(story, time, cargo, free):
    ids = Ids()
    follow_cam = {"type": "CameraControl"}
    follow = camera_effects(obj(ids, "FollowCamera", pos=[0, 3, -7],
                                comps=[{"type": "Camera", "fieldOfView": 60}, follow_cam]))
    follow["tag"] = "MainCamera"
    start_cam = {"type": "StartCamera"}
    start = obj(ids, "StartCamera", active=False, comps=[{"type": "Camera", "fieldOfView": 55, "depth": 1}, start_cam])
    tps = {"type": "TPSCarCamera"}
    camera_manager = {"type": "CameraManager", "jumpCameraProto": asset("Protos/Vocab/JumpCamera"),
                      "targetCameraProto": asset("Protos/Vocab/TargetCamera"), "cameraControl": ref(follow_cam["id"]),
                      "startCamera": ref(start_cam["id"])}
    objects = [
        obj(ids, "LevelLauncher", comps=[{"type": "LevelLauncher"}]),
        level_config(ids, story, time, cargo, free),
        inst(ids, "Protos/CarCatalogue", name="CarCatalogue"),
        obj(ids, "UnlockShowConfig", comps=[{"type": "UnlockShowConfig"}]),
        obj(ids, "LevelManager", comps=[{"type": "LevelManager", "levelUnit": asset("Protos/Level/" + story[0]),
                                         "testCar": asset("Protos/Vocab/LevelCar")}]),
        obj(ids, "CameraManager", comps=[camera_manager, tps], children=[follow, start]),
        sun(ids),
        obj(ids, "HistoryBestManager", comps=[{"type": "HistoryBestManager",
                                               "hudMarkProto": asset("Protos/Vocab/GhostMarker")}]),
        inst(ids, "Protos/UI/GameCanvas", name="GameCanvas"),
        obj(ids, "AutoPlayer", comps=[{"type": "AutoPlayer"}]),
        fps_show(ids),
    ]
    tps["carCamera"] = ref(follow["components"][0]["id"])
    vocab.write_json("scenes/cece.json", {"objects": objects})

    ids = Ids()
    vocab.write_json("scenes/MenuScene.json", {"objects": [
        level_config(ids, story, time, cargo, free),
        # The unlock rules count the player's cars from the catalogue.
        inst(ids, "Protos/CarCatalogue", name="CarCatalogue"),
        obj(ids, "UnlockShowConfig", comps=[{"type": "UnlockShowConfig"}]),
        inst(ids, "Protos/UI/MenuCanvas"),
        camera_effects(obj(ids, "MenuCamera", pos=[0, 4, -10], rot=[15, 0, 0],
                           comps=[{"type": "Camera", "fieldOfView": 50}])),
        sun(ids), fps_show(ids)]})
    ids = Ids()
    vocab.write_json("scenes/ShowRoom.json", {"objects": [
        inst(ids, "Protos/CarCatalogue", name="CarCatalogue"),
        obj(ids, "UnlockShowConfig", comps=[{"type": "UnlockShowConfig"}]),
        inst(ids, "Protos/UI/CarRoomCanvas"),
        sun(ids), fps_show(ids)]})


def merge_measured(path):
    measured = load_measured()
    with open(path) as f:
        for line in f:
            line = line.strip()
            if not line.startswith("{"):
                continue
            r = json.loads(line)
            if r.get("outcome") == "win" and "level" in r:
                measured[r["level"]] = round(r["score"], 2)
    with open(MEASURED_PATH, "w") as f:
        json.dump({"generatedBy": "python3 content/Protos/Level/build_levels.py --measured RUNS",
                   **dict(sorted(measured.items()))}, f, indent=1)
        f.write("\n")


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--measured":
        merge_measured(sys.argv[2])
    measured = load_measured()
    vocab.write_all()
    story = build_story(measured)
    time = build_time(measured)
    cargo = build_cargo(measured)
    free = build_free()
    write_scenes(story, time, cargo, free)


if __name__ == "__main__":
    main()

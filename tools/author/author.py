#!/usr/bin/python3
"""Author runs: the level maker's own best drive of each level, kept with the level.

    tools/author/author.py optimise Time3 [--car 0] [--episodes 160] [--seconds 300]
                                          [--scheduler tcp://host:8786] [--out DIR]
    tools/author/author.py regenerate [--levels Time1,Time2] [--episodes 160] [--scheduler ...]
    tools/author/author.py verify [--levels ...]

`optimise` searches the automatic driver's parameters for one level and car with the
cross-entropy method: every generation it drives a population of headless episodes in
parallel (the local cores, or a Dask cluster when --scheduler names one), keeps the best
quarter, and moves its sampling distribution towards them. The default driver (all parameters
at their neutral value) is always one of the first generation's episodes, so the result is
never worse than the automatic driver. Each episode records its inputs; the best run's
recording is kept as content/AuthorRuns/<Level>.inputs, and its result (score, cups, state
hash) beside it in content/AuthorRuns/<Level>.json.

`regenerate` does that for every level (the starter car; cargo levels with the cargo car),
then rebuilds the levels so their cup thresholds follow the author runs.

`verify` replays every stored author run twice, each in a process of its own, and checks that
it wins its top cup with the stored state hash both times. It names each level that moved.
"""
import argparse
import concurrent.futures
import json
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
RUNS_DIR = os.path.join(ROOT, "content", "AuthorRuns")
DEFAULT_BIN = os.path.join(ROOT, "build", "ci", "bin", "crashline")

# The automatic driver's parameters that the search moves, each as (name, low, neutral, high).
# Speeds and the braking rate scale the driver's own choice for the level; the offsets move its
# line sideways through each gate, in metres (positive: to the gate's right).
DRIVER_PARAMS = [
    ("cruise", 0.6, 1.0, 1.7),
    ("corner", 0.5, 1.0, 2.2),
    ("brake", 0.5, 1.0, 2.5),
    ("steer", 0.6, 1.0, 1.6),
    ("look", 0.5, 1.0, 2.0),
]
MAX_OFFSETS = 14
OFFSET_RANGE = 3.0

# Level types whose score is a time (lower is better); the others count up.
TIME_TYPES = ("CheckPoint", "CheckPointTimeLimit")


def higher_is_better(level_type):
    return level_type not in TIME_TYPES


# ---- one episode -------------------------------------------------------------------------------

def params_text(params):
    return ",".join("%s=%.4f" % (k, v) for k, v in sorted(params.items()))


def run_episode(binary, level, car, params, record=None, replay=None, timeout=600, extra=()):
    """Drives one headless episode in a fresh data folder and returns its result line as a dict
    (with "error" set when the program printed none)."""
    data = tempfile.mkdtemp(prefix="crashline-author-")
    try:
        cmd = [binary, "--headless", "--level", level, "--data-dir", data]
        if car is not None:
            cmd += ["--car", str(car)]
        if replay:
            cmd += ["--replay", replay]
        else:
            cmd += ["--autoplay"]
            if params:
                cmd += ["--autoplay-params", params_text(params)]
        if record:
            cmd += ["--record-inputs", record]
        cmd += list(extra)
        try:
            out = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=timeout,
                                 text=True).stdout
        except subprocess.TimeoutExpired:
            return {"error": "timeout", "level": level}
        for line in reversed(out.splitlines()):
            if line.startswith("{") and '"outcome"' in line:
                try:
                    return json.loads(line)
                except ValueError:
                    break
        return {"error": "no result line", "level": level}
    finally:
        shutil.rmtree(data, ignore_errors=True)


def fitness(result):
    """One number to maximise: a win first, then cups, then the score in its own direction."""
    if result.get("error") or result.get("outcome") != "win":
        return -1e9
    score = float(result.get("score", 0))
    signed = score if higher_is_better(result.get("type", "")) else -score
    return result.get("cups", 0) * 1e6 + signed


# ---- where episodes run --------------------------------------------------------------------------

class LocalPool:
    """Episodes as subprocesses on this machine's cores."""

    def __init__(self, workers=None):
        self.pool = concurrent.futures.ThreadPoolExecutor(max_workers=workers or os.cpu_count() or 2)

    def map(self, fn, jobs):
        return list(self.pool.map(lambda j: fn(*j), jobs))

    def close(self):
        self.pool.shutdown()


class DaskPool:
    """Episodes sent to a Dask cluster; every worker needs the same binary and content path."""

    def __init__(self, address):
        from distributed import Client  # Debian's python3-distributed

        self.client = Client(address)

    def map(self, fn, jobs):
        futures = [self.client.submit(fn, *j, pure=False) for j in jobs]
        return self.client.gather(futures)

    def close(self):
        self.client.close()


def episode_job(binary, level, car, params, keep):
    """What one worker runs: an episode that records its inputs, returned with the recording."""
    fd, path = tempfile.mkstemp(prefix="crashline-inputs-", suffix=".inputs")
    os.close(fd)
    try:
        result = run_episode(binary, level, car, params, record=path if keep else None)
        inputs = ""
        if keep and os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                inputs = f.read()
        return result, inputs
    finally:
        os.unlink(path)


# ---- the search ------------------------------------------------------------------------------------

def decode(z, offsets):
    """A point of the unit cube [-1, 1]^n as driver parameters (0 is the neutral driver)."""
    params = {}
    for i, (name, lo, mid, hi) in enumerate(DRIVER_PARAMS):
        v = max(-1.0, min(1.0, z[i]))
        params[name] = mid + v * ((hi - mid) if v > 0 else (mid - lo))
    for k in range(offsets):
        v = max(-1.0, min(1.0, z[len(DRIVER_PARAMS) + k]))
        params["off%d" % k] = v * OFFSET_RANGE
    return params


def optimise(binary, level, car, episodes, seconds, pool, population=None, log=print, seed=1):
    """Cross-entropy search; returns (best result, best inputs, history of best fitness)."""
    rng = random.Random(seed)
    first, first_inputs = episode_job(binary, level, car, {}, True)
    if first.get("error"):
        raise RuntimeError("%s: the automatic driver gives no result (%s)" % (level, first["error"]))
    offsets = min(MAX_OFFSETS, int(first.get("gates", 0))) if first.get("type") in TIME_TYPES else 0
    dims = len(DRIVER_PARAMS) + offsets
    population = population or max(8, min(24, 4 + 2 * dims))
    mean = [0.0] * dims
    sigma = [0.5] * dims
    best, best_inputs, best_fit = first, first_inputs, fitness(first)
    history = [best_fit]
    log("%s car %s: the automatic driver: %s %s (%s cups)" % (level, car, first.get("outcome"),
                                                            first.get("scoreText"), first.get("cups")))
    used, started, generation = 1, time.monotonic(), 0
    while used < episodes and time.monotonic() - started < seconds:
        generation += 1
        n = min(population, episodes - used)
        points = [[max(-1.0, min(1.0, rng.gauss(mean[d], sigma[d]))) for d in range(dims)] for _ in range(n)]
        jobs = [(binary, level, car, decode(z, offsets), True) for z in points]
        outcomes = pool.map(episode_job, jobs)
        used += n
        scored = sorted(zip((fitness(r) for r, _ in outcomes), range(n)), reverse=True)
        for fit, i in scored[:1]:
            if fit > best_fit:
                best_fit, best, best_inputs = fit, outcomes[i][0], outcomes[i][1]
        elite = [points[i] for fit, i in scored[: max(2, n // 4)] if fit > -1e9]
        if elite:
            for d in range(dims):
                values = [e[d] for e in elite]
                m = sum(values) / len(values)
                var = sum((v - m) ** 2 for v in values) / len(values)
                # Smoothed updates keep the search from collapsing on a lucky few.
                mean[d] = 0.7 * m + 0.3 * mean[d]
                sigma[d] = max(0.05, 0.7 * math.sqrt(var) + 0.3 * sigma[d])
        history.append(best_fit)
        log("%s generation %d: %d episodes, best %s %s (%s cups)" % (
            level, generation, used, best.get("outcome"), best.get("scoreText"), best.get("cups")))
    return best, best_inputs, history, first


# ---- author runs on disk ------------------------------------------------------------------------

def run_paths(level, out_dir=RUNS_DIR):
    return os.path.join(out_dir, level + ".inputs"), os.path.join(out_dir, level + ".json")


def ghost_of(binary, level, car, inputs_path):
    """The run of a time trial as a ghost (car, path, lost pieces), from a replay of its inputs;
    none for the other levels, which keep no ghost."""
    fd, path = tempfile.mkstemp(prefix="crashline-ghost-", suffix=".json")
    os.close(fd)
    try:
        os.unlink(path)
        run_episode(binary, level, car, None, replay=inputs_path, extra=["--write-ghost", path])
        if not os.path.exists(path):
            return None
        with open(path, encoding="utf-8") as f:
            ghost = json.load(f)
        return ghost if ghost.get("path") else None
    finally:
        if os.path.exists(path):
            os.unlink(path)


def save_run(level, car, result, inputs, automatic, out_dir=RUNS_DIR, binary=None):
    os.makedirs(out_dir, exist_ok=True)
    inputs_path, result_path = run_paths(level, out_dir)
    with open(inputs_path, "w", encoding="utf-8") as f:
        f.write(inputs)
    ghost = ghost_of(binary, level, car, inputs_path) if binary else None
    summary = {"generatedBy": "tools/author/author.py regenerate", "level": level, "car": car,
               "type": result.get("type"), "score": result.get("score"), "scoreText": result.get("scoreText"),
               "levelTime": result.get("levelTime"), "stateHash": result.get("stateHash"),
               "automaticScore": automatic.get("score"), "automaticCups": automatic.get("cups")}
    if ghost:
        # Shown beside the player's best on a time trial when the setting AuthorGhost is on.
        summary["ghost"] = ghost
    with open(result_path, "w", encoding="utf-8") as f:
        json.dump(summary, f, indent=1, ensure_ascii=False)
        f.write("\n")


def load_runs(out_dir=RUNS_DIR):
    runs = {}
    if not os.path.isdir(out_dir):
        return runs
    for name in sorted(os.listdir(out_dir)):
        if name.endswith(".json"):
            with open(os.path.join(out_dir, name), encoding="utf-8") as f:
                runs[name[:-5]] = json.load(f)
    return runs


def level_keys(binary):
    """The level keys the program knows (it lists them when asked for one it does not)."""
    out = subprocess.run([binary, "--headless", "--autoplay", "--level", "Nope"], stdout=subprocess.PIPE,
                         stderr=subprocess.STDOUT, text=True, timeout=120).stdout
    import re

    keys = sorted(set(re.findall(r"\b(?:Story|Time|Transportation)\d+\b|\bFree\b", out)),
                  key=lambda k: (re.sub(r"\d+", "", k), int(re.sub(r"\D", "", k) or 0)))
    return [k for k in keys if k != "Free"]  # the free level has no cups to prove


def verify(binary, levels=None, out_dir=RUNS_DIR, log=print):
    """Replays each author run twice in separate processes; returns the list of problems."""
    runs = load_runs(out_dir)
    problems = []
    jobs = []
    for level, summary in runs.items():
        if levels and level not in levels:
            continue
        inputs_path, _ = run_paths(level, out_dir)
        jobs.append((level, summary, inputs_path))
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        futures = {(level, k): pool.submit(run_episode, binary, level, summary.get("car"), None, None, path)
                   for level, summary, path in jobs for k in range(2)}
        for level, summary, _ in jobs:
            results = [futures[(level, k)].result() for k in range(2)]
            for r in results:
                if r.get("error"):
                    problems.append("%s: the replay gave no result (%s)" % (level, r["error"]))
                elif r.get("cups") != 3:
                    problems.append("%s: the author run wins %s cups now (%s), not 3" % (level, r.get("cups"),
                                                                                         r.get("scoreText")))
                elif r.get("stateHash") != summary.get("stateHash"):
                    problems.append("%s: the replay ends in state %s, the author run in %s: the level or the "
                                    "physics moved (tools/author/author.py regenerate)" % (
                                        level, r.get("stateHash"), summary.get("stateHash")))
            log("%s: %s" % (level, "ok" if not any(p.startswith(level + ":") for p in problems) else "MOVED"))
    return problems


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("command", choices=["optimise", "regenerate", "verify"])
    ap.add_argument("level", nargs="?")
    ap.add_argument("--bin", default=os.environ.get("CRASHLINE_BIN", DEFAULT_BIN))
    ap.add_argument("--car", type=int, default=None)
    ap.add_argument("--episodes", type=int, default=160, help="episodes per level (budget)")
    ap.add_argument("--seconds", type=float, default=600, help="time per level (budget)")
    ap.add_argument("--workers", type=int, default=None, help="local episodes at once (default: every core)")
    ap.add_argument("--scheduler", default=None, help="a Dask scheduler address: episodes run on its cluster")
    ap.add_argument("--levels", default=None, help="comma-separated level keys (default: every level)")
    ap.add_argument("--out", default=RUNS_DIR)
    args = ap.parse_args(argv)
    if not os.path.exists(args.bin):
        sys.exit("author: no program at %s (build it first, or give --bin)" % args.bin)
    levels = args.levels.split(",") if args.levels else None

    if args.command == "verify":
        problems = verify(args.bin, levels, args.out)
        for p in problems:
            print(p, file=sys.stderr)
        print("%d author runs replayed, %d moved" % (len(load_runs(args.out)), len(problems)))
        return 1 if problems else 0

    pool = DaskPool(args.scheduler) if args.scheduler else LocalPool(args.workers)
    try:
        todo = [args.level] if args.command == "optimise" else (levels or level_keys(args.bin))
        if not todo or todo == [None]:
            sys.exit("author: which level?")
        for level in todo:
            best, inputs, history, automatic = optimise(args.bin, level, args.car, args.episodes, args.seconds, pool)
            save_run(level, args.car, best, inputs, automatic, args.out, args.bin)
            print(json.dumps({"level": level, "best": best, "generations": len(history) - 1}, ensure_ascii=False))
    finally:
        pool.close()
    if args.command == "regenerate":
        subprocess.run([sys.executable, os.path.join(ROOT, "content", "Protos", "Level", "build_levels.py")],
                       check=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())

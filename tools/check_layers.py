#!/usr/bin/env python3
"""The layer check: every folder of engine/ and game/ is one library, and a library includes only
libraries below it in LAYERS. The engine never includes the game (nor app/, tools/, tests/ ...).

    tools/check_layers.py [ROOT]

Prints one line per back-include and exits 1 when there is any, when a folder is missing from
LAYERS (or LAYERS names a folder that is gone), or when the README's layout section lists the
libraries in another order than LAYERS.
"""
import os
import re
import sys

# Bottom to top. A library may include the libraries before it, never the ones after it.
# The README's layout section lists the same order, one line per library.
LAYERS = [
    "engine/math",
    "engine/core",
    "engine/serial",
    "engine/prefs",
    "engine/crypto",
    "engine/web",
    "engine/physics",
    "engine/render",
    "engine/audio",
    "engine/input",
    "engine/ui",
    "engine/tween",
    "engine/vehicle",
    "engine/navigation",
    "engine/localization",
    "engine/android",
    "engine/sdk",
    "game/common",
    "game/services",
    "game/analytics",
    "game/ui",
    "game/profile",
    "game/ads",
    "game/vehicle",
    "game/level",
    "game/menu",
    "game/rewards",
    "game/compliance",
    "game/channels",
]

LAYERED_ROOTS = ("engine", "game")
# Folders of the repository that no library may include.
OUTSIDE_ROOTS = ("app", "tools", "tests", "bench", "fuzz", "scripts", "content")
SOURCE_SUFFIXES = (".h", ".hpp", ".inl", ".cpp", ".cc")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')
README_LINE = re.compile(r"^\s*[-*]\s*`((?:engine|game)/[A-Za-z0-9_]+)/?`")


def library_of(path):
    """'engine/core' for 'engine/core/App.h', None for a path outside the layered roots."""
    parts = path.replace("\\", "/").split("/")
    if len(parts) >= 3 and parts[0] in LAYERED_ROOTS:
        return parts[0] + "/" + parts[1]
    return None


def resolve(root, including_file, target):
    """The repository path an include names, or None when it names no file of ours."""
    first = target.split("/", 1)[0]
    if first in LAYERED_ROOTS or first in OUTSIDE_ROOTS:
        return target
    # A path relative to the including file ("Foo.h", "../level/Bar.h").
    candidate = os.path.normpath(os.path.join(os.path.dirname(including_file), target))
    if os.path.exists(os.path.join(root, candidate)) and not candidate.startswith(".."):
        return candidate.replace(os.sep, "/")
    return None


def source_files(root):
    for top in LAYERED_ROOTS:
        for dirpath, _, names in os.walk(os.path.join(root, top)):
            for name in sorted(names):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/")


def check_includes(root, layers):
    rank = {lib: i for i, lib in enumerate(layers)}
    problems = []
    for path in source_files(root):
        lib = library_of(path)
        if lib not in rank:
            continue  # reported once per folder by check_folders
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = resolve(root, path, m.group(1))
                if target is None:
                    continue
                where = f"{path}:{number}: includes {m.group(1)}"
                first = target.split("/", 1)[0]
                if first in OUTSIDE_ROOTS:
                    problems.append(f"{where}: {lib} may not include {first}/")
                    continue
                other = library_of(target)
                if other is None or other == lib:
                    continue
                if lib.startswith("engine/") and other.startswith("game/"):
                    problems.append(f"{where}: the engine never includes the game")
                elif other not in rank:
                    problems.append(f"{where}: {other} is not a listed library")
                elif rank[other] > rank[lib]:
                    problems.append(f"{where}: {other} sits above {lib}")
    return problems


def check_folders(root, layers):
    found = set()
    for top in LAYERED_ROOTS:
        base = os.path.join(root, top)
        if os.path.isdir(base):
            found.update(f"{top}/{d}" for d in os.listdir(base) if os.path.isdir(os.path.join(base, d)))
    problems = [f"{lib}/: a folder with no place in the layer list" for lib in sorted(found - set(layers))]
    problems += [f"{lib}/: listed as a layer but there is no such folder" for lib in layers if lib not in found]
    return problems


def check_readme(root, layers):
    path = os.path.join(root, "README.md")
    if not os.path.exists(path):
        return ["README.md: missing, so the layers are written down nowhere"]
    listed, in_layout = [], False
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("## "):
                in_layout = line.strip().lower() == "## layout"
            elif in_layout:
                m = README_LINE.match(line)
                if m:
                    listed.append(m.group(1))
    if listed != layers:
        return ["README.md: the layout section lists the libraries as\n    " + " ".join(listed) +
                "\n  but the layers are, bottom to top,\n    " + " ".join(layers)]
    return []


def check(root, layers=LAYERS):
    return check_folders(root, layers) + check_includes(root, layers) + check_readme(root, layers)


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    problems = check(root)
    for p in problems:
        print(p)
    if problems:
        print(f"layer check: {len(problems)} problem(s); the order is LAYERS in tools/check_layers.py")
        return 1
    print(f"layer check: {len(LAYERS)} libraries, no include reaches up")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

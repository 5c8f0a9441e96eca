#!/usr/bin/env python3
"""The layer check on tiny trees: a clean one passes, each kind of back-include is caught."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import check_layers  # noqa: E402

LAYERS = ["engine/core", "engine/ui", "game/common", "game/level"]
README = "# T\n\n## Layout\n\n" + "".join(f"- `{lib}`: a library\n" for lib in LAYERS) + "\n## Next\n"


def make_tree(root, files):
    base = {
        "README.md": README,
        "engine/core/App.h": "#pragma once\n#include <vector>\n",
        "engine/ui/Canvas.h": '#include "engine/core/App.h"\n',
        "game/common/Tool.h": '#include "engine/ui/Canvas.h"\n#include "Other.h"\n',
        "game/common/Other.h": "",
        "game/level/Level.cpp": '#include "game/common/Tool.h"\n#include <fmt/format.h>\n',
    }
    base.update(files)
    for path, text in base.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)


class LayerCheck(unittest.TestCase):
    def run_check(self, files):
        with tempfile.TemporaryDirectory() as root:
            make_tree(root, files)
            return check_layers.check(root, LAYERS)

    def test_a_tree_whose_includes_point_down_passes(self):
        self.assertEqual(self.run_check({}), [])

    def test_every_kind_of_reaching_up_is_caught_at_its_line(self):
        cases = [
            ("a library includes one above it", {"game/common/Tool.h": '#include "game/level/Level.h"\n',
                                                  "game/level/Level.h": ""},
             "game/common/Tool.h:1", "game/level sits above game/common"),
            ("the same through a relative path", {"engine/core/App.h": '\n#include "../ui/Canvas.h"\n'},
             "engine/core/App.h:2", "engine/ui sits above engine/core"),
            ("angle brackets count too", {"engine/core/App.h": "#include <engine/ui/Canvas.h>\n"},
             "engine/core/App.h:1", "engine/ui sits above engine/core"),
            ("the engine includes the game", {"engine/ui/Canvas.h": '#include "game/common/Tool.h"\n'},
             "engine/ui/Canvas.h:1", "the engine never includes the game"),
            ("a library includes the executable", {"game/level/Level.cpp": '#include "app/Options.h"\n'},
             "game/level/Level.cpp:1", "may not include app/"),
            ("a folder with no place in the order", {"game/extra/X.h": ""}, "game/extra/", "no place"),
            ("the README lists another order", {"README.md": README.replace("engine/core", "engine/zz")},
             "README.md", "layout section"),
        ]
        for name, files, where, why in cases:
            with self.subTest(name):
                problems = self.run_check(files)
                self.assertEqual(len(problems), 1, problems)
                self.assertIn(where, problems[0])
                self.assertIn(why, problems[0])


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/env python3
"""Writes the JSON seeds a hostile server would send into OUT_DIR: nested far past any reader's
depth limit, very wide, and larger than any reader's size limit, bare and wrapped in the shape of
a real answer. They are too big to keep in the repository, so the build writes them (for the
tests that replay every JSON reader over them) and scripts/fuzz hands them to the JSON fuzzers.

Usage: hostile_json.py OUT_DIR
"""
import os
import sys

DEEP = 100_000  # far past the readers' few hundred levels
WIDE = 200_000  # elements: within the size limit, so the document is built and walked
HUGE = 3 << 20  # bytes: past the 1 MiB a service answer may take


def seeds():
    yield "deep_arrays.json", "[" * DEEP + "]" * DEEP
    yield "deep_objects.json", '{"a":' * DEEP + "0" + "}" * DEEP
    yield "deep_unclosed.json", "[{" * (DEEP // 2)
    # Deep inside a well-formed answer, where a reader that checks the top level first would walk.
    yield "deep_in_answer.json", ('{"errcode":0,"errmsg":"","data":{"status":0,"pi":"1234567890",'
                                  '"extra":' + "[" * DEEP + "]" * DEEP + "}}")
    yield "deep_in_record.json", '{"market_reviwed_status":1,"access_token":"t","openid":"o","x":' + \
        '{"k":' * DEEP + "null" + "}" * DEEP + "}"
    yield "wide_array.json", "[" + ",".join(["0"] * WIDE) + "]"
    yield "wide_object.json", "{" + ",".join('"k%d":%d' % (i, i) for i in range(WIDE // 4)) + "}"
    yield "huge_string.json", '{"errcode":0,"errmsg":"' + "x" * HUGE + '"}'
    yield "huge_array.json", "[" + ",".join(["1.5e300"] * (HUGE // 8)) + "]"


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, text in seeds():
        path = os.path.join(out, name)
        data = text.encode()
        try:
            with open(path, "rb") as f:
                if f.read() == data:
                    continue
        except OSError:
            pass
        with open(path, "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()

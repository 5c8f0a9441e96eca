#!/usr/bin/env python3
# Writes the prefs fuzzer's seed corpus: python3 fuzz/prefs/make_corpus.py fuzz/prefs/corpus
# Seeds: a small store as the game writes it, and the same bytes damaged in the ways stores are.
import os, sqlite3, sys
out = sys.argv[1]
tmp = os.path.join(out, "_make.db")
for f in (tmp, tmp + "-wal", tmp + "-shm"):
    if os.path.exists(f): os.remove(f)
db = sqlite3.connect(tmp)
db.execute("PRAGMA journal_mode=WAL")
db.execute("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID")
rows = [("GameCoins", 0, 6302), ("StoryLevelPassed", 0, 9), ("BestTimeTime1", 1, 61.125),
        ("HistoryBestPathTime1", 2, "0,0,0;" * 300), ("Big", 0, 1 << 40)]
rows += [("level%d" % i, 2, "x" * 90 + str(i)) for i in range(60)]
db.executemany("INSERT INTO prefs VALUES(?,?,?)", rows)
db.commit()
db.execute("PRAGMA wal_checkpoint(TRUNCATE)")
db.close()
good = open(tmp, "rb").read()
for f in (tmp, tmp + "-wal", tmp + "-shm"):
    if os.path.exists(f): os.remove(f)
def put(name, data):
    open(os.path.join(out, name), "wb").write(data)
put("store.db", good)
put("header_wiped.db", b"\0" * 100 + good[100:])
put("first_page_wiped.db", b"\0" * 4096 + good[4096:])
put("truncated.db", good[: len(good) // 2])
put("leaf_overwritten.db", good[:8192] + b"Z" * 4096 + good[12288:])
put("not_a_database.txt", b'{"GameCoins": 6302}\n')
put("empty.db", b"")

#!/usr/bin/python3
"""The author-run optimiser: a few generations on a local Dask cluster, and the stored author runs
replayed twice each in processes of their own (the same cups and state hash every time).

    author_test.py CRASHLINE_BINARY
"""
import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "author"))
import author  # noqa: E402

BINARY = None


class AuthorRuns(unittest.TestCase):
    def test_optimiser_runs_on_a_local_dask_cluster_and_keeps_a_replayable_best_run(self):
        from distributed import LocalCluster

        with LocalCluster(n_workers=2, threads_per_worker=2, processes=True, dashboard_address=None) as cluster:
            pool = author.DaskPool(cluster.scheduler_address)
            try:
                lines = []
                best, inputs, history, automatic = author.optimise(
                    BINARY, "Time1", None, episodes=9, seconds=120, pool=pool, population=4, log=lines.append)
            finally:
                pool.close()
        self.assertEqual(automatic["outcome"], "win")
        self.assertEqual(len(history), 3, lines)  # the automatic driver, then two generations
        self.assertTrue(all(b >= a for a, b in zip(history, history[1:])), "the best never gets worse")
        self.assertGreaterEqual(author.fitness(best), author.fitness(automatic))
        with tempfile.TemporaryDirectory() as out:
            author.save_run("Time1", None, best, inputs, automatic, out, BINARY)
            saved = author.load_runs(out)["Time1"]
            self.assertEqual(saved["stateHash"], best["stateHash"])
            self.assertTrue(saved["ghost"]["path"].startswith("0.000;"), "a time trial keeps its run as a ghost")
            problems = author.verify(BINARY, ["Time1"], out, log=lambda *_: None)
            # The tiny search may not reach the top cup; the replay must still end the same.
            self.assertFalse([p for p in problems if "state" in p or "no result" in p], problems)

    def test_every_stored_author_run_still_wins_its_top_cup_with_the_same_state(self):
        runs = author.load_runs()
        self.assertTrue(runs, "no author runs in content/AuthorRuns")
        problems = author.verify(BINARY, None, log=lambda *_: None)
        self.assertEqual(problems, [], "\n".join(problems))


if __name__ == "__main__":
    BINARY = sys.argv.pop(1)
    unittest.main(verbosity=2)

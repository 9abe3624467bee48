#!/usr/bin/python3
"""Every test ctest knows takes one share of ctest's resource "cpu" that
the smallest host's run can give: ./test's ctest (scripts/run-ctest.sh
--by-cores) has four slots a core, two cores' worth at least. A test without
a share would run beside the others however it loads the host; one that
asks for more than there is never runs there ("Insufficient resources")."""
import collections
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pylib"))
import ctestlist  # noqa: E402

SRC = os.environ.get("PHONE_SOURCE_DIR", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
BUILD = os.environ.get("PHONE_BINARY_DIR", os.path.join(SRC, "build"))
LEAST_SLOTS = 8


def shares(test):
    """The test's cpu slots, one entry a resource group."""
    for prop in test.get("properties", []):
        if prop["name"] == "RESOURCE_GROUPS":
            return [sum(r["slots"] for r in g["requirements"] if r[".type"] == "cpu") for g in prop["value"]]
    return []


class CpuSharesTest(unittest.TestCase):
    def test_every_test_has_one_share_a_small_host_can_give(self):
        tests, listing = ctestlist.listed(BUILD)
        self.assertGreater(len(tests), 1, listing[:2000])
        by_name = collections.defaultdict(list)
        for t in tests:
            by_name[t["name"]].append(shares(t))
        wrong = []
        for name, entries in sorted(by_name.items()):
            # (cases of one name in several binaries: ctest sets a
            # property on all of them at once; the first one has it)
            given = [s for s in entries if s]
            if len(given) != 1 or len(given[0]) != 1 or not 1 <= given[0][0] <= LEAST_SLOTS:
                wrong.append("%s: %s" % (name, " and ".join(str(s) for s in entries)))
        self.assertEqual(wrong, [], "tests without one share of 1 to %d cpu slots (phone_add_test's CPU and"
                                    " CASE_CPU, phone_add_script_test's CPU):" % LEAST_SLOTS)


if __name__ == "__main__":
    sys.exit(unittest.main())

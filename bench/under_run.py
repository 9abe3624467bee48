"""The pid of each named program that descends from a process (a ./run),
one line each, empty where none does: other phones may run beside it.
Usage: python3 bench/under_run.py TOP_PID NAME..."""
import os
import sys

top, names = int(sys.argv[1]), sys.argv[2:]
parent, comm = {}, {}
for p in os.listdir("/proc"):
    if p.isdigit():
        try:
            with open("/proc/%s/stat" % p) as f:
                s = f.read()
            comm[int(p)] = s[s.index("(") + 1:s.rindex(")")]
            parent[int(p)] = int(s[s.rindex(")") + 2:].split()[1])
        except (OSError, ValueError):
            pass


def under(p):
    while p > 1:
        if p == top:
            return True
        p = parent.get(p, 0)
    return False


for n in names:
    print(next((p for p in sorted(comm) if comm[p] == n[:15] and under(p)), ""))

#!/usr/bin/env python3
"""min_need: the g-sets a section's own system leans on, for a new search.

Run by hand:

  min_need.py <data folder> <g> <m> <N> <seed> <out file>

Takes the g-sets the blocks of the file's section for N hold, then, in an
order the seed shuffles, leaves out each one whose m-sets all still hold
another kept g-set. What is left meets every m numbers, so blocks holding
all of it keep the guarantee; `reduction_try ... need:<out file>` searches
for fewer such blocks from a random start. Repeated on each better system,
this moves the search from one such set to the next.
"""
import itertools
import os
import random
import sys

from drop_number import section


def main(argv):
    if len(argv) != 7:
        print(__doc__, file=sys.stderr)
        return 2
    folder = argv[1]
    g, m, n, seed = map(int, argv[2:6])
    blocks = section(os.path.join(folder, f'ga_5_{g}_{m}'), n)
    if blocks is None:
        print(f'no section for {n} numbers', file=sys.stderr)
        return 1
    held = {s for b in blocks for s in itertools.combinations(sorted(b), g)}
    # For each m-set, how many held g-sets lie in it.
    count = {}
    for q in itertools.combinations(range(1, n + 1), m):
        count[q] = sum(1 for s in itertools.combinations(q, g) if s in held)
        if count[q] == 0:
            print(f'{q} holds no g-set of a block: the section lacks the guarantee', file=sys.stderr)
            return 1
    order = sorted(held)
    random.Random(seed).shuffle(order)
    kept = set(held)
    for s in order:
        rest = [x for x in range(1, n + 1) if x not in s]
        around = [tuple(sorted(s + extra)) for extra in itertools.combinations(rest, m - g)]
        if all(count[q] > 1 for q in around):
            kept.discard(s)
            for q in around:
                count[q] -= 1
    with open(argv[6], 'w') as f:
        f.write(''.join(' '.join(map(str, s)) + '\n' for s in sorted(kept)))
    print(f'{len(held)} g-sets held, {len(kept)} kept')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))

#!/usr/bin/env python3
"""drop_number: systems for N numbers cut from the file's system for N + 1.

Run by hand:

  drop_number.py <reduction_try> <data folder> <g> <m> <N>

For each number d of the N + 1, the blocks without d are kept (the numbers
above d one lower) and in a block with d, d gives way to the smallest number
the block lacks: any m numbers among the N met some block in g numbers, d
not among them, so they still do. Each system goes to `reduction_try store`,
which checks it, drops the blocks it no longer needs and keeps it when it is
smaller than the file's section for N.
"""
import os
import subprocess
import sys
import tempfile


def section(path, n):
    """The blocks of the section for n numbers in a ga_5_g_m file."""
    lines = open(path, newline='').read().split('\r\n')
    i = 0
    while i + 4 < len(lines) and lines[i] != '':
        count = int(lines[i + 3])
        if int(lines[i + 1]) == n:
            return [tuple(map(int, lines[i + 5 + j].split())) for j in range(count)]
        i += 5 + count
    return None


def cut(blocks, d, n):
    """The blocks of n + 1 numbers without number d, on numbers 1..n."""
    out = set()
    for b in blocks:
        if d in b:
            b = tuple(x for x in b if x != d) + (next(x for x in range(1, n + 2) if x != d and x not in b),)
        out.add(tuple(sorted(x - (x > d) for x in b)))
    return sorted(out)


def main(argv):
    if len(argv) != 6:
        print(__doc__, file=sys.stderr)
        return 2
    store, folder = argv[1], argv[2]
    g, m, n = map(int, argv[3:6])
    wider = section(os.path.join(folder, f'ga_5_{g}_{m}'), n + 1)
    if wider is None:
        print(f'no section for {n + 1} numbers', file=sys.stderr)
        return 1
    with tempfile.TemporaryDirectory() as workdir:
        path = os.path.join(workdir, 'blocks.txt')
        for d in range(1, n + 2):
            with open(path, 'w') as f:
                f.write(''.join(' '.join(map(str, b)) + '\n' for b in cut(wider, d, n)))
            subprocess.run([store, 'store', folder, str(g), str(m), str(n), path], check=False)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))

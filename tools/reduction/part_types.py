#!/usr/bin/env python3
"""Starts for lotto sections (g < m) from a split of the numbers into parts.

  part_types.py <N> <g> <m> <parts> <minsize> <top> <out folder> [<choices>]

For every split of 1..N into <parts> runs of at least <minsize> numbers
(a part is a run of consecutive numbers), an integer program (cbc) picks
the "types" of g-sets to hold (a type: how many numbers of the set lie in
each part) such that every type of m-set holds a chosen type, with the
fewest blocks of 5 a fractional count of block types needs to hold every
g-set of the chosen types. The <top> splits with the smallest counts per
number of parts are written to <out folder> as need files, one g-set a
line, for `reduction_try ... need:<file>`: blocks holding all those g-sets
meet every m numbers in g. Prints the count, the split and the file.
With <choices> > 1, each split also gets the next best choices of types
(each program excluding the choices before it), as files ending _2, _3...
Splits whose counts tie realize quite differently, so several are worth a
search.
"""
import itertools
import os
import subprocess
import sys
import tempfile
from math import comb, prod


def multisets(r, k):
    return [tuple(c.count(i) for i in range(r)) for c in itertools.combinations_with_replacement(range(r), k)]


def within(t, sizes):
    return all(a <= s for a, s in zip(t, sizes))


def below(t, q):
    return all(a <= b for a, b in zip(t, q))


def chosen_types(sizes, g, m, k=5, seconds=20, excluded=()):
    """(fractional block count, chosen g-set types) or None, other than the
    choices in `excluded`."""
    r = len(sizes)
    T = [t for t in multisets(r, g) if within(t, sizes)]
    Q = [q for q in multisets(r, m) if within(q, sizes)]
    B = [b for b in multisets(r, k) if within(b, sizes)]
    with tempfile.TemporaryDirectory() as tmp:
        lp = os.path.join(tmp, 'types.lp')
        sol = os.path.join(tmp, 'types.sol')
        with open(lp, 'w') as f:
            f.write('Minimize\n obj: ' + ' + '.join(f'x{i}' for i in range(len(B))) + '\nSubject To\n')
            for j, t in enumerate(T):
                terms = [f'{prod(comb(b[p], t[p]) for p in range(r))} x{i}' for i, b in enumerate(B)
                         if below(t, b)]
                f.write(f' h{j}: ' + ' + '.join(terms) + f' - {prod(comb(sizes[p], t[p]) for p in range(r))} y{j} >= 0\n')
            for j, q in enumerate(Q):
                f.write(f' q{j}: ' + ' + '.join(f'y{i}' for i, t in enumerate(T) if below(t, q)) + ' >= 1\n')
            for j, old in enumerate(excluded):
                # At least one type in or out differs from that choice.
                terms = [f'- y{i}' if t in old else f'+ y{i}' for i, t in enumerate(T)]
                f.write(f' e{j}: ' + ' '.join(terms) + f' >= {1 - len(old)}\n')
            f.write('Binary\n' + ''.join(f' y{j}\n' for j in range(len(T))) + 'End\n')
        subprocess.run(['cbc', lp, 'sec', str(seconds), 'solve', 'solu', sol], stdout=subprocess.DEVNULL, check=True)
        value, ys = None, set()
        for line in open(sol):
            p = line.split()
            if line.startswith('Optimal') or line.startswith('Stopped'):
                value = float(line.split()[-1])
            elif len(p) >= 3 and p[1].startswith('y') and float(p[2]) > 0.5:
                ys.add(int(p[1][1:]))
            elif line.startswith('Infeasible'):
                return None
    if value is None:
        return None
    return value, [T[j] for j in sorted(ys)]


def splits(n, r, low):
    if r == 1:
        if n >= low:
            yield (n,)
        return
    for a in range(low, n // r + 1):
        for rest in splits(n - a, r - 1, a):
            yield (a,) + rest


def need_sets(sizes, g, m, types):
    part = [i for i, s in enumerate(sizes) for _ in range(s)]
    n, r = len(part), len(sizes)
    kind = lambda s: tuple(sum(1 for x in s if part[x] == i) for i in range(r))
    chosen = set(types)
    sets = [s for s in itertools.combinations(range(n), g) if kind(s) in chosen]
    held = set(sets)
    # Checked, not assumed: every m numbers hold a chosen g-set.
    for q in itertools.combinations(range(n), m):
        if not any(s in held for s in itertools.combinations(q, g)):
            raise SystemExit(f'split {sizes}: {q} holds no chosen set')
    return sets


def main():
    if len(sys.argv) not in (8, 9):
        raise SystemExit(__doc__)
    n, g, m, r, low, top = (int(a) for a in sys.argv[1:7])
    out = sys.argv[7]
    choices = int(sys.argv[8]) if len(sys.argv) == 9 else 1
    os.makedirs(out, exist_ok=True)
    found = []
    for sizes in splits(n, r, low):
        got = chosen_types(list(sizes), g, m)
        if got:
            found.append((got[0], sizes, got[1]))
    found.sort()
    for value, sizes, types in found[:top]:
        made = []
        for c in range(choices):
            if c > 0:
                got = chosen_types(list(sizes), g, m, excluded=made)
                if not got:
                    break
                value, types = got
            made.append(types)
            name = '-'.join(map(str, sizes)) + (f'_{c + 1}' if c > 0 else '')
            path = os.path.join(out, f'need_{g}_{m}_{n}_{name}.txt')
            with open(path, 'w') as f:
                for s in need_sets(sizes, g, m, types):
                    f.write(' '.join(str(x + 1) for x in s) + '\n')
            print(f'{value:.1f} {name} {path}', flush=True)


if __name__ == '__main__':
    main()

#!/usr/bin/env python3
"""orbit_sweep: systems invariant under subgroups of geometric groups, solved exactly.

Run by hand (needs python3 and the "cbc" solver, Debian package coinor-cbc):

  orbit_sweep.py <reduction_try> <data folder> <g> <m> <N> <seed> <samples> <bound> [family...]

For N numbers it takes the groups of an affine or projective space over a
small field whose points fit in N (the line of q points, the plane of 16
points over GF(4), the projective plane of 21, the plane of 25 over GF(5),
the space of 27 over GF(3), ...; the numbers past the space stay fixed), draws `samples`
subgroups spanned by two random elements (mostly of prime order), and for
each one finds the fewest blocks invariant under it: the blocks and the
m-sets fall into orbits and the system is a choice of block orbits covering
every m-set orbit, a set cover that the solver settles or, past its
bound (`<k>n`: k search nodes, `<k>s`: k seconds), the best it has. Each
system found goes to `reduction_try store`, which checks it and keeps it
when it is smaller than the file's. The seed fixes every draw; with a node
bound the solver gives the same answer on every machine, with a time bound
it may not.

family: name prefixes of the spaces to use (default: all), e.g. AG2,4 PG2,4
AL1,27 (the affine line), TP9 (three parts, see three_parts);
"order=<low>,<high>" bounds the subgroups' orders (default: from 1/150 to
1/25 of the number of m-sets);
"keep=<folder>" also writes every system found there (ga_5_g_m_N_size_i.txt),
to start `reduction_try` from (units "file:<path>"): a system larger than
the file's can still be the better start.
"""
import itertools
import os
import random
import shutil
import subprocess
import sys
import tempfile

# Monic irreducible polynomials, coefficients from the constant term up.
IRREDUCIBLE = {(2, 2): [1, 1, 1], (2, 3): [1, 1, 0, 1], (2, 4): [1, 1, 0, 0, 1],
               (3, 2): [2, 2, 1], (3, 3): [1, 2, 0, 1], (5, 2): [2, 1, 1]}


def prime_power(q):
    for p in range(2, q + 1):
        if q % p == 0:
            e, r = 0, q
            while r % p == 0:
                r //= p
                e += 1
            return (p, e) if r == 1 else None
    return None


class Field:
    """GF(q): elements 0..q-1, tables for + and *."""

    def __init__(self, q):
        p, e = prime_power(q)
        self.q, self.p = q, p
        els = list(itertools.product(range(p), repeat=e))
        index = {v: i for i, v in enumerate(els)}

        def times(a, b):
            r = [0] * (2 * e - 1)
            for i, x in enumerate(a):
                for j, y in enumerate(b):
                    r[i + j] = (r[i + j] + x * y) % p
            if e > 1:
                f = IRREDUCIBLE[(p, e)]
                for d in range(2 * e - 2, e - 1, -1):
                    c = r[d]
                    if c:
                        for k in range(e + 1):
                            r[d - e + k] = (r[d - e + k] - c * f[k]) % p
            return tuple(r[:e])

        self.add = [[index[tuple((x + y) % p for x, y in zip(a, b))] for b in els] for a in els]
        self.mul = [[index[times(a, b)] for b in els] for a in els]
        self.zero, self.one = index[tuple([0] * e)], index[tuple([1] + [0] * (e - 1))]
        self.inv = [next((b for b in range(q) if self.mul[a][b] == self.one), None) for a in range(q)]

    def frobenius(self, a):
        r = self.one
        for _ in range(self.p):
            r = self.mul[r][a]
        return r

    def apply(self, matrix, v):
        out = []
        for row in matrix:
            s = self.zero
            for a, x in zip(row, v):
                s = self.add[s][self.mul[a][x]]
            out.append(s)
        return tuple(out)


def as_permutation(n, points, f):
    index = {v: i for i, v in enumerate(points)}
    p = list(range(n))
    for i, v in enumerate(points):
        p[i] = index[f(v)]
    return tuple(p)


def random_matrices(field, d, count, rnd, check):
    out = []
    while len(out) < count:
        m = [[rnd.randrange(field.q) for _ in range(d)] for _ in range(d)]
        if check(m):
            out.append(m)
    return out


def affine_space(q, d, n, rnd):
    """AGL(d,q) with the field's automorphisms, on the first q^d numbers."""
    f = Field(q)
    points = list(itertools.product(range(q), repeat=d))
    invertible = lambda m: len({f.apply(m, v) for v in points}) == len(points)
    gens = [as_permutation(n, points, lambda v: (f.add[v[0]][f.one],) + v[1:])]
    for m in random_matrices(f, d, 3, rnd, invertible):
        gens.append(as_permutation(n, points, lambda v, m=m: f.apply(m, v)))
    if prime_power(q)[1] > 1:
        gens.append(as_permutation(n, points, lambda v: tuple(f.frobenius(x) for x in v)))
    return gens


def line_maps(f):
    """x -> x + 1, x -> a x (a primitive) and, over GF(p^e) with e > 1,
    x -> x^p: together they span x -> a x^(p^i) + b."""
    def order(a):
        x, k = a, 1
        while x != f.one:
            x, k = f.mul[x][a], k + 1
        return k
    primitive = next(a for a in range(f.q) if a != f.zero and order(a) == f.q - 1)
    maps = [lambda x: f.add[x][f.one], lambda x: f.mul[primitive][x]]
    return maps + [f.frobenius] if f.q != f.p else maps


def affine_line(q, n):
    """x -> a x^(p^i) + b over GF(q), on the first q numbers."""
    points = [(x,) for x in range(q)]
    return [as_permutation(n, points, lambda v, h=h: (h(v[0]),)) for h in line_maps(Field(q))]


def projective_plane(q, n, rnd):
    """PGL(3,q) with the field's automorphisms, on the first q^2 + q + 1 numbers."""
    f = Field(q)

    def normal(v):
        for x in v:
            if x != f.zero:
                i = f.inv[x]
                return tuple(f.mul[i][y] for y in v)
        return None

    points = sorted({normal(v) for v in itertools.product(range(q), repeat=3) if any(x != f.zero for x in v)})
    invertible = lambda m: all(normal(f.apply(m, v)) is not None for v in points) and len(
        {normal(f.apply(m, v)) for v in points}) == len(points)
    gens = [as_permutation(n, points, lambda v, m=m: normal(f.apply(m, v)))
            for m in random_matrices(f, 3, 4, rnd, invertible)]
    if prime_power(q)[1] > 1:
        gens.append(as_permutation(n, points, lambda v: tuple(f.frobenius(x) for x in v)))
    return gens


def three_parts(q, sizes, n):
    """The numbers in three parts (sizes summing to n), with x -> a x^(p^i) + b
    on the first q numbers of every part alike (the others of a part stay)
    and, when the parts are equal, the cycle turning each into the next. For
    3 in 4 (see turan_triples) this shape gave our smallest systems for 27
    and 30 numbers."""
    points = [(i, x) for i in range(3) for x in range(sizes[i])]
    inside = lambda h: lambda v: (v[0], h(v[1]) if v[1] < q else v[1])
    gens = [as_permutation(n, points, inside(h)) for h in line_maps(Field(q))]
    cycle = [as_permutation(n, points, lambda v: ((v[0] + 1) % 3, v[1]))] if len(set(sizes)) == 1 else []
    return gens, cycle


def turan_triples(sizes):
    """Triples of numbers three in one part, or two in one part and one in the
    next (parts in a cycle): every 4 numbers hold one of them (two of the four
    share a part; with two pairs, one pair's part is before the other's; with
    one pair and two parts left, one of those follows the pair's), so blocks
    holding all of them meet every 4 numbers in 3."""
    part = [i for i in range(3) for _ in range(sizes[i])]

    def wanted(t):
        ps = sorted(part[x] for x in t)
        if ps[0] == ps[2]:
            return True
        two, one = (ps[1], ps[0] if ps[1] == ps[2] else ps[2])
        return ps.count(two) == 2 and one == (two + 1) % 3
    return wanted


def families(n, rnd):
    out = []
    for q, d in ((4, 2), (5, 2), (3, 3), (2, 4), (3, 2)):
        if n - 4 <= q ** d <= n:
            out.append((f'AG{d},{q}+{n - q ** d}', affine_space(q, d, n, rnd), [], None))
    for q in range(max(n - 4, 2), n + 1):
        pe = prime_power(q)
        if pe and (pe[1] == 1 or pe in IRREDUCIBLE):
            out.append((f'AL1,{q}+{n - q}', affine_line(q, n), [], None))
    sizes = [(n + 2 - i) // 3 for i in range(3)]
    for q in (4, 5, 7, 8, 9, 11):
        if sizes[2] - 2 <= q <= sizes[2]:
            gens, cycle = three_parts(q, sizes, n)
            out.append((f'TP{q}:{",".join(map(str, sizes))}', gens, cycle, sizes))
        # Equal parts of q + k numbers, the last numbers fixed.
        for k in range(3):
            if n - 3 <= 3 * (q + k) < n:
                gens, cycle = three_parts(q, [q + k] * 3, n)
                out.append((f'TP{q}+{k}+{n - 3 * (q + k)}', gens, cycle, None))
    for q in (3, 4):
        if n - 4 <= q * q + q + 1 <= n:
            out.append((f'PG2,{q}+{n - q * q - q - 1}', projective_plane(q, n, rnd), [], None))
    return out


def compose(a, b):
    return tuple(a[x] for x in b)


def closure(gens, cap):
    """The group the generators span, or None past `cap` elements."""
    e = tuple(range(len(gens[0])))
    group, todo = {e}, [e]
    while todo:
        x = todo.pop()
        for g in gens:
            y = compose(g, x)
            if y not in group:
                group.add(y)
                todo.append(y)
                if len(group) > cap:
                    return None
    return group


def random_element(gens, rnd):
    e = tuple(range(len(gens[0])))
    for _ in range(40):
        e = compose(rnd.choice(gens), e)
    return e


def prime_order_power(p, rnd):
    """Mostly a power of p of prime order: small subgroups come from those."""
    e = tuple(range(len(p)))
    powers = [e, p]
    while powers[-1] != e:
        powers.append(compose(p, powers[-1]))
    order = len(powers) - 1
    primes = [r for r in range(2, order + 1) if order % r == 0 and all(r % s for s in range(2, r))]
    if not primes or rnd.random() >= 0.7:
        return p
    return powers[order // rnd.choice(primes)]


def orbits(n, group, size, wanted=None):
    where, reps = {}, []
    for c in itertools.combinations(range(n), size):
        s = frozenset(c)
        if s in where or (wanted and not wanted(c)):
            continue
        orbit = {frozenset(h[x] for x in s) for h in group}
        for t in orbit:
            where[t] = len(reps)
        reps.append((s, len(orbit)))
    return where, reps


def smallest_system(n, g, m, group, bound, workdir, parts=None):
    """The blocks of the fewest block orbits covering every m-set orbit (with
    parts, for 3 in 4: every orbit of the triples of turan_triples)."""
    _, block_reps = orbits(n, group, 5)
    triples = parts and (g, m) == (3, 4)
    if triples:
        set_orbit, set_reps = orbits(n, group, 3, turan_triples(parts))
    else:
        set_orbit, set_reps = orbits(n, group, m)
    covered_by = [[] for _ in set_reps]
    for b, (block, _) in enumerate(block_reps):
        inside, outside = sorted(block), [x for x in range(n) if x not in block]
        if triples:
            hit = {set_orbit[t] for t in map(frozenset, itertools.combinations(inside, 3)) if t in set_orbit}
        else:
            hit = set()
            for i in range(g, min(5, m) + 1):
                for a in itertools.combinations(inside, i):
                    for c in itertools.combinations(outside, m - i):
                        hit.add(set_orbit[frozenset(a + c)])
        for j in hit:
            covered_by[j].append(b)
    lp, sol = os.path.join(workdir, 'cover.lp'), os.path.join(workdir, 'cover.sol')
    with open(lp, 'w') as f:
        f.write('Minimize\n obj: ' + ' + '.join(f'{size} x{b}' for b, (_, size) in enumerate(block_reps)) + '\n')
        f.write('Subject To\n')
        for j, bs in enumerate(covered_by):
            f.write(f' c{j}: ' + ' + '.join(f'x{b}' for b in bs) + ' >= 1\n')
        f.write('Binary\n ' + ' '.join(f'x{b}' for b in range(len(block_reps))) + '\nEnd\n')
    if os.path.exists(sol):
        os.remove(sol)
    limit = ['maxNodes', bound[:-1]] if bound.endswith('n') else ['sec', bound[:-1]]
    subprocess.run(['cbc', lp] + limit + ['solve', 'solu', sol],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    if not os.path.exists(sol):
        return None, len(set_reps), len(block_reps)
    chosen = []
    for line in open(sol).read().split('\n')[1:]:
        p = line.split()
        if len(p) >= 3 and p[1].startswith('x') and float(p[2]) > 0.5:
            chosen.append(int(p[1][1:]))
    if not chosen:
        return None, len(set_reps), len(block_reps)
    blocks = sorted({tuple(sorted(h[x] + 1 for x in block_reps[b][0])) for b in chosen for h in group})
    return blocks, len(set_reps), len(block_reps)


def main(argv):
    if len(argv) < 9:
        print(__doc__, file=sys.stderr)
        return 2
    store, folder = argv[1], argv[2]
    g, m, n, seed, samples = map(int, argv[3:8])
    bound = argv[8]
    if not bound[:-1].isdigit() or bound[-1] not in 'ns':
        print('bound: <k>n or <k>s', file=sys.stderr)
        return 2
    wanted = [a for a in argv[9:] if not a.startswith(('keep=', 'order='))]
    keep = next((a[5:] for a in argv[9:] if a.startswith('keep=')), None)
    rnd = random.Random(seed)
    # Subgroups too large leave few orbits (a poor system), too small an
    # instance the solver cannot settle.
    total = 1
    for i in range(m):
        total = total * (n - i) // (i + 1)
    low, high = max(2, total // 150), max(4, total // 25)
    order = next((a[6:] for a in argv[9:] if a.startswith('order=')), None)
    if order:
        low, high = map(int, order.split(','))
    found = 0
    with tempfile.TemporaryDirectory() as workdir:
        for name, gens, cycle, parts in families(n, rnd):
            if wanted and not name.startswith(tuple(wanted)):
                continue
            for _ in range(samples):
                # A few draws until one spans a subgroup of a useful size.
                group = None
                for _ in range(30):
                    a = prime_order_power(random_element(gens, rnd), rnd)
                    b = prime_order_power(random_element(gens, rnd), rnd)
                    group = closure([a, b] + cycle, high)
                    if group and len(group) >= low:
                        break
                    group = None
                if not group:
                    continue
                blocks, rows, cols = smallest_system(n, g, m, list(group), bound, workdir, parts)
                print(f'ga_5_{g}_{m} N={n} {name} order {len(group)}: {rows} set orbits, {cols} block orbits, '
                      f'{len(blocks) if blocks else "no"} blocks', flush=True)
                if blocks:
                    path = os.path.join(workdir, 'blocks.txt')
                    with open(path, 'w') as f:
                        f.write(''.join(' '.join(map(str, bl)) + '\n' for bl in blocks))
                    subprocess.run([store, 'store', folder, str(g), str(m), str(n), path], check=False)
                    if keep:
                        found += 1
                        os.makedirs(keep, exist_ok=True)
                        shutil.copy(path, os.path.join(keep, f'ga_5_{g}_{m}_{n}_{len(blocks)}_{found}.txt'))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))

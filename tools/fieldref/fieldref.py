#!/usr/bin/env python3
"""An independent field solution of small grounding devices in uniform soil, for the worked cases.

Written apart from the program's engine, in plain Python: thin wires split into elements, a
uniform current per element, the half-space Green's function (the source and its image in the
surface), Galerkin averages (the inner line integral analytic with the reduced kernel
sqrt(d^2 + a^2), the outer one by 8-point Gauss-Legendre, the self term exact), the system solved
by Gaussian elimination at 1 V, R = 1 / sum(I). Each device is solved at two element lengths; the
finer value is printed with the change between them.

    python3 tools/fieldref/fieldref.py
"""
import math

GAUSS_X = [-0.9602898564975363, -0.7966664774136267, -0.5255324099163290, -0.1834346424956498,
           0.1834346424956498, 0.5255324099163290, 0.7966664774136267, 0.9602898564975363]
GAUSS_W = [0.1012285362903763, 0.2223810344533745, 0.3137066458778873, 0.3626837833783620,
           0.3626837833783620, 0.3137066458778873, 0.2223810344533745, 0.1012285362903763]


def line_integral(p, a, b, radius):
    """Integral over the segment a-b of 1/|p - q| per unit length times length (asinh form)."""
    L = math.dist(a, b)
    u = [(b[k] - a[k]) / L for k in range(3)]
    ta = sum((a[k] - p[k]) * u[k] for k in range(3))
    tb = ta + L
    foot = [a[k] - ta * u[k] for k in range(3)]
    d2 = sum((foot[k] - p[k]) ** 2 for k in range(3)) + radius * radius
    d = math.sqrt(d2)
    if ta >= 0:
        return math.asinh(tb / d) - math.asinh(ta / d)
    if tb <= 0:
        return math.asinh(-ta / d) - math.asinh(-tb / d)
    return math.asinh(tb / d) + math.asinh(-ta / d)


def mirror(q):
    return (q[0], q[1], -q[2])


def split(conductors, h, minimum=4):
    out = []
    for a, b, r in conductors:
        L = math.dist(a, b)
        n = max(minimum, math.ceil(L / h - 1e-9))
        for i in range(n):
            p = [a[k] + (b[k] - a[k]) * i / n for k in range(3)]
            q = [a[k] + (b[k] - a[k]) * (i + 1) / n for k in range(3)]
            out.append((tuple(p), tuple(q), r))
    return out


def solve(conductors, rho, h):
    el = split(conductors, h)
    n = len(el)
    P = [[0.0] * n for _ in range(n)]
    for i, (ai, bi, ri) in enumerate(el):
        Li = math.dist(ai, bi)
        pts = [tuple(ai[k] + (bi[k] - ai[k]) * (1 + x) / 2 for k in range(3)) for x in GAUSS_X]
        for j, (aj, bj, rj) in enumerate(el):
            Lj = math.dist(aj, bj)
            ma, mb = mirror(aj), mirror(bj)
            s = 0.0
            for w, p in zip(GAUSS_W, pts):
                direct = 0.0 if i == j else line_integral(p, aj, bj, rj)
                s += w / 2 * (direct + line_integral(p, ma, mb, rj))
            if i == j:
                # The self term of a cylinder: the average over the element of its own potential.
                s += 2 * (Lj * math.asinh(Lj / rj) - math.sqrt(Lj * Lj + rj * rj) + rj) / Lj
            P[i][j] = rho / (4 * math.pi) * s / Lj
    # Gaussian elimination with partial pivoting, P I = 1.
    rhs = [1.0] * n
    for c in range(n):
        piv = max(range(c, n), key=lambda r: abs(P[r][c]))
        P[c], P[piv] = P[piv], P[c]
        rhs[c], rhs[piv] = rhs[piv], rhs[c]
        for r in range(c + 1, n):
            f = P[r][c] / P[c][c]
            if f:
                row, prow = P[r], P[c]
                for k in range(c, n):
                    row[k] -= f * prow[k]
                rhs[r] -= f * rhs[c]
    x = [0.0] * n
    for r in range(n - 1, -1, -1):
        x[r] = (rhs[r] - sum(P[r][k] * x[k] for k in range(r + 1, n))) / P[r][r]
    return 1 / sum(x), n


def rod(x, y, z, L, d):
    return [((x, y, z), (x, y, z + L), d / 2)]


def strip(x1, y1, x2, y2, z, d):
    return [((x1, y1, z), (x2, y2, z), d / 2)]


def ring(D, z, d, N=24):
    pts = [(D / 2 * math.cos(2 * math.pi * i / N), D / 2 * math.sin(2 * math.pi * i / N), z) for i in range(N)]
    return [(pts[i], pts[(i + 1) % N], d / 2) for i in range(N)]


def grid(a, b, n, m, z, d):
    xs = [a * i / n for i in range(n + 1)]
    ys = [b * j / m for j in range(m + 1)]
    # Split at every crossing, so that elements meet at the nodes.
    out = []
    for y in ys:
        for i in range(n):
            out.append(((xs[i], y, z), (xs[i + 1], y, z), d / 2))
    for x in xs:
        for j in range(m):
            out.append(((x, ys[j], z), (x, ys[j + 1], z), d / 2))
    return out


def radial(N, L, z, d, step):
    return [((0, 0, z), (L * math.cos(math.radians(step * i)), L * math.sin(math.radians(step * i)), z), d / 2)
            for i in range(N)]


def row(count, s, L, z, d, stripD):
    out = []
    for i in range(count):
        out += rod(s * i, 0, z, L, d)
    for i in range(count - 1):
        out += strip(s * i, 0, s * (i + 1), 0, z, stripD)
    return out


# The defaults of the calculators' windows (round steel 0,016 m unless said) and the closed forms
# of the field engine's checks; rho = 100 Ом·м.
DEVICES = {
    "rod at the surface 3 m, d 0,016": rod(0, 0, 0, 3, 0.016),
    "rod 5 m, top 0,7, d 0,016": rod(0, 0, 0.7, 5, 0.016),
    "rod 5 m at the surface, d 0,016": rod(0, 0, 0, 5, 0.016),
    "rod 5 m, top 0,5, d 0,02": rod(0, 0, 0.5, 5, 0.02),
    "strip 5 m at 0,7, d 0,016": strip(0, 0, 5, 0, 0.7, 0.016),
    "strip 5 m at the surface, d 0,016": strip(0, 0, 5, 0, 0, 0.016),
    "strip 5 m at 0,5, d 0,02": strip(0, 0, 5, 0, 0.5, 0.02),
    "two rays 10 m in line at 0,7, d 0,016": radial(2, 10, 0.7, 0.016, 180),
    "two strips 15 m, 1 m apart, at 0,7, d 0,01": strip(0, 0, 15, 0, 0.7, 0.01) + strip(0, 1, 15, 1, 0.7, 0.01),
    "ring 2 m at 0,7, d 0,016": ring(2, 0.7, 0.016),
    "ring 1 m at the surface, d 0,016": ring(1, 0, 0.016),
    "lattice 2 x 2 m at 0,7, d 0,016": grid(2, 2, 1, 1, 0.7, 0.016),
    "pipe 5 m at 0,7, d 0,057": strip(0, 0, 5, 0, 0.7, 0.057),
    "row of 5 rods 3 m, S 3, top 0,7, d 0,016": row(5, 3, 3, 0.7, 0.016, 0.016),
    "surface grid 12 x 6 m, 4 x 3 cells, d 0,02": grid(12, 6, 4, 3, 0, 0.02),
    "grid 10 x 10 m, 5 x 5 cells, at 2 m, 8 rods 3 m, d 0,02": grid(10, 10, 5, 5, 2, 0.02)
    + sum((rod(x, y, 2, 3, 0.02) for x, y in [(0, 0), (10, 0), (10, 10), (0, 10), (5, 0), (10, 5), (5, 10), (0, 5)]), []),
}

if __name__ == "__main__":
    import sys
    wanted = sys.argv[1:]
    for name, conductors in DEVICES.items():
        if wanted and not any(w in name for w in wanted):
            continue
        # Elements of at most 0,5 and 0,25 m; the grids 1 and 0,5 m.
        h = 0.5 if len(conductors) < 20 else 1.0
        coarse, _ = solve(conductors, 100, h)
        fine, n = solve(conductors, 100, h / 2)
        print(f"{name}: R = {fine:.4f} Ом ({n} elements; {100 * (fine - coarse) / coarse:+.2f} % from elements twice as long)", flush=True)

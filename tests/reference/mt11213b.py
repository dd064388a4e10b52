#!/usr/bin/env python3
"""Reference values for the MT11213b Mersenne twister, written from the generator's published
definition (w=32, n=351, m=175, r=19, a=0xCCAB8EE7, u=11, d=0xFFFFFFFF, s=7, b=0x31B6AB00,
t=15, c=0xFFE50000, l=17, f=1812433253) and independent of the engine's code. The unit tests
compare the engine's generator with the numbers this prints."""

W, N, M, R = 32, 351, 175, 19
A = 0xCCAB8EE7
U, D, S, B, T, C, L = 11, 0xFFFFFFFF, 7, 0x31B6AB00, 15, 0xFFE50000, 17
F = 1812433253
MASK = (1 << W) - 1
UPPER = (MASK << R) & MASK
LOWER = (1 << R) - 1


class MT:
    def __init__(self, seed):
        self.x = [0] * N
        self.x[0] = seed & MASK
        for i in range(1, N):
            prev = self.x[i - 1]
            self.x[i] = (F * (prev ^ (prev >> (W - 2))) + i) & MASK
        self.i = N

    def twist(self):
        for k in range(N):
            y = (self.x[k] & UPPER) | (self.x[(k + 1) % N] & LOWER)
            v = self.x[(k + M) % N] ^ (y >> 1)
            if y & 1:
                v ^= A
            self.x[k] = v
        self.i = 0

    def next(self):
        if self.i >= N:
            self.twist()
        y = self.x[self.i]
        self.i += 1
        y ^= (y >> U) & D
        y ^= (y << S) & B
        y ^= (y << T) & C
        y ^= y >> L
        return y & MASK


if __name__ == "__main__":
    for seed in (5489, 42):
        g = MT(seed)
        first = [g.next() for _ in range(5)]
        for _ in range(9995 - 1):
            g.next()
        tenth_thousand = g.next()
        print(seed, " ".join(f"0x{v:08X}u" for v in first), f"0x{tenth_thousand:08X}u")

#!/usr/bin/env python3
"""Generates the prepared economies and starting positions of the bank game.

Writes src/state/economy_data.cpp and src/state/starting_position_data.cpp.
Python 3 standard library only.  Run from anywhere:  python3 tools/gen_model_data.py

Every value the game's documentation fixes is written here as given (the tables marked GIVEN).
Everything else is derived from them by the rules below, so that the numbers a teacher sees tell
one consistent banking story.  Each value is rounded to a short decimal (at most four places) and
written as a float literal, so the compiler stores the float nearest to that decimal.

ECONOMIES (8 economies x 19 quarterly blocks x 64 indicators)
  Drivers.  Four series are given for every economy and block: GDP (1), the published prime rate
  (8), the consumer price index (31) and the loan-demand index (48).  Every other indicator is a
  function of them, of a short policy path, or of the yield curve.
  * Market rates follow the prime rate.  Discount rate (4), the market loan rates (5, 6, 7, 9,
    10), the public time-deposit rate (14), the money-market savings rate (22), the fed funds
    rates (27, 39) and the capital notes rate (53) are a monotone three-point line of the prime
    rate: through the block-1 spread to prime, and through the lowest and highest value the
    indicator takes in quarters 1.1..4.4 at the lowest (0.0691) and highest (0.1313) prime rate.
    So spreads widen when money is dear and narrow when it is cheap, and every economy stays
    inside the documented range.  The compensating-balance ratio (16) does the same, in quarter
    points; earnings credits on checking (19, 26) rise in whole cents with rates; the credit-card
    rate (24) is sticky and only falls by a point for each full point the prime rate is below 9 %;
    demand deposits earn interest (64) only when the prime rate is above 11 %.
  * The yield curve follows the level of rates: its level (50) is a three-point line of the prime
    rate, its spread (51) shrinks as rates rise (a flat curve when money is tight, a steep one when
    it is cheap) and its decay (52) grows from 0.3 to 0.4 above the block-1 prime rate.  Long rates
    move at most 4.28 points a year in one quarter: where the prime rate jumps further (economies
    5 and 7 in block 10) the curve lags it by a quarter, since the banks mark their securities to
    market through net income and a six-point fall of long rates in one quarter would book years
    of revaluation at once.  The
    tabled yields (11, 12, 13, 17, 21, 25) are that curve at 40, 1, 2, 4, 20 and 40 quarters,
    annualised, plus the term premium that block 1 shows over the fitted curve.
  * Prices: service-charge benchmarks (15, 23) and the card fee (20) step up with the price index.
  * Activity: industrial production (2) moves with GDP at a third of its pace; housing starts (3)
    rise with output and fall with mortgage rates and never go below the block-1 level; the
    credit-card market (56) follows real output (GDP over prices).
  * Forecasts follow the GDP path that comes next: next quarter's medium forecast is GDP two
    blocks on, next year's five blocks on (the path after block 18 goes on at its last growth);
    high and low forecasts keep block 1's band, and the low forecasts also take in a recent fall
    of GDP.  Before block 7 every economy prints the forecasts of the common history, except that
    economies 5 and 6 already see their own path in block 6.
  * Loss rates (40..45) rise with rates and fall with loan demand, each through three points
    (block 1, and its documented lowest and highest value).
  * Policy paths: net reserves (28), deposit growth (49), the reserve requirement (54) and the
    municipal default events (57..62) are short per-economy paths written out below; they are
    the story each economy tells (for instance economy 1's reserves go negative in blocks 7..9).
  * The stock market: the price/earnings ratio (29) moves against the prime rate; before block 7
    it is 8.1 scaled by the block-1 prime over the prime rate, from block 7 on it spans the band
    that each economy's story gives it.
  * The muni-yield factor (30), interest on reserves (63) and indicators 46 and 47 hold 0
    everywhere; 18 (unused) is the average of the savings and fed funds rates; 55 (unused) 0.03;
    32 carries 25 x the change of the mortgage rate (0.0125 in blocks 0 and 1).
  * Shared history: blocks 0..6 come out the same in economies 1, 2, 3, 7 and 8 because their
    drivers are the same there.  Economy 4 already prices its rate rise in block 6 (yields, P/E,
    yield curve, capital notes); economy 5 has no savings and fed funds lending rates in blocks
    0..2 and slightly different short rates in blocks 3..6; economy 8 shares economy 4's rates,
    prices, reserves and demand but has its own curve, P/E, capital notes rate and reserve rule.

STARTING POSITIONS (2 positions x 888 entries: items 1..600, carried items 751..918, dd 1..120)
  * The given statement values stand as given, even where they do not add up (total securities
    and total equity of position 1; total equity and interest paid of position 2).
  * A statement's totals are the sums of their parts: the parts that are not given are chosen so
    that cash, interest income and expense, provisions, deposits, loans and the balance sheet add
    up to the given totals.  Cash is required reserves (14.5 % of demand deposits net of float and
    due-from-banks) plus float and due-from; commercial loan interest is what loan interest leaves
    after the ladder classes and the syndicated loans; savings interest is what deposit interest
    leaves after CDs and public time deposits; Treasury-bill interest is what securities interest
    leaves after the coupons; the syndicated provision is booked as the model books it and the
    class provisions share the rest of the given total by their loss rates.
  * A ladder's slots add up to its balance: the real-estate, consumer, CD, syndicated,
    government-note and municipal ladders sum to their balances (par and market value alike).  The
    real-estate book is sized so that it still adds up after the first-quarter recalibration
    (slots 1..79 x 0.484, bank 1's balance less 217): slots 1..79 sum to 217 / 0.516.
  * Commercial loans are a steady book of cohorts: a quarter's new loans keep 35 % after their
    first repayment and 35 % of that after the second, so the balance is 1.4725 quarters of new
    loans and payments equal new loans; commitments utilised are those new loans.
  * Rates of existing loans and securities stand near the market of the quarters they were made
    in: older real-estate slots carry lower rates than the newest (last quarter's 9.9 % a year),
    older note and municipal slots lower coupons than this quarter's yields, the CD ladder the
    rates of the quarters its CDs were issued in (this quarter's issues pay the new-CD rates).
  * Carried values are last quarter's as the model would have left them: the net checking charges
    and credit pressure at the first quarter's pricing, the trust effort, the market value of the
    ladders beyond their first slot (the base of the first quarter's change in securities value),
    the dividend history, fee and expense lags.  Work items that the model rewrites before reading
    them start at 0.
  * The model divides by real-estate ladder slots and rates, note and municipal par slots,
    branches, shares, the stock price and equity: none of them is 0.
  * Position 2 is position 1 with the differences the documentation names (its deposit mix,
    funding, earnings and stock price) carried through everything derived from them; the counts
    of equal, different and zero entries, the zeros of one position only and the places of the
    negative values are checked before anything is written.
"""

import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# ----------------------------------------------------------------------------------------------
# Formatting
# ----------------------------------------------------------------------------------------------


def r(x, places):
    """Rounds half away from zero to a short decimal and returns the nearest double."""
    q = 10 ** places
    v = math.floor(abs(x) * q + 0.5 + 1e-9) / q
    v = v if x >= 0 else -v
    return 0.0 if v == 0 else float("%.*f" % (places, v))


def lit(v):
    s = repr(float(v))
    if s == "-0.0":
        s = "0.0"
    return s + "f"


def knots(x, pts):
    """Monotone line through the points (x0, y0), (x1, y1), (x2, y2), held flat
    beyond the outer points."""
    (x0, y0), (x1, y1), (x2, y2) = pts
    if x <= x0:
        return y0
    if x >= x2:
        return y2
    if x <= x1:
        return y0 if x1 == x0 else y0 + (y1 - y0) * (x - x0) / (x1 - x0)
    return y1 + (y2 - y1) * (x - x1) / (x2 - x1)


# ----------------------------------------------------------------------------------------------
# GIVEN: economy data
# ----------------------------------------------------------------------------------------------

FACTORS = [1.0825] * 7 + [1.0925, 1.0925, 1.1025, 1.0925, 1.1025, 1.0925, 1.1125] + [1.0925] * 8

GDP = {
    1: [1900, 1900, 1900, 1950, 2028, 2120, 2172, 2194, 2183, 2178, 2277, 2356.75, 2415.25, 2488.5,
        2501.25, 2525, 2520, 2523, 2523],
    2: [1900, 1900, 1900, 1950, 2028, 2120, 2172, 2188, 2260, 2317, 2338, 2342, 2384, 2458, 2547,
        2642, 2724, 2820.25, 2835],
    3: [1900, 1900, 1900, 1950, 2028, 2120, 2172, 1950, 2028, 2120, 2172, 2211.552, 2220.1772,
        2203.548, 2174.0205, 2227.284, 2304.1252, 2347.9038, 2359.6433],
    4: [1900, 1900, 1900, 1950, 2028, 2120, 2172, 2180.4707, 2164.1392, 2135.1396, 2187.4504,
        2262.9175, 2305.913, 2317.4426, 2311.1855, 2269.0525, 2324.6443, 2335.1052, 2324.5974],
    5: [1900, 1900, 1900, 1950, 2028, 2120, 2172, 2246.934, 2314.342, 2371.0435, 2347.333, 2368.459,
        2347.1428, 2423.425, 2458.5647, 2433.979, 2493.6116, 2516.054, 2493.4094],
    6: [1900, 1900, 1900, 1950, 2028, 2120, 2172, 2243.4587, 2223.2676, 2279.294, 2331.7178,
        2308.4006, 2354.5686, 2427.5603, 2449.4082, 2473.9023, 2449.1633, 2436.9175, 2520.9912],
    7: [1900, 1900, 1900, 1950, 2028, 2120, 2172, 2211.552, 2241.4082, 2268.305, 2242.4463,
        2253.7705, 2308.988, 2352.859, 2381.093, 2328.709, 2328.709, 2385.7625, 2396.4983],
    8: [1900, 1900, 1900, 1950, 2028, 2120, 2172, 2202.191, 2190.1008, 2176.084, 2229.3982,
        2306.3125, 2317.844, 2329.433, 2323.1438, 2304.0244, 2360.473, 2371.095, 2360.425],
}
PRIME = {
    1: [0.0895, 0.0905, 0.0895, 0.09, 0.092, 0.096, 0.0985, 0.1015, 0.1025, 0.092, 0.087, 0.0915,
        0.097, 0.101, 0.101, 0.0973, 0.0925, 0.0935, 0.0935],
    2: [0.0895, 0.0905, 0.0895, 0.09, 0.092, 0.096, 0.0985, 0.106, 0.105, 0.105, 0.095, 0.09, 0.09,
        0.096, 0.101, 0.11, 0.102, 0.104, 0.102],
    3: [0.0895, 0.0905, 0.0895, 0.09, 0.092, 0.096, 0.0985, 0.09, 0.092, 0.096, 0.0985, 0.0993,
        0.1197, 0.1313, 0.1122, 0.1022, 0.0907, 0.1034, 0.1178],
    4: [0.0895, 0.0905, 0.0895, 0.09, 0.092, 0.096, 0.0985, 0.1197, 0.1313, 0.1122, 0.1022, 0.0907,
        0.1034, 0.1178, 0.1296, 0.1089, 0.092, 0.1084, 0.1084],
    5: [0.0895, 0.0905, 0.0895, 0.09, 0.092, 0.096, 0.0985, 0.0993, 0.1197, 0.122, 0.0834, 0.0959,
        0.0907, 0.1034, 0.1178, 0.0943, 0.0845, 0.0959, 0.1084],
    6: [0.0895, 0.0905, 0.0895, 0.09, 0.092, 0.096, 0.0985, 0.0959, 0.0855, 0.0907, 0.0918, 0.0834,
        0.0907, 0.1034, 0.1039, 0.0943, 0.0855, 0.0813, 0.0918],
    7: [0.0895, 0.0905, 0.0895, 0.09, 0.092, 0.096, 0.0985, 0.0993, 0.1197, 0.122, 0.075, 0.075,
        0.0907, 0.1034, 0.1178, 0.0943, 0.0691, 0.0855, 0.1084],
    8: [0.0895, 0.0905, 0.0895, 0.09, 0.092, 0.096, 0.0985, 0.1197, 0.1313, 0.1122, 0.1022, 0.0907,
        0.1034, 0.1178, 0.1296, 0.1089, 0.092, 0.1084, 0.1084],
}
CPI = {
    1: [100, 100, 100, 103, 106.6, 110.87, 115.86, 119.04, 121.425, 123.85, 126.94, 130.12, 134.02,
        138.71, 141.14, 142.55, 143.97, 143, 143],
    2: [100, 100, 100, 103, 106.6, 110.87, 115.86, 112.3, 114.98, 115.87, 117.66, 118.7, 119.6,
        120.95, 122.38, 124.8, 125.87, 126.45, 127.1],
    3: [100, 100, 100, 103, 106.6, 110.87, 115.86, 103, 106.6, 110.87, 115.86, 121.2591, 128.0981,
        136.0402, 143.2231, 150.0978, 156.477, 164.0817, 173.1883],
    4: [100, 100, 100, 103, 106.6, 110.87, 115.86, 122.3945, 129.983, 136.8461, 143.4147, 149.5098,
        156.776, 165.477, 175.6042, 184.5952, 192.5512, 202.3713, 212.6923],
    5: [100, 100, 100, 103, 106.6, 110.87, 115.86, 121.2591, 128.0981, 135.4637, 140.7468, 147.0804,
        153.3313, 160.7832, 169.7067, 177.2077, 184.2075, 192.4968, 202.3141],
    6: [100, 100, 100, 103, 106.6, 110.87, 115.86, 112.3, 114.98, 115.87, 117.66, 118.7, 119.6,
        120.95, 122.38, 124.8, 125.87, 126.45, 127.1],
    7: [100, 100, 100, 103, 106.6, 110.87, 115.86, 121.2591, 128.0981, 135.4637, 140.205, 145.1121,
        151.2794, 158.6316, 167.4356, 174.8363, 180.466, 187.6847, 197.2566],
    8: [100, 100, 100, 103, 106.6, 110.87, 115.86, 122.3945, 129.983, 136.8461, 143.4147, 149.5098,
        156.776, 165.477, 175.6042, 184.5952, 192.5512, 202.3713, 212.6923],
}
DEMAND = {
    1: [1, 0.5, 0.5, 0.5, 1, 0, 1, 2, 2.5, 2.5, 2, 1.5, 2, 2.5, 2.5, 2, 2.5, 2.5, 2.5],
    2: [1, 0.5, 0.5, 0.5, 1, 0, 1, 1.5, 2.5, 2.5, -1, 0, 1.1, 2.8, 3, 3, 2.4, 2.5, 2.4],
    3: [1, 0.5, 0.5, 0.5, 1, 0, 1, 0.5, 1, 0, 1, 2.5, 3, 0.2, 0, 1.5, 2, 0.75, 0],
    4: [1, 0.5, 0.5, 0.5, 1, 0, 1, 2.5, 3, 0.2, 0, 1.5, 2, 0.75, 0, 0, 0.75, 1.5, 1.25],
    5: [1, 0.5, 0.5, 0.5, 1, 0, 1, 1.5, 1.5, 1.5, 1, 0.5, 1, 1.5, 1.5, 1, 1.5, 1.5, 1.5],
    6: [1, 0.5, 0.5, 0.5, 1, 0, 1, 1, 1.5, 1.5, -2, -1, 0.1, 1.8, 2, 2.1, 1.4, 1.5, 1.4],
    7: [1, 0.5, 0.5, 0.5, 1, 0, 1, 2.5, 3, 0.2, 0, 1.5, 2, 0.75, 0, 0, 0.75, 1.5, 1.25],
    8: [1, 0.5, 0.5, 0.5, 1, 0, 1, 2.5, 3, 0.2, 0, 1.5, 2, 0.75, 0, 0, 0.75, 1.5, 1.25],
}

# GIVEN: indicator k in block 1 of economy 1, and the (lowest, highest) value over blocks 1..17 of
# all economies (None where no range is documented).
BLOCK1 = {
    1: 1900, 2: 110, 3: 100, 4: 0.065, 5: 0.095, 6: 0.1035, 7: 0.114, 8: 0.0905, 9: 0.099, 10: 0.115,
    11: 0.0841, 12: 0.0673, 13: 0.0737, 14: 0.0765, 15: 4.5, 16: 0.02, 17: 0.0739, 19: 35,
    20: 0.032, 21: 0.0799, 22: 0.0705, 23: 6, 24: 0.165, 25: 0.0839, 26: 17, 27: 0.0714, 28: 100,
    29: 8.1, 30: 0, 31: 100, 32: 0.0125, 33: 1975, 34: 1950, 35: 1925, 36: 2200, 37: 2172,
    38: 2145, 39: 0.0751, 40: 0.0038, 41: 0.0075, 42: 0.011, 43: 0.0035, 44: 0.009, 45: 0.015,
    48: 0.5, 49: 0.5, 50: 0.02, 51: 0.004, 52: 0.3, 53: 0.0954, 54: 0.145, 56: 135, 57: 0, 58: 0,
    59: 0, 60: 0, 61: 0, 62: 0, 63: 0, 64: 0,
}
RANGE = {
    1: (1900, 2820.25), 2: (110, 142.27), 3: (100, 118.3802), 4: (0.0535, 0.1064),
    5: (0.0713, 0.1407), 6: (0.0763, 0.1547), 7: (0.0831, 0.1701), 8: (0.0691, 0.1313),
    9: (0.0727, 0.1451), 10: (0.0864, 0.177), 14: (0.0575, 0.113), 15: (4.5, 5.5),
    16: (0.015, 0.025), 19: (35, 41), 20: (0.032, 0.035), 22: (0.055, 0.1089), 23: (6, 7),
    24: (0.145, 0.165), 26: (16, 20), 27: (0.0564, 0.1177), 28: (-190, 835),
    29: (3.7048, 14.9668), 30: (0, 0), 31: (100, 202.3713), 33: (1975, 2790), 34: (1950, 2750),
    35: (1925, 2720), 36: (2200, 2912), 37: (2172, 2790), 38: (2126.513, 2705),
    39: (0.0574, 0.1206), 40: (0.0005, 0.0112), 41: (0.002, 0.0145), 42: (0.009, 0.0173),
    43: (0.002, 0.006), 44: (0.009, 0.0225), 45: (0.015, 0.023), 48: (-2, 3), 49: (-2.5, 2),
    50: (0.0104, 0.0312), 51: (0.0007, 0.007), 52: (0.3, 0.4), 53: (0.0776, 0.1439),
    54: (0.135, 0.18), 56: (120, 136), 63: (0, 0), 64: (0, 0.006),
}

ECONOMIES = range(1, 9)
BLOCKS = range(0, 19)
P_LO, P_A, P_HI = 0.0691, 0.0905, 0.1313

# Policy paths, blocks 7..17 (block 18 repeats block 17); blocks 0..6 are the common history.
NET_RESERVES_HISTORY = [110, 100, 90, 70, 50, 30, 10]
NET_RESERVES = {
    1: [-40, -160, -90, 40, 120, 60, 20, 10, 80, 150, 140],     # tight money into the peak
    2: [30, 10, 60, 150, 200, 180, 90, 40, 20, 60, 50],
    3: [200, 150, 120, 90, 60, 10, 40, 250, 450, 600, 380],     # easing after the 1313 peak
    4: [-60, -120, 40, 150, 300, 120, 20, -30, 160, 280, 120],
    5: [-80, -190, -50, 200, 90, 140, 60, 10, 170, 230, 120],   # tight money up to the 1220 peak
    6: [150, 320, 260, 240, 420, 300, 120, 90, 310, 835, 700],  # falling rates, ample reserves
    7: [-20, -110, -150, 380, 520, 240, 60, -40, 200, 560, 310],
}
NET_RESERVES[8] = NET_RESERVES[4]
DEPOSIT_GROWTH_HISTORY = [0.5, 0.5, 0.5, 0.5, 1, 0, 1]
DEPOSIT_GROWTH = {
    1: [1, 1.5, -0.5, -0.5, 0.5, 1, 1.5, 1.5, 1, 1.5, 1.5],
    2: [-0.5, -1, -1.5, -2.5, -2, -1, 0.5, -0.5, -1, 0, -0.5],  # deposits drain to the markets
    3: [0.5, 1, 0, 1, 2, 1.5, -0.5, -1, 0.5, 1, 0.5],
    4: [1.5, 1, -1, 0, 1, 1.5, 0, -1, -0.5, 0.5, 1],
    5: [1, 0.5, 0.5, 0.5, 0, 0.5, 1, 1, 0.5, 1, 1],
    7: [1.5, 2, -1, -1.5, 1, 1.5, 0.5, -0.5, -1, 0.5, 1],
}
DEPOSIT_GROWTH[6] = DEPOSIT_GROWTH[2]
DEPOSIT_GROWTH[8] = DEPOSIT_GROWTH[4]
RESERVE_REQUIREMENT = {
    1: [0.145] * 11,
    2: [0.15, 0.15, 0.155, 0.16, 0.16, 0.165, 0.17, 0.17, 0.175, 0.18, 0.18],
    3: [0.145, 0.145, 0.14, 0.14, 0.14, 0.14, 0.135, 0.135, 0.135, 0.14, 0.14],
    4: [0.145] * 11,
    5: [0.145] * 5 + [0.15] * 6,
    7: [0.145] * 3 + [0.14] * 8,
    8: [0.15] * 11,
}
RESERVE_REQUIREMENT[6] = RESERVE_REQUIREMENT[2]
# (economy, block): [(slot indicator, slot, share)]
MUNI_DEFAULTS = {
    (1, 12): [(57, 38, 0.05)],
    (3, 14): [(57, 12, 0.13)],
    (4, 10): [(57, 20, 0.1)], (4, 15): [(59, 7, 0.08)],
    (5, 9): [(57, 25, 0.04)],
    (7, 11): [(57, 44, 0.2)],  # beyond the ladder: no event
    (7, 13): [(61, 15, 0.06)],
    (8, 13): [(57, 40, 0.15)],
}
# Price/earnings band of blocks 7..17 by economy.
PE_BAND = {1: (6.8, 9.6), 2: (7.9, 11.2), 3: (5.6, 9.4), 4: (3.8, 13.0), 5: (8.1, 8.4),
           6: (7.6, 10.8), 7: (3.7048, 14.7), 8: (8.3, 14.9668)}

PRIME_DRIVEN = [4, 5, 6, 7, 9, 10, 14, 22, 27, 39, 53]


def prime_line(k, p):
    lo, hi = RANGE[k]
    return knots(p, [(P_LO, lo), (P_A, BLOCK1[k]), (P_HI, hi)])


CURVE_LEVEL = [(P_LO, 0.0104), (P_A, 0.02), (P_HI, 0.0312)]
# Most the curve's level (50) moves in one quarter: 4.28 points a year.
CURVE_STEP = 0.0107


def curve_prime(e, b):
    """The prime rate at which block b's yield curve is priced.  Long rates price the expected
    path of short rates, so they follow the prime rate but never fall or rise by more than
    CURVE_STEP in one quarter: when the prime rate jumps further (economies 5 and 7 drop it by
    four to five points in quarter 3.1), the curve prices the prime rate at which its level moves
    by CURVE_STEP, and catches up in the quarters after.  Slower moves, the shared history and the
    extremes of the range (economy 7's trough, the peaks of economies 3, 4 and 8) are untouched."""
    pc = PRIME[e][0]
    for i in range(1, b + 1):
        p = PRIME[e][i]
        last = knots(pc, CURVE_LEVEL)
        move = knots(p, CURVE_LEVEL) - last
        if abs(move) > CURVE_STEP:
            p = knots_inverse(last + math.copysign(CURVE_STEP, move), CURVE_LEVEL)
        pc = p
    return pc


def knots_inverse(y, pts):
    """The x at which the rising line of knots() reaches y."""
    (x0, y0), (x1, y1), (x2, y2) = pts
    if y <= y1:
        return x0 + (x1 - x0) * (y - y0) / (y1 - y0)
    return x1 + (x2 - x1) * (y - y1) / (y2 - y1)


def build_economies():
    E = {e: [[0.0] * 65 for _ in BLOCKS] for e in ECONOMIES}
    for e in ECONOMIES:
        for b in BLOCKS:
            v = E[e][b]
            p = PRIME[e][b]
            v[1], v[8], v[31], v[48] = GDP[e][b], p, CPI[e][b], DEMAND[e][b]
            for k in PRIME_DRIVEN:
                v[k] = r(prime_line(k, p), 4)
            v[16] = r(knots(p, [(P_LO, 0.015), (P_A, 0.02), (P_HI, 0.025)]) / 0.0025, 0) * 0.0025
            v[16] = r(v[16], 4)
            v[19] = 35 + r(6 * min(1, max(0, (p - P_A) / (P_HI - P_A))), 0)
            v[24] = r(0.165 - 0.01 * min(2, max(0, math.floor(r((0.09 - p) * 100, 6)))), 4)
            v[26] = max(16, 17 + r(3 * (p - P_A) / (P_HI - P_A), 0))
            v[64] = 0.0 if p <= 0.11 else r(min(0.006, 0.006 * (p - 0.11) / (P_HI - 0.11)), 3)
            # Yield curve, priced at the curve's own prime rate (see curve_prime).
            pc = curve_prime(e, b)
            v[50] = r(knots(pc, CURVE_LEVEL), 4)
            v[51] = r(knots(pc, [(P_LO, 0.007), (P_A, 0.004), (P_HI, 0.0007)]), 4)
            v[52] = r(knots(pc, [(P_LO, 0.3), (P_A, 0.3), (P_HI, 0.4)]), 4)
            if e == 8 and b >= 7:  # economy 8's bond market: lower, steeper, slower curve
                v[50] = r(v[50] - 0.0008, 4)
                v[51] = r(v[51] + 0.0004, 4)
                v[52] = r(max(0.3, v[52] - 0.02), 4)
                v[53] = r(v[53] - 0.0015, 4)
            if e == 4 and b == 6:  # economy 4 prices the coming rise of rates already
                v[50] = r(v[50] + 0.001, 4)
                v[51] = r(v[51] - 0.0006, 4)
                v[52] = r(v[52] + 0.02, 4)
                v[53] = r(v[53] + 0.002, 4)
            # Prices.
            c = CPI[e][b]
            v[15] = 4.5 + 0.5 * min(2, math.floor((c - 100) / 40))
            v[20] = r(0.032 + 0.001 * min(3, math.floor((c - 100) / 25)), 4)
            v[23] = 6 if c < 140 else 7
            # Activity.
            v[2] = r(max(110, 110 + (GDP[e][b] - 1900) * 32.27 / 920.25), 2)
            v[55] = 0.03
            v[18] = r((v[22] + v[27]) / 2, 4)
            if e == 5 and b <= 2:
                v[18] = v[22] = v[27] = 0.0
            if e == 5 and 3 <= b <= 6:  # slightly cheaper short money in economy 5's history
                v[14] = r(v[14] - 0.0005, 4)
                v[22] = r(v[22] - 0.0005, 4)
            # Policy paths.
            if b <= 6:
                v[28] = NET_RESERVES_HISTORY[b]
                v[49] = DEPOSIT_GROWTH_HISTORY[b]
                v[54] = 0.145
            else:
                i = min(b, 17) - 7
                v[28] = NET_RESERVES[e][i]
                v[49] = DEPOSIT_GROWTH[e][i]
                v[54] = RESERVE_REQUIREMENT[e][i]
            for k, slot, share in MUNI_DEFAULTS.get((e, b), []):
                v[k], v[k + 1] = slot, share
            v[56] = 0  # below
        # Mortgage-rate change carried in the table.
        for b in BLOCKS:
            E[e][b][32] = 0.0125 if b <= 1 else r(25 * (E[e][b][9] - E[e][b - 1][9]), 4)

    # Tabled yields: the block's curve, annualised, plus block 1's term premium.
    def curve(v, t):
        return 4 * (v[50] - v[51] * math.exp(-v[52] * t))

    tenor = {11: 40, 12: 1, 13: 2, 17: 4, 21: 20, 25: 40}
    premium = {k: BLOCK1[k] - curve(E[1][1], t) for k, t in tenor.items()}
    for e in ECONOMIES:
        for b in BLOCKS:
            v = E[e][b]
            for k, t in tenor.items():
                v[k] = r(curve(v, t) + premium[k], 4)
            if e == 5 and 3 <= b <= 6:
                v[12] = r(v[12] - 0.0004, 4)

    in_range = [(e, b) for e in ECONOMIES for b in range(1, 18)]

    # Housing starts: output up, mortgage rates down; never below the block-1 level.
    def housing_raw(e, b):
        return max(0.0, math.log(GDP[e][b] / 1900) - 0.5 * math.log(E[e][b][9] / 0.099))

    hmax = max(housing_raw(e, b) for e, b in in_range)
    for e in ECONOMIES:
        for b in BLOCKS:
            E[e][b][3] = r(100 + 18.3802 * min(1.0, housing_raw(e, b) / hmax), 4)

    # Credit-card market follows real output.
    def real_output(e, b):
        return GDP[e][b] / CPI[e][b]

    ro = [real_output(e, b) for e, b in in_range]
    pts = [(min(ro), 120), (19.0, 135), (max(ro), 136)]
    for e in ECONOMIES:
        for b in BLOCKS:
            E[e][b][56] = r(knots(real_output(e, b), pts), 0)

    # Loss rates: up with rates, down with loan demand.
    def loss_raw(e, b):
        return 100 * (PRIME[e][b] - P_A) - 0.4 * (DEMAND[e][b] - 0.5)

    lr = [loss_raw(e, b) for e, b in in_range]
    for k in range(40, 46):
        lo, hi = RANGE[k]
        pts = [(min(lr), lo), (loss_raw(1, 1), BLOCK1[k]), (max(lr), hi)]
        if BLOCK1[k] == lo:
            pts[0] = (loss_raw(1, 1) - 1e-9, lo)
        for e in ECONOMIES:
            for b in BLOCKS:
                E[e][b][k] = r(knots(loss_raw(e, b), pts), 4)

    # Forecasts follow the GDP path that comes next.
    def path(e, b):
        g = GDP[e]
        if b <= 18:
            return g[b]
        return g[18] * (g[18] / g[17]) ** (b - 18)

    def forecast_raw(e, b):
        src = e if (b >= 7 or (b == 6 and e in (5, 6))) else 1
        fall = max(0.0, 1 - path(src, b) / path(src, b - 1)) if b >= 1 else 0.0
        q, y = path(src, b + 2), path(src, b + 5)
        return {33: q * 1975 / 1950, 34: q, 35: q * 1925 / 1950 * (1 - fall),
                36: y * 2200 / 2172, 37: y, 38: y * 2145 / 2172 * (1 - fall)}

    fr = {(e, b): forecast_raw(e, b) for e in ECONOMIES for b in BLOCKS}
    for k in range(33, 39):
        lo, hi = RANGE[k]
        vals = [fr[c][k] for c in in_range]
        anchor = fr[(1, 1)][k]
        pts = [(min(vals), lo), (anchor, BLOCK1[k]), (max(vals), hi)]
        if BLOCK1[k] == lo:
            pts[0] = (anchor - 1e-9, lo)
        for e in ECONOMIES:
            for b in BLOCKS:
                E[e][b][k] = r(knots(fr[(e, b)][k], pts), 3)

    # Price/earnings ratio against the prime rate.
    for e in ECONOMIES:
        lo, hi = PE_BAND[e]
        inv = [1 / PRIME[e][b] for b in range(7, 18)]
        for b in BLOCKS:
            if b <= 6:
                pe = 8.1 * P_A / PRIME[e][b]
                if e == 4 and b == 6:
                    pe -= 0.6
            else:
                pe = lo + (hi - lo) * (1 / PRIME[e][b] - min(inv)) / (max(inv) - min(inv))
                pe = min(hi, max(lo, pe))
            E[e][b][29] = r(pe, 4)
    return E


# ----------------------------------------------------------------------------------------------
# Economy checks (the C++ checker test asserts the same facts on the compiled tables)
# ----------------------------------------------------------------------------------------------


def check_economies(E):
    errors = []
    for k, v in BLOCK1.items():
        if E[1][1][k] != v:
            errors.append("block 1 of economy 1, indicator %d: %r, given %r" % (k, E[1][1][k], v))
    for k, (lo, hi) in RANGE.items():
        vals = [E[e][b][k] for e in ECONOMIES for b in range(1, 18)
                if not (e == 5 and k in (18, 22, 27) and b <= 2)]
        if min(vals) != lo or max(vals) != hi:
            errors.append("range of indicator %d: %r..%r, given %r..%r" % (k, min(vals), max(vals),
                                                                          lo, hi))
    for e in ECONOMIES:
        for b in BLOCKS:
            v = E[e][b]
            if not v[33] >= v[34] >= v[35] or not v[36] >= v[37] >= v[38]:
                errors.append("forecast band out of order: economy %d block %d" % (e, b))
    for e in (2, 3, 7, 8):
        for b in range(0, 7):
            if E[e][b] != E[1][b]:
                errors.append("economy %d block %d differs from economy 1" % (e, b))
    allowed = {4: {11, 12, 13, 17, 21, 25, 29, 50, 51, 52, 53}, 6: set(range(33, 39))}
    for e, ks in allowed.items():
        for b in range(0, 7):
            diff = {k for k in range(1, 65) if E[e][b][k] != E[1][b][k]}
            if (b < 6 and diff) or (b == 6 and (not diff or not diff <= ks)):
                errors.append("economy %d block %d differs in %s" % (e, b, sorted(diff)))
    for b in range(0, 7):
        diff = {k for k in range(1, 65) if E[5][b][k] != E[1][b][k]}
        ok = {18, 22, 27} if b <= 2 else ({12, 14, 22} | (set(range(33, 39)) if b == 6 else set()))
        if not diff <= ok:
            errors.append("economy 5 block %d differs in %s" % (b, sorted(diff)))
    if errors:
        sys.exit("economy checks failed:\n  " + "\n  ".join(errors))


# ----------------------------------------------------------------------------------------------
# Starting positions
# ----------------------------------------------------------------------------------------------

# GIVEN: entry -> (position 1, position 2)
GIVEN_SP = {
    1: (1, 1), 2: (2.1, 2.1),
    3: (289.764, 271.166), 4: (0, 0), 5: (84.699, 85.667), 6: (11.34, 10.614),
    7: (238.799, 198.534), 8: (0, 0), 10: (96.039, 96.281), 11: (223.856, 223.539),
    12: (649.724, 614.16), 13: (3.706, 3.423), 14: (16.591, 16.499), 15: (3529.812, 3524.65),
    16: (116.336, 116.204), 17: (20.502, 20.502), 18: (24.157, 24.157), 19: (7.82, 7.086),
    20: (4501.277, 4441.22), 21: (14.909, 14.197), 22: (47.17, 50.567), 23: (0.507, 0.507),
    24: (1203.366, 1126.341), 25: (6.869, 10.642), 26: (2643.911, 2500.186),
    27: (54.546, 62.282), 28: (3847.277, 3626.527), 29: (7.045, 6.969), 30: (320.029, 495.835),
    31: (3.643, 3.643), 32: (0, 0), 33: (2.45, 2.45), 34: (1.35, 1.35), 35: (17.477, 16.144),
    36: (7.573, 4.765), 37: (100.07, 105.685), 38: (32.362, 28.208), 39: (4208.591, 4156.685),
    40: (16.266, 10.519), 41: (6.25, 3.491), 42: (40.938, 40.938), 43: (10.319, 7.33),
    44: (30, 30), 45: (0.303, 0.303), 46: (3, 3), 48: (68.519, 68.519), 49: (131.229, 131.078),
    50: (10.016, 7.027), 51: (251.748, 243.597), 52: (1.35, 1.35), 53: (4501.277, 4441.22),
    54: (8.969, 5.98), 55: (3.44, 2.443), 56: (292.686, 284.535), 57: (1.024, 1.062),
    126: (54.989, 54.989), 128: (137.098, 137.098),
    83: (516.806, 489.703), 89: (450.175, 417.317), 90: (130.55, 114.605), 96: (105.835, 104.716),
    104: (1372.372, 1073.766), 107: (181.533, 160.585), 110: (1090.006, 1265.835),
    138: (3922.846, 3849.53), 139: (117.791, 87.917), 144: (3.398, 2.222),
    596: (1964.803, 1919.879), 604: (773.275, 848.788), 605: (2054.889, 2314.732),
    706: (38, 38), 767: (708.482, 625.157), 773: (879.5, 903.104), 777: (885.5, 929.054),
    125: (55, 55), 127: (139, 139), 131: (223.539, 223.539),
    146: (-0.094, -0.093), 600: (-0.002, -0.05), 564: (-55.597, -55.597),
    566: (-55.749, -55.749), 736: (-0.001, -0.001), 757: (-0.001, -0.001), 758: (-0.001, -0.001),
    633: (2.2, 2.2), 640: (2.3, 2.3), 645: (2.4, 2.4), 648: (3.1, 3.1),
    759: (1.4, 1.4), 760: (1.3, 1.3), 761: (1.2, 1.2),
    848: (0.875, 0),
}
SYND_RATES = ([9, 9.1, 9.13, 8.82, 9.2, 9.15, 9.15, 9.35, 9.75],
              [9, 9.1, 9.13, 9.2, 9.15, 9.15, 9.35, 9.75, 8.82])
MUNI_DURATION = ([149, 149, 0, 0, 0, 0, 0, 0, 0, 0],
                 [0.228, 149, 0.681, 0.825, 0.989, 1.275, 1.334, 1.765, 1.719, 1.955])
for j in range(9):
    GIVEN_SP[798 + j] = (SYND_RATES[0][j], SYND_RATES[1][j])
for j in range(10):
    GIVEN_SP[858 + j] = (MUNI_DURATION[0][j], MUNI_DURATION[1][j])
for e in range(868, 889):
    GIVEN_SP[e] = (0, 0)
# Zeros stated for one position only (the other holds a value).
ZERO_ONLY_IN_1 = [630, 631] + [768 + j for j in (3, 4, 39, 45, 47, 65, 66, 67, 68, 69)] + \
    [768 + j for j in range(92, 100)]
ZERO_ONLY_IN_2 = [582, 848]
NEGATIVE_ENTRIES = [146, 564, 566, 600, 736, 757, 758]
COUNT_EQUAL, COUNT_DIFFERENT, COUNT_ZERO_BOTH = 626, 262, 140


def dd(j):
    return 768 + j


def carried(item):
    return item - 150


class Position:
    """One starting position being built: entry -> value."""

    def __init__(self, index):
        self.i = index
        self.v = {}

    def g(self, e):
        return GIVEN_SP[e][self.i]

    def __getitem__(self, e):
        return self.v[e]

    def __setitem__(self, e, x):
        self.v[e] = x


def fill_real_estate(s, total_79, newest, rate_new):
    """Slots 1..79 add up to total_79; slot 80 holds last quarter's new loans at rate_new.  Older
    slots are smaller (more of them paid down) and carry the lower mortgage rates of the quarters
    they were made in (slot j was made 80 - j quarters ago)."""
    weights = [0.6 + 0.8 * j / 79 for j in range(1, 80)]
    scale = total_79 / sum(weights)
    slots = [r(w * scale, 3) for w in weights]
    slots[78] = r(total_79 - sum(slots[:78]), 3)
    for j in range(1, 80):
        s[386 + j] = slots[j - 1]
        s[467 + j] = r(rate_new - 0.0005 * (80 - j) / 79 + 0.0001 * (j % 3), 4)
    s[466] = newest
    s[547] = rate_new
    s[467] = 0


def build_position(i):
    s = Position(i)
    g = s.g
    for e, vals in GIVEN_SP.items():
        s[e] = vals[i]
    big = i == 0  # position 1 is the larger, core-deposit bank

    # --- Cash: required reserves on net demand deposits at 14.5 %, the rest float and due-from.
    rr = 0.145
    x = (g(3) - rr * g(24)) / (1 - rr)
    s[132] = r(0.6 * x, 3)  # float
    s[135] = r(x - s[132], 3)  # due from banks
    s[121] = r(g(3) - s[132] - s[135], 3)  # required reserves
    s[122] = s[121]
    s[129] = s[121]  # no fed funds sold

    # --- Loans.  Commercial by grade; the real-estate book survives the recalibration whole.
    com = g(596)
    s[84] = r(com * 0.46, 3)
    s[85] = r(com * 0.33, 3)
    s[86] = r(com - s[84] - s[85], 3)
    re79 = r(217 / 0.516, 3)
    re_new = 31.25
    s[87] = r(re79 + re_new, 3)
    # Loan-loss reserves by class (prime, high, medium, real estate, consumer, card) + syndicated.
    reserves = [r(s[84] * 0.008, 3), r(s[85] * 0.012, 3), r(s[86] * 0.018, 3),
                r(s[87] * 0.006, 3), 0, 0]
    synd_reserve = r(g(777) * 0.004, 3)
    rest = g(15) - com - g(777) - s[87] + sum(reserves[:4]) + synd_reserve  # = 88 + 76 - res 5,6
    cons = r(rest * 0.56, 3)
    reserves[4] = r(cons * 0.012, 3)
    card_share = rest - cons
    card_res_ratio = 0.02
    card = r((card_share) / (1 - card_res_ratio), 3)
    reserves[5] = r(card - card_share, 3)
    s[88], s[76] = r(cons + reserves[4], 3), card
    # Net loans stand as given; push the rounding into the consumer reserve.
    total = s[84] + s[85] + s[86] + s[87] + s[88] + s[76] + g(777)
    reserves[4] = r(total - sum(reserves[:4]) - reserves[5] - synd_reserve - g(15), 3)
    for c in range(6):
        s[carried(762) + c] = reserves[c]
    s[dd(14)] = synd_reserve

    # --- Syndicated loans: amounts by slot add up to the balance.
    synd = g(777)
    wts = [1.0, 1.02, 1.04, 1.06, 1.08, 1.1, 1.12, 1.14]
    sc = synd / sum(wts)
    for j in range(1, 9):
        s[dd(20 + j)] = r(wts[j - 1] * sc, 3)
    s[dd(28)] = r(synd - sum(s[dd(20 + j)] for j in range(1, 8)), 3)
    s[dd(29)] = r(0.0025 * s[dd(23)], 3)
    s[dd(8)] = r(s[dd(28)], 3)  # last quarter's purchase sits in the newest slot
    s[dd(6)] = r(g(773) - synd - s[dd(29)] + s[dd(8)], 3)
    s[dd(20)] = s[dd(6)]
    s[dd(5)] = g(773)
    s[dd(9)] = synd
    s[dd(16)] = 0  # set with the commitments
    s[dd(19)] = r(sum(s[dd(30 + j)] * s[dd(20 + j)] for j in range(1, 9)) * 0.25 / 100, 3)

    # Real-estate ladder: slots 1..79 add to 217 / 0.516, slot 80 the newest loans.
    # The newest slot at last quarter's market mortgage rate, 9.9 % a year, as a quarterly rate.
    fill_real_estate(s, re79, re_new, r(1.099 ** 0.25 - 1, 4))
    # Consumer ladder (8 slots) adds to 88.
    wts = [1, 1.05, 1.1, 1.15, 1.2, 1.25, 1.3, 1.35]
    sc = s[88] / sum(wts)
    for j in range(1, 9):
        s[170 + j] = r(wts[j - 1] * sc, 3)
        s[179 + j] = r(0.0272 + 0.0002 * j, 4)
    s[178] = r(s[88] - sum(s[170 + j] for j in range(1, 8)), 3)
    s[170] = 0

    # Loan flows of last quarter by class: begin + new - payments - charge-offs = end.
    # Commercial grades run as cohorts: a quarter's new loans keep 35 % after their first
    # repayment, 35 % of that after the second and are repaid at the third, so in a steady book the
    # balance is 1.4725 quarters of new loans and the payments equal the new loans.
    ends = [s[84], s[85], s[86], s[87], s[88]]
    loss_rate = [0.0038, 0.0075, 0.011, 0.0035, 0.009]
    cohort_new, cohort1, cohort2 = [], [], []
    for c in range(5):
        end = ends[c]
        co = r(end * loss_rate[c] * 0.8, 3)
        if c < 3:
            new = r(end / 1.4725, 3)
            c1 = r(0.35 * new, 3)
            c2 = r(end - new - c1, 3)
            cohort_new.append(new)
            cohort1.append(c1)
            cohort2.append(c2)
            pay = new
            s[97 + c] = r(0.65 * c1 + c2 + 0.65 * new, 3)
        elif c == 3:
            new, pay = re_new, r(s[87] * 0.024, 3)
            s[97 + c] = r(end * 0.025, 3)
        else:
            new = s[178]  # the newest consumer slot holds last quarter's new loans
            pay = r(end * 0.125, 3)
            s[97 + c] = r(s[171] + 0.01 * end, 3)  # slot 1 falls due, plus level payments
        s[78 + c] = new
        s[68 + c] = pay
        s[carried(756) + c] = co
        s[58 + c] = r(end - new + pay + co, 3)
        s[91 + c] = 0  # nothing refused
    s[carried(761)] = r(s[76] * 0.015 * 0.9, 3)
    s[74] = r(s[76] * 0.985, 3)
    s[73] = r(s[74] * 0.2, 3)
    s[77] = r(s[76] - s[74] + s[73] + s[carried(761)], 3)
    # Provisions: loss rate of the economy on last quarter's balance; total as given (item 29).
    # Provisions: each class by its loss rate on last quarter's balance, the syndicated book as the
    # model books it (0.12 % of the slots beyond the third plus its charge-offs), all scaled so the
    # total is the given provision (item 29).
    synd_co = r(0.0025 * s[dd(23)], 3)
    synd_prov = r((s[dd(28)] - s[dd(23)]) * 0.0012 + synd_co, 3)
    raw = [s[58 + c] * loss_rate[c] for c in range(5)] + [s[74] * 0.015]
    k = (g(29) - synd_prov) / sum(raw)
    prov = [r(x * k, 3) for x in raw[:5]]
    card_prov = r(g(29) - synd_prov - sum(prov), 3)
    for c in range(5):
        s[63 + c] = prov[c]
    s[75] = card_prov
    s[dd(13)] = synd_prov
    s[dd(12)] = r(synd_reserve - synd_prov + s[dd(29)], 3)
    for c in range(6):  # reserve at the start of the quarter = end - provision + charge-offs
        p = prov[c] if c < 5 else card_prov
        s[carried(768) + c] = r(reserves[c] - p + s[carried(756) + c], 3)
    for c in range(6):  # non-accruing loans
        s[carried(774) + c] = r([s[84], s[85], s[86], s[87], s[88], s[76]][c] * 0.006, 3)
    s[carried(780)] = 0 if big else 1.625
    s[carried(781)] = 0 if big else 0.412

    # --- Credit cards and consumer interest.
    s[114] = r(s[76] * 0.165 / 4, 3)
    s[112] = r(sum(s[179 + j] * s[170 + j] for j in range(1, 9)), 3)
    s[109] = r(sum(s[467 + j] * s[386 + j] for j in range(1, 81)), 3)
    commercial_int = g(5) - s[109] - s[112] - s[114] - s[dd(19)]
    s[102] = r(commercial_int * s[84] * 0.0950 / (s[84] * 0.095 + s[85] * 0.1035 + s[86] * 0.114), 3)
    s[103] = r(commercial_int * s[85] * 0.1035 / (s[84] * 0.095 + s[85] * 0.1035 + s[86] * 0.114),
               3)
    s[106] = r(commercial_int - s[102] - s[103], 3)

    # --- Deposits: CD ladder adds up to private CDs.
    cds = g(110)
    cd_share = {785: 0.19, 787: 0.13, 789: 0.12, 792: 0.14, 794: 0.13, 797: 0.14, 800: 0.15}
    cd_rate = {784: 0.0731, 786: 0.0738, 788: 0.0716, 791: 0.0751, 793: 0.0722, 796: 0.0741,
               799: 0.0765}
    acc = 0.0
    for item in (785, 787, 789, 792, 794, 797):
        s[carried(item)] = r(cds * cd_share[item], 3)
        acc += s[carried(item)]
    s[carried(800)] = r(cds - acc, 3)
    # This quarter's issues pay the quarter's new-CD rates (751..753); the older ones the rates of
    # the quarters they were issued in.  The CD-funded position 2 pays a little more throughout.
    cd_up = 0 if big else 0.0005
    for item, rate in cd_rate.items():
        s[carried(item)] = r(rate + cd_up, 4)
    s[111] = r(sum(s[carried(rt)] * s[carried(rt + 1)] for rt in cd_rate) / 4, 3)
    s[108] = r(g(107) * 0.0765 / 4, 3)
    s[113] = r(g(22) - s[108] - s[111], 3)
    s[105] = g(22)

    # --- Securities.  Government notes: 1-year (4 slots) and 5-year (20 slots).
    def ladder(par_first, n, par_total, mv_total, coupon_now, coupon_step, inlet_coupon):
        wts = [1 + 0.02 * j for j in range(n)]
        sc = par_total / sum(wts)
        acc = 0.0
        for j in range(n):
            s[par_first + j] = r(wts[j] * sc, 3)
            acc += s[par_first + j]
        s[par_first + n - 1] = r(par_total - (acc - s[par_first + n - 1]), 3)
        s[par_first + n] = 0  # inlet: the purchase of the quarter, made into the last slot
        cp = par_first + n + 1
        for j in range(n):
            s[cp + j] = r(coupon_now - coupon_step * (n - 1 - j), 4)
        s[cp + n] = inlet_coupon
        mv = cp + n + 1
        ratio = mv_total / par_total
        acc = 0.0
        for j in range(n):
            s[mv + j] = r(s[par_first + j] * ratio, 3)
            acc += s[mv + j]
        s[mv + n - 1] = r(mv_total - (acc - s[mv + n - 1]), 3)
        return sum(s[par_first + j] * s[cp + j] for j in range(n)) / 4

    notes_int = ladder(189, 4, 55, 54.989, 0.0745, 0.0002, 0.0739)
    notes_int += ladder(203, 20, 139, 137.098, 0.0795, 0.0004, 0.0799)
    # Municipal ladders: Series B (40 slots) and Series A (12 slots, carried items 813..850).
    muni_mv = g(131)
    b_mv = r(muni_mv * 0.8, 3)
    b_par = r(b_mv / 0.985, 3)
    a_mv = r(muni_mv - b_mv, 3)
    a_par = r(a_mv / 0.99, 3)
    muni_int = ladder(265, 40, b_par, b_mv, 0.0625, 0.0002, 0.0625)
    # Series A sits among the carried items: build it by item number, then store each item at
    # its entry (item - 150).
    tmp = {}
    saved = s.v
    s.v = tmp
    muni_int += ladder(813, 12, a_par, a_mv, 0.0588, 0.0002, 0.0588)
    s.v = saved
    for item, val in tmp.items():
        s[carried(item)] = val
    s[118] = r(notes_int, 3)
    s[120] = r(muni_int, 3)
    s[116] = r(g(6) - s[118] - s[120], 3)
    s[115] = 0
    s[117] = g(25)
    s[119] = g(23)
    s[9] = r(g(126) + g(128), 3)
    # Pledging: public deposits are secured 1.1 times, governments first.
    need = 1.1 * (g(90) + g(107))
    s[123] = r(0.7 * (g(125) + g(127)), 3)
    s[124] = r(min(need - s[123], g(11)), 3)
    s[179] = r(g(11) - s[124], 3)
    s[188] = r(g(125) + g(127) + g(7) - s[123], 3)

    # --- Fee business and service charges.
    s[136] = r(1.9 if big else 1.75, 3)
    s[137] = r(2.75 if big else 2.62, 3)
    s[carried(859)] = r(s[136] + s[137] - g(13), 3)
    s[carried(801)], s[carried(802)], s[carried(803)] = 412.5, 41.25, 57.75
    s[carried(804)] = r(0.0075 * 412.5 / 4, 3)
    s[carried(805)] = 0  # the trust pledging is worked out afresh before it is read
    s[carried(806)] = 0.765
    s[carried(807)] = 0.412
    s[carried(851)], s[carried(852)] = 0.758, 0.751
    s[carried(808)] = r(48.6 if big else 52.3, 3)
    s[carried(809)] = r(0.0025 * s[carried(808)] / 2, 3)
    s[carried(810)] = r(0.002 * s[carried(808)] / 4, 3)
    s[carried(811)] = r(s[76] * 0.032 / 4 * 1.6, 3)
    s[carried(812)] = r(s[76] * 0.009, 3)
    s[carried(853)] = r(1.45 if big else 1.38, 3)
    s[carried(854)] = r(0.92 if big else 0.88, 3)
    s[carried(855)] = r(0.005 * g(138) / 8, 3)
    s[carried(856)] = 38
    s[carried(857)] = 0
    s[carried(858)] = r(1.012 if big else 1.008, 4)
    s[590] = r(0.0125 * re_new, 3)
    s[592] = r(0.01 * re_new, 3)
    s[593] = 2.45 if big else 2.4
    s[594] = 0.5 if big else 0.48

    # --- Commitments by grade (prime, high, medium): end = begin + new - lapsed - utilized.
    shares = [0.45, 0.33, 0.22]
    total = g(138)
    ends = [r(total * shares[0], 3), r(total * shares[1], 3)]
    ends.append(r(total - ends[0] - ends[1], 3))
    lapsed_t = 0
    for c in range(3):
        s[carried(882) + c] = ends[c]
        s[carried(867) + c] = r(ends[c] * 0.985, 3)
        s[carried(870) + c] = r(s[carried(867) + c] * 0.25, 3)
        s[carried(879) + c] = r(ends[c] - s[carried(867) + c] + s[carried(870) + c] + s[78 + c], 3)
        lapsed_t += s[carried(870) + c]
    s[carried(860)] = r(lapsed_t, 3)
    s[carried(861)] = r(s[78] + s[79] + s[80], 3)
    begin_total = sum(s[carried(867) + c] for c in range(3))
    s[carried(862)] = r(g(138) - begin_total + s[carried(860)] + s[carried(861)], 3)
    s[dd(16)] = r(0.0957 * s[carried(882)], 3)
    s[550] = r(0.015 * g(138), 3)
    # Commercial cohorts: what is left of the last two quarters' new loans, and the payments of a
    # steady book (the quarter's new loans, last quarter's 65 %, the rest of the older cohort).
    for c in range(3):
        s[carried(873) + c] = cohort1[c]
        s[carried(876) + c] = cohort2[c]
        s[carried(891) + c] = r(cohort_new[c] - cohort1[c], 3)
        s[carried(894) + c] = r(cohort1[c] - cohort2[c], 3)
        s[carried(897) + c] = cohort2[c]
        s[carried(900) + c] = r(0.65 * cohort_new[c], 3)
        s[carried(903) + c] = r(0.65 * cohort1[c], 3)
    s[carried(885)], s[carried(887)] = 0.0005, 0.0012
    s[carried(888)], s[carried(889)], s[carried(890)] = 0.0008, 0.0004, 0.0015
    s[carried(906)] = 0.0002
    s[carried(912)] = 0
    # Letters of credit.
    loc = g(767)
    s[carried(913)] = r(loc / 1.02, 3)
    s[carried(914)] = r(s[carried(913)] * 0.21, 3)
    s[carried(915)] = r(s[carried(913)] * 0.04, 3)
    s[carried(916)] = r(loc - s[carried(913)] + s[carried(914)] + s[carried(915)], 3)
    s[carried(918)] = r(loc * 0.0025 / 4, 3)
    s[167] = 0  # worked out afresh from the letters of credit before it is read
    s[168] = 0  # no drawdown turned non-accruing last quarter
    s[169] = 2

    # --- Funding, reserves and the rest of the statements.
    # New-CD rates of the quarter: those of this quarter's issues in the CD ladder (position 1's
    # are the averages the coefficients start from).
    s[carried(751)], s[carried(752)], s[carried(753)] = (s[carried(784)], s[carried(791)],
                                                         s[carried(799)])
    s[carried(782)] = 0
    s[carried(863)], s[carried(864)] = 0, 0
    s[carried(865)] = g(21)
    s[carried(866)] = r(g(21) * 0.99, 3)
    s[148] = r(g(45) / 0.65, 3)
    s[47] = r(s[148] - g(45), 3)
    s[9] = r(g(126) + g(128), 3)
    s[130], s[145], s[591] = 0, 0, 0
    s[133] = s[87]
    s[134] = r(s[87] * s[carried(858)], 3)
    # Last quarter's loan rates (quarterly); position 2 prices its smaller book a little higher.
    rates = (0.0955, 0.1035, 0.1135) if big else (0.096, 0.104, 0.114)
    s[140], s[141], s[142] = (r(x / 4, 4) for x in rates)
    s[143] = r(g(20) * 0.994, 3)
    s[147] = 38
    s[149], s[150] = 0, 0
    # Capital notes: one issue of 20 years made in quarter 0.3, repaid by eightieths.
    issued = r(g(42) / (1 - 6 / 80), 3)
    s[151], s[152], s[153], s[154] = 20.3, 0.0495, g(42), issued
    for k in range(155, 167):
        s[k] = 0
    # Stocks, lags and histories.
    s[548] = 0
    s[549] = 0
    s[551] = 38
    s[552] = 0.012
    s[553] = r(g(50) * 0.97, 3)
    s[554] = r(g(50) * 0.95, 3)
    for k in range(555, 561):
        s[k] = 0
    # Last quarter's net checking charges at the first quarter's pricing (4.5 cents an item and 37
    # cents credit commercial, 6 and 18 regular), so the first quarter sees no price change.
    s[561] = 98
    s[562] = 1.26
    s[563] = 0
    s[565] = 0
    s[567], s[568] = 0, 0
    # Last quarter's commercial credit pressure at the first quarter's credit of 37 cents against
    # the market's 35: (37 - 35) / 35 / 35.
    s[569] = r((37 - 35) / 35 / 35, 4)
    s[570] = 0.45
    for k in range(571, 587):
        s[k] = 0
    s[582] = 0.45 if big else 0
    s[587] = 0
    s[588] = 0.04  # last quarter's trust effort
    s[589] = 0  # savings priced at the market
    s[595] = 0  # no earnings trend carried in
    # Offer rates for capital notes of 5, 10 and 25 million; the better-capitalised position 2 would
    # place the largest issue a little cheaper.
    s[597], s[598], s[599] = 0.0974, 0.0989, (0.1012 if big else 0.1008)
    # dd: remaining second-vector items.
    for j in (1, 2, 7, 10, 11, 15, 17, 18):
        s[dd(j)] = 0
    s[dd(3)] = 0 if big else 12.5
    s[dd(4)] = 0 if big else 0.125
    s[dd(39)] = 0 if big else 0.344
    for j in (40, 41, 42, 46, 48):
        s[dd(j)] = 0
    s[dd(43)] = 0  # a work value of step 4
    s[dd(44)] = 0
    s[dd(45)] = 0 if big else 4.75
    s[dd(47)] = 0 if big else 0.15
    for j in range(49, 65):
        s[dd(j)] = 0
    for y in range(5):
        s[dd(65 + y)] = 0 if big else r(0.24 + 0.86 * y, 3)
    for j in range(70, 90):
        s[dd(j)] = 0
    # The gap-and-duration scratch items are rewritten before they are read; they start at 0, all
    # but the carried ladder value: the market value of every ladder slot beyond the first, which
    # the first quarter takes as the base of its change in securities value.
    s[dd(75)] = r(sum(s[k] for k in range(200, 203)) + sum(s[k] for k in range(246, 265)) +
                  sum(s[carried(k)] for k in range(840, 851)) + sum(s[k] for k in range(348, 387)), 3)
    for j in range(100, 121):
        s[dd(j)] = 0
    for e, vals in GIVEN_SP.items():  # the given values win over anything derived
        s[e] = vals[i]
    return s


def check_positions(p1, p2):
    errors = []
    for s in (p1, p2):
        missing = [e for e in range(1, 889) if e not in s.v]
        if missing:
            errors.append("position %d misses entries %s" % (s.i + 1, missing))
        for e in range(1, 889):
            x = s.v.get(e, 0)
            if x != r(x, 4):
                errors.append("position %d entry %d has more than four places: %r" % (s.i + 1, e, x))
            if x < 0 and e not in NEGATIVE_ENTRIES:
                errors.append("position %d entry %d is negative: %r" % (s.i + 1, e, x))
        for e, vals in GIVEN_SP.items():
            if s[e] != vals[s.i]:
                errors.append("position %d entry %d: %r, given %r" % (s.i + 1, e, s[e], vals[s.i]))
        # The model divides by these: real-estate slots and rates, note and municipal par slots,
        # branches, shares, stock price and equity.
        must = list(range(387, 467)) + list(range(468, 548)) + list(range(189, 193)) + \
            list(range(203, 223)) + list(range(265, 305)) + [carried(k) for k in range(813, 825)] + \
            [46, 51, 139, 147, 551, carried(856), 620 - 600, 600]
        for e in must:
            if s[e] == 0:
                errors.append("position %d entry %d is 0 but the model divides by it" % (s.i + 1, e))
    if errors:
        sys.exit("starting position checks failed:\n  " + "\n  ".join(errors))
    a = [p1[e] for e in range(1, 889)]
    b = [p2[e] for e in range(1, 889)]
    equal = sum(1 for x, y in zip(a, b) if x == y)
    zero = sum(1 for x, y in zip(a, b) if x == 0 and y == 0)
    if (equal, zero) != (COUNT_EQUAL, COUNT_ZERO_BOTH):
        sys.exit("starting positions: %d equal (want %d), %d zero in both (want %d)" % (
            equal, COUNT_EQUAL, zero, COUNT_ZERO_BOTH))
    for e in ZERO_ONLY_IN_1:
        if p1[e] != 0 or p2[e] == 0:
            sys.exit("entry %d must be 0 in position 1 only" % e)
    for e in ZERO_ONLY_IN_2:
        if p2[e] != 0 or p1[e] == 0:
            sys.exit("entry %d must be 0 in position 2 only" % e)


def rows(values, per_line=8):
    out = []
    for i in range(0, len(values), per_line):
        out.append("    " + ", ".join(lit(v) for v in values[i:i + per_line]) + ",")
    return "\n".join(out)


HEADER = """// Generated by tools/gen_model_data.py; do not edit by hand (change the generator and run it).
// clang-format off
"""


def write(path, text):
    with open(os.path.join(ROOT, path), "w") as f:
        f.write(text)


def emit_economies(E):
    parts = [HEADER, "// The eight prepared economies and their factor series.\n",
             '#include "state/economy_data.h"\n\nnamespace tlx {\n\n',
             "const float kEconomyFactors[kEconomyFactorCount] = {\n", rows(FACTORS, 11), "\n};\n\n",
             "const float kEconomyTable[kEconomyCount][kEconomyValues] = {\n"]
    for e in ECONOMIES:
        parts.append("    // Economy %d\n    {\n" % e)
        for b in BLOCKS:
            parts.append("        // block %d\n" % b)
            vals = [E[e][b][k] for k in range(1, 65)]
            parts.append("\n".join("    " + line for line in rows(vals).split("\n")) + "\n")
        parts.append("    },\n")
    parts.append("};\n\n}  // namespace tlx\n")
    write("src/state/economy_data.cpp", "".join(parts))


def emit_positions(p1, p2):
    parts = [HEADER, "// The two prepared starting positions, entries 1..888.\n",
             '#include "state/starting_position_data.h"\n\nnamespace tlx {\n\n',
             "const float kStartingPosition[2][kStartingEntries] = {\n"]
    for s in (p1, p2):
        parts.append("    // Starting position %d\n    {\n" % (s.i + 1))
        for start in range(1, 889, 8):
            vals = [s[e] for e in range(start, start + 8)]
            parts.append("        " + ", ".join(lit(v) for v in vals) + ",  // %d\n" % start)
        parts.append("    },\n")
    parts.append("};\n\n}  // namespace tlx\n")
    write("src/state/starting_position_data.cpp", "".join(parts))


def main():
    E = build_economies()
    check_economies(E)
    p1, p2 = build_position(0), build_position(1)
    check_positions(p1, p2)
    emit_economies(E)
    emit_positions(p1, p2)
    print("wrote src/state/economy_data.cpp and src/state/starting_position_data.cpp")


if __name__ == "__main__":
    main()

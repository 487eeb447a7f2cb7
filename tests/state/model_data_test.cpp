// Checks the prepared economies and starting positions against every value and fact the game's
// documentation fixes for them, and that a starting position is a bank the model can run.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "state/economy.h"
#include "state/indicators.h"
#include "state/items.h"
#include "state/starting_position.h"
#include "state/starting_position_data.h"

namespace tlx {
namespace {

// Gdp by economy (rows) and block 0..18 (columns).
constexpr float kGdp[8][19] = {
    {1900.0f, 1900.0f, 1900.0f, 1950.0f, 2028.0f, 2120.0f, 2172.0f, 2194.0f, 2183.0f, 2178.0f, 2277.0f,
     2356.75f, 2415.25f, 2488.5f, 2501.25f, 2525.0f, 2520.0f, 2523.0f, 2523.0f},
    {1900.0f, 1900.0f, 1900.0f, 1950.0f, 2028.0f, 2120.0f, 2172.0f, 2188.0f, 2260.0f, 2317.0f, 2338.0f,
     2342.0f, 2384.0f, 2458.0f, 2547.0f, 2642.0f, 2724.0f, 2820.25f, 2835.0f},
    {1900.0f, 1900.0f, 1900.0f, 1950.0f, 2028.0f, 2120.0f, 2172.0f, 1950.0f, 2028.0f, 2120.0f, 2172.0f,
     2211.552f, 2220.1772f, 2203.548f, 2174.0205f, 2227.284f, 2304.1252f, 2347.9038f, 2359.6433f},
    {1900.0f, 1900.0f, 1900.0f, 1950.0f, 2028.0f, 2120.0f, 2172.0f, 2180.4707f, 2164.1392f, 2135.1396f,
     2187.4504f, 2262.9175f, 2305.913f, 2317.4426f, 2311.1855f, 2269.0525f, 2324.6443f, 2335.1052f,
     2324.5974f},
    {1900.0f, 1900.0f, 1900.0f, 1950.0f, 2028.0f, 2120.0f, 2172.0f, 2246.934f, 2314.342f, 2371.0435f,
     2347.333f, 2368.459f, 2347.1428f, 2423.425f, 2458.5647f, 2433.979f, 2493.6116f, 2516.054f, 2493.4094f},
    {1900.0f, 1900.0f, 1900.0f, 1950.0f, 2028.0f, 2120.0f, 2172.0f, 2243.4587f, 2223.2676f, 2279.294f,
     2331.7178f, 2308.4006f, 2354.5686f, 2427.5603f, 2449.4082f, 2473.9023f, 2449.1633f, 2436.9175f,
     2520.9912f},
    {1900.0f, 1900.0f, 1900.0f, 1950.0f, 2028.0f, 2120.0f, 2172.0f, 2211.552f, 2241.4082f, 2268.305f,
     2242.4463f, 2253.7705f, 2308.988f, 2352.859f, 2381.093f, 2328.709f, 2328.709f, 2385.7625f, 2396.4983f},
    {1900.0f, 1900.0f, 1900.0f, 1950.0f, 2028.0f, 2120.0f, 2172.0f, 2202.191f, 2190.1008f, 2176.084f,
     2229.3982f, 2306.3125f, 2317.844f, 2329.433f, 2323.1438f, 2304.0244f, 2360.473f, 2371.095f, 2360.425f},
};
// Prime by economy (rows) and block 0..18 (columns).
constexpr float kPrime[8][19] = {
    {0.0895f, 0.0905f, 0.0895f, 0.09f, 0.092f, 0.096f, 0.0985f, 0.1015f, 0.1025f, 0.092f, 0.087f, 0.0915f,
     0.097f, 0.101f, 0.101f, 0.0973f, 0.0925f, 0.0935f, 0.0935f},
    {0.0895f, 0.0905f, 0.0895f, 0.09f, 0.092f, 0.096f, 0.0985f, 0.106f, 0.105f, 0.105f, 0.095f, 0.09f, 0.09f,
     0.096f, 0.101f, 0.11f, 0.102f, 0.104f, 0.102f},
    {0.0895f, 0.0905f, 0.0895f, 0.09f, 0.092f, 0.096f, 0.0985f, 0.09f, 0.092f, 0.096f, 0.0985f, 0.0993f,
     0.1197f, 0.1313f, 0.1122f, 0.1022f, 0.0907f, 0.1034f, 0.1178f},
    {0.0895f, 0.0905f, 0.0895f, 0.09f, 0.092f, 0.096f, 0.0985f, 0.1197f, 0.1313f, 0.1122f, 0.1022f, 0.0907f,
     0.1034f, 0.1178f, 0.1296f, 0.1089f, 0.092f, 0.1084f, 0.1084f},
    {0.0895f, 0.0905f, 0.0895f, 0.09f, 0.092f, 0.096f, 0.0985f, 0.0993f, 0.1197f, 0.122f, 0.0834f, 0.0959f,
     0.0907f, 0.1034f, 0.1178f, 0.0943f, 0.0845f, 0.0959f, 0.1084f},
    {0.0895f, 0.0905f, 0.0895f, 0.09f, 0.092f, 0.096f, 0.0985f, 0.0959f, 0.0855f, 0.0907f, 0.0918f, 0.0834f,
     0.0907f, 0.1034f, 0.1039f, 0.0943f, 0.0855f, 0.0813f, 0.0918f},
    {0.0895f, 0.0905f, 0.0895f, 0.09f, 0.092f, 0.096f, 0.0985f, 0.0993f, 0.1197f, 0.122f, 0.075f, 0.075f,
     0.0907f, 0.1034f, 0.1178f, 0.0943f, 0.0691f, 0.0855f, 0.1084f},
    {0.0895f, 0.0905f, 0.0895f, 0.09f, 0.092f, 0.096f, 0.0985f, 0.1197f, 0.1313f, 0.1122f, 0.1022f, 0.0907f,
     0.1034f, 0.1178f, 0.1296f, 0.1089f, 0.092f, 0.1084f, 0.1084f},
};
// Cpi by economy (rows) and block 0..18 (columns).
constexpr float kCpi[8][19] = {
    {100.0f, 100.0f, 100.0f, 103.0f, 106.6f, 110.87f, 115.86f, 119.04f, 121.425f, 123.85f, 126.94f, 130.12f,
     134.02f, 138.71f, 141.14f, 142.55f, 143.97f, 143.0f, 143.0f},
    {100.0f, 100.0f, 100.0f, 103.0f, 106.6f, 110.87f, 115.86f, 112.3f, 114.98f, 115.87f, 117.66f, 118.7f,
     119.6f, 120.95f, 122.38f, 124.8f, 125.87f, 126.45f, 127.1f},
    {100.0f, 100.0f, 100.0f, 103.0f, 106.6f, 110.87f, 115.86f, 103.0f, 106.6f, 110.87f, 115.86f, 121.2591f,
     128.0981f, 136.0402f, 143.2231f, 150.0978f, 156.477f, 164.0817f, 173.1883f},
    {100.0f, 100.0f, 100.0f, 103.0f, 106.6f, 110.87f, 115.86f, 122.3945f, 129.983f, 136.8461f, 143.4147f,
     149.5098f, 156.776f, 165.477f, 175.6042f, 184.5952f, 192.5512f, 202.3713f, 212.6923f},
    {100.0f, 100.0f, 100.0f, 103.0f, 106.6f, 110.87f, 115.86f, 121.2591f, 128.0981f, 135.4637f, 140.7468f,
     147.0804f, 153.3313f, 160.7832f, 169.7067f, 177.2077f, 184.2075f, 192.4968f, 202.3141f},
    {100.0f, 100.0f, 100.0f, 103.0f, 106.6f, 110.87f, 115.86f, 112.3f, 114.98f, 115.87f, 117.66f, 118.7f,
     119.6f, 120.95f, 122.38f, 124.8f, 125.87f, 126.45f, 127.1f},
    {100.0f, 100.0f, 100.0f, 103.0f, 106.6f, 110.87f, 115.86f, 121.2591f, 128.0981f, 135.4637f, 140.205f,
     145.1121f, 151.2794f, 158.6316f, 167.4356f, 174.8363f, 180.466f, 187.6847f, 197.2566f},
    {100.0f, 100.0f, 100.0f, 103.0f, 106.6f, 110.87f, 115.86f, 122.3945f, 129.983f, 136.8461f, 143.4147f,
     149.5098f, 156.776f, 165.477f, 175.6042f, 184.5952f, 192.5512f, 202.3713f, 212.6923f},
};
// LoanDemand by economy (rows) and block 0..18 (columns).
constexpr float kLoanDemand[8][19] = {
    {1.0f, 0.5f, 0.5f, 0.5f, 1.0f, 0.0f, 1.0f, 2.0f, 2.5f, 2.5f, 2.0f, 1.5f, 2.0f, 2.5f, 2.5f, 2.0f, 2.5f,
     2.5f, 2.5f},
    {1.0f, 0.5f, 0.5f, 0.5f, 1.0f, 0.0f, 1.0f, 1.5f, 2.5f, 2.5f, -1.0f, 0.0f, 1.1f, 2.8f, 3.0f, 3.0f, 2.4f,
     2.5f, 2.4f},
    {1.0f, 0.5f, 0.5f, 0.5f, 1.0f, 0.0f, 1.0f, 0.5f, 1.0f, 0.0f, 1.0f, 2.5f, 3.0f, 0.2f, 0.0f, 1.5f, 2.0f,
     0.75f, 0.0f},
    {1.0f, 0.5f, 0.5f, 0.5f, 1.0f, 0.0f, 1.0f, 2.5f, 3.0f, 0.2f, 0.0f, 1.5f, 2.0f, 0.75f, 0.0f, 0.0f, 0.75f,
     1.5f, 1.25f},
    {1.0f, 0.5f, 0.5f, 0.5f, 1.0f, 0.0f, 1.0f, 1.5f, 1.5f, 1.5f, 1.0f, 0.5f, 1.0f, 1.5f, 1.5f, 1.0f, 1.5f,
     1.5f, 1.5f},
    {1.0f, 0.5f, 0.5f, 0.5f, 1.0f, 0.0f, 1.0f, 1.0f, 1.5f, 1.5f, -2.0f, -1.0f, 0.1f, 1.8f, 2.0f, 2.1f, 1.4f,
     1.5f, 1.4f},
    {1.0f, 0.5f, 0.5f, 0.5f, 1.0f, 0.0f, 1.0f, 2.5f, 3.0f, 0.2f, 0.0f, 1.5f, 2.0f, 0.75f, 0.0f, 0.0f, 0.75f,
     1.5f, 1.25f},
    {1.0f, 0.5f, 0.5f, 0.5f, 1.0f, 0.0f, 1.0f, 2.5f, 3.0f, 0.2f, 0.0f, 1.5f, 2.0f, 0.75f, 0.0f, 0.0f, 0.75f,
     1.5f, 1.25f},
};
// An indicator of block 1 in economy 1 and its value; indicators 18, 46, 47 and 55 are absent from
// the list and go unchecked.
struct Block1 {
    int k;
    float value;
};
constexpr Block1 kBlock1[] = {
    {1, 1900.0f},  {2, 110.0f},   {3, 100.0f},   {4, 0.065f},   {5, 0.095f},   {6, 0.1035f},  {7, 0.114f},
    {8, 0.0905f},  {9, 0.099f},   {10, 0.115f},  {11, 0.0841f}, {12, 0.0673f}, {13, 0.0737f}, {14, 0.0765f},
    {15, 4.5f},    {16, 0.02f},   {17, 0.0739f}, {19, 35.0f},   {20, 0.032f},  {21, 0.0799f}, {22, 0.0705f},
    {23, 6.0f},    {24, 0.165f},  {25, 0.0839f}, {26, 17.0f},   {27, 0.0714f}, {28, 100.0f},  {29, 8.1f},
    {30, 0.0f},    {31, 100.0f},  {32, 0.0125f}, {33, 1975.0f}, {34, 1950.0f}, {35, 1925.0f}, {36, 2200.0f},
    {37, 2172.0f}, {38, 2145.0f}, {39, 0.0751f}, {40, 0.0038f}, {41, 0.0075f}, {42, 0.011f},  {43, 0.0035f},
    {44, 0.009f},  {45, 0.015f},  {48, 0.5f},    {49, 0.5f},    {50, 0.02f},   {51, 0.004f},  {52, 0.3f},
    {53, 0.0954f}, {54, 0.145f},  {56, 135.0f},  {57, 0.0f},    {58, 0.0f},    {59, 0.0f},    {60, 0.0f},
    {61, 0.0f},    {62, 0.0f},    {63, 0.0f},    {64, 0.0f},
};
// Bounds for indicator k over blocks 1..17 of all eight economies; both bounds must actually
// occur, so each range is the exact span of the data.
struct Range {
    int k;
    float lo, hi;
};
constexpr Range kRanges[] = {
    {1, 1900.0f, 2820.25f}, {2, 110.0f, 142.27f},     {3, 100.0f, 118.3802f}, {4, 0.0535f, 0.1064f},
    {5, 0.0713f, 0.1407f},  {6, 0.0763f, 0.1547f},    {7, 0.0831f, 0.1701f},  {8, 0.0691f, 0.1313f},
    {9, 0.0727f, 0.1451f},  {10, 0.0864f, 0.177f},    {14, 0.0575f, 0.113f},  {15, 4.5f, 5.5f},
    {16, 0.015f, 0.025f},   {19, 35.0f, 41.0f},       {20, 0.032f, 0.035f},   {22, 0.055f, 0.1089f},
    {23, 6.0f, 7.0f},       {24, 0.145f, 0.165f},     {26, 16.0f, 20.0f},     {27, 0.0564f, 0.1177f},
    {28, -190.0f, 835.0f},  {29, 3.7048f, 14.9668f},  {30, 0.0f, 0.0f},       {31, 100.0f, 202.3713f},
    {33, 1975.0f, 2790.0f}, {34, 1950.0f, 2750.0f},   {35, 1925.0f, 2720.0f}, {36, 2200.0f, 2912.0f},
    {37, 2172.0f, 2790.0f}, {38, 2126.513f, 2705.0f}, {39, 0.0574f, 0.1206f}, {40, 0.0005f, 0.0112f},
    {41, 0.002f, 0.0145f},  {42, 0.009f, 0.0173f},    {43, 0.002f, 0.006f},   {44, 0.009f, 0.0225f},
    {45, 0.015f, 0.023f},   {48, -2.0f, 3.0f},        {49, -2.5f, 2.0f},      {50, 0.0104f, 0.0312f},
    {51, 0.0007f, 0.007f},  {52, 0.3f, 0.4f},         {53, 0.0776f, 0.1439f}, {54, 0.135f, 0.18f},
    {56, 120.0f, 136.0f},   {63, 0.0f, 0.0f},         {64, 0.0f, 0.006f},
};
// A starting-position entry with its value in position 1 and in position 2.
struct GivenEntry {
    int e;
    float p1, p2;
};
constexpr GivenEntry kGivenEntries[] = {
    {1, 1.0f, 1.0f},
    {2, 2.1f, 2.1f},
    {3, 289.764f, 271.166f},
    {4, 0.0f, 0.0f},
    {5, 84.699f, 85.667f},
    {6, 11.34f, 10.614f},
    {7, 238.799f, 198.534f},
    {8, 0.0f, 0.0f},
    {10, 96.039f, 96.281f},
    {11, 223.856f, 223.539f},
    {12, 649.724f, 614.16f},
    {13, 3.706f, 3.423f},
    {14, 16.591f, 16.499f},
    {15, 3529.812f, 3524.65f},
    {16, 116.336f, 116.204f},
    {17, 20.502f, 20.502f},
    {18, 24.157f, 24.157f},
    {19, 7.82f, 7.086f},
    {20, 4501.277f, 4441.22f},
    {21, 14.909f, 14.197f},
    {22, 47.17f, 50.567f},
    {23, 0.507f, 0.507f},
    {24, 1203.366f, 1126.341f},
    {25, 6.869f, 10.642f},
    {26, 2643.911f, 2500.186f},
    {27, 54.546f, 62.282f},
    {28, 3847.277f, 3626.527f},
    {29, 7.045f, 6.969f},
    {30, 320.029f, 495.835f},
    {31, 3.643f, 3.643f},
    {32, 0.0f, 0.0f},
    {33, 2.45f, 2.45f},
    {34, 1.35f, 1.35f},
    {35, 17.477f, 16.144f},
    {36, 7.573f, 4.765f},
    {37, 100.07f, 105.685f},
    {38, 32.362f, 28.208f},
    {39, 4208.591f, 4156.685f},
    {40, 16.266f, 10.519f},
    {41, 6.25f, 3.491f},
    {42, 40.938f, 40.938f},
    {43, 10.319f, 7.33f},
    {44, 30.0f, 30.0f},
    {45, 0.303f, 0.303f},
    {46, 3.0f, 3.0f},
    {48, 68.519f, 68.519f},
    {49, 131.229f, 131.078f},
    {50, 10.016f, 7.027f},
    {51, 251.748f, 243.597f},
    {52, 1.35f, 1.35f},
    {53, 4501.277f, 4441.22f},
    {54, 8.969f, 5.98f},
    {55, 3.44f, 2.443f},
    {56, 292.686f, 284.535f},
    {57, 1.024f, 1.062f},
    {83, 516.806f, 489.703f},
    {89, 450.175f, 417.317f},
    {90, 130.55f, 114.605f},
    {96, 105.835f, 104.716f},
    {104, 1372.372f, 1073.766f},
    {107, 181.533f, 160.585f},
    {110, 1090.006f, 1265.835f},
    {125, 55.0f, 55.0f},
    {126, 54.989f, 54.989f},
    {127, 139.0f, 139.0f},
    {128, 137.098f, 137.098f},
    {131, 223.539f, 223.539f},
    {138, 3922.846f, 3849.53f},
    {139, 117.791f, 87.917f},
    {144, 3.398f, 2.222f},
    {146, -0.094f, -0.093f},
    {564, -55.597f, -55.597f},
    {566, -55.749f, -55.749f},
    {596, 1964.803f, 1919.879f},
    {600, -0.002f, -0.05f},
    {604, 773.275f, 848.788f},
    {605, 2054.889f, 2314.732f},
    {633, 2.2f, 2.2f},
    {640, 2.3f, 2.3f},
    {645, 2.4f, 2.4f},
    {648, 3.1f, 3.1f},
    {706, 38.0f, 38.0f},
    {736, -0.001f, -0.001f},
    {757, -0.001f, -0.001f},
    {758, -0.001f, -0.001f},
    {759, 1.4f, 1.4f},
    {760, 1.3f, 1.3f},
    {761, 1.2f, 1.2f},
    {767, 708.482f, 625.157f},
    {773, 879.5f, 903.104f},
    {777, 885.5f, 929.054f},
    {798, 9.0f, 9.0f},
    {799, 9.1f, 9.1f},
    {800, 9.13f, 9.13f},
    {801, 8.82f, 9.2f},
    {802, 9.2f, 9.15f},
    {803, 9.15f, 9.15f},
    {804, 9.15f, 9.35f},
    {805, 9.35f, 9.75f},
    {806, 9.75f, 8.82f},
    {848, 0.875f, 0.0f},
    {858, 149.0f, 0.228f},
    {859, 149.0f, 149.0f},
    {860, 0.0f, 0.681f},
    {861, 0.0f, 0.825f},
    {862, 0.0f, 0.989f},
    {863, 0.0f, 1.275f},
    {864, 0.0f, 1.334f},
    {865, 0.0f, 1.765f},
    {866, 0.0f, 1.719f},
    {867, 0.0f, 1.955f},
    {868, 0.0f, 0.0f},
    {869, 0.0f, 0.0f},
    {870, 0.0f, 0.0f},
    {871, 0.0f, 0.0f},
    {872, 0.0f, 0.0f},
    {873, 0.0f, 0.0f},
    {874, 0.0f, 0.0f},
    {875, 0.0f, 0.0f},
    {876, 0.0f, 0.0f},
    {877, 0.0f, 0.0f},
    {878, 0.0f, 0.0f},
    {879, 0.0f, 0.0f},
    {880, 0.0f, 0.0f},
    {881, 0.0f, 0.0f},
    {882, 0.0f, 0.0f},
    {883, 0.0f, 0.0f},
    {884, 0.0f, 0.0f},
    {885, 0.0f, 0.0f},
    {886, 0.0f, 0.0f},
    {887, 0.0f, 0.0f},
    {888, 0.0f, 0.0f},
};

// ---------------------------------------------------------------------------------------------
// Economies
// ---------------------------------------------------------------------------------------------

// All eight economies as the loaders leave them in gecontable.
class Economies {
  public:
    // One state is reused for all eight loads, which only works because LoadEconomy replaces every
    // value; index 0 is copied too, so t_ mirrors gecontable one to one.
    Economies() {
        auto model = std::make_unique<ModelState>();
        for (int e = 1; e <= 8; ++e) {
            LoadEconomy(*model, e);
            for (int i = 0; i <= kEconomyValues; ++i) t_[e - 1][i] = model->gecontable(i).f();
        }
    }
    // Indicator k of block b of economy e.
    float operator()(int e, int b, int k) const { return t_[e - 1][64 * b + k]; }

  private:
    // Per economy, index 64 * b + k holds indicator k of block b, so block 0 covers 1..64 and
    // block 18 covers 1153..1216.
    std::array<std::array<float, kEconomyValues + 1>, 8> t_{};
};

std::string Where(int e, int b, int k) {
    return "economy " + std::to_string(e) + ", block " + std::to_string(b) + ", indicator " +
           std::to_string(k);
}

// The zeros of economy 5 (savings and fed funds lending rates and indicator 18) lie outside the
// documented ranges.
bool IsEconomyFiveZero(int e, int b, int k) {
    // Economy 5 has zeros for indicators 18, 22 and 27 in blocks 0..2 only; the range test expects
    // exactly zero there and keeps those values out of its minimum and maximum.
    return e == 5 && b <= 2 && (k == 18 || k == 22 || k == 27);
}

TEST(ModelDataTest, EconomyOneBlockOneHoldsTheDictionaryColumn) {
    Economies t;
    // Exact comparison: the loaded data must reproduce each listed float bit for bit.
    for (const auto& g : kBlock1) EXPECT_EQ(t(1, 1, g.k), g.value) << Where(1, 1, g.k);
}

TEST(ModelDataTest, EveryEconomyCarriesTheGivenFactorSeries) {
    // Factors for cycles -1..20, so factors[c + 1] belongs to cycle c; all eight economies must
    // carry the same series.
    const float factors[22] = {1.0825f, 1.0825f, 1.0825f, 1.0825f, 1.0825f, 1.0825f, 1.0825f, 1.0925f,
                               1.0925f, 1.1025f, 1.0925f, 1.1025f, 1.0925f, 1.1125f, 1.0925f, 1.0925f,
                               1.0925f, 1.0925f, 1.0925f, 1.0925f, 1.0925f, 1.0925f};
    auto model = std::make_unique<ModelState>();
    for (int e = 1; e <= 8; ++e) {
        LoadEconomy(*model, e);
        for (int c = -1; c <= 20; ++c) {
            EXPECT_EQ(model->geconfactor(c).f(), factors[c + 1])
                << "economy " << e << ", factor of cycle " << c;
        }
    }
}

// GDP, prime rate, price index and loan demand are pinned in every block of every economy, 8 × 19
// values each.
TEST(ModelDataTest, TheFourTabledIndicatorsHoldTheirValuesInEveryEconomyAndBlock) {
    Economies t;
    struct {
        int k;
        // values points at a table of 19 blocks per economy, so tab.values[e - 1][b] is economy e,
        // block b.
        const float (*values)[19];
    } tables[] = {{GrossDomesticProduct, kGdp},
                  {PrimeRate, kPrime},
                  {ConsumerPriceIndex, kCpi},
                  {LoanDemandIndex, kLoanDemand}};
    for (const auto& tab : tables) {
        for (int e = 1; e <= 8; ++e) {
            for (int b = 0; b <= 18; ++b)
                EXPECT_EQ(t(e, b, tab.k), tab.values[e - 1][b]) << Where(e, b, tab.k);
        }
    }
}

TEST(ModelDataTest, EveryRangeHoldsOverBlocksOneToSeventeenAndIsReached) {
    Economies t;
    for (const auto& r : kRanges) {
        // The starting bounds lie outside any stored value, so the first value examined replaces
        // both.
        float lo = 1e30f, hi = -1e30f;
        for (int e = 1; e <= 8; ++e) {
            for (int b = 1; b <= 17; ++b) {
                if (IsEconomyFiveZero(e, b, r.k)) {
                    EXPECT_EQ(t(e, b, r.k), 0.0f) << Where(e, b, r.k);
                    continue;
                }
                const float v = t(e, b, r.k);
                EXPECT_TRUE(v >= r.lo && v <= r.hi)
                    << Where(e, b, r.k) << ": " << v << " outside " << r.lo << ".." << r.hi;
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
        }
        // Equality with the bounds, not just containment, makes a range fail once the data no
        // longer reaches it.
        EXPECT_EQ(lo, r.lo) << "lowest value of indicator " << r.k;
        EXPECT_EQ(hi, r.hi) << "highest value of indicator " << r.k;
    }
}

TEST(ModelDataTest, IndicatorsThatAreZeroEverywhere) {
    Economies t;
    // These four indicators must be zero in all 152 blocks of the eight economies.
    for (int k : {MuniYieldFactor, 46, 47, ReserveInterestRate}) {
        for (int e = 1; e <= 8; ++e) {
            for (int b = 0; b <= 18; ++b) EXPECT_EQ(t(e, b, k), 0.0f) << Where(e, b, k);
        }
    }
}

TEST(ModelDataTest, ValuesAreShortDecimalsAndNoCurveGivesAZeroYield) {
    Economies t;
    for (int e = 1; e <= 8; ++e) {
        for (int b = 0; b <= 18; ++b) {
            for (int k = 1; k <= 64; ++k) {
                const double v = t(e, b, k);
                // Rounding to four decimals and back to float must return the same float: 0.0905f
                // passes, while a value such as 0.09051f would not.
                EXPECT_EQ(static_cast<float>(std::round(v * 1e4) / 1e4), t(e, b, k)) << Where(e, b, k);
            }
            // The municipal tables divide by the end-of-quarter yields: none may be 0.
            for (int q = 1; q <= 40; ++q) {
                // The curve's level, E(50) minus E(51) times exp(-E(52) * q), without the small
                // term; for block 1 of economy 1, q = 1 gives 0.02 - 0.004 * exp(-0.3), about
                // 0.017.
                const double y = t(e, b, 50) - t(e, b, 51) * std::exp(-t(e, b, 52) * q);
                EXPECT_GT(y, 0.0) << Where(e, b, 50) << " maturity " << q;
            }
            for (int k : {15, 19, 23})
                EXPECT_GT(t(e, b, k), 0.0f) << Where(e, b, k);  // service charges divide by them
        }
    }
}

// Indicators in which an economy differs from economy 1 in block b.
std::set<int> DiffersFromEconomyOne(const Economies& t, int e, int b) {
    // Exact float comparison, so a change in the last digit counts as a difference; the set comes
    // back sorted.
    std::set<int> d;
    for (int k = 1; k <= 64; ++k) {
        if (t(e, b, k) != t(1, b, k)) d.insert(k);
    }
    return d;
}

TEST(ModelDataTest, TheHistoryBlocksAreShared) {
    Economies t;
    const std::set<int> none;
    // Economies 2, 3, 7 and 8 must repeat economy 1 in every indicator of blocks 0..6.
    for (int e : {2, 3, 7, 8}) {
        for (int b = 0; b <= 6; ++b)
            EXPECT_EQ(DiffersFromEconomyOne(t, e, b), none) << "economy " << e << ", block " << b;
    }
    // Economy 4 prices its coming rise in block 6 only: yields, P/E, yield curve, capital notes.
    const std::set<int> economy4 = {11, 12, 13, 17, 21, 25, 29, 50, 51, 52, 53};
    for (int b = 0; b <= 5; ++b) EXPECT_EQ(DiffersFromEconomyOne(t, 4, b), none) << "economy 4, block " << b;
    auto d4 = DiffersFromEconomyOne(t, 4, 6);
    // std::includes on the two sorted sets asks whether every indicator that differs is in the
    // allowed list; it does not require all of them to differ, which the next checks cover for
    // three indicators and the yields.
    EXPECT_TRUE(std::includes(economy4.begin(), economy4.end(), d4.begin(), d4.end()))
        << "economy 4, block 6";
    for (int k : {MarketPriceEarnings, YieldCurveLevel, CapitalNotesRate})
        EXPECT_TRUE(d4.count(k)) << "economy 4, block 6, indicator " << k;
    EXPECT_TRUE(d4.count(TBillYield) || d4.count(Yield10Y)) << "economy 4, block 6: yields";
    // Economy 6 differs in block 6's GDP forecasts only.
    for (int b = 0; b <= 5; ++b) EXPECT_EQ(DiffersFromEconomyOne(t, 6, b), none) << "economy 6, block " << b;
    // Economy 6 must differ somewhere in block 6, and only in the forecast indicators.
    auto d6 = DiffersFromEconomyOne(t, 6, 6);
    EXPECT_FALSE(d6.empty());
    for (int k : d6) EXPECT_TRUE(k >= 33 && k <= 38) << Where(6, 6, k);
    // Economy 5: no savings and fed funds lending rates (nor indicator 18) in blocks 0..2, slightly
    // different short rates in blocks 3..6 and its own forecasts in block 6.
    for (int b = 0; b <= 6; ++b) {
        // Blocks 0..2 may differ only by the three zeros, blocks 3..6 only in 12, 14 and 22, and
        // block 6 also in the forecasts 33..38.
        std::set<int> allowed = b <= 2 ? std::set<int>{18, 22, 27} : std::set<int>{12, 14, 22};
        if (b == 6) allowed.insert({33, 34, 35, 36, 37, 38});
        for (int k : DiffersFromEconomyOne(t, 5, b)) EXPECT_TRUE(allowed.count(k)) << Where(5, b, k);
        if (b <= 2) {
            for (int k : {18, 22, 27}) EXPECT_EQ(t(5, b, k), 0.0f) << Where(5, b, k);
        }
    }
    for (int b = 3; b <= 6; ++b) {
        // These three must really differ in each of blocks 3..6, not merely be allowed to.
        for (int k : {12, 14, 22}) EXPECT_NE(t(5, b, k), t(1, b, k)) << Where(5, b, k);
    }
}

TEST(ModelDataTest, EconomiesThatFollowAnother) {
    Economies t;
    // Indicators that economy 8 copies from economy 4 in every block, besides the four named
    // below.
    const int marketRates[] = {4, 5, 6, 7, 8, 9, 10, 14, 22, 27, 39};
    for (int b = 0; b <= 18; ++b) {
        // Economy 8 has economy 4's market rates, prices, reserves, loan demand and deposit growth.
        for (int k : marketRates) EXPECT_EQ(t(8, b, k), t(4, b, k)) << Where(8, b, k);
        for (int k : {ConsumerPriceIndex, NetReserves, LoanDemandIndex, DepositGrowthIndex})
            EXPECT_EQ(t(8, b, k), t(4, b, k)) << Where(8, b, k);
        // Economy 6 has economy 2's price index, deposit growth and reserve requirement.
        for (int k : {ConsumerPriceIndex, DepositGrowthIndex, ReserveRequirement})
            EXPECT_EQ(t(6, b, k), t(2, b, k)) << Where(6, b, k);
    }
    // ... and differs from economy 4 in each of these somewhere from block 7 on.
    const std::vector<std::vector<int>> groups = {{1},          {2, 3}, {33, 34, 35, 36, 37, 38},
                                                  {50, 51, 52}, {29},   {53},
                                                  {54},         {56},   {57, 58, 59, 60, 61, 62}};
    for (const auto& g : groups) {
        bool differs = false;
        for (int b = 7; b <= 17; ++b) {
            // differs becomes true once any indicator of the group differs in any of blocks 7..17;
            // after that, || skips the remaining comparisons.
            for (int k : g) differs = differs || t(8, b, k) != t(4, b, k);
        }
        EXPECT_TRUE(differs) << "economy 8 against economy 4, indicator " << g.front();
    }
    // Economy 3's blocks 7..10 repeat the GDP, market loan rates and prices of blocks 3..6.
    for (int b = 7; b <= 10; ++b) {
        // For GDP, block 7 of economy 3 holds 1950, just as block 3 does.
        for (int k : {1, 5, 6, 7, 8, 9, 10, 31}) EXPECT_EQ(t(3, b, k), t(3, b - 4, k)) << Where(3, b, k);
    }
}

// Lowest and highest of indicator k over blocks 7..17 of economy e.
std::pair<float, float> Span(const Economies& t, int e, int k) {
    // Only blocks 7..17 are spanned; blocks 0..6 and 18 are ignored.
    float lo = 1e30f, hi = -1e30f;
    for (int b = 7; b <= 17; ++b) {
        lo = std::min(lo, t(e, b, k));
        hi = std::max(hi, t(e, b, k));
    }
    return {lo, hi};
}

TEST(ModelDataTest, EachEconomyTellsItsStory) {
    Economies t;
    // Economy 1: net reserves negative in blocks 7..9 only (down to -160), deposit growth -0.5 in 9..10.
    for (int b = 7; b <= 17; ++b) {
        // Comparing two booleans requires negative reserves exactly in blocks 7..9 and -0.5
        // deposit growth exactly in blocks 9 and 10.
        EXPECT_EQ(t(1, b, NetReserves) < 0, b <= 9) << Where(1, b, NetReserves);
        EXPECT_EQ(t(1, b, DepositGrowthIndex) == -0.5f, b == 9 || b == 10) << Where(1, b, DepositGrowthIndex);
        EXPECT_GE(t(1, b, DepositGrowthIndex), -0.5f) << Where(1, b, DepositGrowthIndex);
    }
    EXPECT_EQ(Span(t, 1, NetReserves).first, -160.0f);
    // Economy 2: deposit growth negative in most blocks, down to -2.5; reserve requirement up to 0.16..0.18.
    int negative = 0;
    for (int b = 7; b <= 17; ++b) negative += t(2, b, DepositGrowthIndex) < 0;
    // 11 / 2 is integer division, giving 5, so at least 6 of the 11 blocks must show negative
    // deposit growth.
    EXPECT_GT(negative, 11 / 2);
    EXPECT_EQ(Span(t, 2, DepositGrowthIndex).first, -2.5f);
    // Economy 2's reserve requirement peaks at exactly 0.18 and is at least 0.16 in block 17.
    EXPECT_EQ(Span(t, 2, ReserveRequirement).second, 0.18f);
    EXPECT_GE(t(2, 17, ReserveRequirement), 0.16f);
    // Economy 3: large net reserves, up to 600.
    EXPECT_EQ(Span(t, 3, NetReserves).second, 600.0f);
    // Economy 4: the price/earnings ratio swings between 3.8 and 13.
    EXPECT_EQ(Span(t, 4, MarketPriceEarnings), std::make_pair(3.8f, 13.0f));
    // Economy 5: net reserves negative in blocks 7..9 (down to -190); P/E near 8.25.
    for (int b = 7; b <= 17; ++b) EXPECT_EQ(t(5, b, NetReserves) < 0, b <= 9) << Where(5, b, NetReserves);
    EXPECT_EQ(Span(t, 5, NetReserves).first, -190.0f);
    // With no exact bounds given, economy 5's P/E is only kept within 8.0..8.5.
    EXPECT_GE(Span(t, 5, MarketPriceEarnings).first, 8.0f);
    EXPECT_LE(Span(t, 5, MarketPriceEarnings).second, 8.5f);
    // Economy 7: P/E between 3.7 and 14.7; economy 8: 8.3 to 15.
    EXPECT_EQ(Span(t, 7, MarketPriceEarnings), std::make_pair(3.7048f, 14.7f));
    EXPECT_EQ(Span(t, 8, MarketPriceEarnings), std::make_pair(8.3f, 14.9668f));
}

TEST(ModelDataTest, MunicipalDefaultEventsStayInTheirRangesButInEconomiesSevenAndEight) {
    Economies t;
    // The flags record whether economies 7 and 8 ever leave the limits; they are checked only
    // after every block has been seen.
    bool outside7 = false, outside8 = false;
    for (int e = 1; e <= 8; ++e) {
        for (int b = 1; b <= 17; ++b) {
            for (int k : {57, 59, 61}) {
                // Each of indicators 57, 59 and 61 is read as a slot, with the following indicator
                // as its share.
                const float slot = t(e, b, k), share = t(e, b, k + 1);
                // Inside means a slot of 0..38 and a share of 0..0.13; only economies 1..6 are
                // held to it.
                const bool inside = slot >= 0 && slot <= 38 && share >= 0 && share <= 0.13f;
                // Economies 7 and 8 must each have at least one case with both the slot and the
                // share beyond those limits.
                if (e == 7 && slot > 38 && share > 0.13f) outside7 = true;
                if (e == 8 && slot > 38 && share > 0.13f) outside8 = true;
                if (e < 7) {
                    EXPECT_TRUE(inside) << Where(e, b, k);
                }
                // Slots must be whole numbers in every economy.
                EXPECT_EQ(slot, std::floor(slot)) << Where(e, b, k);
            }
        }
    }
    EXPECT_TRUE(outside7);
    EXPECT_TRUE(outside8);
}

// ---------------------------------------------------------------------------------------------
// Starting positions
// ---------------------------------------------------------------------------------------------

// Entry e of position p (1 or 2) as LoadStartingPosition puts it into the table.
class Positions {
  public:
    Positions() {
        auto model = std::make_unique<ModelState>();
        // The bank count is set to one before loading, and the table is then read from bank 1.
        model->gnumberofbanks = 1;
        for (int p = 1; p <= 2; ++p) {
            LoadStartingPosition(*model, p);
            // Entries 1..kStartingEntries are copied, and index 0 stays unused, so entry numbers
            // match the table.
            for (int e = 1; e <= kStartingEntries; ++e) v_[p - 1][e] = model->gstarttable(1, e).f();
        }
    }
    float operator()(int p, int e) const { return v_[p - 1][e]; }
    // Entries by what they become in quarter 1.1: items 1..600 in place, carried items 751..918
    // and dd items 1..120.
    float Item(int p, int item) const { return (*this)(p, item <= 600 ? item : item - 150); }
    // Items 751..918 sit at entries 601..768, so dd j follows at entry 768 + j: dd 1 at 769, dd
    // 120 at 888.
    float Dd(int p, int j) const { return (*this)(p, 768 + j); }

  private:
    std::array<std::array<float, kStartingEntries + 1>, 2> v_{};
};

std::string At(int p, int e) {
    return "position " + std::to_string(p) + ", entry " + std::to_string(e);
}

TEST(ModelDataTest, StartingPositionsHoldEveryGivenValue) {
    Positions s;
    // Every given value must match exactly in both positions.
    for (const auto& g : kGivenEntries) {
        EXPECT_EQ(s(1, g.e), g.p1) << At(1, g.e);
        EXPECT_EQ(s(2, g.e), g.p2) << At(2, g.e);
    }
}

TEST(ModelDataTest, StartingPositionsShareWhatTheyShareAndCountTheirDifferences) {
    Positions s;
    int equal = 0, zeroBoth = 0;
    for (int e = 1; e <= kStartingEntries; ++e) {
        equal += s(1, e) == s(2, e);
        zeroBoth += s(1, e) == 0 && s(2, e) == 0;
    }
    // 626 equal entries plus 262 differing ones make 888 in all; the 140 entries that are zero in
    // both are among the 626.
    EXPECT_EQ(equal, 626);
    EXPECT_EQ(kStartingEntries - equal, 262);
    EXPECT_EQ(zeroBoth, 140);
    // Premises, branches, capital structure, government notes, municipal market value, trust
    // business and year.quarter values are the same.
    std::vector<int> same = {17,  18,  42,  44,  46,  48,  125, 126, 127, 128,
                             131, 633, 640, 645, 648, 706, 759, 760, 761};
    for (int e = 651; e <= 657; ++e) same.push_back(e);
    for (int e : same) EXPECT_EQ(s(1, e), s(2, e)) << At(1, e);
    // Zeros of one position only.
    std::vector<int> zeroIn1 = {630, 631};
    // Entry 768 + j is dd j, so this list adds dd items such as dd 3, at entry 771, that are zero
    // in position 1 only.
    for (int j : {3, 4, 39, 45, 47, 65, 66, 67, 68, 69, 92, 93, 94, 95, 96, 97, 98, 99})
        zeroIn1.push_back(768 + j);
    for (int e : zeroIn1) {
        EXPECT_EQ(s(1, e), 0.0f) << At(1, e);
        EXPECT_NE(s(2, e), 0.0f) << At(2, e);
    }
    // Entries 582 and 848 are the reverse: set in position 1 and zero in position 2, as 848's
    // given values 0.875 and 0 show.
    for (int e : {582, 848}) {
        EXPECT_NE(s(1, e), 0.0f) << At(1, e);
        EXPECT_EQ(s(2, e), 0.0f) << At(2, e);
    }
}

TEST(ModelDataTest, StartingValuesAreShortDecimalsAndNegativeOnlyWhereDocumented) {
    Positions s;
    const std::set<int> negatives = {146, 564, 566, 600, 736, 757, 758};
    for (int p = 1; p <= 2; ++p) {
        for (int e = 1; e <= kStartingEntries; ++e) {
            const double v = s(p, e);
            EXPECT_EQ(static_cast<float>(std::round(v * 1e4) / 1e4), s(p, e)) << At(p, e);
            // The boolean equality requires every listed entry to be negative in both positions
            // and every other entry to be zero or positive.
            EXPECT_EQ(v < 0, negatives.count(e) == 1) << At(p, e) << ": " << v;
        }
    }
}

TEST(ModelDataTest, StartingPositionHasNoZeroWhereTheModelDivides) {
    Positions s;
    std::vector<int> items = {SharesIssued,         StockPrice,          TotalEquity,
                              TotalResources,       BankPremises,        NetLoans,
                              BranchIndex,          BranchesAtStart,     CapitalPolicyStock,
                              SmoothedOperatingEPS, SmoothedTotalAssets, 856};
    // Item numbers here go through Item, so 856 reads entry 706 and 867..869 read entries
    // 717..719, while everything up to 600 reads in place.
    for (int k = 387; k <= 466; ++k) items.push_back(k);  // real-estate principal slots
    for (int k = 468; k <= 547; ++k) items.push_back(k);  // their rates
    for (int k = 171; k <= 178; ++k) items.push_back(k);  // consumer slots
    for (int k = 189; k <= 192; ++k) items.push_back(k);  // note and municipal par slots
    for (int k = 203; k <= 222; ++k) items.push_back(k);
    for (int k = 265; k <= 304; ++k) items.push_back(k);
    for (int k = 813; k <= 824; ++k) items.push_back(k);
    for (int k : {100, 101, 867, 868, 869, 84, 85, 86, 87, 88, 76})
        items.push_back(k);  // bases of loan growth
    for (int p = 1; p <= 2; ++p) {
        for (int k : items) EXPECT_NE(s.Item(p, k), 0.0f) << "position " << p << ", item " << k;
        // dd 21..28 are the syndicated ladder slots summed below; each must be non-zero.
        for (int j = 21; j <= 28; ++j) EXPECT_NE(s.Dd(p, j), 0.0f) << "position " << p << ", dd " << j;
    }
}

// Sums are taken in double so that adding many floats adds no rounding of its own.
double Sum(const Positions& s, int p, std::initializer_list<int> items) {
    double t = 0;
    for (int k : items) t += s.Item(p, k);
    return t;
}

// Both ends of the range are included.
double SumRange(const Positions& s, int p, int first, int last) {
    double t = 0;
    for (int k = first; k <= last; ++k) t += s.Item(p, k);
    return t;
}

TEST(ModelDataTest, StatementsAndLaddersAddUp) {
    Positions s;
    // Sums that every statement and ladder holds; a few given totals do not add up and stand as
    // given (total securities of position 1, total equity of both, interest paid of position 2,
    // and rounding by 0.001).
    const double tol = 0.0025;
    for (int p = 1; p <= 2; ++p) {
        // Each entry pairs a given total with the sum of its parts in the same position; parts may
        // mix items, dd entries and subtractions, as for net loans.
        struct {
            const char* what;
            double total, parts;
        } sums[] = {
            {"total resources", s.Item(p, 20), Sum(s, p, {3, 4, 12, 15, 18, 19})},
            {"demand deposits", s.Item(p, 24), Sum(s, p, {83, 89, 90, 96})},
            {"time deposits", s.Item(p, 26), Sum(s, p, {104, 107, 110})},
            {"total deposits", s.Item(p, 28), Sum(s, p, {24, 26})},
            {"total liabilities", s.Item(p, 39), Sum(s, p, {24, 26, 30, 32, 34, 36, 38})},
            {"liabilities and capital", s.Item(p, 53), Sum(s, p, {39, 56})},
            {"notes and equity", s.Item(p, 56), Sum(s, p, {42, 51})},
            {"gross operating income", s.Item(p, 16), Sum(s, p, {10, 13, 14})},
            {"operating expenses", s.Item(p, 37), Sum(s, p, {21, 27, 29, 31, 33, 35, 863})},
            {"income before taxes", s.Item(p, 40), s.Item(p, 16) - s.Item(p, 37)},
            {"operating income after tax", s.Item(p, 50), s.Item(p, 40) - s.Item(p, 41)},
            {"increase in equity", s.Item(p, 54), s.Item(p, 43) - s.Item(p, 34)},
            {"total interest income", s.Item(p, 10), Sum(s, p, {5, 6, 8, 782})},
            {"loan interest", s.Item(p, 5), Sum(s, p, {102, 103, 106, 109, 112, 114}) + s.Dd(p, 19)},
            {"securities interest", s.Item(p, 6), Sum(s, p, {116, 118, 120})},
            {"deposit interest", s.Item(p, 22), Sum(s, p, {108, 111, 113})},
            {"interest paid", s.Item(p, 27), Sum(s, p, {22, 23, 115, 117})},
            {"borrowing interest", s.Item(p, 25), Sum(s, p, {115, 117})},
            {"provision", s.Item(p, 29), Sum(s, p, {63, 64, 65, 66, 67, 75}) + s.Dd(p, 13)},
            {"cash", s.Item(p, 3), Sum(s, p, {129, 132, 135})},
            {"net loans", s.Item(p, 15),
             Sum(s, p, {84, 85, 86, 87, 88, 76}) + s.Dd(p, 9) - SumRange(s, p, 762, 767) - s.Dd(p, 14)},
            {"commercial loans", s.Item(p, 596), Sum(s, p, {84, 85, 86})},
            {"capital notes", s.Item(p, 42), Sum(s, p, {153, 157, 161, 165})},
            {"common stock", s.Item(p, 44), 10 * s.Item(p, 46)},
            {"government notes", s.Item(p, 9), Sum(s, p, {126, 128})},
            {"unused commitments", s.Item(p, 138), Sum(s, p, {882, 883, 884})},
            {"real-estate ladder", s.Item(p, 87), SumRange(s, p, 387, 466)},
            {"consumer ladder", s.Item(p, 88), SumRange(s, p, 171, 178)},
            {"syndicated ladder", s.Dd(p, 9),
             [&] {
                 // The syndicated ladder is dd 21..28, entries 789..796.
                 double t = 0;
                 for (int j = 21; j <= 28; ++j) t += s.Dd(p, j);
                 return t;
             }()},
            {"syndicated roll", s.Dd(p, 9), s.Dd(p, 5) - s.Dd(p, 6) - s.Dd(p, 29) + s.Dd(p, 8)},
            {"CD ladder", s.Item(p, 110), Sum(s, p, {785, 787, 789, 792, 794, 797, 800})},
            {"1-year notes par", s.Item(p, 125), SumRange(s, p, 189, 192)},
            {"1-year notes market", s.Item(p, 126), SumRange(s, p, 199, 202)},
            {"5-year notes par", s.Item(p, 127), SumRange(s, p, 203, 222)},
            {"5-year notes market", s.Item(p, 128), SumRange(s, p, 245, 264)},
            {"municipal market value", s.Item(p, 131), SumRange(s, p, 347, 386) + SumRange(s, p, 839, 850)},
            {"letters of credit", s.Item(p, 917),
             s.Item(p, 913) + s.Item(p, 916) - s.Item(p, 914) - s.Item(p, 915)},
            {"branches", s.Item(p, 856), s.Item(p, 551)},
        };
        for (const auto& c : sums) {
            // Position 2's given interest paid is 0.566 above its given parts; it stands as given.
            if (p == 2 && std::string(c.what) == "interest paid") continue;
            EXPECT_NEAR(c.total, c.parts, tol) << "position " << p << ": " << c.what;
        }
        // The real-estate book still adds up after the first-quarter recalibration.
        double scaled = 0;
        // Slots 387..465 are each scaled by 0.484 and rounded to single precision, slot 466 is
        // added unscaled, and the total must come to item 87 less 217 within 0.02.
        for (int k = 387; k <= 465; ++k) scaled += static_cast<double>(Single(s.Item(p, k) * 0.484).f());
        scaled += s.Item(p, 466);
        EXPECT_NEAR(scaled, s.Item(p, 87) - 217.0, 0.02)
            << "position " << p << ": recalibrated real-estate book";
    }
    // Position 2's total securities alone is checked outside the loop, against items 7, 11, 126
    // and 128.
    EXPECT_NEAR(s.Item(2, 12), Sum(s, 2, {7, 11, 126, 128}), tol) << "position 2: total securities";
}

}  // namespace
}  // namespace tlx

// A value stored into a Single is read back rounded, even where the compiler vectorises the
// loop around the store. GCC 12 at -O2 vectorises this pattern (the store of a product and a sum
// that reads it back, for two slots at once) and adds the unrounded product; the build turns
// that vectoriser off, and this test fails if it is turned on again.
#include <gtest/gtest.h>

#include <memory>

#include "state/bounded_array.h"
#include "state/single.h"

namespace tlx {
namespace {

// The shape of the commercial lines of the funding loop's loan refusal: a projected payment is
// stored, then summed with two other items into next quarter's payments.
__attribute__((noipa)) void ProjectPayments(Array1<Single, 0, 20>& o) {
    for (int k = 1; k <= 3; ++k) {
        o(10 + k) = o(k) * 0.65;
        o(16 + k) = o(3 + k) + o(6 + k) + o(10 + k);
    }
}

TEST(StoredSingleTest, ASumReadsTheStoredValueRounded) {
    auto o = std::make_unique<Array1<Single, 0, 20>>();
    for (int k = 1; k <= 3; ++k) {
        (*o)(k) = 0x1.c97ad6p+9f;
        (*o)(3 + k) = 0x1.5ff91ap+9f;
        (*o)(6 + k) = 0x1.97fc08p+8f;
    }
    ProjectPayments(*o);
    const float payment = static_cast<float>(double(0x1.c97ad6p+9f) * 0.65);
    const float sum = static_cast<float>(double(0x1.5ff91ap+9f) + double(0x1.97fc08p+8f) + double(payment));
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ((*o)(10 + k).f(), payment) << k;
        EXPECT_EQ((*o)(16 + k).f(), sum) << k;
    }
    EXPECT_NE(sum, static_cast<float>(double(0x1.5ff91ap+9f) + double(0x1.97fc08p+8f) +
                                      double(0x1.c97ad6p+9f) * 0.65))
        << "the case no longer tells a rounded from an unrounded product";
}

}  // namespace
}  // namespace tlx

#pragma once
// Compares a rendered picture with its committed reference under tests/engine/render/reference/.
// Drivers differ in rounding, so the picture must match closely, not bit for bit. With
// CRASHLINE_UPDATE_REFERENCE set, the reference is rewritten and the test skipped.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace rendertest {

/// `px` is RGBA, `w` x `h`; call it last in a test (it stops the test on a missing reference).
inline void ExpectMatchesReference(const std::vector<uint8_t>& px, int w, int h, const std::string& name) {
    std::string reference = std::string(CRASHLINE_SOURCE_DIR) + "/tests/engine/render/reference/" + name;
    if (std::getenv("CRASHLINE_UPDATE_REFERENCE")) {
        stbi_write_png(reference.c_str(), w, h, 4, px.data(), w * 4);
        GTEST_SKIP() << "reference rewritten: " << reference;
    }
    int rw = 0, rh = 0, rn = 0;
    stbi_uc* ref = stbi_load(reference.c_str(), &rw, &rh, &rn, 4);
    ASSERT_TRUE(ref) << "missing reference " << reference
                     << " (run with CRASHLINE_UPDATE_REFERENCE=1 to make it)";
    if (rw != w || rh != h) {
        stbi_image_free(ref);
        FAIL() << "reference is " << rw << "x" << rh << ", the picture " << w << "x" << h;
    }
    double total = 0;
    int farOff = 0;
    for (int i = 0; i < w * h * 4; ++i) {
        if (i % 4 == 3) continue;
        int d = std::abs(static_cast<int>(px[static_cast<size_t>(i)]) - static_cast<int>(ref[i]));
        total += d;
        if (d > 40) ++farOff;
    }
    stbi_image_free(ref);
    EXPECT_LT(total / (w * h * 3), 3.0) << "mean channel difference";
    EXPECT_LT(farOff, w * h * 3 / 100) << "channels far from the reference";
}

}  // namespace rendertest

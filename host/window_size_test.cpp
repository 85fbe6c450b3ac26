#include "window_size.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace bativa::host {
namespace {

TEST(WindowSize, TheFirstSizeFitsTheWorkArea) {
    struct Case {
        WindowSize work_area;
        WindowSize frame;
        WindowSize expected;
    };
    const std::vector<Case> cases = {
        {{1920, 1040}, {16, 48}, {1200, 800}},  // room enough: the product's size
        {{1366, 728}, {16, 39}, {1200, 689}},   // a 1366 × 768 laptop less its 40 px task bar
        {{1280, 848}, {16, 48}, {1200, 800}},   // just enough
        {{1024, 738}, {0, 0}, {1024, 738}},     // no frame counted
        {{800, 600}, {16, 48}, {784, 560}},     // never below the smallest size
        {{320, 480}, {16, 48}, {360, 560}},
        {{0, 0}, {16, 48}, {1200, 800}},        // work area unknown
    };
    for (const Case& c : cases) {
        const WindowSize size = fitted_window_size(c.work_area, c.frame);
        EXPECT_EQ(size.width, c.expected.width) << c.work_area.width << "x" << c.work_area.height;
        EXPECT_EQ(size.height, c.expected.height) << c.work_area.width << "x" << c.work_area.height;
    }
}

}  // namespace
}  // namespace bativa::host

/*
 * Computes the window's first inner size one side at a time: each side is what the work area
 * leaves after the frame, capped at the preferred size and raised to the minimum.
 */
#include "window_size.hpp"

#include <algorithm>

namespace bativa::host {
namespace {

int fitted_side(int area, int frame, int preferred, int minimum) {
    if (area <= 0) return preferred;
    // The minimum wins over the work area: an area 320 wide with a 16 frame gives max(360,
    // min(1200, 304)) = 360.
    return std::max(minimum, std::min(preferred, area - frame));
}

}  // namespace

WindowSize fitted_window_size(WindowSize work_area, WindowSize frame, WindowSize preferred, WindowSize minimum) {
    return {fitted_side(work_area.width, frame.width, preferred.width, minimum.width),
            fitted_side(work_area.height, frame.height, preferred.height, minimum.height)};
}

}  // namespace bativa::host

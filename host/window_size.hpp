#pragma once
// The first size of the window: the product's size when the screen has room for it, else
// as much as the screen's work area (the screen less its task bars and panels) holds once
// the window's frame is counted, never below the smallest size the page is drawn for.
namespace bativa::host {

struct WindowSize {
    int width = 0;
    int height = 0;
};

// The inner size (the page's) the window opens with.
inline constexpr WindowSize kPreferredWindowSize{1200, 800};
// The smallest inner size.
inline constexpr WindowSize kMinimumWindowSize{360, 560};

// The inner size that fits `work_area` with `frame` (the title bar and borders the system
// adds around the inner size) counted: each side the preferred one, or what the work area
// leaves when that is smaller, and at least the minimum. A work area of 0 × 0 (unknown)
// gives the preferred size.
WindowSize fitted_window_size(WindowSize work_area, WindowSize frame, WindowSize preferred = kPreferredWindowSize,
                              WindowSize minimum = kMinimumWindowSize);

}  // namespace bativa::host

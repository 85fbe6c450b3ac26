#pragma once
// Start-up trace of the window: with BATIVA_TRACE_START=1 in the environment, each mark
// prints one line on stderr, "bativa-demarrage <Unix ms> +<ms since the first mark> <what>",
// so that a launch time taken outside the process lines up with the marks. Without the
// variable nothing is printed.
#include <string_view>

namespace bativa::host {

// Prints the mark when the trace is on; safe from any thread.
void trace_start(std::string_view what);

}  // namespace bativa::host

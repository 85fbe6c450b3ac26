#include <windows.h>

#include "platform/platform.hpp"

namespace bativa::host::platform {
namespace {

HANDLE stop_event() {
    static const HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    return event;
}

BOOL WINAPI on_console_event(DWORD) {
    SetEvent(stop_event());
    // Closing the console or the session ends the process once this handler returns:
    // give the main thread a moment to stop the server first.
    Sleep(2000);
    return TRUE;
}

}  // namespace

void hold_stop_requests() {
    stop_event();
    SetConsoleCtrlHandler(on_console_event, TRUE);
}

void wait_for_stop_request() { WaitForSingleObject(stop_event(), INFINITE); }

}  // namespace bativa::host::platform

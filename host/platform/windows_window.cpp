// The window on Windows: Microsoft Edge in application mode on the page that this
// process serves on 127.0.0.1 with the loopback bridge (the same bridge as bativa-web).
// The process ends when that window closes. Without Edge the page opens in the default
// browser and a message says so. A WebView2 window can replace this file behind the
// same interface.
#include <windows.h>

#include <iostream>
#include <string>

#include "bridge_token.hpp"
#include "platform/platform.hpp"
#include "platform/window.hpp"
#include "platform/windows_command_line.hpp"
#include "platform/windows_text.hpp"
#include "web/loopback_host.hpp"
#include "window_size.hpp"

namespace bativa::host::platform {
namespace {

namespace fs = std::filesystem;

constexpr const char* kStartupError = "Erreur au démarrage de l'application KOLVAR";
constexpr const wchar_t* kTitle = L"KOLVAR Bativa";
// The page's storage (local database, preferences) belongs to its origin, port
// included: the window always serves on this port so that the data stays the same
// from one start to the next.
constexpr std::uint16_t kWindowPort = 47810;

// The port to serve on: kWindowPort, unless BATIVA_WINDOW_PORT names another one (0: a
// free port chosen by the system, so that test runs side by side never collide).
std::optional<std::uint16_t> window_port() {
    const auto value = environment_variable(L"BATIVA_WINDOW_PORT");
    if (!value) return kWindowPort;
    if (value->empty() || value->size() > 5) return std::nullopt;
    unsigned long port = 0;
    for (wchar_t c : *value) {
        if (c < L'0' || c > L'9') return std::nullopt;
        port = port * 10 + static_cast<unsigned long>(c - L'0');
    }
    if (port > 65535) return std::nullopt;
    return static_cast<std::uint16_t>(port);
}

void show_message(const std::string& text, UINT icon) {
    MessageBoxW(nullptr, wide_text(text).c_str(), kTitle, MB_OK | icon | MB_SETFOREGROUND);
}

int startup_failure(const std::string& reason) {
    std::cerr << kStartupError << "\n" << reason << std::endl;
    show_message(std::string(kStartupError) + "\n\n" + reason, MB_ICONERROR);
    return 1;
}

std::optional<fs::path> registered_edge(HKEY root) {
    wchar_t path[MAX_PATH * 2] = {};
    DWORD size = sizeof path;
    if (RegGetValueW(root, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\msedge.exe", nullptr,
                     RRF_RT_REG_SZ, nullptr, path, &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return fs::path(path);
}

// Microsoft Edge as registered with the system, else in its usual folders.
std::optional<fs::path> find_edge() {
    std::vector<fs::path> candidates;
    for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
        if (auto path = registered_edge(root)) candidates.push_back(*path);
    }
    for (const wchar_t* variable : {L"ProgramFiles(x86)", L"ProgramFiles", L"LOCALAPPDATA"}) {
        if (auto folder = folder_variable(variable)) {
            candidates.push_back(*folder / L"Microsoft" / L"Edge" / L"Application" / L"msedge.exe");
        }
    }
    for (const fs::path& candidate : candidates) {
        std::error_code ignored;
        if (fs::is_regular_file(candidate, ignored)) return candidate;
    }
    return std::nullopt;
}

// Edge's first window size ("--window-size" counts the frame): the product's inner size,
// or what the primary monitor's work area (the screen less the task bar) holds. The
// frame is that of an ordinary window at the system's metrics.
std::wstring edge_window_size() {
    RECT area{};
    WindowSize work{};
    if (SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0))
        work = {static_cast<int>(area.right - area.left), static_cast<int>(area.bottom - area.top)};
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
    const WindowSize border{static_cast<int>(frame.right - frame.left), static_cast<int>(frame.bottom - frame.top)};
    const WindowSize inner = fitted_window_size(work, border);
    return L"--window-size=" + std::to_wstring(inner.width + border.width) + L"," +
           std::to_wstring(inner.height + border.height);
}

// Starts Edge in application mode inside a job and returns once every process of the
// job has ended (Edge may hand over to a process of its own); closing the job ends
// whatever is left of it when this process stops.
bool run_edge(const fs::path& edge, const std::string& address, const fs::path& profile) {
    std::wstring line = command_line({
        edge.wstring(),
        L"--app=" + wide_text(address),
        L"--user-data-dir=" + profile.wstring(),
        edge_window_size(),
        L"--no-first-run",
        L"--no-default-browser-check",
    });
    const HANDLE job = CreateJobObjectW(nullptr, nullptr);
    const HANDLE port = CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 1);
    if (job == nullptr || port == nullptr) return false;
    JOBOBJECT_ASSOCIATE_COMPLETION_PORT association{job, port};
    SetInformationJobObject(job, JobObjectAssociateCompletionPortInformation, &association, sizeof association);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr,
                        &startup, &process)) {
        CloseHandle(port);
        CloseHandle(job);
        return false;
    }
    AssignProcessToJobObject(job, process.hProcess);
    ResumeThread(process.hThread);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);

    // The job reports its last process gone; its process count is read as well, once a
    // second, for systems that do not send that report.
    for (;;) {
        DWORD message = 0;
        ULONG_PTR key = 0;
        LPOVERLAPPED overlapped = nullptr;
        if (GetQueuedCompletionStatus(port, &message, &key, &overlapped, 1000) &&
            message == JOB_OBJECT_MSG_ACTIVE_PROCESS_ZERO) {
            break;
        }
        JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting{};
        if (QueryInformationJobObject(job, JobObjectBasicAccountingInformation, &accounting, sizeof accounting,
                                      nullptr) &&
            accounting.ActiveProcesses == 0) {
            break;
        }
    }
    CloseHandle(job);
    CloseHandle(port);
    return true;
}

}  // namespace

int run_main_window(int&, char**&, const WindowOptions& options) {
    const auto token = new_bridge_token();
    if (!token) return startup_failure("Source aléatoire du système illisible");
    const auto port = window_port();
    if (!port) return startup_failure("BATIVA_WINDOW_PORT n'est pas un numéro de port (0 à 65535)");
    std::string error;
    const auto server = web::LoopbackServer::start(
        {.commands = options.commands, .assets = options.assets, .port = *port, .token = *token}, error);
    if (!server) {
        return startup_failure("Le port local " + std::to_string(*port) +
                               " est occupé (KOLVAR Bativa est peut-être déjà ouvert) : " + error);
    }
    std::cout << "KOLVAR Bativa : " << server->address() << std::endl;
    if (const auto edge = find_edge()) {
        std::error_code ignored;
        fs::create_directories(options.profile_folder, ignored);
        if (run_edge(*edge, server->address(), options.profile_folder / L"Edge")) return 0;
    }
    if (auto failure = open_with_default_handler(server->address())) {
        return startup_failure("Aucun navigateur ne peut afficher l'application : " + *failure);
    }
    show_message(
        "Microsoft Edge est introuvable : KOLVAR Bativa s'est ouvert dans votre navigateur par défaut.\n\n"
        "Laissez cette fenêtre ouverte pendant que vous travaillez ; cliquez sur OK pour fermer l'application.",
        MB_ICONINFORMATION);
    return 0;
}

}  // namespace bativa::host::platform

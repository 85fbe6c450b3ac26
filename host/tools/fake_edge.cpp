// A stand-in for Microsoft Edge in the test of bativa.exe under Wine: started as Edge
// would be (--app=<address> --user-data-dir=<folder> …), it loads the page and calls
// one host command through the bridge with the token of the address, as the page
// does, writes what it saw (and the window size it was asked for, beside the screen's
// work area) into rapport.txt of its profile folder, and exits. A window
// program, as Edge is: a console program started by bativa.exe would get a console host
// that Wine keeps in the job after the program has ended.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

// One HTTP request to 127.0.0.1:`port`; the whole answer, "" when it fails.
std::string ask(int port, const std::string& request) {
    const SOCKET socket = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<u_short>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string answer;
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        ::send(socket, request.data(), static_cast<int>(request.size()), 0) == static_cast<int>(request.size())) {
        char buffer[65536];
        for (int n; (n = ::recv(socket, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, static_cast<std::size_t>(n));
    }
    ::closesocket(socket);
    return answer;
}

std::string status_line(const std::string& answer) { return answer.substr(0, answer.find("\r\n")); }

}  // namespace

int main(int argc, char** argv) {
    std::string app;
    std::string profile;
    std::string size;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.starts_with("--app=")) app = argument.substr(6);
        if (argument.starts_with("--user-data-dir=")) profile = argument.substr(16);
        if (argument.starts_with("--window-size=")) size = argument.substr(14);
    }
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    WSADATA data{};
    if (app.empty() || profile.empty() || WSAStartup(MAKEWORD(2, 2), &data) != 0) return 2;
    // http://127.0.0.1:PORT/#jeton=TOKEN
    const std::size_t colon = app.find(':', 7);
    const int port = std::stoi(app.substr(colon + 1));
    const std::string token = app.substr(app.find("#jeton=") + 7);

    const std::string page = ask(port, "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    const std::string body = R"({"command":"etat_serveur_wifi","args":{}})";
    const std::string bridge = ask(port, "POST /bridge HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Bridge-Token: " + token +
                                             "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
    std::filesystem::create_directories(profile);  // as Edge makes its profile folder
    std::ofstream report(profile + "\\rapport.txt", std::ios::binary);  // lines end in \n
    report << "adresse " << app << "\n"
           << "page " << status_line(page) << (page.find("__KOLVAR_HOTE__") != std::string::npos ? " pont" : "")
           << "\n"
           << "commande " << status_line(bridge) << (bridge.find("\"ok\":true") != std::string::npos ? " ok" : "")
           << "\n"
           << "taille " << size << "\n"
           << "zone " << (area.right - area.left) << "," << (area.bottom - area.top) << "\n";
    return 0;
}

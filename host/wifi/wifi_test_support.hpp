#pragma once
// Helpers of the Wi-Fi server tests: an environment with a clock the test moves, a
// temporary LOCALAPPDATA and a loopback address; embedded assets; a snapshot with one
// account per case; a raw HTTP client on 127.0.0.1.
#ifdef _WIN32
#include <process.h>
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "embedded_asset.hpp"
#include "host_result.hpp"
#include "wifi/http_request.hpp"
#include "wifi/request_router.hpp"
#include "wifi/server_state.hpp"
#include "wifi/text_rules.hpp"
#include "wifi/wifi_environment.hpp"

namespace bativa::wifi::testing {

// The few socket calls whose names differ between POSIX and Winsock. Sockets are held
// as int: Winsock's handles fit in 32 bits.
#ifdef _WIN32
using socklen_t = int;
inline constexpr int kNoSignal = 0;
inline constexpr int kShutWrite = SD_SEND;
inline int close_socket(int fd) { return ::closesocket(static_cast<SOCKET>(fd)); }
inline int poll_socket(int fd, int milliseconds) {
    WSAPOLLFD watched{static_cast<SOCKET>(fd), POLLRDNORM, 0};
    return ::WSAPoll(&watched, 1, milliseconds);
}
inline int open_socket(int type) {
    static const bool started = [] {
        WSADATA data{};
        return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    if (!started) return -1;
    const SOCKET socket = ::socket(AF_INET, type, 0);
    return socket == INVALID_SOCKET ? -1 : static_cast<int>(socket);
}
inline int process_id() { return ::_getpid(); }
#else
inline constexpr int kNoSignal = MSG_NOSIGNAL;
inline constexpr int kShutWrite = SHUT_WR;
inline int close_socket(int fd) { return ::close(fd); }
inline int poll_socket(int fd, int milliseconds) {
    pollfd watched{fd, POLLIN, 0};
    return ::poll(&watched, 1, milliseconds);
}
inline int open_socket(int type) { return ::socket(AF_INET, type, 0); }
inline int process_id() { return ::getpid(); }
#endif

inline constexpr std::uint64_t kStartMs = 1767225600000;  // 2026-01-01T00:00:00.000Z

// A folder under the system's temporary folder, removed with its content at the end.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::random_device random;
        m_path = std::filesystem::temp_directory_path() /
                 ("bativa-wifi-test-" + std::to_string(process_id()) + "-" + std::to_string(random()));
        std::filesystem::create_directories(m_path);
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// The environment of a test: the clock reads `clock` (the test moves it), the state file
// goes under `app_data` when set, tokens come from a counter, the address is loopback.
struct TestEnvironment {
    std::shared_ptr<std::atomic<std::uint64_t>> clock = std::make_shared<std::atomic<std::uint64_t>>(kStartMs);
    std::shared_ptr<std::optional<std::filesystem::path>> app_data =
        std::make_shared<std::optional<std::filesystem::path>>();
    std::shared_ptr<WifiEnvironment> environment = std::make_shared<WifiEnvironment>();

    TestEnvironment() {
        auto clock_ref = clock;
        auto folder = app_data;
        auto counter = std::make_shared<std::atomic<std::uint64_t>>(0);
        environment->now_ms = [clock_ref] { return clock_ref->load(); };
        environment->local_app_data = [folder] { return *folder; };
        environment->random_bytes = [counter](std::span<std::uint8_t> out) {
            std::uint64_t value = ++*counter * 0x9E3779B97F4A7C15ULL;
            for (std::size_t i = 0; i < out.size(); ++i) {
                out[i] = static_cast<std::uint8_t>(value >> ((i % 8) * 8));
                if (i % 8 == 7) value = value * 6364136223846793005ULL + 1442695040888963407ULL;
            }
            return true;
        };
        environment->probe_address = [] { return std::string("127.0.0.1"); };
    }
    void advance(std::uint64_t ms) { *clock += ms; }
    std::uint64_t now() const { return clock->load(); }
};

// Embedded assets of the tests: a page with a </head>, a script, a wasm file and an icon.
struct TestAssets {
    std::map<std::string, std::pair<std::string, std::string>, std::less<>> files = {
        {"index.html", {"text/html; charset=utf-8", "<html><head><title>KOLVAR</title></head><body></body></html>"}},
        {"app.js", {"application/javascript; charset=utf-8", "console.log('app');"}},
        {"core/bativa_core.wasm", {"application/wasm", std::string("\0asm\x01\0\0\0", 8)}},
        {"icones/dossier.svg", {"image/svg+xml", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>"}},
    };

    host::AssetLookup lookup() const {
        return [this](std::string_view path) -> std::optional<host::EmbeddedAsset> {
            const auto found = files.find(path);
            if (found == files.end()) return std::nullopt;
            const std::string& bytes = found->second.second;
            return host::EmbeddedAsset{found->first, found->second.first,
                                       {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}};
        };
    }
};

inline std::string hash_of(char digit) { return std::string(64, digit); }

// An account of the test snapshot.
inline Json account(std::string id, std::string identifiant, std::string role, bool actif = true) {
    return Json{{"id", std::move(id)},
                {"identifiant", std::move(identifiant)},
                {"nom_complet", "Nom " + role},
                {"role", std::move(role)},
                {"actif", actif},
                {"sel_hex", std::string(32, 'a')},
                {"pin_hash_hex", hash_of('1')},
                {"premier_acces", false}};
}

// The snapshot of the tests: one account per role (the owner without a password, the
// others with one), a deactivated account, a first-access account, invitations in every
// status, one table with a record at version 3, one tombstone.
inline Json test_snapshot(std::uint64_t now_ms = kStartMs) {
    Json comptes = Json::array();
    comptes.push_back(account("c-prop", "patron", "proprietaire"));
    Json gestionnaire = account("c-gest", "gestion", "gestionnaire");
    gestionnaire["mot_de_passe_hash_hex"] = hash_of('2');
    comptes.push_back(gestionnaire);
    Json operateur = account("c-oper", "awa", "operateur");
    operateur["mot_de_passe_hash_hex"] = hash_of('2');
    comptes.push_back(operateur);
    comptes.push_back(account("c-lect", "lecteur1", "lecteur"));
    comptes.push_back(account("c-off", "parti", "operateur", false));
    Json nouveau = account("c-new", "Élodie", "operateur");
    nouveau["mot_de_passe_hash_hex"] = hash_of('3');
    nouveau["premier_acces"] = true;
    comptes.push_back(nouveau);
    Json sans_role = account("c-norole", "ÖMER", "x");
    sans_role.erase("role");
    comptes.push_back(sans_role);

    auto invitation = [&](std::string code, std::string owner, std::string name, std::string statut,
                          Json expire) {
        return Json{{"code", std::move(code)},     {"collaborateur_id", std::move(owner)},
                    {"identifiant", std::move(name)}, {"nom_complet", "Invité"},
                    {"statut", std::move(statut)}, {"expire_le_ms", std::move(expire)}};
    };
    Json invitations = Json::array();
    invitations.push_back(invitation("123456", "c-new", "élodie", "active", now_ms + 900000));
    invitations.push_back(invitation("222222", "c-oper", "awa", "consommee", now_ms + 900000));
    invitations.push_back(invitation("333333", "c-oper", "awa", "annulee", now_ms + 900000));
    invitations.push_back(invitation("444444", "c-oper", "awa", "active", now_ms - 1));
    invitations.push_back(invitation("555555", "c-inconnu", "inconnu", "active", now_ms + 900000));
    invitations.push_back(invitation("666666", "c-off", "parti", "active", now_ms + 900000));
    invitations.push_back(invitation("777777", "c-oper", "awa", "reservee", 0));
    invitations.push_back(invitation("888888", "autre-id", "AWA", "active", nullptr));

    return Json{{"app_nom", "KOLVAR Bativa"},
                {"app_version", "1.0.1"},
                {"identifiant_paquet", "com.kolvar.bativa"},
                {"structure", {{"nomOrganisme", "Maçonnerie Diallo"}}},
                {"comptes", comptes},
                {"invitations", invitations},
                {"tables",
                 {{"chantiers_maconnerie",
                   Json::array({Json{{"id", "r1"},
                                     {"nom", "Villa"},
                                     {"version_enregistrement", 3},
                                     {"cree_le", "2025-12-01T08:00:00.000Z"}}})},
                  {"equipe_manoeuvres", Json::array()}}},
                {"tombstones", Json::array({Json{{"table", "chantiers_maconnerie"},
                                                 {"id", "gone"},
                                                 {"deleted_at", "2025-12-02T08:00:00.000Z"},
                                                 {"deleted_by", "patron"}}})}};
}

// A request as the front hands it to the routes (from no particular address).
inline Request make_request(std::string method, std::string path, std::string body = {}, std::string token = {},
                            std::string query = {}) {
    return Request{std::move(method), std::move(path), std::move(query), std::move(token), std::move(body), {}};
}

// The status and JSON body of an API answer.
struct ApiAnswer {
    int status = 0;
    Json body;
};

inline ApiAnswer answer_of(const Response& response) {
    std::string text;
    for (const std::string_view piece : response.body) text += piece;
    return {response.status, Json::parse(text, nullptr, false)};
}

// ---- Raw client on 127.0.0.1 ----

// A connection to 127.0.0.1:`port` from the loopback address `from` (127.0.0.1 by
// default; the whole 127.0.0.0/8 block is local, so other addresses act as other
// clients); -1 when refused.
inline int connect_loopback(std::uint16_t port, const char* from = "127.0.0.1") {
    const int fd = open_socket(SOCK_STREAM);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, from, &local.sin_addr);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        close_socket(fd);
        return -1;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close_socket(fd);
        return -1;
    }
    return fd;
}

inline bool send_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const auto n = ::send(fd, bytes.data(), static_cast<int>(bytes.size()), kNoSignal);
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Everything the server sends until it closes (or `limit_ms` passes).
inline std::string read_all(int fd, int limit_ms = 20000) {
    std::string received;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
    char buffer[65536];
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) break;
        if (poll_socket(fd, static_cast<int>(left)) <= 0) break;
        const auto n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        received.append(buffer, static_cast<std::size_t>(n));
    }
    return received;
}

// Sends raw bytes on a new connection from `from` and returns everything received.
inline std::string round_trip(std::uint16_t port, std::string_view bytes, bool close_sending = true,
                              const char* from = "127.0.0.1") {
    const int fd = connect_loopback(port, from);
    if (fd < 0) return "<no connection>";
    send_all(fd, bytes);
    if (close_sending) ::shutdown(fd, kShutWrite);
    std::string received = read_all(fd);
    close_socket(fd);
    return received;
}

// An HTTP answer split into its parts.
struct HttpAnswer {
    std::string head;   // status line and header lines, without the blank line
    int status = 0;
    std::string body;
    Json json() const { return Json::parse(body, nullptr, false); }
};

inline HttpAnswer split_answer(const std::string& raw) {
    HttpAnswer answer;
    const std::size_t blank = raw.find("\r\n\r\n");
    if (blank == std::string::npos) return answer;
    answer.head = raw.substr(0, blank);
    answer.body = raw.substr(blank + 4);
    if (answer.head.size() > 12) answer.status = std::atoi(answer.head.substr(9, 3).c_str());
    return answer;
}

inline HttpAnswer http(std::uint16_t port, std::string_view method, std::string_view target,
                       std::string_view body = {}, std::string_view token = {}, const char* from = "127.0.0.1") {
    std::string request = std::string(method) + " " + std::string(target) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (!token.empty()) request += "Authorization: Bearer " + std::string(token) + "\r\n";
    if (!body.empty()) request += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    request += "\r\n";
    request += body;
    return split_answer(round_trip(port, request, true, from));
}

// Reads a status record or pull result returned by a host command as JSON text.
inline Json result_json(const host::HostResult& result) {
    if (!result.ok || !result.value.is_string()) return Json();
    return Json::parse(result.value.get<std::string>(), nullptr, false);
}

}  // namespace bativa::wifi::testing

#include "wifi/shared_data.hpp"

namespace bativa::wifi::testing {

// A server state without sockets: routes are called as the front calls them.
class RouteFixture : public ::testing::Test {
protected:
    TestEnvironment env;
    TestAssets assets;
    ServerContext context{assets.lookup(), env.environment};

    void SetUp() override { push(test_snapshot()); }

    void push(const Json& snapshot) {
        PreparedSnapshot prepared = prepare_snapshot(snapshot);
        std::lock_guard lock(context.mutex);
        apply_snapshot(context.data, std::move(prepared));
    }

    ApiAnswer call(std::string method, std::string path, const Json& body = nullptr, std::string token = {},
                   std::string query = {}) {
        const std::string text = body.is_null() ? std::string() : body.dump();
        return answer_of(route_request(make_request(std::move(method), std::move(path), text, std::move(token),
                                                    std::move(query)),
                                       context));
    }

    // Signs in with the test credentials of the account (PIN hash of '1's, password
    // hash of '2's); the token, or "" when refused.
    std::string sign_in(const std::string& identifiant, Json extra = Json::object()) {
        Json body = {{"identifiant", identifiant}, {"pin_hash_hex", hash_of('1')},
                     {"mot_de_passe_hash_hex", hash_of('2')}};
        for (auto& [key, value] : extra.items()) body[key] = value;
        const ApiAnswer answer = call("POST", "/api/wifi/login", body);
        return answer.status == 200 ? answer.body.value("token", "") : "";
    }

    Json mutate(const std::string& token, const Json& body, int* status = nullptr) {
        const ApiAnswer answer = call("POST", "/api/wifi/mutate", body, token);
        if (status != nullptr) *status = answer.status;
        return answer.body;
    }

    ServerData& data() { return context.data; }
};

}  // namespace bativa::wifi::testing

#include "wifi/wifi_server.hpp"

namespace bativa::wifi::testing {

// A port that was free a moment ago (bound on 0.0.0.0 by the system, then released).
inline std::uint16_t free_port() {
    const int fd = open_socket(SOCK_STREAM);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = 0;
    ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close_socket(fd);
    return ntohs(address.sin_port);
}

// A socket listening on 0.0.0.0:`port`, as another program would hold it; -1 when the
// port is in use.
inline int hold_port(std::uint16_t port) {
    const int fd = open_socket(SOCK_STREAM);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(port);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 4) != 0) {
        close_socket(fd);
        return -1;
    }
    return fd;
}

// A first port of `count` consecutive ports all held by the test (the sockets in `held`);
// 0 when no such block was found.
inline std::uint16_t hold_port_block(int count, std::vector<int>& held) {
    std::mt19937 random(std::random_device{}());
    for (int attempt = 0; attempt < 50; ++attempt) {
        const auto first = static_cast<std::uint16_t>(20000 + random() % 10000);
        std::vector<int> sockets;
        for (int i = 0; i < count; ++i) {
            const int fd = hold_port(static_cast<std::uint16_t>(first + i));
            if (fd < 0) break;
            sockets.push_back(fd);
        }
        if (static_cast<int>(sockets.size()) == count) {
            held.insert(held.end(), sockets.begin(), sockets.end());
            return first;
        }
        for (const int fd : sockets) close_socket(fd);
    }
    return 0;
}

// A running server on a loopback-only environment, started with the test snapshot.
class ServerFixture : public ::testing::Test {
protected:
    TestEnvironment env;
    TestAssets assets;
    std::unique_ptr<WifiServer> server;
    std::uint16_t port = 0;

    void SetUp() override { start(); }
    void TearDown() override {
        if (server) server->arreter_serveur_wifi(Json::object());
    }

    void start(std::uint16_t requested = 0, const Json& snapshot = test_snapshot()) {
        if (!server) server = std::make_unique<WifiServer>(assets.lookup(), env.environment);
        const host::HostResult result = server->demarrer_serveur_wifi(
            Json{{"port", requested != 0 ? requested : free_port()}, {"snapshotJson", snapshot.dump()}});
        ASSERT_TRUE(result.ok) << result.error;
        port = result_json(result)["port"];
    }

    Json status() { return result_json(server->etat_serveur_wifi(Json::object())); }

    std::string sign_in(const std::string& identifiant) {
        const Json body = {{"identifiant", identifiant}, {"pin_hash_hex", hash_of('1')},
                           {"mot_de_passe_hash_hex", hash_of('2')}};
        return http(port, "POST", "/api/wifi/login", body.dump()).json().value("token", "");
    }
};

}  // namespace bativa::wifi::testing

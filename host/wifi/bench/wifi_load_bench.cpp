// Load benchmark of the Wi-Fi server on 127.0.0.1. The server runs in a child process,
// bativa_wifi_bench_server of the Linux build or of the Windows build under Wine (its
// CPU time is read from /proc) with a snapshot of 5,000 records, pushed again by
// the host side every 2 s (with a pull before each push). 20 clients each read the
// snapshot and send one mutation every 400 ms (the collaborators' 4 s cycle, ten times
// faster); then the same clients read the snapshot back to back. Then nginx (when installed)
// serves the same snapshot body as a static file to the same 20 clients, and the
// requests/s of both are compared (reads only, our server measured alone as well). Finally 200 silent
// connections are opened from 127.0.0.2 (the server closes those past its cap per address at once) and
// the latency of ordinary requests from 127.0.0.1 is measured beside them.
//
// bativa_wifi_bench --serveur [LAUNCHER --serveur] SERVER_PROGRAM [--seconds N] [--clients N]
//                   [--records N] [--period-ms N] [--nginx PATH] [--state-file oui|non]
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using Clock = std::chrono::steady_clock;
using Json = nlohmann::json;
namespace fs = std::filesystem;

// server collects every --serveur word in order, a launcher first when one is given. The other
// fields are the defaults the usage line lists.
struct Options {
    std::vector<std::string> server;  // the server program, after its launcher
    int seconds = 10;
    int clients = 20;
    int records = 5000;
    int period_ms = 400;
    bool state_file = true;
    std::string nginx = "/usr/sbin/nginx";
};

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// ---- A minimal HTTP/1.1 client: one request per connection, read until closed ----

struct Reply {
    // Stays 0 when the connection fails or the answer is shorter than 13 bytes, and run_load
    // counts that as a failure.
    int status = 0;
    std::string body;         // kept only when asked for
    std::size_t received = 0;  // bytes of the whole answer
};

// One request on a new connection; the answer is read until the server closes. The body
// is kept only when `keep_body` (the load phases only count bytes, so that the clients'
// own work stays small beside the server's).
Reply request(std::uint16_t port, const std::string& method, const std::string& target, const std::string& body = {},
              const std::string& token = {}, bool keep_body = true) {
    Reply reply;
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return reply;
    }
    // Connection: close makes the server end the answer by closing, which is what the read loop
    // below waits for.
    std::string text = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
    // The token is sent only when given, so the login calls in main go out without it.
    if (!token.empty()) text += "Authorization: Bearer " + token + "\r\n";
    // Content-Length is sent only for a non-empty body, so a bodiless POST carries none.
    if (!body.empty()) text += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    text += "\r\n" + body;
    std::size_t sent = 0;
    // The loop allows for partial sends. MSG_NOSIGNAL turns a closed peer into an error return
    // instead of a SIGPIPE that would end the benchmark.
    while (sent < text.size()) {
        const ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
    }
    std::string head;
    // A 262,144-byte (1 << 18) buffer per client thread, reused across requests so the load phases
    // allocate nothing per read.
    thread_local std::vector<char> buffer(1 << 18);
    for (;;) {
        const ssize_t n = ::recv(fd, buffer.data(), buffer.size(), 0);
        if (n <= 0) break;
        // Without keep_body, only the reads that start before 64 bytes have arrived are kept,
        // enough for the status line. The first read is always kept whole, even at 200,000 bytes,
        // because received is still 0.
        if (reply.received < 64 || keep_body) head.append(buffer.data(), static_cast<std::size_t>(n));
        reply.received += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // "HTTP/1.1 " is 9 characters, so atoi reads the status code that follows, e.g. 200.
    if (head.size() > 12) reply.status = std::atoi(head.c_str() + 9);
    const std::size_t blank = head.find("\r\n\r\n");
    // The body is what follows the first blank line, and only when it was kept.
    if (keep_body && blank != std::string::npos) reply.body = head.substr(blank + 4);
    return reply;
}

// Binds to port 0 on loopback, reads back the port the system assigned, and closes, leaving that
// number for the child server to bind.
std::uint16_t free_port() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// ---- The data ----

std::string snapshot_text(int records) {
    // Records are dealt round-robin over the five tables (i % 5), so 5,000 records give 1,000 per
    // table. montant = 150000 + (i * 7919) % 2000000, e.g. i = 1 gives 157919.
    Json tables = Json::object();
    const char* names[] = {"chantiers_maconnerie", "devis_recus", "livraisons_materiaux", "pointages_equipe",
                           "outillage_caisse"};
    for (int i = 0; i < records; ++i) {
        const std::string id = "rec-" + std::to_string(i);
        tables[names[i % 5]].push_back(Json{{"id", id},
                                            {"code", "BTV-" + std::to_string(100000 + i)},
                                            {"client", "Client n°" + std::to_string(i % 300)},
                                            {"quartier", "Quartier Sacré-Cœur " + std::to_string(i % 17)},
                                            {"montant", 150000 + (i * 7919) % 2000000},
                                            {"avance", (i * 104729) % 500000},
                                            {"date_debut", "12/03/2026"},
                                            {"statut", i % 3 == 0 ? "En cours" : "Terminé"},
                                            {"observations", "Parpaings de 15, dalle de 12 cm, chaînage."},
                                            {"op_uuid", "00000000-0000-4000-8000-" + std::to_string(100000000000 + i)},
                                            {"version_enregistrement", 1 + i % 4},
                                            {"cree_le", "2026-03-12T08:00:00.000Z"},
                                            {"modifie_le", "2026-03-12T09:30:00.000Z"},
                                            {"est_exemple", false},
                                            {"est_formation", false}});
    }
    // main logs in with this account's identifiant and pin_hash_hex, so the two places must carry
    // the same values.
    Json comptes = Json::array({Json{{"id", "c-g"},
                                     {"identifiant", "gestion"},
                                     {"nom_complet", "Gestionnaire"},
                                     {"role", "gestionnaire"},
                                     {"actif", true},
                                     {"sel_hex", std::string(32, 'a')},
                                     {"pin_hash_hex", std::string(64, '1')},
                                     {"premier_acces", false}}});
    return Json{{"app_nom", "KOLVAR Bativa"},
                {"app_version", "1.0.1"},
                {"identifiant_paquet", "com.kolvar.bativa"},
                {"structure", {{"nomOrganisme", "Maçonnerie Diallo"}}},
                {"comptes", comptes},
                {"invitations", Json::array()},
                {"tables", tables},
                {"tombstones", Json::array()}}
        .dump();
}

// ---- The server in a child process ----

struct Child {
    // A default Child (pid -1, port 0) is returned when the pipe cannot be made; main treats port
    // 0 as a failed start.
    pid_t pid = -1;
    std::uint16_t port = 0;
};

// Starts the server program (`launcher` words in front of it, for Wine) with the
// snapshot written to a file; its port is the first line it prints.
Child start_server_process(const std::vector<std::string>& command, const std::string& snapshot,
                           const fs::path& work, const std::optional<fs::path>& app_data) {
    const fs::path snapshot_file = work / "instantane.json";
    std::ofstream(snapshot_file, std::ios::binary) << snapshot;
    std::vector<std::string> words = command;
    // Arguments are appended in the order the bench server expects: PORT, the snapshot file, then
    // the state folder when given.
    words.push_back(std::to_string(free_port()));
    words.push_back(snapshot_file.string());
    if (app_data) words.push_back(app_data->string());
    int output[2];
    if (::pipe(output) != 0) return {};
    const pid_t pid = ::fork();
    // In the child, stdout goes to the pipe. execv takes argv[0] as a path without searching PATH,
    // so the first --serveur word must be a path; _exit(127) follows a failed exec.
    if (pid == 0) {
        ::dup2(output[1], STDOUT_FILENO);
        ::close(output[0]);
        ::close(output[1]);
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(output[1]);
    Child child;
    child.pid = pid;
    std::string line;
    char c = 0;
    while (::read(output[0], &c, 1) == 1 && c != '\n') line += c;
    child.port = static_cast<std::uint16_t>(std::atoi(line.c_str()));
    ::close(output[0]);
    return child;
}

double cpu_seconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // Fields are split after the last ')' because the command name in parentheses can contain
    // spaces.
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::vector<std::string> fields;
    std::size_t at = close + 2;
    while (at < text.size()) {
        const std::size_t space = text.find(' ', at);
        fields.push_back(text.substr(at, space - at));
        if (space == std::string::npos) break;
        at = space + 1;
    }
    // The split starts at the state field (field 3 of the file), so fields[11] and fields[12] are
    // fields 14 and 15, utime and stime. An unreadable or short file gives 0.
    if (fields.size() < 13) return 0;
    const double ticks = std::stod(fields[11]) + std::stod(fields[12]);  // utime, stime
    // Clock ticks divided by ticks per second give seconds of user plus system CPU.
    return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// ---- Load phases ----

struct LoadResult {
    long reads = 0;
    long failures = 0;
    std::vector<double> mutate_ms;
    double seconds = 0;
};

// Every client reads `target`, then (when `mutate`) sends one mutation, then waits for
// the rest of `period_ms` (0: no wait), until `seconds` have passed.
LoadResult run_load(std::uint16_t port, const std::string& target, const std::vector<std::string>& tokens,
                    int seconds, bool mutate, int period_ms = 0) {
    LoadResult result;
    std::atomic<long> reads{0};
    std::atomic<long> failures{0};
    // One vector per client, so threads record latencies without locking; they are merged after
    // the join.
    std::vector<std::vector<double>> latencies(tokens.size());
    const auto start = Clock::now();
    const auto end = start + std::chrono::seconds(seconds);
    std::vector<std::thread> clients;
    for (std::size_t c = 0; c < tokens.size(); ++c) {
        clients.emplace_back([&, c] {
            long n = 0;
            // Clients start spread over the period, as devices do.
            auto next = start + std::chrono::milliseconds(period_ms * static_cast<long>(c) /
                                                          static_cast<long>(tokens.size()));
            while (Clock::now() < end) {
                std::this_thread::sleep_until(next);
                // next advances on a fixed schedule rather than from when a cycle ended, so a
                // cycle that overruns is followed by cycles without sleep until the schedule
                // catches up.
                next += std::chrono::milliseconds(period_ms);
                const Reply snapshot = request(port, "GET", target, {}, tokens[c], false);
                // A read counts only with status 200 and more than 1,000 bytes, so short error
                // answers count as failures.
                if (snapshot.status == 200 && snapshot.received > 1000) {
                    ++reads;
                } else {
                    ++failures;
                }
                if (!mutate) continue;
                const Json body = {{"type", "upsert"},
                                   {"table", "chantiers_maconnerie"},
                                   {"op_uuid", "bench-" + std::to_string(c) + "-" + std::to_string(++n)},
                                   {"record", {{"id", "bench-" + std::to_string(c)}, {"montant", n}}}};
                const auto sent = Clock::now();
                const Reply changed = request(port, "POST", "/api/wifi/mutate", body.dump(), tokens[c], false);
                // Measured around the whole request, connect included, and recorded even when the
                // status is not 200.
                latencies[c].push_back(ms_since(sent));
                if (changed.status != 200) ++failures;
            }
        });
    }
    for (std::thread& client : clients) client.join();
    result.seconds = ms_since(start) / 1000.0;
    result.reads = reads.load();
    result.failures = failures.load();
    for (const auto& list : latencies) result.mutate_ms.insert(result.mutate_ms.end(), list.begin(), list.end());
    std::sort(result.mutate_ms.begin(), result.mutate_ms.end());
    return result;
}

double percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    // Nearest rank, rounded: with 100 samples, p 0.99 gives index 0.99 * 99 + 0.5 = 98.51,
    // truncated to 98; p 0.5 gives 50.
    const auto index = static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(index, sorted.size() - 1)];
}

// nginx serving `body` as /snapshot.json on 127.0.0.1; the pid, or -1.
pid_t start_nginx(const std::string& nginx, const fs::path& folder, const std::string& body, std::uint16_t port) {
    fs::create_directories(folder / "www");
    fs::create_directories(folder / "logs");
    std::ofstream(folder / "www" / "snapshot.json", std::ios::binary) << body;
    // "daemon off" keeps nginx in the foreground, so the forked pid is the master process that
    // main later signals and waits for.
    std::ofstream(folder / "nginx.conf")
        << "worker_processes auto;\ndaemon off;\npid " << (folder / "nginx.pid").string() << ";\n"
        << "error_log " << (folder / "logs" / "error.log").string() << ";\n"
        << "events { worker_connections 4096; }\n"
        << "http {\n  access_log off;\n  types { application/json json; }\n"
        << "  server {\n    listen 127.0.0.1:" << port << ";\n    root " << (folder / "www").string() << ";\n"
        << "    add_header Cache-Control no-store;\n  }\n}\n";
    const pid_t pid = ::fork();
    if (pid == 0) {
        const std::string prefix = folder.string() + "/";
        const std::string conf = (folder / "nginx.conf").string();
        const std::string errors = (folder / "logs" / "error.log").string();
        ::execl(nginx.c_str(), nginx.c_str(), "-p", prefix.c_str(), "-c", conf.c_str(), "-e", errors.c_str(),
                static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    // Polls up to 100 times at 50 ms (about 5 s) for a 200 on the file. Otherwise the process is
    // stopped and -1 returned.
    for (int i = 0; i < 100; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (request(port, "GET", "/snapshot.json").status == 200) return pid;
    }
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    return -1;
}

// Sequential GETs whose status is ignored, sorted so that front() is the fastest and back() the
// slowest.
std::vector<double> request_latencies(std::uint16_t port, int count) {
    std::vector<double> latencies;
    for (int i = 0; i < count; ++i) {
        const auto sent = Clock::now();
        request(port, "GET", "/api/wifi/info");
        latencies.push_back(ms_since(sent));
    }
    std::sort(latencies.begin(), latencies.end());
    return latencies;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    // Options are read as name/value pairs; unknown names are skipped, and a trailing odd word is
    // ignored. Counts are floored at 1 (period at 0). --state-file is off only for the exact word
    // "non".
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--seconds") options.seconds = std::max(1, std::atoi(argv[i + 1]));
        if (name == "--clients") options.clients = std::max(1, std::atoi(argv[i + 1]));
        if (name == "--records") options.records = std::max(1, std::atoi(argv[i + 1]));
        if (name == "--period-ms") options.period_ms = std::max(0, std::atoi(argv[i + 1]));
        if (name == "--nginx") options.nginx = argv[i + 1];
        if (name == "--state-file") options.state_file = std::string(argv[i + 1]) != "non";
        if (name == "--serveur") options.server.push_back(argv[i + 1]);
    }
    if (options.server.empty()) {
        std::fprintf(stderr, "--serveur PROGRAMME attendu (répété : un lanceur, puis le programme)\n");
        return 2;
    }
    // A folder per benchmark process under the temporary directory, removed at the end.
    const fs::path work = fs::temp_directory_path() / ("bativa-wifi-bench-" + std::to_string(::getpid()));
    fs::create_directories(work);
    const std::string snapshot = snapshot_text(options.records);
    std::printf("Instantané : %d fiches, %.1f Mo de JSON ; %d clients, un cycle toutes les %d ms, %d s par phase\n",
                options.records, static_cast<double>(snapshot.size()) / 1e6, options.clients, options.period_ms,
                options.seconds);

    const Child server = start_server_process(options.server, snapshot, work,
                                              options.state_file ? std::optional<fs::path>(work / "appdata")
                                                                 : std::nullopt);
    if (server.port == 0) {
        std::fprintf(stderr, "Serveur Wi-Fi non démarré\n");
        return 1;
    }
    std::vector<std::string> tokens;
    // Each client gets its own token by logging in with the account written by snapshot_text.
    for (int c = 0; c < options.clients; ++c) {
        const Json login = {{"identifiant", "gestion"}, {"pin_hash_hex", std::string(64, '1')},
                            {"device_label", "bench " + std::to_string(c)}};
        tokens.push_back(Json::parse(request(server.port, "POST", "/api/wifi/login", login.dump()).body)["token"]);
    }
    // The snapshot as the server serves it becomes nginx's file, so both are measured on the same
    // bytes.
    const std::string served = request(server.port, "GET", "/api/wifi/snapshot", {}, tokens[0]).body;

    // Mixed load: every client reads the snapshot, then sends one mutation, and again.
    const double cpu_before = cpu_seconds(server.pid);
    const LoadResult mixed =
        run_load(server.port, "/api/wifi/snapshot", tokens, options.seconds, true, options.period_ms);
    // CPU is taken as the difference around the phase: 3 s of CPU over a 10 s phase prints 30 % of
    // a core.
    const double cpu = cpu_seconds(server.pid) - cpu_before;
    // The mutation count is the number of latency samples, which includes mutations that failed.
    const auto mutations = static_cast<double>(mixed.mutate_ms.size());
    std::printf("bativa, lectures + mutations : %.0f requêtes/s (%.0f lectures/s, %.0f mutations/s), %ld échecs\n",
                (static_cast<double>(mixed.reads) + mutations) / mixed.seconds,
                static_cast<double>(mixed.reads) / mixed.seconds, mutations / mixed.seconds, mixed.failures);
    std::printf("bativa, mutation : p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", percentile(mixed.mutate_ms, 0.5),
                percentile(mixed.mutate_ms, 0.99), mixed.mutate_ms.empty() ? 0.0 : mixed.mutate_ms.back());
    std::printf("bativa, temps CPU du serveur : %.2f s pour %.1f s (%.0f %% d'un cœur)\n", cpu, mixed.seconds,
                100.0 * cpu / mixed.seconds);

    // Reads only, as nginx gets them below.
    const LoadResult reads = run_load(server.port, "/api/wifi/snapshot", tokens, options.seconds, false);
    // This rate comes from the reads-only phase (period 0, back to back), the one compared with
    // nginx.
    const double our_rate = static_cast<double>(reads.reads) / reads.seconds;
    std::printf("bativa, lectures seules : %.0f requêtes/s, %ld échecs\n", our_rate, reads.failures);

    if (fs::exists(options.nginx)) {
        const std::uint16_t nginx_port = free_port();
        const pid_t nginx = start_nginx(options.nginx, work / "nginx", served, nginx_port);
        if (nginx > 0) {
            const LoadResult reference = run_load(nginx_port, "/snapshot.json", tokens, options.seconds, false);
            ::kill(nginx, SIGQUIT);
            ::waitpid(nginx, nullptr, 0);
            const double nginx_rate = static_cast<double>(reference.reads) / reference.seconds;
            std::printf("nginx, même fichier : %.0f requêtes/s, %ld échecs\n", nginx_rate, reference.failures);
            // A ratio above 1 means this server answered more reads per second than nginx on the
            // same file.
            std::printf("rapport bativa / nginx : %.2f\n", our_rate / nginx_rate);
        } else {
            std::printf("nginx : démarrage impossible (voir %s)\n", (work / "nginx" / "logs").c_str());
        }
    } else {
        std::printf("nginx : absent (%s), pas de comparaison\n", options.nginx.c_str());
    }

    // Silent connections from another address (127.0.0.2), as a misbehaving device would
    // open them: past the server's cap per address they are closed at once.
    const std::vector<double> quiet = request_latencies(server.port, 50);
    std::vector<int> silent;
    for (int i = 0; i < 200; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        ::inet_pton(AF_INET, "127.0.0.2", &local.sin_addr);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(server.port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // A socket that fails to bind or connect is closed and left out of the count.
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0 &&
            ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            silent.push_back(fd);
        } else {
            ::close(fd);
        }
    }
    // The pause leaves the server time to accept, and to close the ones past its cap, before the
    // crowded latencies are measured.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const std::vector<double> crowded = request_latencies(server.port, 50);
    std::size_t refused = 0;
    for (const int fd : silent) {
        pollfd watched{fd, POLLIN, 0};
        char byte = 0;
        // A zero-timeout poll: a socket that is readable with recv returning 0 or an error was
        // closed by the server. A silent connection that is still open is not readable, so it is
        // not counted.
        if (::poll(&watched, 1, 0) > 0 && ::recv(fd, &byte, 1, MSG_DONTWAIT) <= 0) ++refused;
        ::close(fd);
    }
    // "retard max" is the slowest crowded request minus the fastest quiet one.
    std::printf("%zu clients muets depuis 127.0.0.2 (%zu fermés d'emblée par le serveur) : requête ordinaire "
                "max %.2f ms (sans eux %.2f ms), retard max %.2f ms\n",
                silent.size(), refused, crowded.back(), quiet.back(), crowded.back() - quiet.front());

    ::kill(server.pid, SIGKILL);
    ::waitpid(server.pid, nullptr, 0);
    // remove_all takes an error_code, so a failed cleanup does not throw at the end of the run.
    std::error_code ignored;
    fs::remove_all(work, ignored);
    return 0;
}

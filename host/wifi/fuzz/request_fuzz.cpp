// libFuzzer target: arbitrary bytes as they would arrive on a connection from one of 16
// client addresses, read as one request, checked (Host, body size, session of a
// mutation) and routed against a server state with accounts, invitations, tables and a
// signed-in session (token "fuzz"), as the front does; the answer is written to memory.
#include <cstdint>
#include <cstring>
#include <memory>

#include "wifi/http_response.hpp"
#include "wifi/request_router.hpp"
#include "wifi/shared_data.hpp"

namespace bativa::wifi {
namespace {

constexpr std::uint64_t kNow = 1767225600000;

// The input in chunks whose sizes follow its first byte, as a slow network would cut it.
class FuzzSource : public ByteSource {
public:
    FuzzSource(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {
        if (m_size > 0) {
            m_step = 1 + (m_data[0] % 16) * 300;
            ++m_at;
        }
    }
    long read(char* buffer, std::size_t size) override {
        if (m_at >= m_size) return 0;
        const std::size_t n = std::min({size, m_step, m_size - m_at});
        std::memcpy(buffer, m_data + m_at, n);
        m_at += n;
        return static_cast<long>(n);
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_step = 4096;
    std::size_t m_at = 0;
};

Json account(const char* id, const char* name, const char* role, bool active, bool first_access) {
    return Json{{"id", id},         {"identifiant", name},
                {"nom_complet", name}, {"role", role},
                {"actif", active},  {"sel_hex", std::string(32, 'a')},
                {"pin_hash_hex", "p"}, {"mot_de_passe_hash_hex", first_access ? "m" : ""},
                {"premier_acces", first_access}};
}

std::unique_ptr<ServerContext> make_context() {
    auto environment = std::make_shared<WifiEnvironment>();
    environment->now_ms = [] { return kNow; };
    environment->local_app_data = [] { return std::optional<std::filesystem::path>(); };
    environment->random_bytes = [](std::span<std::uint8_t> out) {
        for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<std::uint8_t>(i * 7 + 1);
        return true;
    };
    environment->probe_address = [] { return std::string("127.0.0.1"); };
    auto context = std::make_unique<ServerContext>(
        [](std::string_view path) -> std::optional<host::EmbeddedAsset> {
            static const std::string page = "<html><head></head></html>";
            static const std::string script = "x";
            if (path == "index.html") {
                return host::EmbeddedAsset{"index.html", "text/html; charset=utf-8",
                                           {reinterpret_cast<const std::uint8_t*>(page.data()), page.size()}};
            }
            if (path == "app.js") {
                return host::EmbeddedAsset{"app.js", "application/javascript; charset=utf-8",
                                           {reinterpret_cast<const std::uint8_t*>(script.data()), script.size()}};
            }
            return std::nullopt;
        },
        environment);
    Json snapshot = {
        {"app_nom", "KOLVAR Bativa"},
        {"structure", {{"nomOrganisme", "Diallo"}}},
        {"comptes", Json::array({account("g", "gest", "gestionnaire", true, false),
                                 account("o", "op", "operateur", true, true), account("x", "off", "lecteur", false, false)})},
        {"invitations", Json::array({Json{{"code", "123456"}, {"collaborateur_id", "o"}, {"statut", "active"},
                                          {"expire_le_ms", kNow + 1000}}})},
        {"tables", {{"chantiers_maconnerie", Json::array({Json{{"id", "r1"}, {"version_enregistrement", 3}}})}}},
        {"tombstones", Json::array()}};
    apply_snapshot(context->data, prepare_snapshot(std::move(snapshot)));
    context->data.sessions.push_back(Json{{"token", "fuzz"}, {"compte_id", "g"}, {"identifiant", "gest"},
                                          {"role", "gestionnaire"}, {"derniere_activite_ms", kNow},
                                          {"expire_le_ms", kNow + 86400000}, {"revoquee", false}});
    return context;
}

}  // namespace
}  // namespace bativa::wifi

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace bativa::wifi;
    static std::unique_ptr<ServerContext> context;
    static int runs = 0;
    // A fresh state every 500 inputs, so that queues and lists do not grow without end.
    if (!context || ++runs % 500 == 0) context = make_context();
    FuzzSource source(data, size);
    const std::string address = "10.0.0." + std::to_string(size > 0 ? data[0] >> 4 : 0);
    const auto response = serve_request(source, address, *context);
    if (!response) return 0;
    const std::string bytes = response_bytes(*response);
    if (bytes.compare(0, 9, "HTTP/1.1 ") != 0) __builtin_trap();
    return 0;
}

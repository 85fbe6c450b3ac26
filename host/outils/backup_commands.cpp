#include "backup_commands.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>

#include <openssl/crypto.h>

#include "backup/backup_file.hpp"
#include "backup_decryption.hpp"
#include "catalogue/catalogue.hpp"
#include "passphrase_input.hpp"

namespace bativa::outils {
namespace {

constexpr int kBadInput = 1;
constexpr int kBadArguments = 2;

const char* const kUsage = "Usage : bativa-outils sauvegarde dechiffrer FICHIER [SORTIE] | sauvegarde verifier FICHIER";

int fail(int status, std::string_view message) {
    std::cerr << message << '\n';
    return status;
}

// Writes the whole text to an owner-only file (it holds the business data in clear);
// 0, or the errno of the failure (a part-written file is removed).
int write_private_file(const std::string& path, const std::string& text) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return errno;
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) break;
        done += static_cast<std::size_t>(written);
    }
    int error = done == text.size() ? 0 : (errno != 0 ? errno : EIO);
    if (close(fd) != 0 && error == 0) error = errno;
    if (error != 0) unlink(path.c_str());
    return error;
}

struct Opened {
    std::string payload;
    core::RestorePlan plan;
};

// Reads, decrypts and checks the file; on failure the status to exit with.
std::optional<Opened> open_backup(const std::string& path, int& status) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        status = fail(kBadInput, "Lecture impossible : " + path);
        return std::nullopt;
    }
    const std::string text(std::istreambuf_iterator<char>(in), {});
    const auto envelope = core::read_backup_envelope(text);
    if (!envelope) {
        status = fail(kBadInput, core::kBackupInvalid);
        return std::nullopt;
    }
    std::optional<std::string> passphrase = read_passphrase();
    if (!passphrase) {
        status = fail(kBadInput, "Phrase secrète manquante.");
        return std::nullopt;
    }
    std::optional<std::string> payload = decrypt_backup(*envelope, *passphrase);
    OPENSSL_cleanse(passphrase->data(), passphrase->size());
    std::optional<core::RestorePlan> plan = payload ? core::plan_restore(*payload, "") : std::nullopt;
    if (!plan) {
        status = fail(kBadInput, core::kBackupInvalid);
        return std::nullopt;
    }
    return Opened{std::move(*payload), std::move(*plan)};
}

int decrypt_command(const std::vector<std::string>& args) {
    if (args.empty() || args.size() > 2) return fail(kBadArguments, kUsage);
    int status = 0;
    const auto opened = open_backup(args[0], status);
    if (!opened) return status;
    if (args.size() == 1) {
        std::cout << opened->payload << '\n';
        return 0;
    }
    if (const int error = write_private_file(args[1], opened->payload); error != 0)
        return fail(kBadInput, "Écriture fichier impossible : " + args[1] + " : " + std::strerror(error));
    return 0;
}

int verify_command(const std::vector<std::string>& args) {
    if (args.size() != 1) return fail(kBadArguments, kUsage);
    int status = 0;
    const auto opened = open_backup(args[0], status);
    if (!opened) return status;
    const core::RestorePlan& plan = opened->plan;
    std::cout << "Sauvegarde valide : elle se déchiffre"
              << (plan.exported_at.empty() ? "" : " (exportée le " + plan.exported_at + ")") << ".\n";
    for (const core::ModuleDefinition& module : core::catalogue()) {
        std::cout << module.nom << " : ";
        const core::RestoreTable* found = nullptr;
        for (const core::RestoreTable& table : plan.tables)
            if (table.table == module.table) found = &table;
        if (found) std::cout << found->rows.size() << " fiche(s)\n";
        else std::cout << "absent de la sauvegarde\n";
    }
    std::cout << "Total : " << plan.tables.size() << " module(s), " << plan.rows << " fiche(s).\n";
    return 0;
}

}  // namespace

int run_backup_command(const std::vector<std::string>& args) {
    if (args.empty()) return fail(kBadArguments, kUsage);
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (args[0] == "dechiffrer") return decrypt_command(rest);
    if (args[0] == "verifier") return verify_command(rest);
    return fail(kBadArguments, kUsage);
}

}  // namespace bativa::outils

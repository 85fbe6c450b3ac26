/*
 * Runs the backup subcommands of the tools executable. Both subcommands go through one shared
 * helper that reads the file, parses its envelope, asks for the passphrase, decrypts and plans a
 * restore. Then one writes out the clear payload and the other prints a per-module summary. Exit
 * status 2 means wrong arguments, with the usage text on stderr; status 1 means any read,
 * passphrase, decryption or write failure.
 */
#include "backup_commands.hpp"

#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>

#include "backup/backup_file.hpp"
#include "backup_decryption.hpp"
#include "catalogue/catalogue.hpp"
#include "passphrase_input.hpp"
#include "platform/platform.hpp"

namespace bativa::outils {
namespace {

constexpr int kBadInput = 1;
constexpr int kBadArguments = 2;

const char* const kUsage = "Usage : bativa-outils sauvegarde dechiffrer FICHIER [SORTIE] | sauvegarde verifier FICHIER";

// Writes the message to stderr and returns the status, so a caller can fail in a single return.
int fail(int status, std::string_view message) {
    std::cerr << message << '\n';
    return status;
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
    // The passphrase is asked for only after the envelope parses, so a malformed file fails
    // without a prompt.
    std::optional<std::string> passphrase = read_passphrase();
    if (!passphrase) {
        status = fail(kBadInput, "Phrase secrète manquante.");
        return std::nullopt;
    }
    std::optional<std::string> payload = decrypt_backup(*envelope, *passphrase);
    wipe_secret(*passphrase);
    // A wrong passphrase and corrupt content end in the same kBackupInvalid text, because a null
    // payload skips planning.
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
    // With one argument, the payload goes to standard output with a trailing newline.
    if (args.size() == 1) {
        std::cout << opened->payload << '\n';
        return 0;
    }
    // Owner-only: the file holds the business data in clear.
    if (const auto error = host::platform::write_file_replacing(args[1], opened->payload))
        return fail(kBadInput, "Écriture fichier impossible : " + args[1] + " : " + *error);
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
        // A linear scan over the plan's tables for each catalogue module; a module with no
        // matching table is reported as absent.
        const core::RestoreTable* found = nullptr;
        for (const core::RestoreTable& table : plan.tables)
            if (table.table == module.table) found = &table;
        if (found) std::cout << found->rows.size() << " fiche(s)\n";
        else std::cout << "absent de la sauvegarde\n";
    }
    // The totals count every table in the plan, including any the catalogue does not list, so they
    // can exceed what the lines above show.
    std::cout << "Total : " << plan.tables.size() << " module(s), " << plan.rows << " fiche(s).\n";
    return 0;
}

}  // namespace

int run_backup_command(const std::vector<std::string>& args) {
    if (args.empty()) return fail(kBadArguments, kUsage);
    // Everything after the subcommand name is passed on, so "verifier F" reaches verify_command as
    // {F}.
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (args[0] == "dechiffrer") return decrypt_command(rest);
    if (args[0] == "verifier") return verify_command(rest);
    return fail(kBadArguments, kUsage);
}

}  // namespace bativa::outils

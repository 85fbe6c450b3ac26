// bativa-outils: the command-line companion on the native core.
//   bativa-outils qr TEXTE [--cote N]               the QR code as an SVG document
//   bativa-outils pdf DEFINITION.json SORTIE.pdf    a document definition drawn as PDF
//   bativa-outils impression DEFINITION.json        the print page (HTML)
//   bativa-outils sauvegarde dechiffrer FICHIER [SORTIE]   a backup's payload JSON
//   bativa-outils sauvegarde verifier FICHIER       whether it decrypts, records per register
// A backup's passphrase is typed at the terminal (no echo) or read from standard input.
// Errors: one French line on stderr; exit status 2 for bad arguments, 1 for bad input.
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "backup_commands.hpp"
#include "documents/document_pdf.hpp"
#include "documents/print_page.hpp"
#include "qr/qr_encoder.hpp"
#include "qr/qr_image.hpp"
#include "util/json.hpp"

namespace {

using bativa::core::Json;

constexpr int kBadArguments = 2;
constexpr int kBadInput = 1;

const char* const kUsage =
    "Usage : bativa-outils qr TEXTE [--cote N] | pdf DEFINITION.json SORTIE.pdf | impression DEFINITION.json"
    " | sauvegarde dechiffrer FICHIER [SORTIE] | sauvegarde verifier FICHIER";

int fail(int status, const std::string& message) {
    std::cerr << message << '\n';
    return status;
}

std::optional<std::string> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The definition file as a JSON object, or the French reason it is not one.
std::optional<Json> read_definition(const std::string& path, std::string& error) {
    const auto text = read_file(path);
    if (!text) {
        error = "Lecture impossible : " + path;
        return std::nullopt;
    }
    Json definition = Json::parse(*text, nullptr, false);
    if (definition.is_discarded() || !definition.is_object()) {
        error = "Définition de document invalide (objet JSON attendu) : " + path;
        return std::nullopt;
    }
    return definition;
}

int run_qr(const std::vector<std::string>& args) {
    if (args.empty() || args.size() == 2 || args.size() > 3) return fail(kBadArguments, kUsage);
    int side = bativa::core::kQrDefaultSide;
    if (args.size() == 3) {
        if (args[1] != "--cote") return fail(kBadArguments, kUsage);
        const std::string& value = args[2];
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), side);
        if (error != std::errc() || end != value.data() + value.size() || side < 1 || side > 4096)
            return fail(kBadArguments, "Côté invalide (1 à 4096 pixels) : " + value);
    }
    std::cout << bativa::core::qr_svg(bativa::core::encode_qr(args[0]), side) << '\n';
    return 0;
}

int run_pdf(const std::vector<std::string>& args) {
    if (args.size() != 2) return fail(kBadArguments, kUsage);
    std::string error;
    const auto definition = read_definition(args[0], error);
    if (!definition) return fail(kBadInput, error);
    const std::vector<std::uint8_t> bytes = bativa::core::render_document_pdf(*definition);
    std::ofstream out(args[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) return fail(kBadInput, "Écriture fichier impossible : " + args[1]);
    return 0;
}

int run_print(const std::vector<std::string>& args) {
    if (args.size() != 1) return fail(kBadArguments, kUsage);
    std::string error;
    const auto definition = read_definition(args[0], error);
    if (!definition) return fail(kBadInput, error);
    std::cout << bativa::core::render_print_page(*definition);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return fail(kBadArguments, kUsage);
    const std::string command = argv[1];
    const std::vector<std::string> args(argv + 2, argv + argc);
    if (command == "qr") return run_qr(args);
    if (command == "pdf") return run_pdf(args);
    if (command == "impression") return run_print(args);
    if (command == "sauvegarde") return bativa::outils::run_backup_command(args);
    return fail(kBadArguments, "Sous-commande inconnue : " + command + "\n" + kUsage);
}

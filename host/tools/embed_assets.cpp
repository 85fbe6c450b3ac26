// Build-time generator: turns the built page folder into a C++ source holding every
// file's path, media type and bytes (the table behind embedded_asset_table()).
//   embed_assets <output.cpp> [<page folder>]
// Without a page folder the table is empty.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "media_type.hpp"

namespace fs = std::filesystem;

namespace {

struct File {
    std::string path;  // relative, "/"-separated
    fs::path source;
};

std::vector<File> page_files(const fs::path& folder) {
    std::vector<File> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        files.push_back({fs::relative(entry.path(), folder).generic_string(), entry.path()});
    }
    std::sort(files.begin(), files.end(), [](const File& a, const File& b) { return a.path < b.path; });
    return files;
}

// A C++ string literal of `bytes` in lines of about 100 characters; octal escapes are
// always three digits long, so no escape swallows the character after it.
void write_literal(std::ostream& out, const std::string& bytes) {
    static const char kOctal[] = "01234567";
    std::string line;
    out << "    \"";
    std::size_t width = 0;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '"' || byte == '\\') {
            line += '\\';
            line += c;
        } else if (byte >= 0x20 && byte < 0x7F && byte != '?') {
            line += c;
        } else {
            line += '\\';
            line += kOctal[byte >> 6];
            line += kOctal[(byte >> 3) & 7];
            line += kOctal[byte & 7];
        }
        if (line.size() - width >= 100) {
            line += "\"\n    \"";
            width = line.size();
        }
    }
    out << line << "\"";
}

std::string quoted(const std::string& text) {
    std::ostringstream out;
    write_literal(out, text);
    std::string literal = out.str();
    return literal.substr(literal.find('"'));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: embed_assets <output.cpp> [<page folder>]\n";
        return 2;
    }
    std::vector<File> files;
    if (argc >= 3 && fs::is_directory(argv[2])) files = page_files(argv[2]);

    std::ostringstream out;
    out << "// Generated at build time from the page folder: do not edit.\n"
        << "#include \"embedded_assets.hpp\"\n\n"
        << "namespace bativa::host {\n"
        << "namespace {\n\n";
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::ifstream in(files[i].source, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof()) {
            std::cerr << "embed_assets: cannot read " << files[i].source << "\n";
            return 1;
        }
        out << "// " << files[i].path << "\n"
            << "constexpr char kAsset" << i << "[] =\n";
        write_literal(out, bytes);
        out << ";\n\n";
    }
    out << "constexpr EmbeddedAssetEntry kTable[] = {\n";
    for (std::size_t i = 0; i < files.size(); ++i) {
        out << "    {" << quoted(files[i].path) << ", "
            << quoted(std::string(bativa::host::media_type_of(files[i].path))) << ", kAsset" << i
            << ", sizeof kAsset" << i << " - 1},\n";
    }
    if (files.empty()) out << "    {\"\", \"\", \"\", 0},\n";
    out << "};\n\n"
        << "}  // namespace\n\n"
        << "std::span<const EmbeddedAssetEntry> embedded_asset_table() {\n"
        << "    return std::span<const EmbeddedAssetEntry>(kTable, " << files.size() << ");\n"
        << "}\n\n"
        << "}  // namespace bativa::host\n";

    // Rewrite the source only when it changes, so an unchanged page rebuilds nothing.
    const std::string text = out.str();
    std::ifstream previous(argv[1], std::ios::binary);
    const std::string old((std::istreambuf_iterator<char>(previous)), std::istreambuf_iterator<char>());
    if (old == text) return 0;
    std::ofstream written(argv[1], std::ios::binary | std::ios::trunc);
    written << text;
    return written.good() ? 0 : 1;
}

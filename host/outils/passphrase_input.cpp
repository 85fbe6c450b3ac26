/*
 * Reads one line from standard input. Only when that is a terminal does it turn echo off, prompt
 * on stderr and restore the saved settings right after the read.
 */
#include "passphrase_input.hpp"

#include <termios.h>
#include <unistd.h>

#include <iostream>

namespace bativa::outils {

std::optional<std::string> read_passphrase() {
    const bool terminal = isatty(STDIN_FILENO) == 1;
    termios saved{};
    bool echo_off = false;
    if (terminal && tcgetattr(STDIN_FILENO, &saved) == 0) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        echo_off = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
    }
    if (terminal) std::cerr << "Phrase secrète : " << std::flush;
    std::string line;
    const bool read = static_cast<bool>(std::getline(std::cin, line));
    if (echo_off) tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    if (terminal) std::cerr << '\n';
    if (!read) return std::nullopt;
    // Drops the carriage return left by CRLF input.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

}  // namespace bativa::outils

// mkpackage: writes a configuration package (slvnConfig.dat) from a folder of configuration files, for the
// tests and the demo, and (--hash-password) the setting value of a support access password for
// installers. Not installed with the program.
#include "package_writer.h"

#include "platform/text/password_hash.h"
#include "platform/text/qt_text.h"
#include "platform/text/strings.h"

#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include <termios.h>
#include <unistd.h>

namespace {

const char* const Usage =
    "usage: mkpackage [--new-key] KEYFILE FOLDER PACKAGE\n"
    "Zips the files and folders below FOLDER (names relative to it, with their times) and writes PACKAGE,\n"
    "the archive enciphered with the key and IV of KEYFILE: two lines, the key text (1 to 56 bytes) and the\n"
    "IV text, as the program reads them from slvnConfig.key beside it. With --new-key, KEYFILE is first\n"
    "written with a fresh random key and IV.\n"
    "\n"
    "usage: mkpackage --hash-password\n"
    "Reads a support access password from the first line of standard input (not echoed on a terminal) and\n"
    "prints the setting value that holds it as a salted hash, \"pbkdf2-sha256$<iterations>$<salt>$<hash>\",\n"
    "for the main configuration file: [Security] SupportPasswordHash (the support password) or\n"
    "[Security] SecondSupportPasswordHash (the second support password). The program compares the entry in\n"
    "lower case, so the password is lower-cased before it is hashed; it must be text of code page 1252.\n";

// Letters and digits only, so the key file stays two plain lines.
std::string RandomText(std::FILE* random, int length)
{
    static const char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string text;
    // Loops on the length reached, not on bytes read, because a rejected byte adds nothing. Byte
    // 65 gives 65 % 62 = 3, the letter D; 247 gives 61, the digit 9; 248 is dropped and another
    // byte is read.
    while (static_cast<int>(text.size()) < length) {
        const int c = std::fgetc(random);
        // A partial text is thrown away, so callers can take an empty result as failure.
        if (c == EOF) return std::string();
        // Only the bytes below the largest multiple of the alphabet's size, so each letter is as likely.
        if (c < 248) text += Alphabet[c % 62];
    }
    return text;
}

// Makes a 32-character key and an 8-character IV and writes them in the form ReadKeyFile takes.
// Any key file of that name is replaced, so packages enciphered under the old key need a copy of
// it kept elsewhere.
bool WriteNewKeyFile(const std::string& name)
{
    std::FILE* random = std::fopen("/dev/urandom", "rb");
    if (!random) return false;
    const std::string key = RandomText(random, 32), iv = RandomText(random, 8);
    std::fclose(random);
    // Tested before the file is opened, since opening truncates it: a failed random read leaves an
    // existing key file as it was.
    if (key.empty() || iv.empty()) return false;
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out << KeyFileText(key, iv);
    return static_cast<bool>(out);
}

// Checks only that there are two lines. A key the cipher refuses passes here and is reported later
// by WritePackage.
bool ReadKeyFile(const std::string& name, std::string& key, std::string& iv)
{
    std::ifstream in(name, std::ios::binary);
    // The IV line may lack its final newline, but a file that ends right after the key line fails,
    // as the second getline extracts nothing.
    if (!std::getline(in, key) || !std::getline(in, iv)) return false;
    // The file is read in binary, so lines ended by CR LF keep the CR, which would otherwise
    // become part of the key or IV.
    for (std::string* line : {&key, &iv})
        if (!line->empty() && line->back() == '\r') line->pop_back();
    return true;
}

// Reads one line without echo when standard input is a terminal.
bool ReadPasswordLine(std::string& line)
{
    const bool terminal = isatty(STDIN_FILENO);
    termios saved{};
    if (terminal && tcgetattr(STDIN_FILENO, &saved) == 0) {
        // Echo is cleared in a copy; the saved settings are needed unchanged to restore the
        // terminal.
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // TCSAFLUSH also discards input typed before echo went off.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
        // The prompt goes to standard error, so standard output carries nothing but the setting
        // value and can be redirected.
        std::fputs("Password: ", stderr);
    }
    const bool ok = static_cast<bool>(std::getline(std::cin, line));
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        // The newline typed after the password was not echoed, so the cursor is moved on here.
        std::fputs("\n", stderr);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return ok;
}

int HashPassword()
{
    std::string line;
    if (!ReadPasswordLine(line) || line.empty()) {
        std::fputs("mkpackage: no password on standard input\n", stderr);
        return 1;
    }
    // The program holds the entry as code page 1252 bytes, lower-cased.
    const QString text = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    const std::string bytes = pf::ToCp1252(text);
    std::fill(line.begin(), line.end(), '\0');
    // Converts back to find characters the code page lacks. Invalid UTF-8 was turned into the
    // replacement character, which code page 1252 lacks too, so it is refused here as well.
    if (pf::FromCp1252(bytes) != text) {
        std::fputs("mkpackage: the password holds characters outside code page 1252\n", stderr);
        return 1;
    }
    std::fputs((pf::MakePasswordHash(pf::LowerCase(bytes)) + "\n").c_str(), stdout);
    return 0;
}

}  // namespace

// Exit status: 0 done, 1 the work failed, 2 wrong arguments.
int main(int argc, char** argv)
{
    int first = 1;
    bool newKey = false;
    if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--hash-password") == 0) return HashPassword();
    if (argc > 1 && std::strcmp(argv[1], "--new-key") == 0) {
        newKey = true;
        first = 2;
    }
    // Three names must remain after the option: 4 - 1 without --new-key, 5 - 2 with it.
    if (argc - first != 3) {
        std::fputs(Usage, stderr);
        return 2;
    }
    const std::string keyFile = argv[first], folder = argv[first + 1], package = argv[first + 2];
    if (newKey && !WriteNewKeyFile(keyFile)) {
        std::fprintf(stderr, "mkpackage: cannot write the key file %s\n", keyFile.c_str());
        return 1;
    }
    // A key file just written is read back like any other, so both cases share one path from here.
    std::string key, iv, error;
    if (!ReadKeyFile(keyFile, key, iv)) {
        std::fprintf(stderr, "mkpackage: %s does not hold a key line and an IV line\n", keyFile.c_str());
        return 1;
    }
    if (!WritePackage(folder, package, key, iv, error)) {
        std::fprintf(stderr, "mkpackage: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

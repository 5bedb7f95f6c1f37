#pragma once
// The decryption host of the configuration package: a form, never shown, that carries the cipher (CBC)
// and a key-set selector, and deciphers a package file with the key and IV of that set.
//
// The key and IV of the configuration package (set 2) are a setting of the installation, never part of
// the program: the environment variables SELVANE_PACKAGE_KEY and SELVANE_PACKAGE_IV when both are set
// (the IV may be empty), else the file slvnConfig.key beside the executable, whose first line is the key
// text and whose second line is the IV text. Neither ever appears in a log line or a message.
#include "platform/text/blowfish.h"

#include <QWidget>

#include <stdexcept>
#include <string>

// The key set-up failed: the set has no key, or its setting is missing or incomplete.
class EPackageKeyError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class TPackageDecryptForm : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ConfigPackageKeySet = 2;

    using QWidget::QWidget;

    int KeySet = 0;  // 0 to 3

    // Deciphers input into output (program-style names). A failure of the cipher or the files shows
    // "Error in file: " and the input path, removes what was written of the output and goes no further;
    // EPackageKeyError, raised before anything is read, does.
    void DecryptPackageFile(const std::string& input, const std::string& output);

private:
    pf::TBlowfish Blowfish1{pf::TCipherMode::CBC, pf::TStringMode::smEncode};
};

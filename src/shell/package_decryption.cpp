#include "shell/package_decryption.h"

#include "platform/fs/app_folder.h"
#include "platform/fs/files.h"
#include "services/message_boxes.h"

#include <algorithm>
#include <cstdlib>

namespace {

struct TKeyTexts
{
    std::string Key;
    std::string IV;

    TKeyTexts() = default;
    TKeyTexts(const TKeyTexts&) = delete;
    TKeyTexts& operator=(const TKeyTexts&) = delete;
    ~TKeyTexts()
    {
        Clear(Key);
        Clear(IV);
    }
    static void Clear(std::string& s)
    {
        for (volatile char& c : s)
            c = 0;
    }
};

// The first two lines of a key file, without their line ends; false when there are not two.
bool SplitKeyFile(const std::string& text, std::string& key, std::string& iv)
{
    const std::size_t lf = text.find('\n');
    if (lf == std::string::npos || lf + 1 == text.size()) return false;
    const std::size_t end = std::min(text.find('\n', lf + 1), text.size());
    key.assign(text, 0, lf);
    iv.assign(text, lf + 1, end - lf - 1);
    for (std::string* line : {&key, &iv})
        if (!line->empty() && line->back() == '\r') line->pop_back();
    return true;
}

// The key and IV texts of the configuration package's set.
void ReadPackageKey(TKeyTexts& texts)
{
    const char* key = std::getenv("SELVANE_PACKAGE_KEY");
    const char* iv = std::getenv("SELVANE_PACKAGE_IV");
    if (key && iv) {
        texts.Key = key;
        texts.IV = iv;
    } else {
        std::string content;
        const bool read = pf::ReadFileBytes(pf::AppDir() + "\\slvnConfig.key", content) &&
                          SplitKeyFile(content, texts.Key, texts.IV);
        TKeyTexts::Clear(content);
        if (!read) throw EPackageKeyError("no key in the environment or slvnConfig.key");
    }
    if (texts.Key.empty()) throw EPackageKeyError("an empty key");
}

}  // namespace

void TPackageDecryptForm::DecryptPackageFile(const std::string& input, const std::string& output)
{
    // Only the configuration package's set has a key; the cipher is not touched before the key is known.
    if (KeySet != ConfigPackageKeySet) throw EPackageKeyError("no key for this key set");
    TKeyTexts texts;
    ReadPackageKey(texts);
    try {
        Blowfish1.SetIVText(texts.IV);
        Blowfish1.InitKey(texts.Key);
        Blowfish1.DecryptFile(input, output);
    } catch (const std::exception&) {
        // The output would be no archive, or one cut short; leaving none lets the caller see that.
        pf::DeleteFile(output);
        Blowfish1.Burn();
        ShowMessageText("Error in file: " + pf::ResolveName(input));
        return;
    }
    Blowfish1.Burn();
}

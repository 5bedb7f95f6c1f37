/*
 * Converts between QString and code page bytes by applying the per-character functions of
 * codepage.h to each element. FromBytes and ToBytes hold the two loops, and the public functions
 * only choose the mapping.
 */
#include "platform/text/qt_text.h"

#include "platform/text/codepage.h"

namespace pf {

namespace {

QString FromBytes(std::string_view bytes, char16_t (*map)(unsigned char))
{
    // The contents can start uninitialized because each byte yields exactly one UTF-16 unit and
    // the loop fills them all.
    QString out(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* d = out.data();
    for (size_t i = 0; i < bytes.size(); ++i)
        d[i] = QChar(map(static_cast<unsigned char>(bytes[i])));
    return out;
}

std::string ToBytes(const QString& text, int (*map)(char32_t))
{
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t cp = text[i].unicode();
        // A valid surrogate pair is joined into one code point first, so a character beyond U+FFFF
        // yields a single '?' and not two.
        if (QChar::isHighSurrogate(cp) && i + 1 < n && text[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(static_cast<char16_t>(cp), text[i + 1].unicode());
            ++i;
        } else if (QChar::isSurrogate(cp)) {
            out += '?';
            continue;
        }
        int b = map(cp);
        out += b < 0 ? '?' : static_cast<char>(b);
    }
    return out;
}

}  // namespace

QString FromCp437(std::string_view bytes)
{
    return FromBytes(bytes, Cp437ToUnicode);
}

QString FromCp1252(std::string_view bytes)
{
    return FromBytes(bytes, Cp1252ToUnicode);
}

std::string ToCp437(const QString& text)
{
    return ToBytes(text, UnicodeToCp437);
}

std::string ToCp1252(const QString& text)
{
    return ToBytes(text, UnicodeToCp1252);
}

}  // namespace pf

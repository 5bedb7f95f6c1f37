// The one Qt-facing corner of the text layer: bytes become QString only where text is shown, through
// CP437 for screen cells and Windows-1252 for everything else.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace pf {

QString FromCp437(std::string_view bytes);
QString FromCp1252(std::string_view bytes);

// Characters the code page has no byte for, and lone surrogates, become '?'.
std::string ToCp437(const QString& text);
std::string ToCp1252(const QString& text);

}  // namespace pf

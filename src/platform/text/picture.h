#pragma once
// The picture test the recognisers check a number cut from a screen row with: a picture is a template
// the text must fill from its first byte on.
//
//   0   a digit must stand here
//   9   a digit may stand here (when the text has none, the picture moves on without taking a byte)
//   x   any other picture byte stands for itself
//
// After the picture the text may hold nothing but blanks. So "09" takes "7", "42" and "42  ", but not
// "", " 7", "123" or "4x".
#include <string_view>

namespace pf {

bool PictureMatch(std::string_view picture, std::string_view text);

}  // namespace pf

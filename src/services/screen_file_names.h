#pragma once
// Names and values of control properties as custom screen files store them. Text to value compares exactly;
// an unknown text gives the documented fallback.
#include <string>

std::string AlignmentToStr(int value);  // 0 "L", 1 "R", 2 "C"
int StrToAlignment(const std::string& text);
std::string BevelStyleToStr(int value);  // 0 "Lowered", 1 "Raised"
int StrToBevelStyle(const std::string& text);
std::string BevelShapeToStr(int value);  // 0 "Box" .. 5 "Right"
int StrToBevelShape(const std::string& text);
std::string BevelCutToStr(int value);  // 0 "None", 1 "Lowered", 2 "Raised"
int StrToBevelCut(const std::string& text);

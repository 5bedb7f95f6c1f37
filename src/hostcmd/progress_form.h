#pragma once
// The file transfer progress window (not built yet): captioned, the bar at a percentage, hidden.
#include <string>

void ProgBar1FormShow(const std::string& caption, int percent);
void ProgBar1FormHide();

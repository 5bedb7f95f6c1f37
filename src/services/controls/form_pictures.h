#pragma once
// What the program's own windows share for their looks: colours as the configuration writes them and the
// pictures the installation keeps beside the program.
#include <QColor>

#include <string>

class QLabel;

// A colour value of the configuration: 0x00BBGGRR, or a system colour (0x80000000 plus its index).
QColor ConfigColour(int value);
// Shows the picture file (a program-style name) in the label; false, leaving the label as it was, when the
// file is missing or not a picture.
bool LoadPictureFile(QLabel* image, const std::string& name);

#pragma once
// The e-mail command file the host sends through the data tunnel (not built yet).
#include <string>

// Reads the command file and queues the e-mail it describes.
void decodeEmailCommand(const std::string& fileName);

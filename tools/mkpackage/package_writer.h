#pragma once
// Writes configuration packages as the program reads them: the files below a folder as a zip archive
// (names relative to the folder, with their times), padded to whole 8-byte blocks, the last byte counting
// the pad bytes (1 to 8), and enciphered with Blowfish in CBC mode under a key text and an IV text.
#include <string>

// The zip archive of the files and folders below `folder`; false with the reason in error.
bool ZipFolder(const std::string& folder, std::string& archive, std::string& error);
// The archive padded to whole blocks as above.
std::string PadPackage(const std::string& plain);
// Enciphers whole blocks (a multiple of 8 bytes) in CBC mode; raises pf::EKeyError for a bad key.
std::string EncipherBlocks(const std::string& blocks, const std::string& key, const std::string& iv);
// Zips, pads and enciphers the folder into the package file.
bool WritePackage(const std::string& folder, const std::string& package, const std::string& key,
                  const std::string& iv, std::string& error);
// The content of a key file beside the executable (slvnConfig.key): the key text, then the IV text.
std::string KeyFileText(const std::string& key, const std::string& iv);

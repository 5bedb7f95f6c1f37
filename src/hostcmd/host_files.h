#pragma once
// The host's small file requests on the client side: the first line of a text file, replacing a byte
// value throughout a file, the file the client asks the host for, and the scrambled copies of text files
// that the developer test window makes.
//
// A first-line request reads only files inside the transfer folder, as a requested file does
// (ResolveUploadName): the client's configuration, mail settings and keys are never read for the host.
#include <string>

class TGUIform;

struct TExpectedFiles
{
    std::string ExpectedFileName;  // the file asked for; after it came, the path it was stored under
    bool ExpectingFile = false;
};
extern TExpectedFiles ExpectedFiles;

// A file the host may have read: inside the transfer folder or the custom forms' folder, and not a
// settings or key file.
bool HostMayRead(const std::string& name);
// Replies D1 "L1" name D1 text D2 D4 with the file's first line or an error word.
void SendFirstLineOfTextFile(TGUIform& form, const std::string& fileName);
// Every byte FindByte of the file becomes ReplaceByte, through a temporary file that replaces the file
// only once it is written whole; a failure leaves the file as it was.
void ReplaceByteInFile(const std::string& fileName, int findByte, int replaceByte);
// Asks the host for the file (a bare name: one with a folder or a control byte is refused, logged).
void RequestExpectedFile(TGUIform& form, const std::string& name);
void ProcessExpectedFile();
// Scrambled copy of a text file and its inverse.
void eFile(const std::string& source, const std::string& target);
void dFile(const std::string& source, const std::string& target);
// The printable-character scramble applied to each line, and its inverse.
std::string ScrambleLine(const std::string& line);
std::string UnscrambleLine(const std::string& line);

void ResetHostFilesForTests();

#pragma once
// The small file requests of the host: the first line of a text file sent back, and one byte value
// replaced by another all through a file (TGUIform::SendFirstLineOfTextFile, TGUIform::ReplaceByteInFile,
// host_file_requests.cpp).
#include <string>

// The byte replacement the command packet asks for, read by TGUIform::ReplaceByteInFile's caller.
struct TByteReplaceRequest
{
    std::string FileName;
    int FindByte = 0;
    int ReplaceByte = 0;
};
extern TByteReplaceRequest ByteReplace;

// The reply to a first-line request: D1 "L1" name D1 text D2 D4, or for the Halbek family
// 0xFD "L1" name 0xFD text 0xFE CR.
std::string FirstLineReply(const std::string& name, const std::string& text);

void ResetHostFileRequestsForTests();

#pragma once
// Small file services of the shell.
#include <string>

// Expands the name to a full path: an absolute name must exist, a relative one is looked for in the
// application folder. True, with the full name, when the file exists.
bool ResolveAppFile(std::string& name);

// Makes sure the browser's default page exists in the HTML folder; returns its path.
std::string EnsureDefaultHTMLPage();

struct tQadrikMenuMap
{
    bool InUse = false;
    std::string Key;
    std::string Value;
};
constexpr int MaxCustomHTMLMappings = 500;
struct TCustomHTMLMapping
{
    bool UseQadrikCustomHTML = false;  // [Menus] UseQadrikCustomHTML
    tQadrikMenuMap Map[MaxCustomHTMLMappings];
};
extern TCustomHTMLMapping CustomHTMLMapping;
// Reads runfiles\CustomHTMLfileMapping ("key|value" lines) into the mapping table.
void LoadCustomHTMLfileMapping();

// The mount point of the first optical disc, empty when none (drive letters do not exist here).
std::string FindCDROMDrive();
// Plays the product video from the disc; returns the shell's result (above 32 is success).
int PlayProductVideo();

// Called just before the network port is closed.
void BeforeWinsockClose();

// TGUIform.CopyFiles: each file that <from folder>\fileList.txt lists (one name a line, blanks around
// it trimmed) is copied into the application folder's runfiles folder, replacing a file of that name;
// the target folder is only logged. Never fails: a missing list, a name that leads out of either folder
// and a failed copy are logged, and the others are copied. The hourglass shows meanwhile with
// [Application] HourGlassOnFileTransfer.
void CopyFiles(const std::string& fromFolder, const std::string& toFolder);

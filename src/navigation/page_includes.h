#pragma once
// Pages changed on their way to the screen: file includes, list substitution, the browser's own
// include commands, and the screen-template substitution every viewer loads files through.
//
// The browser engine has no include hook, so all of it is text work done before a page is loaded: the
// viewers pass the result to their LoadHtml with the page's own file name, so that relative names in the
// page still resolve against its folder.
//
// Only the application's folders may be read this way (IncludeFolders): a page from anywhere else gets no
// include expanded (a remote page must not pull local files into itself), and an include or viewer
// include is refused, and logged, when it is written absolute, holds a ".." step or ends up outside those
// folders (symbolic links followed). A refused include is left in the page as a missing one is.
//
// Names are the program's own kind (backslashes, any letter case). A name still relative after its
// folders were put in front is taken from the application folder, where the program runs.
#include <QDateTime>

#include <string>
#include <vector>

class TTextFile;

// File includes: <!--  #include file = "name"  --> (blanks optional where shown, the words as written),
// replaced by the named file, nested up to MaxIncludeLevels files deep (the page is the first).
constexpr int MaxIncludeLevels = 10;

// The folders pages and includes may be read from: the application folder and the
// configured HTML folder, [Folders] HTMLmenuFolder and [Folders] GlobalPathFolder, those that are set.
std::vector<std::string> IncludeFolders();

// TGUIform.expandTheFile: writes the page with its includes expanded as the page's name with "-tmp"
// before the extension, beside it; out gets that name once the page was found. True when at least one
// include was done (then out holds the expanded page); false, with the "-tmp" page deleted, when the page
// does not exist ("-doesNotExist" logged), lies outside IncludeFolders, holds no include of an existing
// file, or the expansion failed (an include an 11th level deep, a file that cannot be read or written:
// "Exception-expandTheFile(" name ")" logged). "<APPDIR>" and "$path" in the name (any letter case)
// become the application folder and [Folders] GlobalPathFolder.
bool expandTheFile(const std::string& file, std::string& out);

// The same on a page the caller already holds: expanded gets the page with its includes done, or the
// page unchanged when nothing was included or the expansion failed. fileName is the page's own name;
// pages outside IncludeFolders (a web address, say) are passed on unchanged. True when something was
// included.
bool ExpandPageIncludes(const std::string& page, const std::string& fileName, std::string& expanded);

// TGUIform.handleSubstitute: the list-substitution block that starts at beginLine ("<!-- Substitute-Begin:"
// data file "-->"), with the template positioned after that line. The data file (its name as written,
// else in AppDir\runfiles) has lines "item text ^ send string"; for each such line every kept block line
// is written to output with "SendString" and then "ItemText" (any letter case) replaced by its parts,
// blanks trimmed, each followed by CR LF. The block runs to the line holding "<!-- Substitute-End -->"
// (consumed) or the template's end. Without "-->" on the begin line, or when the data file cannot be
// opened, nothing is read or written. False only for a block longer than MaxSubstituteBlockLines lines:
// a template error, logged; the block is consumed and nothing of it written.
constexpr int MaxSubstituteBlockLines = 30;
bool handleSubstitute(TTextFile& templ, std::string& output, const std::string& beginLine);

// The menu browser's own include commands (TBrowseForm.FrameViewerInclude), <!--#command params-->, the
// command in any letter case: "Date" gives the date of now in the program's short date format, "Time"
// its time of day in the long time format, and "Include" whose first parameter holds FILE= (any case) the
// named file's content (quotes around the name dropped, at most 255 characters; a name not absolute is
// taken from the HTML folder). A file that cannot be read, or may not be, gives nothing; other commands
// stay as they are. Included text is not searched for commands again. fileName is the page's own name:
// a page from outside IncludeFolders is returned unchanged.
std::string ExpandViewerIncludes(const std::string& page, const std::string& fileName, const QDateTime& now);

// THTMLViewer.LoadFileWithSubstitution: how a viewer shows a file, as a page for its LoadHtml. By the
// extension (any letter case): .BMP .GIF .JPG .JPEG .PNG as the picture alone, .TXT as plain text, any
// other file as HTML, through ApplyScreenTemplate first when [HTML] SubstituteFromCUI is on (the copy is
// then what is shown). An empty name gives Kind Nothing: the viewer does nothing. False when the file
// cannot be read: the caller shows its own message. Whether the viewer is busy is the viewer's to check.
enum class TPageLoadKind { Nothing, Picture, PlainText, Html };
struct TPageLoad
{
    TPageLoadKind Kind = TPageLoadKind::Nothing;
    std::string FileName;  // the name to show the page as (the viewer's current file)
    std::string Html;      // the page text for LoadHtml
};
bool LoadFileWithSubstitution(const std::string& file, TPageLoad& load);

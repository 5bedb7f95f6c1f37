#pragma once
// The about window: the program's version information, this instance's number and the SSH relay's port,
// and the product web site. Created on first use (FindOrCreateForm), kept, shown without being modal.
//
// The version information comes from what the executable carries: its name, version, description and
// copyright, fixed when it is built. The file version, four numbers, becomes AppVersion.
#include "platform/text/string_list.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// An executable's version block: the fixed part and the string table of language 1033, code page 1252.
struct TVersionInfo
{
    std::array<uint16_t, 4> FileVersion{};  // most significant first
    std::array<uint16_t, 4> ProductVersion{};
    uint32_t FileOS = 0;
    uint32_t FileType = 0;
    std::vector<std::pair<std::string, std::string>> Strings;  // key, value
};
// This program's block.
TVersionInfo ProgramVersionInfo();
// "a.b.c.d".
std::string VersionText(const std::array<uint16_t, 4>& version);
// The names of the target system and file type codes; "Unknown" for others.
std::string OperatingSystemName(uint32_t fileOS);
std::string FileTypeName(uint32_t fileType);

class TFrmVerMain : public QDialog
{
    Q_OBJECT
public:
    // Builds the controls and runs FormCreate.
    explicit TFrmVerMain(QWidget* parent = nullptr);
    void FormCreate();
    void LoadIconAndVersion();
    // Reads this program's version block; false when there is none.
    bool ReadVersionInfo();
    void ParseVersionInfo(const TVersionInfo& info);
    // Shows the value of the list entry with that name in memVerStr.
    void ShowItem(const QString& name);
    // Opens the product web site through the desktop; a failure shows its code.
    void OpenWebSite();
    void VideoBtnClick();
    void UsersGuideBtnClick();
    void TutorialBtnClick();

    pf::TStringList Items;  // "name=value"
    std::string ExeName;    // the executable's full path, lower case

    QGroupBox* VersionGroup = nullptr;
    QLabel* lbDescription = nullptr;
    QLabel* lbVersion = nullptr;
    QLabel* lbCopyright = nullptr;
    QLabel* IconImage = nullptr;
    QListWidget* lbVerItems = nullptr;
    QPlainTextEdit* memVerStr = nullptr;
    QLabel* InstanceLabel = nullptr;
    QLabel* SSHlabel = nullptr;
    QLabel* NoticeLabel = nullptr;
    QLabel* WebLink = nullptr;
    QPushButton* CloseBtn = nullptr;
    QPushButton* VideoBtn = nullptr;
    QPushButton* UsersGuideBtn = nullptr;
    QPushButton* TutorialBtn = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The address the about window's links open, a setting of the build.
extern const char* const ProductWebSite;

/*
 * Fills and drives a dialog that shows version data compiled in through the SELVANE_ macros. The
 * constructor builds the controls, connects the signals and then calls FormCreate, which leads
 * through LoadIconAndVersion and ReadVersionInfo to ParseVersionInfo. That step fills two parallel
 * stores, Items with name=value texts and the list box with the names alone, and also writes the
 * shared Startup.AppVersion. Selecting a name makes ShowItem look its value up in Items. The guide
 * and tutorial buttons trigger actions of the main form.
 */
#include "services/about_form.h"

#include "platform/app/application.h"
#include "platform/app/shell_open.h"
#include "platform/text/qt_text.h"
#include "platform/text/strings.h"
#include "services/file_helpers.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/message_boxes.h"
#include "services/records/logon_settings.h"
#include "services/records/startup_values.h"
#include "services/subsystem_calls.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

// What the build gives the executable to carry (src/services/CMakeLists.txt).
#ifndef SELVANE_PRODUCT_NAME
#define SELVANE_PRODUCT_NAME "selvane"
#endif
#ifndef SELVANE_VERSION
#define SELVANE_VERSION "0"
#endif
#ifndef SELVANE_DESCRIPTION
#define SELVANE_DESCRIPTION ""
#endif
#ifndef SELVANE_COPYRIGHT
#define SELVANE_COPYRIGHT ""
#endif
#ifndef SELVANE_WEB_SITE
#define SELVANE_WEB_SITE ""
#endif

const char* const ProductWebSite = SELVANE_WEB_SITE;

namespace {

// Up to four numbers of a dotted version text; missing or bad parts are 0.
std::array<uint16_t, 4> ParseVersion(const std::string& text)
{
    std::array<uint16_t, 4> v{};
    // Each pass takes the text between start and the next dot. "2.5" gives 2, 5, 0, 0; in
    // "1.x.70000.4" the second part is no number and the third is above 65535, so the result is 1,
    // 0, 0, 4. Parts after the fourth are ignored.
    std::size_t start = 0;
    for (std::size_t i = 0; i < v.size() && start <= text.size(); ++i) {
        const std::size_t dot = text.find('.', start);
        const std::string part =
            text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        int value = 0;
        if (pf::TryStrToInt(part, value) && value >= 0 && value <= 0xFFFF)
            v[i] = static_cast<uint16_t>(value);
        if (dot == std::string::npos) break;
        // After a trailing dot start equals text.size(), which substr still accepts and answers
        // with an empty part; a larger start would throw.
        start = dot + 1;
    }
    return v;
}

// The string table entries: key in the block, item name in the list.
struct TStringItem
{
    const char* Key;
    const char* Item;
};
// Decides which strings reach the list box, and under what name. FileDescription and
// LegalCopyright are absent because ParseVersionInfo puts them into labels instead. Keys must
// match the block's spelling exactly, including case.
constexpr TStringItem StringItems[] = {
    {"Comments", "Comments"},
    {"CompanyName", "Company Name"},
    {"InternalName", "Internal Name"},
    {"LegalTradeMarks", "Legal Trademarks"},
    {"OriginalFileName", "Original Filename"},
    {"PrivateBuild", "Private Build"},
    {"ProductName", "Product Name"},
    {"SpecialBuild", "Special Build"},
};

// The result points into info.Strings, so it holds only while info lives and that vector is
// unchanged. The first of several equal keys wins; a key that is not there gives null.
const std::string* FindString(const TVersionInfo& info, const std::string& key)
{
    for (const auto& [k, value] : info.Strings)
        if (k == key) return &value;
    return nullptr;
}

}  // namespace

std::string VersionText(const std::array<uint16_t, 4>& version)
{
    return std::to_string(version[0]) + "." + std::to_string(version[1]) + "." + std::to_string(version[2]) +
           "." + std::to_string(version[3]);
}

// Codes are compared whole, not bit by bit: 0x10004, which is 0x10000 plus 0x4, needs its own
// case, and a pair without one, such as 0x10002, gives Unknown.
std::string OperatingSystemName(uint32_t fileOS)
{
    switch (fileOS) {
    case 0x1: return "Windows 3.xx";
    case 0x2: return "16-bit OS/2 Presentation Manager";
    case 0x3: return "32-bit OS/2 Presentation Manager";
    case 0x4: return "32-bit Windows";
    case 0x10000: return "MS-DOS";
    case 0x10001: return "Windows 3.xx with MS-DOS";
    case 0x10004: return "32-bit Windows with MS-DOS";
    case 0x20000: return "16-bit OS/2";
    case 0x20002: return "16-bit OS/2 with Presentation Manager";
    case 0x30000: return "32-bit OS/2";
    case 0x30003: return "32-bit OS/2 with Presentation Manager";
    case 0x40000: return "Windows NT";
    case 0x40004: return "Windows NT with 32 bit Windows";
    default: return "Unknown";
    }
}

std::string FileTypeName(uint32_t fileType)
{
    switch (fileType) {
    case 1: return "Application";
    case 2: return "Dynamic-Link Library";
    case 3: return "Device Driver";
    case 4: return "Font";
    case 5: return "Virtual Device Driver";
    case 7: return "Static-Link Library";
    default: return "Unknown";
    }
}

TVersionInfo ProgramVersionInfo()
{
    TVersionInfo info;
    info.FileVersion = ParseVersion(SELVANE_VERSION);
    info.ProductVersion = info.FileVersion;
    // The target system is none of the table's; the file is an application.
    info.FileOS = 0;
    info.FileType = 1;
    const std::pair<const char*, const char*> strings[] = {
        {"ProductName", SELVANE_PRODUCT_NAME},
        {"InternalName", SELVANE_PRODUCT_NAME},
        {"FileDescription", SELVANE_DESCRIPTION},
        {"LegalCopyright", SELVANE_COPYRIGHT},
    };
    // Empty texts are left out, so FindString gives null for them and ParseVersionInfo adds no
    // list entry and sets no label.
    for (const auto& [key, value] : strings)
        if (value[0] != '\0') info.Strings.emplace_back(key, value);
    return info;
}

TFrmVerMain::TFrmVerMain(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FrmVerMain"));
    setWindowTitle(QStringLiteral("About"));
    auto makeLabel = [this](const char* name, const QString& text, QWidget* parent) {
        auto* label = new QLabel(text, parent);
        if (name) label->setObjectName(QString::fromLatin1(name));
        return label;
    };
    VersionGroup = new QGroupBox(QStringLiteral("Version Information"), this);
    VersionGroup->setObjectName(QStringLiteral("VersionGroup"));
    IconImage = makeLabel("IconImage", QString(), VersionGroup);
    lbDescription = makeLabel("lbDescription", QString(), VersionGroup);
    lbVersion = makeLabel("lbVersion", QString(), VersionGroup);
    lbCopyright = makeLabel("lbCopyright", QString(), VersionGroup);
    lbVerItems = new QListWidget(VersionGroup);
    lbVerItems->setObjectName(QStringLiteral("lbVerItems"));
    // The list orders the names itself, so a row number says nothing about the position in Items;
    // look values up by name.
    lbVerItems->setSortingEnabled(true);
    memVerStr = new QPlainTextEdit(VersionGroup);
    memVerStr->setObjectName(QStringLiteral("memVerStr"));
    memVerStr->setReadOnly(true);
    auto* grid = new QGridLayout(VersionGroup);
    grid->addWidget(IconImage, 0, 0, 3, 1, Qt::AlignTop);
    grid->addWidget(makeLabel(nullptr, QStringLiteral("File description:"), VersionGroup), 0, 1);
    grid->addWidget(lbDescription, 0, 2);
    grid->addWidget(makeLabel(nullptr, QStringLiteral("Version:"), VersionGroup), 1, 1);
    grid->addWidget(lbVersion, 1, 2);
    grid->addWidget(makeLabel(nullptr, QStringLiteral("Copyright:"), VersionGroup), 2, 1);
    grid->addWidget(lbCopyright, 2, 2);
    grid->addWidget(lbVerItems, 3, 0, 1, 2);
    grid->addWidget(memVerStr, 3, 2);

    InstanceLabel = makeLabel("InstanceLabel", QString(), this);
    SSHlabel = makeLabel("SSHlabel", QString(), this);
    const QString site = QString::fromLatin1(ProductWebSite);
    NoticeLabel = makeLabel("NoticeLabel", QStringLiteral("Product information and support:"), this);
    WebLink = makeLabel("WebLink", site, this);
    WebLink->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    for (QLabel* link : {NoticeLabel, WebLink}) {
        link->setCursor(Qt::PointingHandCursor);
        // A QLabel has no clicked signal, so the dialog watches both labels' events and
        // eventFilter handles the mouse release.
        link->installEventFilter(this);
    }
    auto makeButton = [this](const char* name, const char* caption, bool visible) {
        auto* button = new QPushButton(QString::fromLatin1(caption), this);
        button->setObjectName(QString::fromLatin1(name));
        button->setVisible(visible);
        return button;
    };
    CloseBtn = makeButton("CloseBtn", "Close", true);
    CloseBtn->setDefault(true);
    VideoBtn = makeButton("VideoBtn", "Video", false);
    UsersGuideBtn = makeButton("UsersGuideBtn", "Users Guide", false);
    TutorialBtn = makeButton("TutorialBtn", "Tutorial", false);

    auto* buttons = new QHBoxLayout();
    buttons->addWidget(VideoBtn);
    buttons->addWidget(UsersGuideBtn);
    buttons->addWidget(TutorialBtn);
    buttons->addStretch(1);
    buttons->addWidget(CloseBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(VersionGroup, 1);
    layout->addWidget(InstanceLabel);
    layout->addWidget(SSHlabel);
    layout->addWidget(NoticeLabel);
    layout->addWidget(WebLink);
    layout->addLayout(buttons);

    connect(CloseBtn, &QPushButton::clicked, this, &QWidget::close);
    connect(VideoBtn, &QPushButton::clicked, this, [this] { VideoBtnClick(); });
    connect(UsersGuideBtn, &QPushButton::clicked, this, [this] { UsersGuideBtnClick(); });
    connect(TutorialBtn, &QPushButton::clicked, this, [this] { TutorialBtnClick(); });
    // Must be connected before FormCreate runs: the first row is selected in there, and that
    // change is what fills memVerStr at the start.
    connect(lbVerItems, &QListWidget::currentTextChanged, this,
            [this](const QString& name) { ShowItem(name); });
    FormCreate();
}

void TFrmVerMain::FormCreate()
{
    // ParseVersionInfo only appends, so without emptying both stores a second call would list each
    // name twice.
    Items.Clear();
    lbVerItems->clear();
    ExeName = pf::LowerCase(QCoreApplication::applicationFilePath().toStdString());
    LoadIconAndVersion();
    // A single border: the window keeps its size.
    setFixedSize(qMax(width(), 420), 470);
    SSHlabel->setText(SSHConnectionInUse() ? QStringLiteral("SSH in use; internal port = ") +
                                                 QString::number(SSHRelayLocalPort())
                                           : QString());
    InstanceLabel->setText(QStringLiteral("App Instance = ") + QString::fromStdString(LogOn.InstanceNumber));
    // Centring comes after setFixedSize because it needs the final size. The area's own left and
    // top are added so the window lands on its own screen: with left 1920, width 1920 and a window
    // 420 wide, x is 1920 + 750 = 2670.
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
    }
}

void TFrmVerMain::LoadIconAndVersion()
{
    const QIcon icon = QApplication::windowIcon();
    if (!icon.isNull()) IconImage->setPixmap(icon.pixmap(32, 32));
    // ReadVersionInfo must run first, as it fills the list. Row 0 is the first name in sorted
    // order, here FileType, so the window opens with its value, Application.
    if (ReadVersionInfo() && lbVerItems->count() > 0) lbVerItems->setCurrentRow(0);
}

bool TFrmVerMain::ReadVersionInfo()
{
    // The temporary block lives until ParseVersionInfo returns, which is long enough since the
    // texts are copied out of it.
    ParseVersionInfo(ProgramVersionInfo());
    return Items.Count() > 0;
}

void TFrmVerMain::ParseVersionInfo(const TVersionInfo& info)
{
    // Keeps the two stores in step: the list text must be exactly the part before the = in Items,
    // or ShowItem finds no value. None of the names used here contains a = itself.
    auto add = [this](const std::string& name, const std::string& value) {
        Items.Add(name + "=" + value);
        lbVerItems->addItem(pf::FromCp1252(name));
    };
    Startup.AppVersion = VersionText(info.FileVersion);
    lbVersion->setText(QString::fromStdString(Startup.AppVersion));
    add("ProductVersion", VersionText(info.ProductVersion));
    add("OperatingSystem", OperatingSystemName(info.FileOS));
    add("FileType", FileTypeName(info.FileType));
    for (const TStringItem& s : StringItems)
        if (const std::string* value = FindString(info, s.Key)) add(s.Item, *value);
    if (const std::string* value = FindString(info, "FileDescription"))
        lbDescription->setText(pf::FromCp1252(*value));
    if (const std::string* value = FindString(info, "LegalCopyright"))
        lbCopyright->setText(pf::FromCp1252(*value));
}

// The name goes back to code page 1252 before the lookup because the entries in Items are kept in
// that encoding; the value is decoded the other way for display.
void TFrmVerMain::ShowItem(const QString& name)
{
    memVerStr->setPlainText(pf::FromCp1252(Items.Values(pf::ToCp1252(name))));
}

void TFrmVerMain::OpenWebSite()
{
    const int result = pf::ShellOpen(ProductWebSite);
    // ShellExecute's convention: a result above 32 means success, so 33 shows nothing and 2 brings
    // up the message.
    if (result <= 32) ShowMessageText("ShellExecute Error = " + std::to_string(result));
}

void TFrmVerMain::VideoBtnClick()
{
    PlayProductVideo();
}

// Runs the main form's own action, so the button and that action share one handler. Nothing
// happens when no main form is found or its action is not set.
void TFrmVerMain::UsersGuideBtnClick()
{
    if (TGUIform* main = pf::Application().FindForm<TGUIform>(); main && main->UsersGuide1)
        main->UsersGuide1->trigger();
}

void TFrmVerMain::TutorialBtnClick()
{
    if (TGUIform* main = pf::Application().FindForm<TGUIform>(); main && main->Tutorial1)
        main->Tutorial1->trigger();
}

// Returning true ends the handling of that release, so the label does not see it. Other events,
// and those of other objects, go on to QDialog.
bool TFrmVerMain::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == WebLink || watched == NoticeLabel) && event->type() == QEvent::MouseButtonRelease) {
        OpenWebSite();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

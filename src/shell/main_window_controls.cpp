// The main window's own controls, made with the window as its form lays them out: the toolbar dock at the
// top, the header panel, the navigation side and the client area side by side below it, the hidden
// labels that carry the fonts of their roles, the menu bar, the status bar and the system menu. Their
// geometry is not left to Qt's layouts: GUIFormResize places them from the pure functions of
// main_window_layout.h, so that every size the program sets is the one it computed.
#include "shell/main_window_controls.h"
#include "dataentry/input/main_window_keys.h"
#include "platform/text/string_list.h"
#include "services/controls/gradient_panel.h"
#include "services/controls/nav_controls.h"
#include "services/gui_form.h"
#include "session/session_terminal.h"
#include "shell/main_window_commands.h"

#include <QAction>
#include <QFont>
#include <QFrame>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollArea>
#include <QShortcut>
#include <QStatusBar>
#include <QToolBar>

#include <functional>
#include <tuple>

namespace {

// A hidden label whose font is the font of its role: white (or the given colour), 19 pixels of character
// height, "Baskerville", bold.
QLabel* FontLabel(QWidget* parent, const char* name, const QColor& colour)
{
    auto* label = new QLabel(QString::fromLatin1(name), parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont font(QStringLiteral("Baskerville"));
    font.setPixelSize(19);
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->hide();
    return label;
}

QScrollArea* ScrollBox(QWidget* parent, const char* name, TISGGradient*& gradient, const char* gradientName)
{
    auto* box = new QScrollArea(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setFrameShape(QFrame::NoFrame);
    box->setWidgetResizable(true);
    gradient = new TISGGradient();
    gradient->setObjectName(QString::fromLatin1(gradientName));
    box->setWidget(gradient);
    return box;
}

// A plain panel has no click or mouse-move event of its own: a left-button release inside it is the
// click; with the mouse tracked, every move over it is a move.
class TPanelMouse : public QObject
{
public:
    enum Kind { Click, Move };
    TPanelMouse(QWidget* panel, Kind kind, std::function<void()> handler)
        : QObject(panel), kind_(kind), handler_(std::move(handler))
    {
        if (kind == Move) panel->setMouseTracking(true);
        panel->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (kind_ == Move && event->type() == QEvent::MouseMove) handler_();
        if (kind_ == Click && event->type() == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            auto* panel = static_cast<QWidget*>(watched);
            if (mouse->button() == Qt::LeftButton && panel->rect().contains(mouse->position().toPoint()))
                handler_();
        }
        return false;
    }

private:
    Kind kind_;
    std::function<void()> handler_;
};

// The panel colours the program starts with: navy in the centre, grey at the edges.
const QColor CentreColour(0x00, 0x00, 0x80);
const QColor EdgeColour(0x80, 0x80, 0x80);

}  // namespace

void CreateMainWindowControls(TGUIform& form)
{
    auto* body = new QWidget(&form);
    body->setObjectName(QStringLiteral("GUIformBody"));
    form.setCentralWidget(body);

    form.DockGuiFormTop = new QWidget(body);
    form.DockGuiFormTop->setObjectName(QStringLiteral("DockGuiFormTop"));
    form.NavSpeedBar = new QToolBar(form.DockGuiFormTop);
    form.NavSpeedBar->setObjectName(QStringLiteral("NavSpeedBar"));
    form.SnapshotLogfileBtn = form.NavSpeedBar->addAction(QStringLiteral("Snapshot"));
    form.SnapshotLogfileBtn->setVisible(false);
    form.PrintServerBtn = form.NavSpeedBar->addAction(QStringLiteral("Print Server"));
    form.PrintServerBtn->setVisible(false);
    form.PrintServerBtn->setToolTip(QStringLiteral("Launch Print Server"));
    QObject::connect(form.PrintServerBtn, &QAction::triggered, &form, [&form] { form.PrintServerBtnClick(); });
    form.CutBtn = form.NavSpeedBar->addAction(QStringLiteral("Cut"));
    form.CopyBtn = form.NavSpeedBar->addAction(QStringLiteral("Copy"));
    form.PasteBtn = form.NavSpeedBar->addAction(QStringLiteral("Paste"));
    form.ClockBtn = form.NavSpeedBar->addAction(QStringLiteral("Clock"));
    form.ClockBtn->setToolTip(QStringLiteral("Show/Hide Clock"));
    form.DisconnectBtn = form.NavSpeedBar->addAction(QStringLiteral("Disconnect"));
    // The hidden function-key buttons.
    for (auto [button, name, hint] :
         {std::tuple{&form.goBtn, "goBtn", "Go forward -- Complete current operation."},
          std::tuple{&form.abortBtn, "abortBtn", "Abort current operation."},
          std::tuple{&form.addBtn, "addBtn", ""}, std::tuple{&form.clearBtn, "clearBtn", "Clear"},
          std::tuple{&form.searchBtn, "searchBtn", "Search"},
          std::tuple{&form.deleteBtn, "deleteBtn", "Delete."}}) {
        *button = form.NavSpeedBar->addAction(QString::fromLatin1(name));
        (*button)->setObjectName(QString::fromLatin1(name));
        (*button)->setToolTip(QString::fromLatin1(hint));
        (*button)->setVisible(false);
    }
    form.DateEdit = new QLineEdit(form.DockGuiFormTop);
    form.DateEdit->setObjectName(QStringLiteral("DateEdit"));
    form.DateEdit->setReadOnly(true);
    form.DateEdit->setFixedWidth(80);
    form.ClockEdit = new QLineEdit(form.DockGuiFormTop);
    form.ClockEdit->setObjectName(QStringLiteral("ClockEdit"));
    form.ClockEdit->setReadOnly(true);
    form.ClockEdit->setFixedWidth(80);

    form.PanelTop = new QWidget(body);
    form.PanelTop->setObjectName(QStringLiteral("PanelTop"));
    form.ISGGradientTop = new TISGGradient(form.PanelTop);
    form.ISGGradientTop->setObjectName(QStringLiteral("ISGGradientTop"));
    form.LogoImage = new QLabel(form.PanelTop);
    form.LogoImage->setObjectName(QStringLiteral("LogoImage"));
    form.LogoImage->hide();
    form.tRows = new QLabel(form.PanelTop);
    form.tRows->setObjectName(QStringLiteral("tRows"));

    form.ScrollBoxLeft = ScrollBox(body, "ScrollBoxLeft", form.ISGGradientLeft, "ISGGradientLeft");
    form.Splitter1 = new QFrame(body);
    form.Splitter1->setObjectName(QStringLiteral("Splitter1"));
    form.ScrollBoxDE = ScrollBox(body, "ScrollBoxDE", form.ISGGradientRight, "ISGGradientRight");
    form.RawTermPanel1 = new QFrame(form.ISGGradientRight);
    form.RawTermPanel1->setObjectName(QStringLiteral("RawTermPanel1"));
    form.RawTermPanel1->setFrameShape(QFrame::Panel);
    CreateTerminal1Window(form);
    form.PanelRightBottom = new QWidget(form.ISGGradientRight);
    form.PanelRightBottom->setObjectName(QStringLiteral("PanelRightBottom"));
    new TPanelMouse(form.PanelRightBottom, TPanelMouse::Click, [&form] { PanelRightBottomClick(form); });
    // The navigation side's moves: its gradient fills the scroll box's view, and a move the gradient
    // leaves goes on to the box, so watching the gradient alone hears each move once.
    new TPanelMouse(form.ISGGradientLeft, TPanelMouse::Move, [&form] { form.PanelLeftMouseMove(); });

    // Left and top run from the edge colour to the centre colour, the right side back again.
    form.ISGGradientLeft->SetStartColor(EdgeColour);
    form.ISGGradientLeft->SetEndColor(CentreColour);
    form.ISGGradientTop->SetStartColor(EdgeColour);
    form.ISGGradientTop->SetEndColor(CentreColour);
    form.ISGGradientRight->SetStartColor(CentreColour);
    form.ISGGradientRight->SetEndColor(EdgeColour);

    form.NavFont = FontLabel(body, "NavFont", Qt::white);
    form.HiliteFont = FontLabel(body, "HiliteFont", Qt::red);
    form.HdrFont = FontLabel(body, "HdrFont", Qt::white);
    form.ForceScrollLeft = FontLabel(form.ISGGradientLeft, "ForceScrollLeft", Qt::white);
    form.ForceScrollLeft->setText(QStringLiteral("1"));
    form.ForceScrollRight = FontLabel(form.ISGGradientRight, "ForceScrollRight", Qt::white);
    form.ForceScrollRight->setText(QStringLiteral("1"));
    // The navigation label the form declares; the binding makes the rest of the pool beside it.
    form.LabelNav1 = new TLabelNav(form.ISGGradientLeft);
    form.LabelNav1->setObjectName(QStringLiteral("LabelNav1"));
    form.LabelNav1->hide();

    QMenuBar* bar = form.menuBar();
    form.FileMenuItem = bar->addMenu(QStringLiteral("&File"));
    QAction* exit = form.FileMenuItem->addAction(QStringLiteral("E&xit"));
    QObject::connect(exit, &QAction::triggered, &form, [&form] { ExitMenuClick(form); });
    form.PrintChecks1 = form.FileMenuItem->addAction(QStringLiteral("Print &Checks"));
    form.AppearanceMenuItem = bar->addMenu(QStringLiteral("&Appearance"));
    auto command = [&form](QMenu* menu, const char* caption, void (*handler)(TGUIform&)) {
        QAction* item = menu->addAction(QString::fromLatin1(caption));
        QObject::connect(item, &QAction::triggered, &form, [&form, handler] { handler(form); });
        return item;
    };
    QMenu* fonts = form.AppearanceMenuItem->addMenu(QStringLiteral("Fonts"));
    command(fonts, "&Normal Labels", Selections_Normal1Click);
    command(fonts, "&Selected Labels", Selections_Hilight1Click);
    command(fonts, "Terminal Font", TerminalFont1Click);
    command(fonts, "Data Entry Form Font", DataEntryFormFont1Click);
    command(fonts, "Data Entry Condensed Font", DataEntryCondensedFont1Click);
    command(fonts, "Report Window 80 Column Font", ReportWindow80ColumnFont1Click);
    command(fonts, "Report Window 132 Column Font", ReportWindow132ColumnFont1Click);
    QMenu* panelColours = form.AppearanceMenuItem->addMenu(QStringLiteral("Panel Colors"));
    command(panelColours, "&Center", Center1Click);
    command(panelColours, "&Edges", Edges1Click);
    QMenu* screenType = form.AppearanceMenuItem->addMenu(QStringLiteral("Menu Screen Type"));
    form.DualPanelView = screenType->addAction(QStringLiteral("Dual Panel View"));
    form.DualPanelView->setCheckable(true);
    form.SinglePanelView = screenType->addAction(QStringLiteral("Single Panel View"));
    form.SinglePanelView->setCheckable(true);
    QObject::connect(form.DualPanelView, &QAction::triggered, &form, [&form] { DualPanelViewClick(form); });
    QObject::connect(form.SinglePanelView, &QAction::triggered, &form,
                     [&form] { SinglePanelViewClick(form); });
    command(form.AppearanceMenuItem, "Set to &Defaults", SettoDefaults1Click);
    form.Large1 = form.AppearanceMenuItem->addAction(QStringLiteral("&Large"));
    form.Large1->setVisible(false);
    QObject::connect(form.Large1, &QAction::triggered, &form, [&form] { form.Large1Click(); });
    form.Small1 = form.AppearanceMenuItem->addAction(QStringLiteral("&Small"));
    form.Small1->setVisible(false);
    QObject::connect(form.Small1, &QAction::triggered, &form, [&form] { form.Small1Click(); });
    command(form.AppearanceMenuItem, "SpeedButtons", SpeedButtons1Click);
    command(form.AppearanceMenuItem, "Terminal Color", TerminalColor1Click);
    form.ReportsMenuItem = bar->addMenu(QStringLiteral("&Reports"));
    form.Video1 = bar->addMenu(QStringLiteral("&Video"));
    form.Video1->menuAction()->setVisible(false);
    QObject::connect(form.Video1->menuAction(), &QAction::triggered, &form, [&form] { Video1Click(form); });
    form.HelpMenuItem = bar->addMenu(QStringLiteral("&Help"));
    form.UsersGuide1 = form.HelpMenuItem->addAction(QStringLiteral("&User's Guide"));
    QObject::connect(form.UsersGuide1, &QAction::triggered, &form, [&form] { UsersGuide1Click(form); });
    form.Tutorial1 = form.HelpMenuItem->addAction(QStringLiteral("&Tutorial"));
    QObject::connect(form.Tutorial1, &QAction::triggered, &form, [&form] { Tutorial1Click(form); });
    form.Configure1 = form.HelpMenuItem->addAction(QStringLiteral("&Configure Screens"));
    form.Configure1->setVisible(false);
    QObject::connect(form.Configure1, &QAction::triggered, &form, [&form] { Configure1Click(form); });
    command(form.HelpMenuItem, "&Manuals", Manuals1Click)->setVisible(false);
    command(form.HelpMenuItem, "&About", About1Click);
    // The hidden top-level commands: their menus have no items, the menu's own click is the command.
    QMenu* showBrowser = bar->addMenu(QStringLiteral("ShowBrowser"));
    showBrowser->menuAction()->setVisible(false);
    QObject::connect(showBrowser->menuAction(), &QAction::triggered, &form, [&form] { ShowBrowser1Click(form); });

    QObject::connect(form.SnapshotLogfileBtn, &QAction::triggered, &form,
                     [&form] { form.SnapshotLogfileBtnClick(); });
    QObject::connect(form.ClockBtn, &QAction::triggered, &form, [&form] { ClockBtnClick(form); });
    QObject::connect(form.DisconnectBtn, &QAction::triggered, &form, [&form] { form.DisconnectBtnClick(); });

    InstallMainWindowKeys(form);

    form.StatusBarPanel0 = new QLabel(&form);
    form.StatusBarPanel0->setObjectName(QStringLiteral("StatusBarPanel0"));
    form.statusBar()->addWidget(form.StatusBarPanel0);
    form.StatusBarPanel3 = new QLabel(&form);
    form.StatusBarPanel3->setObjectName(QStringLiteral("StatusBarPanel3"));
    form.statusBar()->addPermanentWidget(form.StatusBarPanel3);

    // The window's system menu: Qt leaves the title bar's menu to the window manager, so the window keeps
    // its own, opened with the same keys.
    form.SystemMenu = new QMenu(&form);
    form.SystemMenu->setObjectName(QStringLiteral("SystemMenu"));
    auto* systemKeys = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), &form);
    QObject::connect(systemKeys, &QShortcut::activated, &form,
                     [&form] { form.SystemMenu->popup(form.mapToGlobal(QPoint(0, 0))); });
}

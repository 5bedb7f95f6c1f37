/*
 * Shows a picture or text file named by the host in a window placed over the data-entry screen.
 * The functions at the end take a window number and serve number 1. ShowImageForm creates the
 * window on first use, copies the host's request into it and shows it; the show event then leads
 * to ShowImage, which works out the folder, position, size and kind of content. Image1 and Memo1
 * share the window area, and ShowImage leaves one of them visible.
 */
#include "hostcmd/first_image_form.h"

#include "dataentry/build/data_entry_form.h"
#include "hostcmd/host_dialogs.h"
#include "hostcmd/window_commands.h"
#include "platform/app/application.h"
#include "platform/fs/files.h"
#include "platform/text/qt_text.h"
#include "platform/text/strings.h"
#include "services/logging.h"
#include "services/not_yet_built.h"
#include "services/records/de_layout.h"
#include "services/records/session_settings.h"

#include <QCloseEvent>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QShowEvent>

// The result ends in a backslash so that a file name can be appended directly. With the global
// path "C:\data", "$path\docs" becomes "C:\data\docs\". An empty folder stays empty, and file
// names are then used without a folder.
std::string ImageFolderOf(const std::string& docFolder, const std::string& globalPath)
{
    if (docFolder.empty()) return {};
    std::string folder = docFolder;
    if (folder.back() != '\\') folder += '\\';
    return pf::StringReplace(folder, "$path", globalPath, true, true);
}

bool IsPictureFile(const std::string& name)
{
    const std::string ext = pf::LowerCase(pf::ExtractFileExt(name));
    // The extension includes its dot, so fewer than two characters means there is none to look up;
    // ".JPG" is looked up as "jpg". What counts as a picture depends on the image formats Qt has
    // available.
    if (ext.size() < 2) return false;
    return QImageReader::supportedImageFormats().contains(QByteArray::fromStdString(ext.substr(1)));
}

TFirstImageForm::TFirstImageForm(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FirstImageForm"));
    setWindowTitle(QStringLiteral(" "));
    resize(331, 242);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFont(QFont(QStringLiteral("Courier New")));
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->hide();
    // It does not open by itself.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->addAction(QStringLiteral("Primary Signature"));
}

void TFirstImageForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimized window is
    // restored; they must not reload the file or move the window.
    if (!event->spontaneous()) FormShow();
}

void TFirstImageForm::FormShow()
{
    ShowImage();
}

void TFirstImageForm::closeEvent(QCloseEvent* event)
{
    // Closing does not destroy the window, so both views are hidden here and the next ShowImage
    // reveals the one it needs.
    Image1->hide();
    Memo1->hide();
    QWidget::closeEvent(event);
}

void TFirstImageForm::ShowText(const std::string& folder)
{
    std::string name = folder + ImageFile;
    // A missing text file is replaced by the folder's notice file. If that cannot be read either,
    // the memo opens empty.
    if (!pf::FileExists(name)) name = folder + "notFound.Text";
    std::string text;
    if (!pf::ReadFileBytes(name, text)) {
        toLog("ImageTextNotFound-" + name);
        text.clear();
    }
    Memo1->setPlainText(pf::FromCp1252(text));
    Image1->hide();
    Memo1->setGeometry(0, 0, width(), height());
    Memo1->show();
}

bool TFirstImageForm::LoadPicture(const std::string& folder)
{
    // The requested file comes first, then the folder's substitute picture. A file that exists but
    // cannot be decoded is logged and the next one is tried.
    for (const std::string& name : {folder + ImageFile, folder + "image1.jpg"}) {
        if (!pf::FileExists(name)) continue;
        QPixmap picture;
        if (picture.load(QString::fromStdString(pf::ResolveName(name)))) {
            Image1->setPixmap(picture);
            return true;
        }
        toLog("ImageUnreadable-" + name);
    }
    toLog("ImageNotFound-" + folder + ImageFile);
    // Removes the picture of an earlier request, which would otherwise appear under the new one.
    Image1->clear();
    return false;
}

void TFirstImageForm::ShowImage()
{
    // 1.
    ImageFolder = ImageFolderOf(SessionSettings.DocFolder1, SessionSettings.GlobalPathFolder);
    const std::string& folder = ImageFolder;
    // 2.
    const bool picture = IsPictureFile(ImageFile);
    // 3.
    const int rowHeight = DEForm.DELayoutRowHeight, charWidth = DELayout.DECharWidth;
    if (const TDataEntryForm* de = DataEntryForm()) {
        const QWidget* panel = de->DEPanel;
        const int panelTop = panel ? panel->y() : 0, panelLeft = panel ? panel->x() : 0;
        // Row and Col count from 1, so column 5 at a character width of 8 adds 32 pixels. Without
        // a data-entry form the window keeps its place.
        move(de->x() + panelLeft + DEForm.DEScreenLeftOffset + (Col - 1) * charWidth,
             de->y() + panelTop + 25 + (Row - 1) * rowHeight);
    }
    // 4.
    if (FixedSize) {
        // The size must be set before the content, because ShowText and the image geometry take
        // the window's current width and height. With 40 columns of 8 pixels the window is 320
        // wide.
        resize(Cols * charWidth, Rows * rowHeight);
        if (!picture) {
            ShowText(folder);
            return;
        }
        Memo1->hide();
        // The result is not needed here: the host's size holds whether or not a picture was
        // loaded.
        LoadPicture(folder);
        Image1->setGeometry(0, 0, width(), height());
        Image1->show();
        return;
    }
    // 5.
    if (!picture) {
        resize(300, 400);
        ShowText(folder);
        return;
    }
    Memo1->hide();
    // Without a fixed size the window takes the picture's own size, or 100 by 100 when none could
    // be loaded.
    if (LoadPicture(folder))
        resize(Image1->pixmap().size());
    else
        resize(100, 100);
    Image1->setGeometry(0, 0, width(), height());
    Image1->show();
}

// --- The idle step machine's calls ----------------------------------------------------------------------

namespace {

TFirstImageForm* FirstImageForm()
{
    return pf::Application().FindForm<TFirstImageForm>();
}

// The image command packet's request: its top and left are the host row and column.
void TakeRequest(TFirstImageForm& form)
{
    const TImageWindowRequest& r = WindowCommands.Images[1];
    form.Row = r.Top;
    form.Col = r.Left;
    form.FixedSize = r.FixedSize;
    form.Cols = r.Width;
    form.Rows = r.Height;
    form.ImageFile = r.PictureFile;
}

}  // namespace

bool ImageFormVisible(int n)
{
    if (n != 1) {
        NotYetBuilt("TSecondImageForm.Visible");
        return false;
    }
    const TFirstImageForm* form = FirstImageForm();
    return form && form->isVisible();
}

void ImageFormShowImage(int n)
{
    if (n != 1) {
        NotYetBuilt("TSecondImageForm.ShowImage");
        return;
    }
    // Updates an existing window and does not create one; this is the way to redraw a window that
    // is already open.
    if (TFirstImageForm* form = FirstImageForm()) {
        TakeRequest(*form);
        form->ShowImage();
    }
}

void ShowImageForm(int n)
{
    if (n != 1) {
        NotYetBuilt("TSecondImageForm.Show");
        return;
    }
    // The first request creates the window; it stays for the session.
    TFirstImageForm* form = FirstImageForm();
    if (!form) {
        form = new TFirstImageForm();
        pf::Application().AdoptForm(form);
    }
    // The request must be in place before show, whose event runs ShowImage with these fields. On a
    // window already visible show sends no new event, so the stored request is not drawn by this
    // call.
    TakeRequest(*form);
    form->show();
}

void BringImageFormToFront(int n)
{
    if (n != 1) {
        NotYetBuilt("TSecondImageForm.BringToFront");
        return;
    }
    if (TFirstImageForm* form = FirstImageForm()) {
        form->raise();
        form->activateWindow();
    }
}

void CloseImageForm(int n)
{
    if (n != 1) {
        NotYetBuilt("TSecondImageForm.Close");
        return;
    }
    if (TFirstImageForm* form = FirstImageForm()) form->close();
}

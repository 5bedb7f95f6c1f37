#pragma once
// An image or text file shown at a host row and column over the data-entry form (the first of the two
// image windows). The image command packets fill its fields and raise the show request; ShowImage places
// and fills the window from them. Any image format the program can read is shown as a picture; every
// other file as text.
#include <QWidget>

#include <string>

class QLabel;
class QMenu;
class QPlainTextEdit;

class TFirstImageForm : public QWidget
{
    Q_OBJECT
public:
    explicit TFirstImageForm(QWidget* parent = nullptr);

    void ShowImage();
    void FormShow();

    std::string ImageFile;
    int Row = 1, Col = 1;
    bool FixedSize = false;
    int Rows = 0, Cols = 0;
    std::string ImageFolder;

    QLabel* Image1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QMenu* PopupMenu1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowText(const std::string& folder);
    // The picture of the file, else of the folder's "image1.jpg"; false when neither can be read.
    bool LoadPicture(const std::string& folder);
};

// The image folder: [Folders] DocFolder1 with a "\" added when it does not end in one, every "$path" (in
// any case) made [Folders] GlobalPathFolder; empty when DocFolder1 is.
std::string ImageFolderOf(const std::string& docFolder, const std::string& globalPath);
// The file is shown as a picture: its extension names an image format the program reads.
bool IsPictureFile(const std::string& name);

// The first image window: its folder, which files show as pictures, and the window placed and filled
// from its fields over the data-entry form, with the folder's fallback files.
#include "hostcmd/first_image_form.h"

#include "hostcmd/host_dialogs.h"
#include "hostcmd/window_commands.h"

#include "dataentry/build/data_entry_form.h"
#include "services/records/de_layout.h"
#include "services/records/session_settings.h"

#include "screen/lookup_form_fixture.h"

#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FirstImageFormPure, TheImageFolder)
{
    // An empty folder stays empty and gets no trailing backslash, so "no folder set" can still be
    // told apart from a real folder.
    EXPECT_EQ(ImageFolderOf("", "/g"), "");
    // With no global folder the path is kept as given and only closed with a backslash, so a file
    // name can be appended directly.
    EXPECT_EQ(ImageFolderOf("C:\\imgs", ""), "C:\\imgs\\");
    // The marker is matched whatever its case, and a folder that already ends in a backslash does
    // not get a second one.
    EXPECT_EQ(ImageFolderOf("$PATH\\img\\", "/g"), "/g\\img\\");
    // A marker in the middle of the path is replaced as well: with "x" as the global folder, both
    // "$path" and "$Path" become "x".
    EXPECT_EQ(ImageFolderOf("$path\\a\\$Path\\", "x"), "x\\a\\x\\");
}

// Every format the program reads is a picture, not only ".bmp" and ".jpg".
TEST(FirstImageFormPure, PictureFilesByTheirExtension)
{
    // "SIGN.PNG" shows that case does not matter, and "x.y.gif" that the text after the last dot
    // decides.
    for (const char* name : {"a.bmp", "a.jpg", "a.jpeg", "a.png", "SIGN.PNG", "x.y.gif"})
        EXPECT_TRUE(IsPictureFile(name)) << name;
    // "png" has no dot and "a." has nothing after it, so neither has a picture extension. Names
    // such as these take the text route in the window.
    for (const char* name : {"a.txt", "a", "notes.Text", "a.", "png"})
        EXPECT_FALSE(IsPictureFile(name)) << name;
}

// Gives a test a visible data-entry form, a docs folder under the application path and one image
// window adopted by the application. Tests set the window's fields first and then show it, because
// the size, position and content are worked out from those fields.
class FirstImageFormTest : public lookup_test::LookupFormFixture
{
protected:
    void SetUp() override
    {
        LookupFormFixture::SetUp();
        PanelCellLayout();
        ShowForm();
        // Away from the origin, so a window placed without adding the form's own x and y would
        // fail the position checks.
        form->move(40, 30);
        SessionSettings.DocFolder1 = "$path\\docs";
        // "$path\docs" now resolves to the directory that WriteAppFile and Picture write to.
        SessionSettings.GlobalPathFolder = AppPath("");
        // QImage::save does not create directories, so docs has to exist before Picture saves into
        // it.
        WriteAppFile("docs/keep", "");
        image = new TFirstImageForm();
        pf::Application().AdoptForm(image);
    }
    void TearDown() override
    {
        // The window goes before the form it was placed over. A test that replaces the window must
        // store the new one in image, or null if there is none.
        delete image;
        SessionSettings = TSessionSettings{};
        LookupFormFixture::TearDown();
    }
    void Picture(const std::string& name, int w, int h, const char* format)
    {
        QImage picture(w, h, QImage::Format_RGB32);
        picture.fill(Qt::red);
        // A failed ASSERT here leaves only this helper; the calling test carries on and fails
        // later on the missing file.
        ASSERT_TRUE(picture.save(QString::fromStdString(AppPath("docs/" + name)), format)) << name;
    }
    TFirstImageForm* image = nullptr;
};

TEST_F(FirstImageFormTest, AFixedSizeTextWindowShowsTheFolderFallbackText)
{
    WriteAppFile("docs/notFound.Text", "no such file");
    image->ImageFile = "missing.txt";
    image->FixedSize = true;
    image->Rows = 5;
    image->Cols = 20;
    image->Row = 3;
    image->Col = 4;
    image->show();
    // In a fixed-size window the size comes from the cell counts, 20 columns by 5 rows, and not
    // from the content.
    EXPECT_EQ(image->size(), QSize(20 * DELayout.DECharWidth, 5 * DEForm.DELayoutRowHeight));
    EXPECT_TRUE(image->Memo1->isVisible());
    EXPECT_FALSE(image->Image1->isVisible());
    EXPECT_EQ(image->Memo1->toPlainText(), QStringLiteral("no such file"));
    EXPECT_EQ(image->Memo1->size(), image->size());
    const QWidget* panel = form->DEPanel;
    // Row and Col count from 1, so column 4 lies 3 character widths in and row 3 lies 2 row
    // heights down, both measured from the panel's place on the form.
    EXPECT_EQ(image->pos(),
              QPoint(form->x() + panel->x() + DEForm.DEScreenLeftOffset + 3 * DELayout.DECharWidth,
                     form->y() + panel->y() + 25 + 2 * DEForm.DELayoutRowHeight));
    EXPECT_EQ(image->ImageFolder, AppPath("") + "\\docs\\");
    // The file itself once it is there.
    WriteAppFile("docs/missing.txt", "line one");
    // ShowImage looks for the file again on a window that is already open, so the fallback text
    // gives way without another show.
    image->ShowImage();
    EXPECT_EQ(image->Memo1->toPlainText(), QStringLiteral("line one"));
}

TEST_F(FirstImageFormTest, AMissingPictureShowsTheFoldersImage1)
{
    // Only the fallback exists in the folder. Its 40 by 30 size differs from the 100 by 100 used
    // when no picture loads, so the size check tells the two apart.
    Picture("image1.jpg", 40, 30, "JPG");
    image->ImageFile = "sign.bmp";
    image->show();
    EXPECT_TRUE(image->Image1->isVisible());
    EXPECT_FALSE(image->Memo1->isVisible());
    EXPECT_EQ(image->size(), QSize(40, 30));
    EXPECT_EQ(image->Image1->geometry(), QRect(0, 0, 40, 30));
}

TEST_F(FirstImageFormTest, APngIsShownAsAPictureAtItsSize)
{
    Picture("logo.png", 64, 48, "PNG");
    image->ImageFile = "logo.png";
    image->show();
    EXPECT_TRUE(image->Image1->isVisible());
    EXPECT_EQ(image->size(), QSize(64, 48));
}

TEST_F(FirstImageFormTest, NeitherFileIsLoggedAndTheWindowIsSmall)
{
    image->ImageFile = "gone.jpeg";
    image->show();
    // With no picture to measure, the window takes a set size instead of shrinking to nothing.
    EXPECT_EQ(image->size(), QSize(100, 100));
    EXPECT_TRUE(image->Image1->pixmap().isNull());
    EXPECT_TRUE(Logged("ImageNotFound-"));
    // A missing text file without the fallback text: an empty window, logged.
    image->ImageFile = "gone.txt";
    // The same open window changes from picture to text here, and its default size changes with
    // it.
    image->ShowImage();
    EXPECT_EQ(image->size(), QSize(300, 400));
    EXPECT_TRUE(image->Memo1->toPlainText().isEmpty());
    EXPECT_TRUE(Logged("ImageTextNotFound-"));
    image->close();
    // The text box is a child of the window, so closing the window hides it too.
    EXPECT_FALSE(image->Memo1->isVisible());
}

// The image command's request reaches the window the idle step shows.
TEST_F(FirstImageFormTest, TheCommandsRequestIsWhatTheWindowShows)
{
    Picture("logo.png", 64, 48, "PNG");
    // WindowCommands outlives the test and the fixture does not reset it, so the reference is used
    // again at the end to clear the entry.
    TImageWindowRequest& r = WindowCommands.Images[1];
    r = TImageWindowRequest{2, 5, false, 0, 0, "logo.png"};
    ShowImageForm(1);
    EXPECT_TRUE(ImageFormVisible(1));
    EXPECT_EQ(image->ImageFile, "logo.png");
    EXPECT_EQ(image->size(), QSize(64, 48));
    // The request's second number is the column: 5 gives 4 character widths, counted from 1 as in
    // the window's own Col.
    EXPECT_EQ(image->x(), form->x() + form->DEPanel->x() + DEForm.DEScreenLeftOffset + 4 * DELayout.DECharWidth);
    CloseImageForm(1);
    EXPECT_FALSE(ImageFormVisible(1));
    r = TImageWindowRequest{};
}

TEST_F(FirstImageFormTest, TheFirstRequestCreatesTheWindowWhenTheGUIIsOn)
{
    // With the adopted window gone, ShowImageForm has none to reuse and must make one.
    delete image;
    image = nullptr;
    Picture("logo.png", 64, 48, "PNG");
    WindowCommands.Images[1] = TImageWindowRequest{2, 5, false, 0, 0, "logo.png"};
    ASSERT_TRUE(ImagesAllowed());
    ShowImageForm(1);
    // The new window is stored in the fixture's pointer so that TearDown deletes it.
    image = pf::Application().FindForm<TFirstImageForm>();
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(ImageFormVisible(1));
    EXPECT_EQ(image->size(), QSize(64, 48));
    WindowCommands.Images[1] = TImageWindowRequest{};
}

}  // namespace

// The menu template sets of menutemplates.ini: reading them, selecting one, the active paths the menu page
// builder opens and the style sheet the data-entry background comes from.
#include "navigation/html_fixtures.h"

#include "dataentry/build/de_appearance.h"
#include "dataentry/build/de_paint.h"
#include "navigation/menu_template_sets.h"
#include "navigation/menu_template_style.h"
#include "platform/fs/app_folder.h"
#include "services/gui_form.h"
#include "services/logging.h"
#include "services/text_files.h"

#include <QImage>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

class MenuTemplateSetsTest : public TextLogFixture
{
protected:
    void SetUp() override
    {
        TextLogFixture::SetUp();
        form = std::make_unique<TGUIform>();
    }
    void TearDown() override
    {
        form.reset();
        TextLogFixture::TearDown();
    }

    static std::string Run(const std::string& name) { return pf::AppDir() + "\\runfiles\\" + name; }
    // The eight active paths in their order: 1 to 4 columns, headers N, C, LR, LCR.
    static std::vector<std::string> Active()
    {
        const TMenuTemplates& t = MenuTemplates;
        return {t.ActiveMenuTemplate1ColFile, t.ActiveMenuTemplate2ColFile, t.ActiveMenuTemplate3ColFile,
                t.ActiveMenuTemplate4ColFile, t.ActiveHeaderNFile,          t.ActiveHeaderCFile,
                t.ActiveHeaderLRFile,         t.ActiveHeaderLCRFile};
    }
    static std::vector<std::string> Defaults()
    {
        return {Run("menuTemplate1col.htm"), Run("menuTemplate2col.htm"), Run("menuTemplate3col.htm"),
                Run("menuTemplate4col.htm"), Run("headerN.htm"),          Run("headerC.htm"),
                Run("headerLR.htm"),         Run("headerLCR.htm")};
    }
    void WriteSets(const std::string& ini) { WriteAppFile("menutemplates.ini", ini); }
    void FixtureSets() { WriteSets(HtmlFixture("template_sets/menutemplates.ini")); }

    std::unique_ptr<TGUIform> form;
};

TEST_F(MenuTemplateSetsTest, WithoutTheIniTheDefaultFilesServe)
{
    form->initMenuTemplateFileNames();
    EXPECT_EQ(MenuTemplates.MenuTemplateCount, 1);
    EXPECT_EQ(MenuTemplates.MenuTemplateIndex, 1);
    EXPECT_EQ(MenuTemplates.ActiveMenuTemplate1ColFile, pf::AppDir() + "\\runfiles\\menuTemplate1col.htm");
    EXPECT_EQ(Active(), Defaults());
    EXPECT_EQ(MenuTemplateStyleSheetName(), "quillon.css");
    EXPECT_TRUE(Logged("menuTemplateCount=1"));
    EXPECT_TRUE(Logged("menuTemplateIndex=1"));
    EXPECT_TRUE(Logged("updateMenuTemplateFileNames=1"));

    // Set numbers above one need the ini to declare them.
    form->updateMenuTemplateFileNames(2);
    EXPECT_TRUE(Logged("Bad-setNum=2"));
    EXPECT_EQ(MenuTemplates.MenuTemplateIndex, 1);
}

TEST_F(MenuTemplateSetsTest, FixtureSetsAreReadAndTheIndexedOneIsActive)
{
    FixtureSets();
    form->initMenuTemplateFileNames();
    const TMenuTemplates& t = MenuTemplates;
    EXPECT_EQ(t.MenuTemplateCount, 7);
    EXPECT_EQ(t.MenuTemplateIndex, 2);
    EXPECT_EQ(t.MenuTemplateSets[1].css, "blue.css");
    EXPECT_EQ(t.MenuTemplateSets[1].headerLCRFile, "blueLCR.htm");
    // Sets 3 to 5 are declared without sections: all their names are the defaults.
    EXPECT_EQ(t.MenuTemplateSets[5].menuTemplate4ColFile, "menuTemplate4col.htm");
    EXPECT_EQ(t.MenuTemplateSets[5].css, "quillon.css");
    // Set 2: a key present but empty gives the folder itself; a missing key its default name.
    EXPECT_EQ(Active(), (std::vector<std::string>{Run("green1.htm"), Run(""), Run("menuTemplate3col.htm"),
                                                  Run("green4.htm"), Run("greenN.htm"), Run("headerC.htm"),
                                                  Run("headerLR.htm"), Run("headerLCR.htm")}));
    EXPECT_EQ(MenuTemplateStyleSheetName(), "green.css");

    // The folder name fails to open as a template, through the one open routine.
    std::filesystem::create_directories(AppPath("runfiles"));
    TTextFile templ;
    bool ok = true;
    assignAndResetTextFile(templ, t.ActiveMenuTemplate2ColFile, ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(Logged("FileError-" + Run("") + ":IOresult="));
}

TEST_F(MenuTemplateSetsTest, SetsAboveFiveAreReadWhenSelectedWithDefaultsForMissingFiles)
{
    FixtureSets();
    for (const char* f : {"six1.htm", "sixN.htm", "zero1.htm"}) WriteAppFile(std::string("runfiles/") + f, "x");
    form->initMenuTemplateFileNames();
    const std::string twoColumns = MenuTemplates.ActiveMenuTemplate2ColFile;

    form->updateMenuTemplateFileNames(6);
    EXPECT_EQ(MenuTemplates.MenuTemplateIndex, 6);
    EXPECT_EQ(Active(), (std::vector<std::string>{Run("six1.htm"), twoColumns, Run("menuTemplate3col.htm"),
                                                  Run("menuTemplate4col.htm"), Run("sixN.htm"), Run("headerC.htm"),
                                                  Run("headerLR.htm"), Run("headerLCR.htm")}));
    EXPECT_TRUE(Logged("MenuTemplateMissing=" + Run("gone3.htm")));
    EXPECT_EQ(MenuTemplateStyleSheetName(), "");  // no style sheet for a set that is not held

    // Set 7 has no section at all: every file is the default (missing too, so each is logged).
    form->updateMenuTemplateFileNames(7);
    EXPECT_EQ(Active(), Defaults());
    EXPECT_TRUE(Logged("MenuTemplateMissing=" + Run("headerLCR.htm")));

    // Set 0 is accepted and read from its section.
    form->updateMenuTemplateFileNames(0);
    EXPECT_EQ(MenuTemplates.MenuTemplateIndex, 0);
    EXPECT_EQ(MenuTemplates.ActiveMenuTemplate1ColFile, Run("zero1.htm"));

    // Above the count: refused, nothing changes.
    const std::vector<std::string> before = Active();
    form->updateMenuTemplateFileNames(8);
    EXPECT_TRUE(Logged("Bad-setNum=8"));
    EXPECT_EQ(MenuTemplates.MenuTemplateIndex, 0);
    EXPECT_EQ(Active(), before);

    // A set above five while the ini is gone: the default files.
    std::filesystem::remove(AppPath("menutemplates.ini"));
    form->updateMenuTemplateFileNames(6);
    EXPECT_EQ(Active(), Defaults());
}

TEST_F(MenuTemplateSetsTest, SetsAboveTheCountAreNotReadAndARequestAboveItIsRefused)
{
    MenuTemplates.MenuTemplateSets[4].css = "earlier.css";
    WriteSets("[Menus]\r\nMenuTemplateCount=3\r\nMenuTemplateIndex=2\r\n"
              "[MenuSet2]\r\nmenuTemplate1ColFile=two1.htm\r\n[MenuSet3]\r\ncss=three.css\r\n"
              "[MenuSet4]\r\ncss=four.css\r\n");
    form->initMenuTemplateFileNames();
    EXPECT_EQ(MenuTemplates.MenuTemplateSets[3].css, "three.css");
    EXPECT_EQ(MenuTemplates.MenuTemplateSets[4].css, "earlier.css");
    EXPECT_EQ(MenuTemplates.ActiveMenuTemplate1ColFile, Run("two1.htm"));

    form->updateMenuTemplateFileNames(4);
    EXPECT_TRUE(Logged("Bad-setNum=4"));
    EXPECT_EQ(MenuTemplates.MenuTemplateIndex, 2);
    EXPECT_EQ(MenuTemplates.ActiveMenuTemplate1ColFile, Run("two1.htm"));

    form->updateMenuTemplateFileNames(3);
    EXPECT_EQ(MenuTemplates.ActiveMenuTemplate1ColFile, Run("menuTemplate1col.htm"));
    EXPECT_EQ(MenuTemplateStyleSheetName(), "three.css");
}

TEST_F(MenuTemplateSetsTest, CountBelowOneCountsAsOne)
{
    for (const char* count : {"0", "-3"}) {
        ResetMenuTemplatesForTests();
        WriteSets(std::string("[Menus]\r\nMenuTemplateCount=") + count +
                  "\r\n[MenuSet1]\r\nmenuTemplate1ColFile=one.htm\r\n");
        form->initMenuTemplateFileNames();
        EXPECT_EQ(MenuTemplates.MenuTemplateCount, 1) << count;
        EXPECT_EQ(MenuTemplates.MenuTemplateIndex, 1) << count;
        EXPECT_EQ(MenuTemplates.ActiveMenuTemplate1ColFile, Run("one.htm")) << count;
        EXPECT_TRUE(Logged(std::string("Bad-menuTemplateCount=") + count)) << count;
    }
}

TEST_F(MenuTemplateSetsTest, NumbersThatCannotBeReadCountAsTheirDefaults)
{
    WriteSets("[Menus]\r\nMenuTemplateCount=two\r\nMenuTemplateIndex=\r\n");
    form->initMenuTemplateFileNames();
    EXPECT_EQ(MenuTemplates.MenuTemplateCount, 1);
    EXPECT_EQ(MenuTemplates.MenuTemplateIndex, 1);
    EXPECT_EQ(Active(), Defaults());
}

TEST_F(MenuTemplateSetsTest, AReloadReadsTheSetsAgain)
{
    WriteSets("[Menus]\r\nMenuTemplateCount=2\r\nMenuTemplateIndex=2\r\n[MenuSet2]\r\nheaderNFile=a.htm\r\n");
    form->initMenuTemplateFileNames();
    EXPECT_EQ(MenuTemplates.ActiveHeaderNFile, Run("a.htm"));
    form->updateMenuTemplateFileNames(1);
    WriteSets("[Menus]\r\nMenuTemplateCount=2\r\nMenuTemplateIndex=2\r\n[MenuSet2]\r\nheaderNFile=b.htm\r\n");
    form->initMenuTemplateFileNames();
    EXPECT_EQ(MenuTemplates.MenuTemplateIndex, 2);
    EXPECT_EQ(MenuTemplates.ActiveHeaderNFile, Run("b.htm"));
}

TEST_F(MenuTemplateSetsTest, TheActiveSetsStyleSheetGivesTheDataEntryBackground)
{
    std::filesystem::create_directories(AppPath("runfiles/backgrounds"));
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    ASSERT_TRUE(picture.save(QString::fromStdString(AppPath("runfiles/backgrounds/stone.jpg")), "JPG"));
    WriteAppFile("runfiles/stone.css", "body {\r\n  background: url(backgrounds/stone.jpg);\r\n}\r\n");
    WriteSets("[Menus]\r\nMenuTemplateCount=6\r\nMenuTemplateIndex=2\r\n[MenuSet2]\r\ncss=stone.css\r\n");
    form->initMenuTemplateFileNames();
    EXPECT_EQ(DEPaint.BackgroundBitmap.size(), QSize(80, 60));

    // A set above five leaves the picture as it was; so does a refused one.
    form->updateMenuTemplateFileNames(6);
    EXPECT_EQ(DEPaint.BackgroundBitmap.size(), QSize(80, 60));
    form->updateMenuTemplateFileNames(9);
    EXPECT_EQ(DEPaint.BackgroundBitmap.size(), QSize(80, 60));
    form->updateMenuTemplateFileNames(1);  // quillon.css is not there: nothing loads, nothing is freed
    EXPECT_EQ(DEPaint.BackgroundBitmap.size(), QSize(80, 60));
}

}  // namespace

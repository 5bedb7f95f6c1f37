#include "platform/app/dialogs.h"

#include "platform/app/application.h"
#include "support/dialog_recorder.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using namespace pf;

class DialogsTest : public ::testing::Test
{
protected:
    void SetUp() override { Application().Reset(); }
    void TearDown() override { Application().Reset(); }
};

TEST_F(DialogsTest, RecorderRecordsTheRequestAndAnswersFromItsQueue)
{
    DialogRecorder recorder;
    // Answers are given out in the order queued: No to the first request, Retry to the second.
    recorder.QueueAnswer(mrNo);
    recorder.QueueAnswer(mrRetry);

    TDialogRequest r;
    r.caption = QStringLiteral("Send");
    r.text = QStringLiteral("Send the form now?");
    r.type = TMsgDlgType::Confirmation;
    r.buttons = mbYes | mbNo | mbCancel;
    r.helpContext = 120;
    r.stayOnTop = true;
    r.right = 800;
    r.bottom = 600;
    EXPECT_EQ(ShowMessageDialog(r), mrNo);

    r.buttons = mbAbort | mbRetry | mbIgnore;
    r.left = 10;
    r.top = 20;
    // -1 means that an edge is not given, so the second request is placed by its top-left corner.
    r.right = r.bottom = -1;
    EXPECT_EQ(ShowMessageDialog(r), mrRetry);

    ASSERT_EQ(recorder.Count(), 2);
    // The request variable was changed and reused after the first call. The old values found here
    // show that the recorder keeps copies.
    const TDialogRequest& first = recorder.Requests()[0];
    EXPECT_EQ(first.kind, TDialogRequest::Kind::Message);
    EXPECT_EQ(first.caption, QStringLiteral("Send"));
    EXPECT_EQ(first.text, QStringLiteral("Send the form now?"));
    EXPECT_EQ(first.type, TMsgDlgType::Confirmation);
    EXPECT_EQ(first.buttons, TMsgDlgButtons(mbYes | mbNo | mbCancel));
    EXPECT_EQ(first.helpContext, 120);
    EXPECT_TRUE(first.stayOnTop);
    EXPECT_EQ(first.right, 800);
    EXPECT_EQ(first.bottom, 600);
    EXPECT_EQ(recorder.Last().buttons, TMsgDlgButtons(mbAbort | mbRetry | mbIgnore));
    EXPECT_EQ(recorder.Last().left, 10);
    EXPECT_EQ(recorder.Last().top, 20);
}

TEST_F(DialogsTest, UnqueuedAnswersPressTheDefaultButton)
{
    // OK goes before Yes, Yes before No, and No before Cancel, whatever order the flags are
    // combined in. Yes with OK therefore gives mrOk.
    const std::vector<std::pair<TMsgDlgButtons, int>> cases = {
        {mbOK, mrOk},
        {mbOK | mbCancel, mrOk},
        {mbYes | mbNo, mrYes},
        {mbYes | mbNo | mbCancel, mrYes},
        {mbYes | mbOK, mrOk},
        {mbNo | mbCancel, mrNo},
        {mbAbort | mbRetry | mbIgnore, mrAbort},
        {mbRetry | mbCancel, mrCancel},  // Cancel comes first in the classic order
        {mbNoToAll | mbYesToAll, mrNoToAll},
        {0, mrOk},  // no buttons: shown with OK
    };
    DialogRecorder recorder;
    for (const auto& [buttons, expected] : cases) {
        SCOPED_TRACE(buttons);
        TDialogRequest r;
        r.buttons = buttons;
        EXPECT_EQ(ShowMessageDialog(r), expected);
    }
    // The last case asked for no buttons, yet the recorded request has OK: the gap is filled
    // before the request reaches the recorder.
    EXPECT_EQ(recorder.Last().buttons, TMsgDlgButtons(mbOK));
}

TEST_F(DialogsTest, EscapeGivesCancelElseNoElseOk)
{
    // The last row has neither Cancel, No nor OK, and Escape still gives mrCancel. OK is the
    // answer only when it is there without Cancel or No, so No with OK gives mrNo.
    const std::vector<std::pair<TMsgDlgButtons, int>> cases = {
        {mbYes | mbNo | mbCancel, mrCancel},
        {mbOK | mbCancel, mrCancel},
        {mbYes | mbNo, mrNo},
        {mbOK, mrOk},
        {mbNo | mbOK, mrNo},
        {mbAbort | mbRetry | mbIgnore, mrCancel},
    };
    for (const auto& [buttons, expected] : cases) {
        SCOPED_TRACE(buttons);
        EXPECT_EQ(EscapeResult(buttons), expected);
    }
}

TEST_F(DialogsTest, EmptyCaptionsAreFilledPerType)
{
    // Custom has no caption of its own and falls back to the application's title, so the title
    // must be set before the requests are made.
    Application().SetTitle(QStringLiteral("Selvane"));
    const std::vector<std::pair<TMsgDlgType, QString>> cases = {
        {TMsgDlgType::Warning, QStringLiteral("Warning")},
        {TMsgDlgType::Error, QStringLiteral("Error")},
        {TMsgDlgType::Information, QStringLiteral("Information")},
        {TMsgDlgType::Confirmation, QStringLiteral("Confirmation")},
        {TMsgDlgType::Custom, QStringLiteral("Selvane")},
    };
    DialogRecorder recorder;
    for (const auto& [type, caption] : cases) {
        TDialogRequest r;
        r.type = type;
        ShowMessageDialog(r);
        EXPECT_EQ(recorder.Last().caption, caption);
        r.caption = QStringLiteral("Own caption");
        ShowMessageDialog(r);
        EXPECT_EQ(recorder.Last().caption, QStringLiteral("Own caption"));
    }

    // Takes the Custom route with a single OK button, which is why the application's title appears
    // as the caption.
    ShowMessage(QStringLiteral("Connection lost"));
    EXPECT_EQ(recorder.Last().caption, QStringLiteral("Selvane"));
    EXPECT_EQ(recorder.Last().text, QStringLiteral("Connection lost"));
    EXPECT_EQ(recorder.Last().type, TMsgDlgType::Custom);
    EXPECT_EQ(recorder.Last().buttons, TMsgDlgButtons(mbOK));
}

TEST_F(DialogsTest, InputQueryAnswers)
{
    struct Case
    {
        const char* name;
        bool queue;
        int result;
        QString answer;
        bool expectedReturn;
        QString expectedValue;
    };
    // A null answer means that the user changed nothing, so OK returns COM1. An answer that is
    // empty but not null replaces the value. With Cancel the queued COM9 is ignored.
    const std::vector<Case> cases = {
        {"nothing queued: OK, value unchanged", false, 0, {}, true, QStringLiteral("COM1")},
        {"OK with a new value", true, mrOk, QStringLiteral("COM3"), true, QStringLiteral("COM3")},
        {"OK with an empty value", true, mrOk, QStringLiteral(""), true, QString()},
        {"OK without a value", true, mrOk, {}, true, QStringLiteral("COM1")},
        {"cancel keeps the value", true, mrCancel, QStringLiteral("COM9"), false, QStringLiteral("COM1")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new recorder for each case, so no unused answer is carried over and the count starts
        // from zero.
        DialogRecorder recorder;
        if (c.queue) recorder.QueueAnswer(c.result, c.answer);
        QString value = QStringLiteral("COM1");
        EXPECT_EQ(InputQuery(QStringLiteral("Port"), QStringLiteral("Port name:"), value), c.expectedReturn);
        EXPECT_EQ(value, c.expectedValue);
        ASSERT_EQ(recorder.Count(), 1);
        EXPECT_EQ(recorder.Last().kind, TDialogRequest::Kind::InputQuery);
        EXPECT_EQ(recorder.Last().caption, QStringLiteral("Port"));
        EXPECT_EQ(recorder.Last().prompt, QStringLiteral("Port name:"));
        // The request holds the value from before the answer, which is what the user would have
        // been shown.
        EXPECT_EQ(recorder.Last().value, QStringLiteral("COM1"));
    }
}

TEST_F(DialogsTest, RecordersNestAndRestoreThePreviousResponder)
{
    // No recorder may be active at the start, or the last check could not tell that the outer one
    // had removed itself.
    EXPECT_FALSE(CurrentDialogResponder());
    {
        DialogRecorder outer;
        {
            DialogRecorder inner;
            ShowMessage(QStringLiteral("one"));
            EXPECT_EQ(inner.Count(), 1);
        }
        ShowMessage(QStringLiteral("two"));
        // A count of 1 means that the outer recorder did not get "one" while the inner was active,
        // and took over again once that was destroyed.
        EXPECT_EQ(outer.Count(), 1);
        EXPECT_EQ(outer.Last().text, QStringLiteral("two"));
    }
    EXPECT_FALSE(CurrentDialogResponder());
}

TEST_F(DialogsTest, PlacementRules)
{
    struct Case
    {
        const char* name;
        int left, top, right, bottom;
        int x, y;
    };
    // A 200x100 box on a 1000x800 screen area starting at (0, 40): centred at (400, 390).
    const std::vector<Case> cases = {
        {"centred", -1, -1, -1, -1, 400, 390},
        {"top-left", 30, 50, -1, -1, 30, 50},
        {"left only", 30, -1, -1, -1, 30, 390},
        {"top only", -1, 0, -1, -1, 400, 0},
        {"bottom-right", -1, -1, 900, 700, 700, 600},
        {"bottom-right wins over top-left", 5, 5, 900, 700, 700, 600},
        {"right only", -1, -1, 900, -1, 700, 390},
        {"bottom only", 5, 5, -1, 700, 400, 600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDialogRequest r;
        r.left = c.left;
        r.top = c.top;
        r.right = c.right;
        r.bottom = c.bottom;
        const TBoxPosition p = PlaceDialogBox(r, 200, 100, 0, 40, 1000, 800);
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
    }
}

// The real box on the offscreen platform, answered by what a user would do.
TEST_F(DialogsTest, RealBoxIsPlacedAndAnswered)
{
    struct Case
    {
        const char* name;
        TMsgDlgButtons buttons;
        std::function<void(QDialog*)> act;
        int expected;
    };
    const auto clickDefault = [](QDialog* box) {
        for (auto* button : box->findChildren<QPushButton*>())
            if (button->isDefault()) button->click();
    };
    // Escape on Yes and No gives mrNo, as in the table for EscapeResult. Closing the window is a
    // different route: it gives mrCancel even when OK is the only button.
    const std::vector<Case> cases = {
        {"default button", mbYes | mbNo, clickDefault, mrYes},
        {"escape", mbYes | mbNo, [](QDialog* box) { QTest::keyClick(box, Qt::Key_Escape); }, mrNo},
        {"close button", mbOK, [](QDialog* box) { box->close(); }, mrCancel},
    };
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect area = screen->availableGeometry();
    // The edges are kept 40 and 30 pixels inside the available area, so that the expected position
    // fits whatever screen the test runs on.
    const int right = area.x() + area.width() - 40;
    const int bottom = area.y() + area.height() - 30;

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QRect frame;
        QString title;
        QStringList captions;
        QString defaultCaption;
        bool onTop = false;
        // Owner of the retry timers: once it is destroyed at the end of the case, a pending call
        // can no longer run into locals that are gone.
        QObject context;
        // A std::function rather than a plain lambda, because the callback has to name itself to
        // schedule another try.
        std::function<void()> answer = [&] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // The modal box may not be up yet when the timer fires. The callback tries again every
            // 5 ms until it is visible, as its frame position is not final before that.
            if (!box || !box->isVisible()) {
                QTimer::singleShot(5, &context, answer);
                return;
            }
            frame = box->frameGeometry();
            title = box->windowTitle();
            onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            for (auto* button : box->findChildren<QPushButton*>()) {
                captions << button->text();
                if (button->isDefault()) defaultCaption = button->text();
            }
            // Everything is read before this point because the action closes the box.
            c.act(box);
        };
        // Has to be scheduled before ShowMessageDialog, which does not return until the box has
        // been answered.
        QTimer::singleShot(0, &context, answer);

        TDialogRequest r;
        r.type = TMsgDlgType::Confirmation;
        r.text = QStringLiteral("Save the changes?");
        r.buttons = c.buttons;
        r.stayOnTop = true;
        r.right = right;
        r.bottom = bottom;
        EXPECT_EQ(ShowMessageDialog(r), c.expected);

        EXPECT_EQ(title, QStringLiteral("Confirmation"));
        EXPECT_TRUE(onTop);
        // Position plus width, because QRect::right() gives one pixel less for historical reasons.
        // The comparison covers the whole frame, title bar and borders included.
        EXPECT_EQ(frame.x() + frame.width(), right);
        EXPECT_EQ(frame.y() + frame.height(), bottom);
        if (c.buttons == (mbYes | mbNo)) {
            EXPECT_EQ(captions, (QStringList{QStringLiteral("&Yes"), QStringLiteral("&No")}));
            EXPECT_EQ(defaultCaption, QStringLiteral("&Yes"));
        }
    }
}

TEST_F(DialogsTest, RealInputQueryReturnsTheEditedValueOnOkOnly)
{
    struct Case
    {
        const char* name;
        const char* button;
        bool expectedReturn;
        QString expectedValue;
    };
    const std::vector<Case> cases = {
        {"OK", "OK", true, QStringLiteral("COM3")},
        {"Cancel", "Cancel", false, QStringLiteral("COM1")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString shownValue, title;
        QObject context;
        std::function<void()> answer = [&] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) {
                QTimer::singleShot(5, &context, answer);
                return;
            }
            title = box->windowTitle();
            auto* edit = box->findChild<QLineEdit*>(QStringLiteral("value"));
            // The edit field and the buttons are found by their object names, not by the text they
            // show.
            auto* button = box->findChild<QPushButton*>(QString::fromLatin1(c.button));
            if (!edit || !button) {
                // With a child missing, the box is closed all the same; otherwise the modal loop
                // would never end. The checks below then fail instead of the test hanging.
                box->reject();
                return;
            }
            shownValue = edit->text();
            // The text is changed in both cases, so the Cancel case shows that an edit made in the
            // box is dropped. The initial value is read just before it is overwritten.
            edit->setText(QStringLiteral("COM3"));
            button->click();
        };
        QTimer::singleShot(0, &context, answer);

        QString value = QStringLiteral("COM1");
        EXPECT_EQ(InputQuery(QStringLiteral("Port"), QStringLiteral("Port name:"), value), c.expectedReturn);
        EXPECT_EQ(value, c.expectedValue);
        EXPECT_EQ(shownValue, QStringLiteral("COM1"));
        EXPECT_EQ(title, QStringLiteral("Port"));
    }
}

}  // namespace

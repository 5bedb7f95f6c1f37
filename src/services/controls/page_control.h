#pragma once
// The page control whose disabled pages (a page widget switched off) keep their tab but show it grey,
// cannot be chosen by a click on the tab or by its caption's mnemonic (Alt and the underlined letter), and
// are passed over by Ctrl+Tab and Ctrl+Shift+Tab and by the tab row's arrow keys and mouse wheel. The
// tabs are drawn by the control itself (DrawTab).
#include <QTabBar>
#include <QTabWidget>

#include <functional>

class QPainter;

class TPBPageControl : public QTabWidget
{
    Q_OBJECT
public:
    explicit TPBPageControl(QWidget* parent = nullptr);

    // The control always draws its own tabs: reading gives that state, writing any value keeps it on.
    bool Ownerdraw() const { return ownerDraw_; }
    void SetOwnerdraw(bool) { ownerDraw_ = true; }

    // The page at `index` may be chosen: it is there and not switched off itself.
    bool PageEnabled(int index) const;

    // Draws the content of one tab (its shape is already drawn): a disabled page's caption in the grey
    // text colour, its icon greyed.
    virtual void DrawTab(QPainter& painter, int tabIndex, QRect rect, bool active);

    // Draws a tab instead of the control's own drawing, when set (the font colour is already grey for a
    // disabled page).
    std::function<void(QPainter& painter, int tabIndex, const QRect& rect, bool active)> OnDrawTab;
    // Asked before Ctrl+Tab, an arrow key or the wheel changes the page; false keeps the page. Not set:
    // always allowed.
    std::function<bool()> OnChanging;

    // Set by the form designer while it edits the control: clicks are not checked.
    bool Designing = false;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void tabInserted(int index) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TPBTabBar;

    // The next page with a visible tab that is enabled, after (or before) the current one, going round
    // past the last (first) page when `wrap`; the current page when there is none.
    int NextEnabledPage(bool forward, bool wrap) const;
    // Makes the page current when it is another one and OnChanging allows it; false when nothing changed.
    bool ChangePage(int page);

    bool ownerDraw_ = true;
};

// The tab row of TPBPageControl.
class TPBTabBar : public QTabBar
{
    Q_OBJECT
public:
    explicit TPBTabBar(TPBPageControl* control);

protected:
    // A tab's mnemonic reaches the row as a shortcut event: one that names a disabled page is swallowed.
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // Left and Right, and the wheel, step to the next enabled page the way Qt's own tab row steps to the
    // next tab: in that direction only, never round.
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    TPBPageControl* control_;
    QPoint wheelDelta_;  // wheel turns not yet a whole step
};

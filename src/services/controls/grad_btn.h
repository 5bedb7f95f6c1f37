#pragma once
// The push button of the button bars, the custom forms and several dialogs: a two-colour gradient in one
// of six shapes, a 3-D frame and a caption that may be raised or inset. While it is pressed its two
// gradient colours change places (SwapColors).
//
// Everything is drawn into an image of the control's size first (PaintImage) and the image is shown in
// one piece, so a test can look at exactly what the control shows.
//
// Events, as signals: Clicked (a release over the button, Enter, or its accelerator), MouseEnter and
// MouseLeave.
#include "services/controls/colours.h"

#include <QImage>
#include <QString>
#include <QWidget>

enum TGradientStyle { gsHorizontal, gsVertical, gsElliptic, gsRectangle, gsVertCenter, gsHorizCenter };
enum TTextStyle { tsNormal, tsRaised, tsInset };
enum TShadeType { stLight, stHeavy };
enum class TPreset { None, GoldCoast, LimeBox, Aluminum, SunRise, BrassedOff };
enum TJustification { jLeft, jCenter, jRight };

// The caption as it is measured: each "&" dropped unless another "&" follows (the pair stands for one);
// the last character is always kept.
QString StripAccelerators(const QString& caption);

class TGradBtn : public QWidget
{
    Q_OBJECT
public:
    explicit TGradBtn(QWidget* parent = nullptr);

    TColor DisabledColor() const { return disabledColor_; }
    void SetDisabledColor(TColor value);
    TColor BtnHiliteClr() const { return btnHiliteClr_; }
    void SetBtnHiliteClr(TColor value);
    TColor BtnShadowClr() const { return btnShadowClr_; }
    void SetBtnShadowClr(TColor value);
    int BtnFrameSize() const { return btnFrameSize_; }
    // Refused (the old value stays) above Width div 2 - 5 or Height div 2 - 5.
    void SetBtnFrameSize(int value);
    TColor TxtHiliteClr() const { return txtHiliteClr_; }
    void SetTxtHiliteClr(TColor value);
    TColor TxtShadowClr() const { return txtShadowClr_; }
    void SetTxtShadowClr(TColor value);
    // The gradient colours are taken as RGB values: a system colour constant is not resolved here.
    TColor BeginColor() const { return beginColor_; }
    void SetBeginColor(TColor value);
    TColor EndColor() const { return endColor_; }
    void SetEndColor(TColor value);
    bool SwapColors() const { return swapColors_; }
    void SetSwapColors(bool value) { swapColors_ = value; }
    bool ShowFocus() const { return showFocus_; }
    void SetShowFocus(bool value) { showFocus_ = value; }
    TGradientStyle GradientStyle() const { return gradientStyle_; }
    void SetGradientStyle(TGradientStyle value);
    TTextStyle TextStyle() const { return textStyle_; }
    void SetTextStyle(TTextStyle value);
    TShadeType TextShadeType() const { return textShadeType_; }
    void SetTextShadeType(TShadeType value);
    TJustification Justification() const { return justification_; }
    void SetJustification(TJustification value);
    TPreset Presets() const { return presets_; }
    // Takes effect only while the control is being designed; at run time the value is ignored.
    void SetPresets(TPreset value);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    TColor FontColor() const { return fontColor_; }
    void SetFontColor(TColor value);

    // Set by the form designer while it edits the control: no focus rectangle, presets apply.
    bool Designing() const { return designing_; }
    void SetDesigning(bool value);

    // True while the button is not pressed.
    bool Up() const { return up_; }
    // The control's look as it is shown now.
    QImage PaintImage();

    // The button's click: the released look is painted before Clicked is sent.
    void Click();

    int Tag = 0;

signals:
    void Clicked();
    void MouseEnter();
    void MouseLeave();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void Exchange();
    void PressLeft();
    void ReleaseLeft();
    void MouseCameIn(bool leftHeld);
    void MouseWentOut(bool leftHeld);
    void GrabAccelerator();
    void PaintGradient(class QPainter& painter) const;
    void PaintFrame(QImage& image) const;
    void PaintCaption(class QPainter& painter) const;
    void PaintFocus(QImage& image) const;

    TColor disabledColor_ = clGrayText;
    TColor btnHiliteClr_ = clBtnHighlight;
    TColor btnShadowClr_ = clBtnShadow;
    int btnFrameSize_ = 1;
    TColor txtHiliteClr_ = clBtnHighlight;
    TColor txtShadowClr_ = clBtnShadow;
    TColor beginColor_ = 0x800000;
    TColor endColor_ = 0xFFFF00;
    bool swapColors_ = true;
    bool showFocus_ = true;
    TGradientStyle gradientStyle_ = gsVertCenter;
    TTextStyle textStyle_ = tsRaised;
    TShadeType textShadeType_ = stLight;
    TPreset presets_ = TPreset::None;
    TJustification justification_ = jCenter;
    QString caption_;
    TColor fontColor_ = clBlack;
    bool designing_ = false;

    bool up_ = true;
    bool clicked_ = false;      // a click has just been handled; the release that follows only clears it
    bool leftDown_ = false;     // the left button went down on this control and is still held
    bool mouseInside_ = false;  // where the last mouse event left the pointer
    int accelerator_ = 0;       // the grabbed shortcut's id, 0 for none
    QImage image_;
};

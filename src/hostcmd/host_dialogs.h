#pragma once
// What the idle step machine asks of the host-driven windows: the continue form, the Yes/No dialogs, the
// select-list form, the modal text message, the image windows, and the report and user-prompt windows
// (the forms' TGUIform members are in services/gui_form.h).
#include <string>

// The answer of a host dialog, through the main window's send path; without a main window nothing goes
// and the tag is logged (hostcmd/host_message_windows.cpp).
void SendHostAnswer(const std::string& keys, const char* notSentTag);

// TContinueForm: the Continue / Yes / No strip over the host screen (hostcmd/host_message_windows.cpp).
int ContinueFormHeight();
// The text's width in pixels in the form's message font.
int ContinueFormMessageWidth(const std::string& text);
// The message and which buttons show (Continue, or Yes and No).
void ContinueFormSetMessage(const std::string& message, bool continueButton);
void ContinueFormSetBounds(int left, int top, int width, int height);
void ContinueFormSetWidth(int width);
void ContinueFormSetHeight(int height);
// Shows the form when it is hidden.
void ContinueFormShow();
void ContinueFormClose();

// Creates the hidden host-message form TMQmsgForm, which exists from the main window's creation on.
void CreateMQmsgForm();

// Hides TYNDialogForm and TYNXDialogForm when they are visible (hostcmd/prompt_bar.cpp).
void HideYNDialogs();
// Hides the select-list form's NewSelectionPanel and the form.
void HideSLForm();
// TModalTextMsgForm.
bool ModalTextMsgFormVisible();
void ShowModalTextMsgForm();

// The image windows, n = 1 (TFirstImageForm, hostcmd/first_image_form.cpp) or 2 (TSecondImageForm, not
// built yet): images are allowed; the window is
// visible; reload its image (ShowImage); show it; bring it to the front.
bool ImagesAllowed();
bool ImageFormVisible(int n);
void ImageFormShowImage(int n);
void ShowImageForm(int n);
void BringImageFormToFront(int n);
// Closes the window when it is open.
void CloseImageForm(int n);

// The date and clock edits of the report window and of the user-prompt window, when they exist.
void SetReportWindowDateAndClock(const std::string& date, const std::string& time);
void SetUserPromptDateAndClock(const std::string& date, const std::string& time);


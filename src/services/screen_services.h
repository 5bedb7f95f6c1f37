#pragma once
// Small services on the current screen that several windows share.
#include <string>

// Tells the restarter program (started by the web update) that the new instance is up.
void SignalRestartSplash();
constexpr unsigned RestartSplashMessage = 1344;

// The current host screen as text, one "{##R..." template line per row followed by the row's attribute
// digits; BuildScreenDumpText gives the code page 437 bytes that go to the clipboard.
std::string BuildScreenDumpText();
void CopyScreenDumpToClipboard();

// 1-based index of the first input field on `row` whose columns, including the one just past its end,
// contain `column`; 0 when none.
int FieldIndexAtOrAfter(int row, int column);

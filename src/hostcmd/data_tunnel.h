#pragma once
// The data tunnel's binary file transfer from the host, as the error report needs it.

// Clears the mark of a running binary transfer.
void ClearBinaryXferFlag();
// A binary file transfer from the host is running: its progress form is shown.
bool BinaryFileTransferShowing();
// Ends a running transfer on the client's side: hides the progress form, clears the transfer flags and
// frees the file being received. Closing the tunnel on the host's side is the caller's.
void EndBinaryFileTransfer();

#pragma once

class QFileDialog;

namespace platform {

// Keeps the completion list of a file dialog's name field from outliving the dialog. The list
// is a top-level popup of its own and does not close with the dialog: Return that accepts the
// dialog leaves it open, as the field still has the focus at that moment, and the file system
// model, loading folders in a thread, may ask it to show after the dialog has gone. A list left
// so takes the keyboard from the window below. Call once per dialog, after creating it;
// completion works as before whenever the dialog shows.
void CloseCompletionWithDialog(QFileDialog& dialog);

}  // namespace platform

#pragma once

#include <QSize>

class QDialog;
class QObject;

namespace platform {

// Gives a dialog with a fixed frame its designed client size, grown wherever its contents need
// more with the fonts in use, so that every caption and field, and the title in the window
// manager's title bar, shows whole in either language.
// The size follows later changes of the contents' needs (another language's texts, new items,
// another font) and is settled before the dialog centres itself on showing. The dialog's layout
// must hold all its controls.
void FitDialogToContents(QDialog& dialog, QSize designedClientSize);

// Makes every message box of the application, the toolkit's own among them, at least as wide
// as its title needs in the window manager's title bar, by the rule FitDialogToContents
// follows. Call once; it holds while owner lives.
void FitMessageBoxesToTitles(QObject& owner);

}  // namespace platform

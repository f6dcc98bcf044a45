#pragma once

#include <exception>
#include <functional>
#include <string>

class QWidget;

namespace platform {

// The application title: the name under which the program shows itself and the caption of its
// standard message and error boxes. Kept apart from Qt's application display name, which Qt
// would append to every window title.
void SetApplicationTitle(const std::string& title);
[[nodiscard]] const std::string& ApplicationTitle();

// The application's standard error box: a critical box with the application title and the text.
void ShowErrorBox(const std::string& text, QWidget* parent = nullptr);

// Runs a command; whatever it raises is shown in the standard error box and the program goes on.
// Every command and event handler of the forms runs through here, so this is the one place where
// errors that leave a command are caught.
void RunGuarded(const std::function<void()>& command, QWidget* parent = nullptr);

}  // namespace platform

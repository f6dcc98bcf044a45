#pragma once

#include <string>

class QWidget;

// Keeps a form's placement (its normal rectangle, its minimised and maximised positions and
// whether it is shown normal, minimised or maximised) in the settings file from one run to the
// next, in a section named after the form's class ("TfrmMain" for the main window).
namespace Winplace {

void RestoreWindowPlacement(QWidget& form);
void SaveWindowPlacement(const QWidget& form);
// A key that is missing or does not parse keeps the window's current value for that field.
void ReadWindowPlacement(QWidget& form, const std::string& section);
void WriteWindowPlacement(const QWidget& form, const std::string& section);

// The name of the form's class, as the section is named.
[[nodiscard]] std::string FormClassName(const QWidget& form);

}  // namespace Winplace

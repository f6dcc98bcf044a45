/*
 * Keeps the application title in a file-local string and shows errors in a modal critical box
 * captioned with it. RunGuarded turns any exception that leaves a command into such a box.
 */
#include "platform/widgets/ErrorBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>

namespace platform {
namespace {
std::string gApplicationTitle;
}

void SetApplicationTitle(const std::string& title) {
  gApplicationTitle = title;
}

const std::string& ApplicationTitle() {
  return gApplicationTitle;
}

void ShowErrorBox(const std::string& text, QWidget* parent) {
  // With no parent given, the box takes the active window as its parent, or none when no window is
  // active.
  if (parent == nullptr)
    parent = QApplication::activeWindow();
  QMessageBox box(QMessageBox::Critical, QString::fromStdString(gApplicationTitle),
                  QString::fromStdString(text), QMessageBox::Ok, parent);
  box.exec();
}

void RunGuarded(const std::function<void()>& command, QWidget* parent) {
  try {
    command();
  } catch (const std::exception& e) {
    ShowErrorBox(e.what(), parent);
  } catch (...) {
    ShowErrorBox("unknown error", parent);
  }
}

}  // namespace platform

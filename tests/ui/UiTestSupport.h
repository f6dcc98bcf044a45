#pragma once

#include "support/GuiApp.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <QTimer>

#include <cstdlib>
#include <string>
#include <vector>

namespace uitest {

// The one application object of the test program.
inline QApplication& Application() {
  test_support::EnsureGuiApp();
  return *qApp;
}

// Answers every modal message box that opens while it lives, recording what each showed.
class ModalBoxes {
 public:
  struct Box {
    QString Title;
    QString Text;
    QMessageBox::Icon Icon;
    QMessageBox::StandardButtons Buttons;
  };

  explicit ModalBoxes(QMessageBox::StandardButton answer = QMessageBox::Ok) : FAnswer(answer) {
    QObject::connect(&FTimer, &QTimer::timeout, [this] { Poll(); });
    FTimer.start(5);
  }
  ModalBoxes(const ModalBoxes&) = delete;
  ModalBoxes& operator=(const ModalBoxes&) = delete;

  std::vector<Box> Boxes;

 private:
  void Poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible())
      return;
    Boxes.push_back({box->windowTitle(), box->text(), box->icon(), box->standardButtons()});
    QAbstractButton* button = box->button(FAnswer);
    if (button == nullptr)
      button = box->buttons().value(0);
    if (button != nullptr)
      button->click();
  }

  QMessageBox::StandardButton FAnswer;
  QTimer FTimer;
};

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : FName(name) {
    if (const char* old = std::getenv(name)) {
      FHadOld = true;
      FOld = old;
    }
    if (value != nullptr)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (FHadOld)
      ::setenv(FName.c_str(), FOld.c_str(), 1);
    else
      ::unsetenv(FName.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string FName;
  bool FHadOld = false;
  std::string FOld;
};

}  // namespace uitest

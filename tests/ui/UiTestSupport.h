#pragma once

#include "platform/widgets/PaintBox.h"
#include "support/GuiApp.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QString>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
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

// Drives the modal dialogs of one class while it lives: each time such a dialog becomes the
// active modal window, the next answer runs on it (it should close the dialog or open a box);
// a dialog that opens when no answer is left is rejected, so that no test waits forever.
template <typename TDialog>
class ModalDialogs {
 public:
  using Answer = std::function<void(TDialog&)>;

  explicit ModalDialogs(std::vector<Answer> answers) : FAnswers(answers.begin(), answers.end()) {
    QObject::connect(&FTimer, &QTimer::timeout, [this] { Poll(); });
    FTimer.start(5);
  }
  ModalDialogs(const ModalDialogs&) = delete;
  ModalDialogs& operator=(const ModalDialogs&) = delete;

  // How often such a dialog was seen, and how often it came when no answer was left.
  int Shown = 0;
  int Unanswered = 0;

 private:
  void Poll() {
    auto* dialog = dynamic_cast<TDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible() || FBusy)
      return;
    ++Shown;
    FBusy = true;
    if (FAnswers.empty()) {
      ++Unanswered;
      dialog->reject();
    } else {
      Answer answer = std::move(FAnswers.front());
      FAnswers.pop_front();
      answer(*dialog);
    }
    FBusy = false;
  }

  std::deque<Answer> FAnswers;
  bool FBusy = false;
  QTimer FTimer;
};

// What a file dialog showed when it was answered.
struct FileDialogSeen {
  QString Title;
  QStringList Filters;
  // Without a trailing "/".
  QString Folder;
};

// Answers a file dialog by typing the name into it, as a user would, and confirming; a relative
// name is taken in the dialog's folder. Records what the dialog showed.
inline ModalDialogs<QFileDialog>::Answer TypeFileName(const QString& name,
                                                      std::vector<FileDialogSeen>* seen = nullptr) {
  return [name, seen](QFileDialog& dialog) {
    if (seen != nullptr) {
      seen->push_back(
          {dialog.windowTitle(), dialog.nameFilters(), QDir::cleanPath(dialog.directory().path())});
    }
    if (auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
      edit->setText(name);
    else
      dialog.selectFile(name);
    // The file dialog's own check of the name, as its button runs it.
    static_cast<QDialog&>(dialog).accept();
  };
}

inline ModalDialogs<QFileDialog>::Answer CancelFileDialog(
    std::vector<FileDialogSeen>* seen = nullptr) {
  return [seen](QFileDialog& dialog) {
    if (seen != nullptr) {
      seen->push_back(
          {dialog.windowTitle(), dialog.nameFilters(), QDir::cleanPath(dialog.directory().path())});
    }
    dialog.reject();
  };
}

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

// A form the program finds through its global pointer, made for one test and set there while
// it lives; held in a std::optional, so that the test chooses when it goes.
template <typename TForm>
class TestForm {
 public:
  explicit TestForm(TForm*& global) : FGlobal(global), FForm(std::make_unique<TForm>()) {
    FGlobal = FForm.get();
  }
  ~TestForm() { FGlobal = nullptr; }
  TestForm(const TestForm&) = delete;
  TestForm& operator=(const TestForm&) = delete;

 private:
  TForm*& FGlobal;
  std::unique_ptr<TForm> FForm;
};

// Pixels of the sent cells' colour (0x00BBGGRR C0FFC0) in what the paint box shows.
inline int SentCellPixels(platform::PaintBox& box) {
  const QImage image = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x)
      n += (line[x] & 0xFFFFFF) == 0xC0FFC0 ? 1 : 0;
  }
  return n;
}

// The rows of LineHeight pixels, from the top of what the paint box shows, that hold a line:
// each shows its grey header at its left end, where a row without a line is cleared.
inline int RowsWithALine(platform::PaintBox& box, int lineHeight) {
  const QImage image = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
  int rows = 0;
  const auto holdsHeader = [&image, lineHeight](int row) {
    for (int y = row * lineHeight; y < (row + 1) * lineHeight; ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      for (int x = 0; x < std::min(image.width(), 80); ++x) {
        if ((line[x] & 0xFFFFFF) == 0x808080)
          return true;
      }
    }
    return false;
  };
  while (lineHeight > 0 && (rows + 1) * lineHeight <= image.height() && holdsHeader(rows))
    ++rows;
  return rows;
}

// The widgets that Tab visits in the shown window, from First on until it comes back to First,
// by name (a widget without a name by its text).
inline std::vector<std::string> TabStops(QWidget& window, QWidget* first) {
  window.show();
  window.activateWindow();
  if (!QTest::qWaitForWindowActive(&window))
    return {"(not active)"};
  first->setFocus(Qt::TabFocusReason);
  // The focus may arrive a little after the window is reported active.
  if (!QTest::qWaitFor([first] { return QApplication::focusWidget() == first; }))
    return {"(no focus)"};
  std::vector<std::string> stops;
  const auto name = [](const QWidget* w) -> std::string {
    if (w == nullptr)
      return "(none)";
    if (!w->objectName().isEmpty())
      return w->objectName().toStdString();
    const auto* button = qobject_cast<const QAbstractButton*>(w);
    return button != nullptr ? button->text().toStdString() : w->metaObject()->className();
  };
  QWidget* w = QApplication::focusWidget();
  // A bound for a chain that never comes back.
  for (int i = 0; i < 40; ++i) {
    stops.push_back(name(w));
    if (w == nullptr)
      break;
    QTest::keyClick(w, Qt::Key_Tab);
    w = QApplication::focusWidget();
    if (w == first)
      break;
  }
  return stops;
}

}  // namespace uitest

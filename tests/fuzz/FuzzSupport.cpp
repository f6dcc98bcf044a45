#include "FuzzSupport.h"

#include "platform/system/Process.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <stdlib.h>

namespace fuzz {
namespace {

std::string gDir;

// A modal box or dialog is closed from the event loop that its exec runs, right after it shows:
// a refused entry or a failed write must not wait for a click.
class ModalCloser : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      auto* dialog = qobject_cast<QDialog*>(watched);
      if (dialog != nullptr && dialog->isModal())
        QMetaObject::invokeMethod(
            dialog, [dialog] { dialog->done(0); }, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
  }
};

// The toolkit's warnings (an offscreen window that cannot take size hints, a box shown without a
// screen) would fill the log at every input; fatal messages still end the run.
void DropMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtFatalMsg) {
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    std::abort();
  }
}

void RemoveDir() {
  std::error_code ignored;
  std::filesystem::remove_all(gDir, ignored);
}

}  // namespace

void Initialize() {
  if (QCoreApplication::instance() != nullptr)
    return;
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // The program's texts in one language, whatever the machine's locale.
  ::setenv("LC_ALL", "C.UTF-8", 1);
  std::string pattern = (std::filesystem::temp_directory_path() / "pelidrom-fuzz-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr)
    std::abort();
  gDir = pattern + "/";
  // PELIDROM_FUZZ_KEEP keeps the folder, with the files the program wrote, for making seeds.
  if (std::getenv("PELIDROM_FUZZ_KEEP") == nullptr)
    std::atexit(RemoveDir);
  else
    std::fprintf(stderr, "files in %s\n", gDir.c_str());
  platform::OverrideExecutablePath(gDir + "pelidrom");
  qInstallMessageHandler(DropMessages);
  static int argc = 1;
  static char name[] = "pelidrom-fuzz";
  static char* argv[] = {name, nullptr};
  // Never destroyed: objects that hold fonts may outlive every local of the target.
  auto* app = new QApplication(argc, argv);
  app->installEventFilter(new ModalCloser);
}

const std::string& Dir() {
  return gDir;
}

void WriteFile(const std::string& fileName, std::string_view bytes) {
  std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out)
    std::abort();
}

}  // namespace fuzz

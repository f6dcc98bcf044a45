#include "ui/Pelidrom.h"

#include "link/uDeviceIndex.h"
#include "platform/draw/Fonts.h"
#include "platform/system/Process.h"
#include "platform/system/TerminationSignals.h"
#include "platform/text/Language.h"
#include "platform/text/ToolkitTranslations.h"
#include "platform/widgets/ErrorBox.h"
#include "platform/window/DialogSize.h"
#include "platform/window/DisplayPlatform.h"
#include "platform/window/WindowServices.h"
#include "ui/dialogs/uDlgAbout.h"
#include "ui/dialogs/uDlgCommSetting.h"
#include "ui/dialogs/uDlgFind.h"
#include "ui/dialogs/uDlgJump.h"
#include "ui/dialogs/uDlgLongLog.h"
#include "ui/dialogs/uDlgPrintSetting.h"
#include "ui/dialogs/uDlgViewSetting.h"
#include "ui/uMain.h"
#include "ui/uMainTexts.h"

#include <QApplication>
#include <QMetaObject>
#include <QToolTip>

#include <exception>
#include <iostream>

namespace Pelidrom {

std::unique_ptr<platform::NamedMutex> gInstanceMutex;

bool CheckInstance() {
  const std::string first = kInstanceMutexName;
  if (auto held = platform::NamedMutex::TryCreate(first)) {
    gInstanceMutex = std::move(held);
    gDeviceIndex = 0;
    return true;
  }
  if (auto held = platform::NamedMutex::TryCreate(first + "2")) {
    gInstanceMutex = std::move(held);
    gDeviceIndex = 1;
    return true;
  }
  return false;
}

namespace {

// Creates a form and publishes it under its instance name for the time it exists.
template <typename TForm>
class TFormSlot {
 public:
  explicit TFormSlot(TForm*& instance) : FInstance(instance) {
    FForm = std::make_unique<TForm>();
    FInstance = FForm.get();
  }
  ~TFormSlot() {
    FForm.reset();
    FInstance = nullptr;
  }
  TFormSlot(const TFormSlot&) = delete;
  TFormSlot& operator=(const TFormSlot&) = delete;

 private:
  TForm*& FInstance;
  std::unique_ptr<TForm> FForm;
};

int RunForms(const platform::TerminationSignals& termination) {
  // The main window first: its creation touches no dialog. The dialogs are freed before it, in
  // the reverse order of their creation.
  TFormSlot<TfrmMain> main(frmMain);
  TFormSlot<TdlgAbout> about(dlgAbout);
  TFormSlot<TdlgCommSetting> commSetting(dlgCommSetting);
  TFormSlot<TdlgFind> find(dlgFind);
  TFormSlot<TdlgViewSetting> viewSetting(dlgViewSetting);
  TFormSlot<TdlgJump> jump(dlgJump);
  TFormSlot<TdlgPrintSetting> printSetting(dlgPrintSetting);
  TFormSlot<TdlgLongLog> longLog(dlgLongLog);
  frmMain->show();
  // A signal read while the first showing ran a loop of its own (an error box) ended that
  // loop; the message loop, not yet running then, would never hear of it.
  if (termination.Caught())
    return 0;
  return QApplication::exec();
}

// A window system that lacks what the main window asks of it (Wayland) is named once, in the log
// and in the status bar, so that the user learns why a command shows no effect.
void TellMissingWindowServices() {
  platform::ApplicationWindowServiceNotices().SetListener([](platform::TWindowService service) {
    const uMainTexts::TTextRow& row = service == platform::TWindowService::StayOnTop
                                          ? uMainTexts::kNoStayOnTop
                                          : uMainTexts::kNoPlacement;
    const std::string text = platform::IsDefaultLanguageJapanese() ? row.Japanese : row.English;
    std::cerr << "pelidrom: " << text << '\n';
    // Queued: the first request comes while the main window is still being created.
    QMetaObject::invokeMethod(
        qApp,
        [text] {
          if (frmMain != nullptr)
            frmMain->SetStatusMessage(text);
        },
        Qt::QueuedConnection);
  });
}

}  // namespace

int ProgramMain(int argc, char* argv[]) {
  try {
    // Before anything else: a third instance ends here, having shown and touched nothing.
    if (!CheckInstance())
      return 0;
  } catch (const std::exception& e) {
    std::cerr << "pelidrom: " << e.what() << '\n';
    return 1;
  }
  platform::SetDisplayPlatform(argc, argv);
  QApplication app(argc, argv);
  platform::InstallToolkitTranslations(app);
  // The toolkit has taken its own options out of argc and argv by now.
  platform::SetCommandLine(argc, argv);
  platform::SetApplicationTitle("Pelidrom");
  QApplication::setFont(platform::FormFont());
  QToolTip::setFont(platform::FormFont());
  platform::ForgetDisplayPlatform();
  TellMissingWindowServices();
  // Every box, also the one that reports a form that could not be made.
  platform::FitMessageBoxesToTitles(app);
  // The system's or the terminal's end of the program is the exit command's, whatever loop
  // runs then: a capture and long-time logging stop, the settings are written and the page
  // file goes, as the destruction of the forms does after Exit.
  const platform::TerminationSignals termination([] {
    if (frmMain != nullptr)
      frmMain->ActionExitExecute();
    else  // the error box of a creation that failed
      QCoreApplication::exit(0);
  });
  try {
    return RunForms(termination);
  } catch (const std::exception& e) {
    // A form that cannot be created (no page file beside the executable) ends the run.
    std::cerr << "pelidrom: " << e.what() << '\n';
    platform::ShowErrorBox(e.what());
    return 1;
  }
}

}  // namespace Pelidrom

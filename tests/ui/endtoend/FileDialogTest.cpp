// The file dialogs of the built program as a user types into them, on an X server of its own
// (xvfb-run) with a window manager, which moves the focus between windows as a desktop does: a
// path typed into the name field, at any speed, and Return close the dialog with every window
// of it, its completion list too, and the next key reaches the main window. Keys sent right
// after Return, also while the program is stopped, neither end the program nor reach the name;
// a name holding double quotes is a name. Each dialog shows twice, as the program keeps it for
// the next command, and completes names both times.
// Argument 1 is the built program, argument 2 the folder for the screenshots.
#include "EndToEnd.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QTranslator>

#include <gtest/gtest.h>

#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <cstddef>
#include <fstream>
#include <iostream>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

using endtoend::Tool;
using endtoend::WaitFor;
using endtoend::WriteWords;

// What a wait for a dialog, a list or a key may take: they come in well under a second, but a
// sanitizer build on a busy machine may need seconds for the first dialog.
constexpr int kShortWaitMs = 20000;

// A command that shows a file dialog, and what each of its two showings types and chooses,
// relative to the program's folder, which the dialog shows first.
struct DialogCommand {
  const char* Key;
  const char* Typed[2];
  const char* Chosen[2];
};

// Opens an existing capture. The typed names are prefixes of files in the folder, so the
// completion list has something to show when Return comes.
const DialogCommand kOpen{"F2", {"small.pbin", "smaller.pbin"}, {"small.pbin", "smaller.pbin"}};
// Saves under new names, which the command gives the capture extension; no overwrite question.
const DialogCommand kSaveAs{"F3", {"sma", "smal"}, {"sma.pbin", "smal.pbin"}};
// Names with double quotes, the second in a folder the dialog does not show.
const DialogCommand kOpenQuoted{"F2",
                                {"say \"hi\".pbin", "caps/\"both\" \"ends\".pbin"},
                                {"say \"hi\".pbin", "caps/\"both\" \"ends\".pbin"}};
const DialogCommand kSaveAsQuoted{
    "F3", {"caps/a \"quoted\" name", "\"x\""}, {"caps/a \"quoted\" name.pbin", "\"x\".pbin"}};

struct TypingCase {
  const char* Name;
  const DialogCommand* Command;
  // Between typed keys; 0 comes as fast as a paste.
  int DelayMs;
  // Return right after the last key, or once the completion list shows, which it must.
  bool ReturnAtOnce;
  // Sent with Return in one go, as a typist's next keys, blank-separated; empty for none.
  const char* NextKey = "";
  // The program stopped from before Return until this long after the next key: busy.
  int BusyMs = 0;
};

const TypingCase kCases[] = {
    {"OpenAsFastAsAPaste", &kOpen, 0, true},
    {"OpenQuickly", &kOpen, 15, true},
    {"OpenSlowly", &kOpen, 80, true},
    {"OpenWithTheListShowing", &kOpen, 0, false},
    {"SaveAsAsFastAsAPaste", &kSaveAs, 0, true},
    {"SaveAsSlowly", &kSaveAs, 80, true},
    {"SaveAsWithTheListShowing", &kSaveAs, 0, false},
    {"OpenThenEndAtOnce", &kOpen, 0, true, "End"},
    {"OpenThenALetterAtOnce", &kOpen, 0, true, "a"},
    {"OpenThenAShortcutAtOnce", &kOpen, 0, true, "ctrl+j"},
    {"OpenWithTheListShowingThenEnd", &kOpen, 0, false, "End"},
    {"OpenSlowlyThenALetterWhileBusy", &kOpen, 80, true, "a", 700},
    {"SaveAsThenALetterAtOnce", &kSaveAs, 0, true, "a"},
    {"SaveAsThenALetterWhileBusy", &kSaveAs, 0, true, "a", 700},
    {"SaveAsSlowlyThenEndWhileBusy", &kSaveAs, 80, true, "End", 700},
    {"SaveAsThenALetterAndReturnWhileBusy", &kSaveAs, 0, true, "a Return", 700},
    {"SaveAsQuotedNamesThenEscapeWhileBusy", &kSaveAsQuoted, 0, true, "Escape", 700},
    {"OpenQuotedNames", &kOpenQuoted, 0, true},
    {"SaveAsQuotedNames", &kSaveAsQuoted, 0, true},
};

// Names the case in gtest's messages instead of dumping its bytes.
void PrintTo(const TypingCase& c, std::ostream* out) {
  *out << c.Name;
}

// The program on the desktop, in a folder that holds captures whose names share their first
// letters, as a user's captures do.
class FileDialogDesktop : public endtoend::DesktopTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(DesktopTest::SetUp());
    std::ofstream(Path("key.ini"))
        << "[ShortCutKeys]\r\nExit=Ctrl+Q\r\nNew=F4\r\nOpen=F2\r\nSaveAs=F3\r\n";
    ASSERT_TRUE(QDir(FExeDir.path()).mkpath("caps/sub"));
    for (const char* name : {"small.pbin", "small2.pbin", "smaller.pbin", "say \"hi\".pbin",
                             "caps/\"both\" \"ends\".pbin"})
      WriteWords(Path(name), {0x41, 0x00800061});
    FFiles = Files();
  }

  // Starts the program and finds its main window; the program's own files appear once it runs
  // (the page file).
  void Start() {
    ASSERT_NO_FATAL_FAILURE(Launch({}));
    FMain = FindWindow("Version");
    ASSERT_FALSE(FMain.empty()) << "no main window";
    FFiles = Files();
  }

  // Every file below the program's folder, by its relative name; the program's own files too.
  [[nodiscard]] std::set<std::string> Files() const {
    std::set<std::string> files;
    for (const char* folder : {".", "caps"}) {
      const QDir dir(FExeDir.filePath(folder));
      for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
        files.insert(QDir(FExeDir.path()).relativeFilePath(dir.filePath(name)).toStdString());
    }
    return files;
  }

  [[nodiscard]] std::string Title() const {
    return Tool("xdotool", {"getwindowname", QString::fromStdString(FMain)});
  }

  [[nodiscard]] static std::string Keep(const std::string& name) {
    return endtoend::KeepScreen("dialog-" + name);
  }

  // Shows a dialog with its key and waits for it; the window besides the main window.
  std::string ShowDialog(const char* key, const std::string& shot) {
    Tool("xdotool", {"windowactivate", "--sync", QString::fromStdString(FMain)});
    Tool("xdotool", {"key", "--clearmodifiers", key});
    std::string dialog;
    const bool shown = WaitFor(
        [&] {
          for (const std::string& w : VisibleWindows()) {
            if (w != FMain)
              dialog = w;
          }
          return !dialog.empty();
        },
        kShortWaitMs);
    EXPECT_TRUE(shown) << "no dialog; " << Keep(shot);
    return dialog;
  }

  std::string FMain;
  // The files there should be.
  std::set<std::string> FFiles;
};

class FileDialogTest : public FileDialogDesktop, public ::testing::WithParamInterface<TypingCase> {
 protected:
  void Signal(int signal) const { ::kill(static_cast<pid_t>(FProcess.processId()), signal); }

  // One showing of the dialog: its key, the typed path, Return and the next key; then the
  // main window's key.
  void ChooseOnce(int showing) {
    const TypingCase& c = GetParam();
    const std::string shot = std::string(c.Name) + "-" + std::to_string(showing);
    Tool("xdotool", {"windowactivate", "--sync", QString::fromStdString(FMain)});
    Tool("xdotool", {"key", "--clearmodifiers", c.Command->Key});
    // The field's completion list may show for the name it still holds.
    ASSERT_TRUE(WaitFor([&] { return VisibleWindows().size() >= 2; }, kShortWaitMs))
        << "showing " << showing << ": no dialog; " << Keep(shot);
    // The field may still hold the name of the last showing; a user replaces it.
    Tool("xdotool", {"key", "--clearmodifiers", "ctrl+a"});
    const std::string typed = FExeDir.filePath(c.Command->Typed[showing]).toStdString();
    Tool("xdotool", {"type", "--delay", QString::number(c.DelayMs), QString::fromStdString(typed)});
    if (!c.ReturnAtOnce) {
      ASSERT_TRUE(WaitFor([&] { return VisibleWindows().size() == 3; }, kShortWaitMs))
          << "showing " << showing << ": the name field shows no completion list; " << Keep(shot);
    }
    if (c.BusyMs > 0)
      Signal(SIGSTOP);
    QStringList keys{"key", "--delay", "0", "Return"};
    keys << QString::fromLatin1(c.NextKey).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    Tool("xdotool", keys);
    if (c.BusyMs > 0) {
      QThread::msleep(static_cast<unsigned long>(c.BusyMs));
      Signal(SIGCONT);
    }

    const std::string chosen = Path(c.Command->Chosen[showing]);
    const std::string title = chosen + " - Pelidrom";
    EXPECT_TRUE(WaitFor([&] { return Title() == title; })) << "title: " << Title();
    ASSERT_EQ(FProcess.state(), QProcess::Running) << "the program ended; " << Keep(shot);
    std::vector<std::string> windows;
    const bool alone = WaitFor(
        [&] {
          windows = VisibleWindows();
          return windows == std::vector<std::string>{FMain};
        },
        kShortWaitMs);
    EXPECT_TRUE(alone) << "showing " << showing
                       << ": left on screen besides the main window: " << Describe(windows) << "; "
                       << Keep(shot);
    // The chosen file and nothing else: a later key never reaches the saved name.
    FFiles.insert(c.Command->Chosen[showing]);
    EXPECT_EQ(Files(), FFiles);

    // A window left over would take this key; the main window shows it took it.
    Tool("xdotool", {"key", "--clearmodifiers", "F4"});
    EXPECT_TRUE(WaitFor([&] { return Title() != title; }, kShortWaitMs))
        << "showing " << showing << ": the main window did not take the next key; "
        << Keep(shot + "-next");
    EXPECT_EQ(VisibleWindows(), std::vector<std::string>{FMain}) << Describe(VisibleWindows());
  }
};

TEST_P(FileDialogTest, ReturnInTheNameFieldChoosesTheTypedNameAndLeavesOnlyTheMainWindow) {
  ASSERT_NO_FATAL_FAILURE(Start());
  for (int showing = 0; showing < 2; ++showing) {
    ASSERT_NO_FATAL_FAILURE(ChooseOnce(showing));
    // A window left over holds the keyboard; the next showing would only add to the failure.
    if (HasFailure())
      return;
  }
  Exit(FMain);
}

INSTANTIATE_TEST_SUITE_P(Typing, FileDialogTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TypingCase>& info) {
                           return std::string(info.param.Name);
                         });

// A value of the settings file beside the program, as the program wrote it at its end.
std::string IniValue(const std::string& file, const std::string& section, const std::string& key) {
  std::ifstream in(file);
  std::string line;
  bool inSection = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    if (!line.empty() && line.front() == '[') {
      inSection = line == "[" + section + "]";
      continue;
    }
    if (inSection && line.rfind(key + "=", 0) == 0)
      return line.substr(key.size() + 1);
  }
  return "<none>";
}

// Names as users spell them: with "." and "..", doubled "/", from the list of the computer's
// roots, from another user's home. The name chosen is the file's clean absolute name in the
// title, the saved file, the recent files and the folder kept for the next dialog.
class FileDialogNamesTest : public FileDialogDesktop {
 protected:
  // Shows the dialog with its key and types each step followed by Return: each but the last
  // opens a folder in the dialog, which stays without a completion list below it; the last
  // chooses the file, whose clean name the title then shows.
  void Choose(const char* key, const QStringList& steps, const std::string& file) {
    const std::string shot = "names-" + std::to_string(++FShots);
    ASSERT_FALSE(ShowDialog(key, shot).empty());
    for (qsizetype i = 0; i < steps.size(); ++i) {
      Tool("xdotool", {"key", "--clearmodifiers", "ctrl+a"});
      Tool("xdotool", {"type", "--delay", "0", steps[i]});
      Tool("xdotool", {"key", "Return"});
      if (i + 1 == steps.size())
        break;
      // A list left over would show a moment later, once the folder has loaded.
      QThread::msleep(700);
      EXPECT_EQ(VisibleWindows().size(), 2u)
          << steps[i].toStdString() << ": " << Describe(VisibleWindows()) << "; " << Keep(shot);
    }
    const std::string title = Path(file.c_str()) + " - Pelidrom";
    EXPECT_TRUE(WaitFor([&] { return Title() == title; }, kShortWaitMs))
        << "title: " << Title() << "; " << Keep(shot);
    EXPECT_TRUE(
        WaitFor([&] { return VisibleWindows() == std::vector<std::string>{FMain}; }, kShortWaitMs))
        << Describe(VisibleWindows()) << "; " << Keep(shot);
  }

  int FShots = 0;
};

TEST_F(FileDialogNamesTest, AreCleanAbsoluteNamesInTitleFilesRecentFilesAndKeptFolder) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const QString exe = FExeDir.path();
  const passwd* user = ::getpwuid(::getuid());
  ASSERT_NE(user, nullptr);
  const QString home = QString::fromLocal8Bit(user->pw_dir);
  const QString fromHome = QDir(home).relativeFilePath(exe + "/small.pbin");
  ASSERT_NO_FATAL_FAILURE(Choose("F3", {exe + "/caps/./z"}, "caps/z.pbin"));
  ASSERT_NO_FATAL_FAILURE(Choose("F3", {exe + "/caps/sub/../y"}, "caps/y.pbin"));
  ASSERT_NO_FATAL_FAILURE(Choose("F3", {exe + "//caps//w"}, "caps/w.pbin"));
  // The same file as the first, by another spelling, after a folder and Return.
  ASSERT_NO_FATAL_FAILURE(Choose("F2", {exe + "/caps", "../caps/./z.pbin"}, "caps/z.pbin"));
  // Up from "/" is the list of the computer's roots; a relative name there lies under "/".
  ASSERT_NO_FATAL_FAILURE(Choose("F2", {"/", "..", exe.mid(1) + "/small.pbin"}, "small.pbin"));
  ASSERT_NO_FATAL_FAILURE(
      Choose("F2", {"~" + QString::fromLocal8Bit(user->pw_name) + "/" + fromHome}, "small.pbin"));
  for (const char* saved : {"caps/z.pbin", "caps/y.pbin", "caps/w.pbin"})
    FFiles.insert(saved);
  EXPECT_EQ(Files(), FFiles);
  ASSERT_NO_FATAL_FAILURE(Exit(FMain));

  const std::string ini = Path("pelidrom.ini");
  const std::vector<std::string> recent = {Path("small.pbin"), Path("caps/z.pbin"),
                                           Path("caps/w.pbin"), Path("caps/y.pbin"), ""};
  for (std::size_t i = 0; i < recent.size(); ++i)
    EXPECT_EQ(IniValue(ini, "FileHistory", std::to_string(i)), recent[i]) << "entry " << i;
  EXPECT_EQ(IniValue(ini, "Main", "PathLog"), exe.toStdString() + "/");
}

// The toolkit's own texts as its translation gives them, or English.
QString ToolkitText(bool japanese, const char* context, const char* text) {
  static QTranslator* const translator = [] {
    auto* t = new QTranslator;
    if (!t->load("qtbase_ja", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
      delete t;
      return static_cast<QTranslator*>(nullptr);
    }
    return t;
  }();
  if (!japanese)
    return QString::fromUtf8(text);
  return translator != nullptr ? translator->translate(context, text) : QString();
}

struct LanguageCase {
  const char* Name;
  const char* Locale;
  bool Japanese;
};

void PrintTo(const LanguageCase& c, std::ostream* out) {
  *out << c.Name;
}

class FileDialogLanguageTest : public FileDialogDesktop,
                               public ::testing::WithParamInterface<LanguageCase> {};

// The file dialogs' titles, and the buttons of the program's message boxes, as the toolkit
// draws them: in the program's language.
TEST_P(FileDialogLanguageTest, ToolkitTitlesAndButtonsAreInTheProgramsLanguage) {
  const LanguageCase& c = GetParam();
  if (c.Japanese && ToolkitText(true, "QFileDialog", "Open").isEmpty())
    GTEST_SKIP() << "no qtbase_ja in the toolkit's translations: install qt6-translations-l10n";
  FLocale = c.Locale;
  ASSERT_NO_FATAL_FAILURE(Start());
  struct Shown {
    const char* Key;
    const char* Title;
  } dialogs[] = {{"F2", "Open"}, {"F3", "Save As"}};
  for (const Shown& d : dialogs) {
    const std::string shot = std::string("language-") + c.Name + "-" + d.Title;
    const std::string dialog = ShowDialog(d.Key, shot);
    ASSERT_FALSE(dialog.empty());
    const QString title = ToolkitText(c.Japanese, "QFileDialog", d.Title);
    if (c.Japanese) {
      EXPECT_NE(title, QString::fromUtf8(d.Title)) << "the translation keeps the English title";
    }
    EXPECT_EQ(Tool("xdotool", {"getwindowname", QString::fromStdString(dialog)}),
              title.toStdString())
        << Keep(shot);
    // Let it draw; the screenshot shows its labels and buttons.
    QThread::msleep(300);
    std::cout << "the dialog " << d.Title << ": " << Keep(shot) << '\n';
    if (std::string(d.Key) == "F2") {
      Tool("xdotool", {"key", "Escape"});
      ASSERT_TRUE(WaitFor([&] { return VisibleWindows().size() == 1; }, kShortWaitMs))
          << Keep(shot);
    }
  }
  // Save As an existing file: the overwrite question, with OK and Cancel.
  Tool("xdotool", {"key", "--clearmodifiers", "ctrl+a"});
  Tool("xdotool", {"type", "--delay", "0", FExeDir.filePath("small")});
  Tool("xdotool", {"key", "Return"});
  const std::string shot = std::string("language-") + c.Name + "-question";
  ASSERT_TRUE(WaitFor([&] { return VisibleWindows().size() == 2; }, kShortWaitMs)) << Keep(shot);
  // Let it draw; the screenshot shows its buttons' texts.
  QThread::msleep(500);
  std::cout << "the overwrite question: " << Keep(shot) << '\n';
  Tool("xdotool", {"key", "Escape"});
  ASSERT_TRUE(WaitFor([&] { return VisibleWindows().size() == 1; }, kShortWaitMs)) << Keep(shot);
  Exit(FMain);
}

const LanguageCase kLanguages[] = {{"English", "en_US.UTF-8", false},
                                   {"Japanese", "ja_JP.UTF-8", true}};

INSTANTIATE_TEST_SUITE_P(Languages, FileDialogLanguageTest, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<LanguageCase>& info) {
                           return std::string(info.param.Name);
                         });

// The desktops' platform themes, which would hand a file dialog to the desktop's own chooser
// (gtk3 on GNOME-like desktops, the desktop portal in sandboxed installs): the program's own
// dialog opens and saves under each.
class FileDialogThemeTest : public FileDialogDesktop,
                            public ::testing::WithParamInterface<const char*> {
 protected:
  void BeforeStart(QProcess& process) override {
    const QString theme = QString::fromUtf8(GetParam());
    if (theme.isEmpty())
      return;
    QProcessEnvironment env = process.processEnvironment();
    env.insert("QT_QPA_PLATFORMTHEME", theme);
    // A sanitizer build's leak report names the theme's own libraries only with whole stacks:
    // the plugins are built without frame pointers.
    env.insert("LSAN_OPTIONS", "suppressions=" MONITOR_SOURCE_DIR
                               "/tests/ui/endtoend/lsan.supp:fast_unwind_on_malloc=0");
    process.setProcessEnvironment(env);
  }
};

TEST_P(FileDialogThemeTest, OpenAndSaveAsWork) {
  const QString theme = QString::fromUtf8(GetParam());
  if (!theme.isEmpty()) {
    const QString plugin =
        QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platformthemes/libq" + theme + ".so";
    if (!QFile::exists(plugin))
      GTEST_SKIP() << "no " << theme.toStdString() << " platform theme (" << plugin.toStdString()
                   << "): scripts/install-deps installs it";
  }
  if (theme == "xdgdesktopportal" && !QFile::exists("/usr/libexec/xdg-desktop-portal"))
    std::cout << "[ NOTE     ] no desktop portal service here: the portal theme runs without "
                 "it, and the program's dialog never asks it for a chooser\n";
  ASSERT_NO_FATAL_FAILURE(Start());
  const std::string name = "theme-" + (theme.isEmpty() ? std::string("none") : theme.toStdString());
  struct Step {
    const char* Key;
    const char* Typed;
    const char* File;
  } steps[] = {{"F2", "small.pbin", "small.pbin"}, {"F3", "saved", "saved.pbin"}};
  for (const Step& step : steps) {
    ASSERT_FALSE(ShowDialog(step.Key, name).empty());
    Tool("xdotool", {"key", "--clearmodifiers", "ctrl+a"});
    Tool("xdotool", {"type", "--delay", "0", FExeDir.filePath(step.Typed)});
    Tool("xdotool", {"key", "Return"});
    const std::string title = Path(step.File) + " - Pelidrom";
    EXPECT_TRUE(WaitFor([&] { return Title() == title; }, kShortWaitMs))
        << step.Key << " title: " << Title() << "; " << Keep(name);
    EXPECT_TRUE(
        WaitFor([&] { return VisibleWindows() == std::vector<std::string>{FMain}; }, kShortWaitMs))
        << Describe(VisibleWindows()) << "; " << Keep(name);
  }
  FFiles.insert("saved.pbin");
  EXPECT_EQ(Files(), FFiles);
  Exit(FMain);
}

INSTANTIATE_TEST_SUITE_P(Themes, FileDialogThemeTest,
                         ::testing::Values("", "gtk3", "xdgdesktopportal"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return *info.param == '\0' ? std::string("NoTheme")
                                                      : std::string(info.param);
                         });

}  // namespace

int main(int argc, char** argv) {
  return endtoend::RunTests(argc, argv);
}

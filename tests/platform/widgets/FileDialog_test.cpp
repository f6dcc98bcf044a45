#include "platform/widgets/FileDialog.h"

#include "support/GuiApp.h"
#include "support/TempFolder.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDialog>
#include <QDir>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QModelIndex>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <pwd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

QStringList gMessages;

void KeepMessage(QtMsgType, const QMessageLogContext&, const QString& text) {
  gMessages << text.split(QLatin1Char('\n'));
}

// The connections an object takes part in, as the toolkit itself lists them, but for those to
// the name field: the field ties itself to its completer at every focus-in and unties at
// focus-out, which the offscreen platform does not always send to a dialog that hides.
int Connections(QObject& object) {
  gMessages.clear();
  const QtMessageHandler old = qInstallMessageHandler(KeepMessage);
  object.dumpObjectInfo();
  qInstallMessageHandler(old);
  int n = 0;
  for (const QString& line : gMessages) {
    const QString link = line.trimmed();
    const bool counted =
        (link.startsWith(QStringLiteral("-->")) || link.startsWith(QStringLiteral("<--"))) &&
        !link.contains(QStringLiteral("::fileNameEdit "));
    n += counted ? 1 : 0;
  }
  return n;
}

// What the completer of the name field is made of: its objects and its connections, and its
// popup's.
struct CompleterSize {
  int Objects;
  int Links;
  bool operator==(const CompleterSize&) const = default;
};

QLineEdit& NameField(QFileDialog& dialog) {
  auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  if (field == nullptr)
    throw std::runtime_error("no name field");
  return *field;
}

CompleterSize SizeOf(QCompleter& completer) {
  QAbstractItemView& popup = *completer.popup();
  return {static_cast<int>(completer.findChildren<QObject*>().size() +
                           popup.findChildren<QObject*>().size()),
          Connections(completer) + Connections(popup) + Connections(*completer.model())};
}

// The dialog reads the toolkit's widget dialog by the names and wiring of its parts, which the
// toolkit does not promise; this fails the day they change.
TEST(FileDialogToolkitParts, NameFieldListAndTheCompletersFolderReactionAreFound) {
  test_support::EnsureGuiApp();
  for (const auto mode : {QFileDialog::AcceptOpen, QFileDialog::AcceptSave}) {
    platform::FileDialog dialog(nullptr, mode);
    EXPECT_TRUE(dialog.ReadsTheToolkitsParts());
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
    // The toolkit tied its completer to the model's loaded folders, and the dialog undid it.
    QCompleter& completer = *NameField(dialog).completer();
    EXPECT_FALSE(QObject::disconnect(qobject_cast<QFileSystemModel*>(completer.model()),
                                     &QFileSystemModel::directoryLoaded, &completer, nullptr));
  }
}

TEST(FileDialog, FiftyShowingsLeaveItsCompleterAsTheFirstDid) {
  test_support::EnsureGuiApp();
  testsupport::TempFolder folder;
  std::ofstream(folder.File("xa")) << "x";
  QWidget window;
  window.show();
  platform::FileDialog dialog(&window, QFileDialog::AcceptOpen);
  dialog.setDirectory(QString::fromStdString(folder.Path().string()));
  QCompleter& completer = *NameField(dialog).completer();
  auto& files = *qobject_cast<QFileSystemModel*>(completer.model());
  const QModelIndex shown = files.index(dialog.directory().absolutePath());
  CompleterSize first{};
  for (int showing = 0; showing < 50; ++showing) {
    SCOPED_TRACE(showing);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // A key typed before the folder has loaded finds nothing to complete, and the toolkit's
    // completer, whose list was not open, does not try again when it loads.
    ASSERT_TRUE(QTest::qWaitFor([&] { return files.rowCount(shown) > 0; }));
    // The list shows for the name typed, and closes with the dialog.
    NameField(dialog).clear();
    QTest::keyClicks(&NameField(dialog), QStringLiteral("x"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return completer.popup()->isVisible(); }));
    dialog.reject();
    // The window system gives the keyboard back to the window below.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_FALSE(completer.popup()->isVisible());
    if (showing == 0)
      first = SizeOf(completer);
  }
  const CompleterSize last = SizeOf(completer);
  EXPECT_EQ(last.Objects, first.Objects);
  EXPECT_EQ(last.Links, first.Links);
}

class FileDialogNames : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(FFolder.Path() / "sub");
    std::ofstream(FFolder.File("sub/old.pbin")) << "x";
    FDialog.setDirectory(Dir());
  }

  [[nodiscard]] QString Dir() const { return QString::fromStdString(FFolder.Path().string()); }

  // Puts the name into the shown dialog's field and presses Return there; the typing itself,
  // with its completion list, is the window tests'.
  QString Choose(const QString& typed) {
    FDialog.show();
    QLineEdit& field = NameField(FDialog);
    field.setText(typed);
    QTest::keyClick(&field, Qt::Key_Return);
    const QString chosen =
        FDialog.isVisible() ? QStringLiteral("<still shown>") : FDialog.ChosenFile();
    FDialog.hide();
    return chosen;
  }

  bool FApp = (test_support::EnsureGuiApp(), true);
  testsupport::TempFolder FFolder;
  platform::FileDialog FDialog{nullptr, QFileDialog::AcceptSave};
};

TEST_F(FileDialogNames, AreCleanAndAbsoluteAndKeepTheTypedCharacters) {
  const QString home = QDir::homePath();
  const passwd* root = ::getpwnam("root");
  ASSERT_NE(root, nullptr);
  const QString rootHome = QString::fromLocal8Bit(root->pw_dir);
  struct Case {
    QString Typed;
    QString Chosen;
  } cases[] = {
      {"new.pbin", Dir() + "/new.pbin"},
      {"./dot", Dir() + "/dot"},
      {"sub/./dot", Dir() + "/sub/dot"},
      {"sub/../up", Dir() + "/up"},
      {"sub//twice", Dir() + "/sub/twice"},
      {Dir() + "//sub/../abs", Dir() + "/abs"},
      {"say \"hi\"", Dir() + "/say \"hi\""},
      {"\"a\" \"b\"", Dir() + "/\"a\" \"b\""},
      {"sub/old.pbin", Dir() + "/sub/old.pbin"},
      {"~/x", home + "/x"},
      {"~root/x", rootHome + "/x"},
      {"~no-such-user-here/x", Dir() + "/~no-such-user-here/x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Typed.toStdString());
    FDialog.setDirectory(Dir());
    EXPECT_EQ(Choose(c.Typed).toStdString(), QDir::cleanPath(c.Chosen).toStdString());
  }
}

// A busy program reads the keys typed behind Return after the dialog closed; they reach it hidden.
TEST_F(FileDialogNames, KeysThatReachTheDialogAfterReturnChangeNothing) {
  const struct {
    const char* Name;
    const char* Letters;
    Qt::Key Key;
  } after[] = {{"a letter", "a", Qt::Key_unknown},
               {"a letter and Return", "a", Qt::Key_Return},
               {"Escape", "", Qt::Key_Escape}};
  for (const auto& [name, letters, key] : after) {
    SCOPED_TRACE(name);
    FDialog.setDirectory(Dir());
    FDialog.show();
    QLineEdit& field = NameField(FDialog);
    field.setText(QStringLiteral("first"));
    QTest::keyClick(&field, Qt::Key_Return);
    ASSERT_FALSE(FDialog.isVisible());
    QTest::keyClicks(&field, QLatin1String(letters));
    if (key != Qt::Key_unknown)
      QTest::keyClick(&field, key);
    EXPECT_EQ(FDialog.result(), QDialog::Accepted);
    EXPECT_EQ(FDialog.ChosenFile().toStdString(), (Dir() + "/first").toStdString());
    // What the next showing offers.
    EXPECT_EQ(field.text().toStdString(), "first");
  }
}

TEST_F(FileDialogNames, AreUnderTheRootWhileTheListOfTheRootsShows) {
  // What the side bar's entry for the computer shows.
  FDialog.setDirectory(QString());
  EXPECT_EQ(Choose(QStringLiteral("rel.pbin")).toStdString(), "/rel.pbin");
  FDialog.setDirectory(QString());
  EXPECT_EQ(Choose(Dir() + "/a").toStdString(), (Dir() + "/a").toStdString());
}

TEST_F(FileDialogNames, AFolderAndReturnOpensItWithNoListLeft) {
  const passwd* root = ::getpwnam("root");
  ASSERT_NE(root, nullptr);
  const QString cases[][2] = {{"sub", Dir() + "/sub"},
                              {"sub/.", Dir() + "/sub"},
                              {"sub/..", Dir()},
                              {"~root", QString::fromLocal8Bit(root->pw_dir)}};
  for (const auto& [typed, opened] : cases) {
    SCOPED_TRACE(typed.toStdString());
    FDialog.setDirectory(Dir());
    FDialog.show();
    QLineEdit& field = NameField(FDialog);
    field.clear();
    QTest::keyClicks(&field, typed);
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_TRUE(FDialog.isVisible());
    EXPECT_EQ(FDialog.directory().absolutePath(), opened);
    EXPECT_TRUE(field.text().isEmpty());
    // Folders load in a thread; a list they bring must not show for the emptied field.
    QTest::qWait(200);
    EXPECT_FALSE(field.completer()->popup()->isVisible());
    FDialog.hide();
  }
}

}  // namespace

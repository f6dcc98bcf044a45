/*
 * Checks that ToolkitTranslator loads the toolkit's translations in the program's language, as
 * read from the environment, from a given folder. The test tells by the text on a message box's
 * Cancel button. With no file in the folder, the English text is kept.
 */
#include "platform/text/ToolkitTranslations.h"

#include "support/GuiApp.h"
#include "support/TempFolder.h"
#include "ui/UiTestSupport.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

// The Cancel button of a message box made while the translator, if any, is installed.
QString CancelText(QTranslator* translator) {
  // The translator is installed only while the box is made and removed afterwards, so the next
  // case starts without it.
  if (translator != nullptr)
    QCoreApplication::installTranslator(translator);
  const QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("?"),
                        QMessageBox::Ok | QMessageBox::Cancel);
  const QString text = box.button(QMessageBox::Cancel)->text();
  if (translator != nullptr)
    QCoreApplication::removeTranslator(translator);
  return text;
}

TEST(ToolkitTranslations, FollowTheProgramsLanguageAndLeaveEnglishWithoutAFile) {
  test_support::EnsureGuiApp();
  // The Qt installation's own translations folder, which holds the Japanese file the first case
  // expects.
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  testsupport::TempFolder empty;
  struct Case {
    const char* Lang;
    QString Folder;
    const char* Cancel;
  } cases[] = {
      {"ja_JP.UTF-8", folder, "キャンセル"},
      {"en_US.UTF-8", folder, "Cancel"},
      {"C", folder, "Cancel"},
      // No translation file there: the toolkit's English, and no word of it.
      {"ja_JP.UTF-8", QString::fromStdString(empty.Path().string()), "Cancel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Lang);
    // LC_ALL and LC_MESSAGES are cleared so that LANG alone decides the language.
    uitest::ScopedEnv all("LC_ALL", nullptr);
    uitest::ScopedEnv messages("LC_MESSAGES", nullptr);
    uitest::ScopedEnv lang("LANG", c.Lang);
    // CancelText accepts a null translator, so the case with no file works whatever is returned.
    const std::unique_ptr<QTranslator> translator = platform::ToolkitTranslator(c.Folder);
    EXPECT_EQ(CancelText(translator.get()).toStdString(), c.Cancel);
  }
}

}  // namespace

/*
 * Checks that the toolkit translator chosen for the program's language gives the toolkit's
 * standard button text in that language. It also checks that English stays when the folder holds
 * no translation file.
 */
#include "platform/ToolkitTranslations.h"

#include "support/GuiApp.h"
#include "support/TempFolder.h"
#include "ui/UiTestSupport.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

// What the toolkit calls its standard buttons, through the translator when there is one.
QString ButtonText(QTranslator* translator, const char* button) {
  // The translator is installed for this one lookup and removed afterwards, so no case sees an
  // earlier case's translator. A null translator leaves the text untranslated.
  if (translator != nullptr)
    QCoreApplication::installTranslator(translator);
  const QString text = QCoreApplication::translate("QPlatformTheme", button);
  if (translator != nullptr)
    QCoreApplication::removeTranslator(translator);
  return text;
}

TEST(ToolkitTranslations, FollowTheProgramsLanguageAndLeaveEnglishWithoutAFile) {
  test_support::EnsureGuiApp();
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
    // LC_ALL and LC_MESSAGES are cleared for each case so that LANG alone picks the language.
    uitest::ScopedEnv all("LC_ALL", nullptr);
    uitest::ScopedEnv messages("LC_MESSAGES", nullptr);
    uitest::ScopedEnv lang("LANG", c.Lang);
    const std::unique_ptr<QTranslator> translator = platform::ToolkitTranslator(c.Folder);
    EXPECT_EQ(ButtonText(translator.get(), "Cancel").toStdString(), c.Cancel);
  }
}

}  // namespace

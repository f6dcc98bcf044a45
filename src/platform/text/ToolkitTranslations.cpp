/*
 * Loads Qt's own Japanese strings for its built-in dialogs when the user's language is Japanese,
 * and installs them on the application.
 */
#include "platform/text/ToolkitTranslations.h"

#include "platform/text/Language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace platform {

std::unique_ptr<QTranslator> ToolkitTranslator(const QString& folder) {
  if (!IsDefaultLanguageJapanese())
    return nullptr;
  auto translator = std::make_unique<QTranslator>();
  // When the file is missing from the folder, the result is nullptr and the toolkit stays
  // untranslated.
  if (!translator->load(QStringLiteral("qtbase_ja"), folder))
    return nullptr;
  return translator;
}

void InstallToolkitTranslations(QCoreApplication& app) {
  std::unique_ptr<QTranslator> translator =
      ToolkitTranslator(QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  if (translator == nullptr)
    return;
  // The application becomes the owner, so the released translator lives as long as the application
  // does.
  translator->setParent(&app);
  QCoreApplication::installTranslator(translator.release());
}

}  // namespace platform

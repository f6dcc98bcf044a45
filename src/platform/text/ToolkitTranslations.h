#pragma once

#include <QString>

#include <memory>

class QCoreApplication;
class QTranslator;

namespace platform {

// The toolkit's own translations of what it draws (file and print dialogs, the message boxes'
// buttons, the text fields' context menus) for the language the program chooses its own texts
// in (IsDefaultLanguageJapanese), from Folder; none for English, the toolkit's own language, nor
// when the file is missing, which leaves the toolkit's English without a word.
[[nodiscard]] std::unique_ptr<QTranslator> ToolkitTranslator(const QString& folder);

// Installs the translator above from the toolkit's translation folder, owned by the
// application. Call once, right after the application object is made.
void InstallToolkitTranslations(QCoreApplication& app);

}  // namespace platform

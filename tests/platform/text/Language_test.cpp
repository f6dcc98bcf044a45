/*
 * Checks that the language is taken from the first non-empty of LC_ALL, LC_MESSAGES and LANG. A
 * null entry is a variable left unset, and an empty value is skipped like an unset one.
 */
#include "platform/text/Language.h"

#include "ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  const char* All;
  const char* Messages;
  const char* Lang;
  bool Japanese;
};

TEST(IsDefaultLanguageJapanese, TheFirstSetVariableDecides) {
  // "ja" and "ja_JP.eucJP" count as Japanese, while "j" and "jp_JP" do not. A set LC_MESSAGES of
  // "C" wins over a Japanese LANG.
  const Case cases[] = {
      {nullptr, nullptr, nullptr, false},
      {nullptr, nullptr, "ja_JP.UTF-8", true},
      {nullptr, nullptr, "en_US.UTF-8", false},
      {nullptr, "ja_JP.UTF-8", "en_US.UTF-8", true},
      {nullptr, "C", "ja_JP.UTF-8", false},
      {"en_US.UTF-8", "ja_JP.UTF-8", "ja_JP.UTF-8", false},
      {"ja", nullptr, nullptr, true},
      {"", "", "ja_JP.eucJP", true},
      {"jp_JP", nullptr, nullptr, false},
      {"j", nullptr, nullptr, false},
  };
  for (const Case& c : cases) {
    uitest::ScopedEnv all("LC_ALL", c.All);
    uitest::ScopedEnv messages("LC_MESSAGES", c.Messages);
    uitest::ScopedEnv lang("LANG", c.Lang);
    EXPECT_EQ(platform::IsDefaultLanguageJapanese(), c.Japanese)
        << (c.All ? c.All : "-") << " " << (c.Messages ? c.Messages : "-") << " "
        << (c.Lang ? c.Lang : "-");
  }
}

}  // namespace

#pragma once

#include <span>
#include <string>

// The language-dependent texts that several subsystems show or raise. Empty until the main
// window's text table assigns the chosen language; fixed from then on.
extern std::string AppName;
extern std::string MsgNotFound;
extern std::string MsgFindLabel;
extern std::string MsgWordsLabel;
extern std::string MsgFindDown;
extern std::string MsgFindUp;
extern std::string MsgNoTitle;
extern std::string MsgOverWrite;
extern std::string MsgActive;
extern std::string MsgStop;
extern std::string MsgHex;
extern std::string MsgDec;
extern std::string MsgAscii;
extern std::string MsgSjis;
extern std::string MsgSjisHex;
extern std::string MsgFileNotFound;
extern std::string MsgExitConfirm;
extern std::string MsgClearLog;
extern std::string MsgE008;
extern std::string MsgE009;
extern std::string MsgE001;
extern std::string MsgE002;
extern std::string MsgE003;
extern std::string MsgE004;
extern std::string MsgE005;
extern std::string MsgE006;
extern std::string MsgE007;

namespace uAppConst {

// One row per variable, in declaration order, with both languages' texts (UTF-8).
struct TAppText {
  std::string* Variable;
  const char* English;
  const char* Japanese;
};

[[nodiscard]] std::span<const TAppText> Texts();

// Sets every variable to its text in the chosen language.
void AssignTexts(bool japanese);

}  // namespace uAppConst

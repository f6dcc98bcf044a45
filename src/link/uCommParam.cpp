/*
 * Copies, loads, saves and formats the line parameters. LoadFromIni falls back to 9600-8-N-1 with
 * no time stamps for absent keys.
 */
#include "link/uCommParam.h"

#include "platform/files/IniFile.h"

namespace {
constexpr const char* kSection = "Comm";
}

void CCommParam::Assign(const platform::TPersistent& source) {
  // A source of any other type fails the cast and leaves every field unchanged.
  if (const auto* other = dynamic_cast<const CCommParam*>(&source)) {
    FBaudrate = other->FBaudrate;
    FByteSize = other->FByteSize;
    FParity = other->FParity;
    FStopBits = other->FStopBits;
    FTimeStamp = other->FTimeStamp;
    FCustom = other->FCustom;
  }
}

void CCommParam::LoadFromIni(const std::string& fileName) {
  const platform::IniFile ini(fileName);
  // The byte fields keep the low eight bits of what is read, without a range check.
  FBaudrate = static_cast<std::uint32_t>(ini.ReadInteger(kSection, "Baudrate", 9600));
  // The key is read as spelled here, and SaveToIni writes the same spelling, so saved files load
  // back.
  FByteSize = static_cast<std::uint8_t>(ini.ReadInteger(kSection, "ByteSIze", 8));
  FParity = static_cast<std::uint8_t>(ini.ReadInteger(kSection, "Parity", 0));
  FStopBits = static_cast<std::uint8_t>(ini.ReadInteger(kSection, "StopBits", 0));
  FCustom = ini.ReadBool(kSection, "Custom", false);
  FTimeStamp = static_cast<std::uint8_t>(ini.ReadInteger(kSection, "TimeStamp", 0));
}

void CCommParam::SaveToIni(const std::string& fileName) const {
  platform::IniFile ini(fileName);
  ini.WriteInteger(kSection, "Baudrate", static_cast<int>(FBaudrate));
  ini.WriteInteger(kSection, "ByteSIze", FByteSize);
  ini.WriteInteger(kSection, "Parity", FParity);
  ini.WriteInteger(kSection, "StopBits", FStopBits);
  ini.WriteBool(kSection, "Custom", FCustom);
  ini.WriteInteger(kSection, "TimeStamp", FTimeStamp);
}

std::string CCommParam::ToText() const {
  std::string text = FCustom ? "CUSTOM" : std::to_string(FBaudrate);
  // The uint8_t promotes to int, so the byte size appears as digits rather than a character.
  text += "-" + std::to_string(FByteSize) + "-";
  // Any code other than 1 or 2 shows as N; for stop bits, any code other than 0 or 2 shows as 1.5.
  text += FParity == 1 ? "O" : FParity == 2 ? "E" : "N";
  text += "-";
  text += FStopBits == 0 ? "1" : FStopBits == 2 ? "2" : "1.5";
  return text;
}

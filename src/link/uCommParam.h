#pragma once

#include "platform/files/Persistent.h"

#include <cstdint>
#include <string>

// The parameters of the monitored line with which the box is set up (section "Comm"). Codes
// outside the dialog's ranges, which only a hand-edited file brings, are kept as they are.
class CCommParam : public platform::TPersistent {
 public:
  CCommParam() = default;

  // Takes all six fields from another CCommParam; any other source is ignored.
  void Assign(const platform::TPersistent& source) override;

  void SetBaudrate(std::uint32_t value) { FBaudrate = value; }
  void SetByteSize(std::uint8_t value) { FByteSize = value; }
  void SetParity(std::uint8_t value) { FParity = value; }
  void SetStopBits(std::uint8_t value) { FStopBits = value; }
  void SetTimeStamp(std::uint8_t value) { FTimeStamp = value; }

  void LoadFromIni(const std::string& fileName);
  void SaveToIni(const std::string& fileName) const;

  // "9600-8-N-1", "CUSTOM-7-E-2", "115200-8-O-1.5".
  [[nodiscard]] std::string ToText() const;

  // Kept while the custom rate is chosen, so that switching back restores it.
  std::uint32_t FBaudrate = 9600;
  std::uint8_t FByteSize = 8;
  // 0 none, 1 odd, 2 even.
  std::uint8_t FParity = 0;
  // 0 one, 1 one and a half, 2 two stop bits.
  std::uint8_t FStopBits = 0;
  // 0 none, 1 minute stamps, 2 second stamps.
  std::uint8_t FTimeStamp = 0;
  // Written directly by the line-parameter dialog.
  bool FCustom = false;
};

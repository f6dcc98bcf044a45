/*
 * Holds the view and print settings and loads them from, or saves them to, the "Vars" section of
 * an ini file, with a default for every missing key. Some setters also derive state: SetViewStyle
 * keeps KanjiView, SetSignalNameJis fills SignalNames, and SetPrintOrient passes the orientation
 * to the printer, setting NoPrinter when that fails. The font-size accessors choose the print or
 * the display size by DispMode.
 */
#include "settings/uGlobalVars.h"

#include "platform/files/IniFile.h"
#include "platform/print/Printer.h"

#include <bit>

CGlobalVars* gGlobalVars = nullptr;

namespace {

constexpr const char* kSection = "Vars";
constexpr double kDefaultZoom = 0.5;
constexpr double kLargestZoom = 2.0;

// Both sets are in the same signal order, so index i names the same signal in JIS and EIA.
constexpr std::array<const char*, 8> kJisNames{"SD", "RD", "RS", "CS", "DR", "CD", "ER", "CI"};
constexpr std::array<const char*, 8> kEiaNames{"TxD", "RxD", "RTS", "CTS",
                                               "DSR", "DCD", "DTR", "RI"};

}  // namespace

// SignalNames holds the EIA names before any Load, although Load's default for the flag is JIS.
CGlobalVars::CGlobalVars() {
  SetSignalNameJis(false);
}

void CGlobalVars::Load(const std::string& fileName) {
  platform::IniFile ini(fileName);
  DisplayFontSize = ini.ReadInteger(kSection, "DisplayFontSize", 12);
  PrintFontSize = ini.ReadInteger(kSection, "PrintFontSize", 30);
  PreviewZoom = ini.ReadFloat(kSection, "PreviewZoom", kDefaultZoom);
  // Going through the setter hands the orientation to the printer already during Load, and a
  // missing printer sets NoPrinter here.
  SetPrintOrient(ini.ReadInteger(kSection, "PrintOrient", 0));
  IdleTime = ini.ReadInteger(kSection, "IdleTime", 1);
  // Only the low byte is kept, so a stored 260 is read as 4; the value is cast without further
  // checks.
  ViewMode = static_cast<TViewMode>(ini.ReadInteger(kSection, "ViewMode", 0) & 0xFF);
  // Through the setter, so that KanjiView follows the loaded style.
  SetViewStyle(static_cast<std::uint8_t>(ini.ReadInteger(kSection, "ViewStyle", 0) & 0xFF));
  VisibleIdle = ini.ReadBool(kSection, "VisibleIdle", false);
  VisibleTime = ini.ReadBool(kSection, "VisibleTime", false);
  VisibleLineState = ini.ReadBool(kSection, "VisibleLineState", false);
  // The default 0x0F00 has four bits in the 0xFF00 range, so CountVisibleLineStatus gives 4.
  VisibleLineStatus = ini.ReadInteger(kSection, "VisibleLineStatus", 0x0F00);
  WrapPageWidth = ini.ReadBool(kSection, "WrapPageWidth", true);
  WrapTarget = ini.ReadBool(kSection, "WrapTarget", false);
  WrapIdleTime = ini.ReadBool(kSection, "WrapIdleTime", false);
  SetSignalNameJis(ini.ReadBool(kSection, "SignalNameJis", true));
  LineNumber = ini.ReadBool(kSection, "LineNumber", true);
  NumOfCol = ini.ReadInteger(kSection, "NumOfCol", 16);
  RingCol = ini.ReadInteger(kSection, "RingCol", 80);
  RingRow = ini.ReadInteger(kSection, "RingRow", 24);
}

void CGlobalVars::Save(const std::string& fileName) const {
  platform::IniFile ini(fileName);
  ini.WriteInteger(kSection, "DisplayFontSize", DisplayFontSize);
  ini.WriteInteger(kSection, "PrintFontSize", PrintFontSize);
  // The raw field is written, not GetPreviewZoom's clamped value, so an out-of-range zoom from an
  // edited file goes back out unchanged.
  ini.WriteFloat(kSection, "PreviewZoom", PreviewZoom);
  ini.WriteInteger(kSection, "PrintOrient", PrintOrient);
  ini.WriteInteger(kSection, "ViewMode", static_cast<int>(ViewMode.load()));
  ini.WriteInteger(kSection, "IdleTime", IdleTime);
  ini.WriteInteger(kSection, "ViewStyle", static_cast<int>(ViewStyle.load()));
  ini.WriteBool(kSection, "VisibleIdle", VisibleIdle);
  ini.WriteBool(kSection, "VisibleTime", VisibleTime);
  ini.WriteBool(kSection, "VisibleLineState", VisibleLineState);
  ini.WriteInteger(kSection, "VisibleLineStatus", VisibleLineStatus);
  ini.WriteBool(kSection, "WrapPageWidth", WrapPageWidth);
  ini.WriteBool(kSection, "WrapTarget", WrapTarget);
  ini.WriteBool(kSection, "WrapIdleTime", WrapIdleTime);
  ini.WriteBool(kSection, "SignalNameJis", SignalNameJis);
  ini.WriteBool(kSection, "LineNumber", LineNumber);
  ini.WriteInteger(kSection, "NumOfCol", NumOfCol);
  ini.WriteInteger(kSection, "RingCol", RingCol);
  ini.WriteInteger(kSection, "RingRow", RingRow);
}

// Every mode other than Print, Ring included, uses the display size.
int CGlobalVars::GetFontSize() const {
  return DispMode == TDispMode::Print ? PrintFontSize : DisplayFontSize;
}

void CGlobalVars::SetFontSize(int size) {
  if (DispMode == TDispMode::Print) {
    PrintFontSize = size;
  } else {
    DisplayFontSize = size;
  }
}

// An out-of-range zoom leaves the old one in place: 2.0 is taken, while 2.5 and 0 are ignored.
void CGlobalVars::SetPreviewZoom(double zoom) {
  // Written so that a NaN fails the test and is refused.
  if (zoom > 0.0 && zoom <= kLargestZoom)
    PreviewZoom = zoom;
}

double CGlobalVars::GetPreviewZoom() const {
  if (PreviewZoom > kLargestZoom)
    return kLargestZoom;
  // Written so that a NaN fails the test.
  if (PreviewZoom > 0.0)
    return PreviewZoom;
  return kDefaultZoom;
}

// The orientation is stored even when the printer call fails; NoPrinter is only ever set to true
// here, never back to false.
void CGlobalVars::SetPrintOrient(int orient) {
  PrintOrient = orient;
  try {
    platform::SetPrinterOrientation(orient != 0);
  } catch (const platform::PrinterError&) {
    NoPrinter = true;
  }
}

void CGlobalVars::SetViewStyle(std::uint8_t style) {
  ViewStyle = static_cast<TViewStyle>(style);
  // KanjiView is true only for styles 3 and 4. The style is stored first, whatever its value.
  KanjiView = style == static_cast<std::uint8_t>(TViewStyle::Kanji) ||
              style == static_cast<std::uint8_t>(TViewStyle::KanjiBin);
}

void CGlobalVars::SetSignalNameJis(bool jis) {
  SignalNameJis = jis;
  const auto& names = SignalNameSet(jis);
  // Copies the static literals into the eight strings, so SignalNames stays valid whichever set
  // was chosen.
  for (std::size_t i = 0; i < names.size(); ++i)
    SignalNames[i] = names[i];
}

const std::array<const char*, 8>& CGlobalVars::SignalNameSet(bool jis) {
  return jis ? kJisNames : kEiaNames;
}

int CGlobalVars::CountVisibleLineStatus() const {
  // Only bits 8 to 15 count: 0x0F00 gives 4, 0x00FF gives 0.
  return std::popcount(static_cast<std::uint32_t>(VisibleLineStatus) & 0xFF00u);
}

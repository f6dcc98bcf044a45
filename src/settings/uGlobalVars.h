#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

enum class TViewMode : std::uint8_t { Heap = 0, SeparateTarget = 1, Cr = 2, Lf = 3 };
enum class TViewStyle : std::uint8_t { Hex = 0, Dec = 1, Ascii = 2, Kanji = 3, KanjiBin = 4 };
enum class TDispMode : std::uint8_t { Normal = 0, Print = 1, Ring = 2 };

// The view and print settings (section "Vars") with three run-time values that are never stored.
// The capture thread reads the view settings while the main thread may change them; those
// fields are atomics so that each read sees a whole old or new value.
class CGlobalVars {
 public:
  CGlobalVars();
  CGlobalVars(const CGlobalVars&) = delete;
  CGlobalVars& operator=(const CGlobalVars&) = delete;

  void Load(const std::string& fileName);
  void Save(const std::string& fileName) const;

  [[nodiscard]] int GetFontSize() const;
  void SetFontSize(int size);
  void SetPreviewZoom(double zoom);
  // The zoom the preview and the zoom commands work with. Loading takes the stored zoom as it
  // is, so an edited settings file may hold one outside the setter's range: above it counts as
  // 2.0, at most 0 (or not a number) as the default 0.5.
  [[nodiscard]] double GetPreviewZoom() const;
  void SetPrintOrient(int orient);
  void SetIdleTime(int idleTime) { IdleTime = idleTime; }
  void SetVisibleIdle(bool visible) { VisibleIdle = visible; }
  void SetVisibleTime(bool visible) { VisibleTime = visible; }
  void SetVisibleLineState(bool visible) { VisibleLineState = visible; }
  void SetVisibleLineStatus(int status) { VisibleLineStatus = status; }
  void SetViewStyle(std::uint8_t style);
  void SetSignalNameJis(bool jis);
  [[nodiscard]] int CountVisibleLineStatus() const;
  // The JIS or the EIA names of the signals, in the order SD, RD, RS, CS, DR, CD, ER, CI.
  [[nodiscard]] static const std::array<const char*, 8>& SignalNameSet(bool jis);

  std::int32_t DisplayFontSize = 0;
  std::int32_t PrintFontSize = 0;
  double PreviewZoom = 0.0;
  std::int32_t PrintOrient = 0;
  std::atomic<std::int32_t> IdleTime{1};
  std::atomic<TViewMode> ViewMode{TViewMode::Heap};
  std::atomic<TViewStyle> ViewStyle{TViewStyle::Hex};
  bool KanjiView = false;
  std::atomic<bool> VisibleIdle{false};
  std::atomic<bool> VisibleTime{false};
  bool VisibleLineState = false;
  std::int32_t VisibleLineStatus = 0x0F00;
  bool WrapPageWidth = true;
  bool WrapIdleTime = false;
  bool WrapTarget = false;
  bool SignalNameJis = false;
  std::atomic<TDispMode> DispMode{TDispMode::Normal};
  bool NoPrinter = false;
  // Direction of the packet line being built; guarded with the display-line list. On a cache
  // line of its own: a re-split writes it at every change of direction while the capture thread
  // reads the display mode for every word.
  alignas(64) std::uint8_t PacketTarget = 0;
  alignas(64) std::array<std::string, 8> SignalNames;
  bool LineNumber = true;
  std::atomic<std::int32_t> NumOfCol{16};
  std::atomic<std::int32_t> RingCol{0};
  std::atomic<std::int32_t> RingRow{0};
};

extern CGlobalVars* gGlobalVars;

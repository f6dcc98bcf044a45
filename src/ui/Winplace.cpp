/*
 * Saves and restores a widget's placement as ten integer keys in the program's settings file. One
 * table pairs each key name with an accessor that returns a reference to the matching field of a
 * platform::WindowPlacement, so reading and writing walk the same list in the same order. Restore
 * and Save take the section from the widget's demangled dynamic class name. The Read and Write
 * forms take any section.
 */
#include "ui/Winplace.h"

#include "capture/uFileNames.h"
#include "platform/files/IniFile.h"
#include "platform/window/WindowPlacement.h"

#include <QWidget>

#include <cxxabi.h>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace Winplace {
namespace {

struct TPlacementKey {
  const char* Key;
  // The accessor returns a reference, so one entry serves both sides: ReadWindowPlacement assigns
  // through it and WriteWindowPlacement reads through it.
  std::int32_t& (*Field)(platform::WindowPlacement&);
};

// The stored fields, in the order they are read and written.
const std::array<TPlacementKey, 10> kKeys{{
    {"PlaceFlags", [](platform::WindowPlacement& p) -> std::int32_t& { return p.Flags; }},
    {"PlaceShowCmd", [](platform::WindowPlacement& p) -> std::int32_t& { return p.ShowCmd; }},
    {"PlaceMinPos.X",
     [](platform::WindowPlacement& p) -> std::int32_t& { return p.MinPosition.X; }},
    {"PlaceMinPos.Y",
     [](platform::WindowPlacement& p) -> std::int32_t& { return p.MinPosition.Y; }},
    {"PlaceMaxPos.X",
     [](platform::WindowPlacement& p) -> std::int32_t& { return p.MaxPosition.X; }},
    {"PlaceMaxPos.Y",
     [](platform::WindowPlacement& p) -> std::int32_t& { return p.MaxPosition.Y; }},
    {"PlaceNormalPos.Left",
     [](platform::WindowPlacement& p) -> std::int32_t& { return p.NormalPosition.Left; }},
    {"PlaceNormalPos.Top",
     [](platform::WindowPlacement& p) -> std::int32_t& { return p.NormalPosition.Top; }},
    {"PlaceNormalPos.Right",
     [](platform::WindowPlacement& p) -> std::int32_t& { return p.NormalPosition.Right; }},
    {"PlaceNormalPos.Bottom",
     [](platform::WindowPlacement& p) -> std::int32_t& { return p.NormalPosition.Bottom; }},
}};

}  // namespace

std::string FormClassName(const QWidget& form) {
  // typeid on a reference to a polymorphic class gives the dynamic type, so a form derived from
  // QWidget is named by its own class.
  const char* mangled = typeid(form).name();
  int status = 0;
  // __cxa_demangle returns a malloc'd buffer, released here with std::free when the pointer goes
  // out of scope.
  const std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  // A status other than 0, or a null buffer, falls back to the raw mangled name, so a section name
  // is always returned.
  return status == 0 && name != nullptr ? std::string(name.get()) : std::string(mangled);
}

void RestoreWindowPlacement(QWidget& form) {
  ReadWindowPlacement(form, FormClassName(form));
}

void SaveWindowPlacement(const QWidget& form) {
  WriteWindowPlacement(form, FormClassName(form));
}

void ReadWindowPlacement(QWidget& form, const std::string& section) {
  const platform::IniFile ini(uMain::GetIniFileName());
  // Starting from the window's present placement makes each ReadInteger default that field's
  // current value.
  platform::WindowPlacement placement = platform::GetWindowPlacement(form);
  for (const TPlacementKey& key : kKeys) {
    std::int32_t& field = key.Field(placement);
    field = ini.ReadInteger(section, key.Key, field);
  }
  // All ten fields are applied together in a single call, after the whole loop has run.
  platform::SetWindowPlacement(form, placement);
}

void WriteWindowPlacement(const QWidget& form, const std::string& section) {
  platform::IniFile ini(uMain::GetIniFileName());
  platform::WindowPlacement placement = platform::GetWindowPlacement(form);
  for (const TPlacementKey& key : kKeys)
    ini.WriteInteger(section, key.Key, key.Field(placement));
}

}  // namespace Winplace

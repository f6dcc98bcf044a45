#pragma once

#include <stdexcept>

class QPrinter;

namespace platform {

// No usable printer: none is installed, or printing is unavailable in this process.
class PrinterError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The current printer: the system's default CUPS printer until the user picks another.
// Created on first use, main thread only; raises PrinterError when there is none.
[[nodiscard]] QPrinter& CurrentPrinter();

// Applies the orientation to the current printer; raises PrinterError when there is none.
void SetPrinterOrientation(bool landscape);

}  // namespace platform

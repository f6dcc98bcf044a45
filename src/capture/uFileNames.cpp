/*
 * Defines the current capture file name and builds the system's file names from the executable's
 * directory.
 */
#include "capture/uFileNames.h"

#include "capture/uStrLib.h"

std::string gCurrentFileName;

namespace uMain {

std::string GetIniFileName() {
  return uStrLib::GetAppPath() + "pelidrom.ini";
}
std::string GetKeyIniFileName() {
  return uStrLib::GetAppPath() + "key.ini";
}
std::string GetTempBitmapFileName() {
  return uStrLib::GetAppPath() + "tmp.bmp";
}

}  // namespace uMain

#pragma once

#include <string>

// The controller of the line view. The text export lives here with the view's other operations,
// though it uses nothing of the view's state: it reads only the capture's display lines.
class CDrawingManager {
 public:
  CDrawingManager() = default;
  CDrawingManager(const CDrawingManager&) = delete;
  CDrawingManager& operator=(const CDrawingManager&) = delete;

  // Writes every display line that shows a word as one record: its number right-aligned in 10
  // columns, " SD:" and the sent row, CR LF, the number, " RD:" and the received row, CR LF, and
  // an empty line. An existing file is replaced. Raises platform::FileError naming the file
  // when it cannot be created or written; what was written until then stays. Lines added while
  // it runs are not exported.
  static void ExportText(const std::string& fileName);
};

// Created when the main window is first shown.
extern CDrawingManager* gDrawingManager;

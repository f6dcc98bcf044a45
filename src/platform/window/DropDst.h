#pragma once

#include "platform/window/CtlHook.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QDropEvent;
class QMimeData;

// Files dropped on the hooked widget: their names in the order the window system gives them,
// and the drop point in the widget's own coordinates. The list lives for the call only.
using TFileDropEvent = std::function<void(QObject* Sender, const std::vector<std::string>& Files,
                                          std::int32_t X, std::int32_t Y)>;

// A control hook that makes the hooked widget accept files dragged from the desktop and reports
// each drop through OnFileDrop. Only local files and folders are taken, also from an address
// that names this machine as its host; a dragged text or a remote address (another host
// included) is refused, and the cursor shows it. The source is offered a copy, never a move, so
// the files stay where they are.
class TDropDst : public TControlHook {
 public:
  explicit TDropDst(QObject* Owner);

  void Loaded() override;

  [[nodiscard]] bool AcceptDrop() const { return FAcceptDrop; }
  // Takes effect at once, also for a drag already over the widget.
  void SetAcceptDrop(bool Value);

  TFileDropEvent OnFileDrop;

  [[nodiscard]] static bool IsFileDrag(const QMimeData* Data);

 protected:
  void TargetChanged(int Reason) override;
  bool WndProc(QEvent* Message) override;

 private:
  void UpdateDragAccept();
  void DoFileDrop(const QDropEvent& Drop);

  bool FAcceptDrop = true;
};

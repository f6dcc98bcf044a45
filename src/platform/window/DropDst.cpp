#include "platform/window/DropDst.h"

#include "platform/widgets/ErrorBox.h"

#include <QDropEvent>
#include <QMimeData>
#include <QSysInfo>
#include <QUrl>
#include <QWidget>

#include <algorithm>

namespace {

// A copy where the source offers one, else a link; a move would take the file away from where
// the user keeps it.
bool TakeWithoutMoving(QDropEvent& event) {
  if (event.possibleActions().testFlag(Qt::CopyAction)) {
    event.setDropAction(Qt::CopyAction);
    return true;
  }
  if (event.possibleActions().testFlag(Qt::LinkAction)) {
    event.setDropAction(Qt::LinkAction);
    return true;
  }
  return false;
}

// Older drag sources name the host in a file address: no host, "localhost" and this machine's
// own name are this machine. Host names are DNS names, whose case does not matter.
bool IsThisMachine(const QString& host) {
  return host.isEmpty() || host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
         host.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) == 0;
}

// The name of the local file or folder an address gives, or an empty name for anything else.
QString LocalName(const QUrl& url) {
  if (!url.isLocalFile() || !IsThisMachine(url.host()))
    return {};
  QUrl local = url;
  local.setHost(QString());
  return local.toLocalFile();
}

}  // namespace

TDropDst::TDropDst(QObject* Owner) : TControlHook(Owner) {}

void TDropDst::Loaded() {
  TControlHook::Loaded();
  UpdateDragAccept();
}

void TDropDst::SetAcceptDrop(bool Value) {
  if (Value == FAcceptDrop)
    return;
  FAcceptDrop = Value;
  UpdateDragAccept();
}

void TDropDst::UpdateDragAccept() {
  if (QWidget* widget = HookedWidget())
    widget->setAcceptDrops(FAcceptDrop);
}

void TDropDst::TargetChanged(int Reason) {
  TControlHook::TargetChanged(Reason);
  // A widget hooked anew takes drops as the old one did.
  UpdateDragAccept();
}

bool TDropDst::IsFileDrag(const QMimeData* Data) {
  if (Data == nullptr || !Data->hasUrls())
    return false;
  const QList<QUrl> urls = Data->urls();
  return !urls.isEmpty() && std::all_of(urls.begin(), urls.end(),
                                        [](const QUrl& url) { return !LocalName(url).isEmpty(); });
}

bool TDropDst::WndProc(QEvent* Message) {
  switch (Message->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      // Asked again on every move, so a change of AcceptDrop shows at once.
      auto* drag = static_cast<QDragMoveEvent*>(Message);
      if (FAcceptDrop && IsFileDrag(drag->mimeData()) && TakeWithoutMoving(*drag))
        drag->accept();
      else
        drag->ignore();
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(Message);
      if (!FAcceptDrop || !IsFileDrag(drop->mimeData()) || !TakeWithoutMoving(*drop)) {
        drop->ignore();
        return true;
      }
      platform::RunGuarded([this, drop] { DoFileDrop(*drop); }, HookedWidget());
      // The drop is finished also when the handler failed.
      drop->accept();
      return true;
    }
    default:
      return TControlHook::WndProc(Message);
  }
}

void TDropDst::DoFileDrop(const QDropEvent& Drop) {
  if (!OnFileDrop)
    return;
  std::vector<std::string> files;
  for (const QUrl& url : Drop.mimeData()->urls())
    files.push_back(LocalName(url).toStdString());
  const QPoint point = Drop.position().toPoint();
  OnFileDrop(this, files, point.x(), point.y());
}

#pragma once

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include <memory>
#include <string>
#include <vector>

namespace uitest {

// What a drag over a window came to: whether the window took it while it moved, and whether
// the drop was taken and as which action.
struct DragResult {
  bool Accepted = false;
  bool Dropped = false;
  Qt::DropAction Action = Qt::IgnoreAction;
};

// Drags Data over a shown top-level widget to At (window coordinates) and drops it there when
// the window takes it, as the window system delivers a drag from another program: enter, move,
// then drop or leave, all to the window, which finds the widget that takes drops.
inline DragResult DragAndDrop(QWidget& window, const QMimeData& data, QPoint at,
                              Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction |
                                                        Qt::LinkAction) {
  QWindow* handle = window.windowHandle();
  DragResult result;
  if (handle == nullptr)
    return result;
  QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(handle, &enter);
  QDragMoveEvent move(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(handle, &move);
  result.Accepted = move.isAccepted();
  if (!result.Accepted) {
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(handle, &leave);
    return result;
  }
  QDropEvent drop(QPointF(at), actions, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(handle, &drop);
  result.Dropped = drop.isAccepted();
  result.Action = drop.dropAction();
  return result;
}

// The data a file manager drags for the files named.
inline std::unique_ptr<QMimeData> FileUrls(const std::vector<std::string>& names) {
  auto data = std::make_unique<QMimeData>();
  QList<QUrl> urls;
  for (const std::string& name : names)
    urls.push_back(QUrl::fromLocalFile(QString::fromStdString(name)));
  data->setUrls(urls);
  return data;
}

}  // namespace uitest

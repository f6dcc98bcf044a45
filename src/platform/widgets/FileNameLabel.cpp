/*
 * Shows a full file name in a label while keeping the file's own name whole. ElideFolder trims the
 * folder part from its left to fit the room left over, and the label runs it again through Fit
 * whenever the name, the size or the font changes.
 */
#include "platform/widgets/FileNameLabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QResizeEvent>

#include <algorithm>

namespace platform {

QString ElideFolder(const QString& fileName, const QFontMetrics& metrics, int width) {
  if (metrics.horizontalAdvance(fileName) <= width)
    return fileName;
  // cut is the index just after the last slash, or 0 when there is none: for "/a/b.txt", own is
  // "b.txt" and the folder part is "/a/".
  const qsizetype cut = fileName.lastIndexOf(QLatin1Char('/')) + 1;
  const QString own = fileName.mid(cut);
  const int room = std::max(width - metrics.horizontalAdvance(own), 0);
  QString folder = metrics.elidedText(fileName.left(cut), Qt::ElideLeft, room);
  // Too narrow for any of the folder: the ellipsis alone still says that there is one.
  if (folder.isEmpty() && cut > 0)
    folder = QStringLiteral("\u2026");
  return folder + own;
}

FileNameLabel::FileNameLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent), FFileName(text) {}

void FileNameLabel::SetFileName(const QString& fileName) {
  if (fileName == FFileName)
    return;
  FFileName = fileName;
  setToolTip(fileName);
  Fit();
}

void FileNameLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  Fit();
}

void FileNameLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange)
    Fit();
}

void FileNameLabel::Fit() {
  setText(ElideFolder(FFileName, fontMetrics(), contentsRect().width() - 2 * margin()));
}

}  // namespace platform

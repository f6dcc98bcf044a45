#pragma once

#include <QLabel>
#include <QString>

class QEvent;
class QFontMetrics;
class QResizeEvent;

namespace platform {

// The text of a full file name in width pixels: the whole name when it fits, else the file's own
// name whole after as much of the end of its folder as fits, behind an ellipsis. A name that
// does not fit even so is still shown with its own name whole.
[[nodiscard]] QString ElideFolder(const QString& fileName, const QFontMetrics& metrics, int width);

// A label that shows a full file name: the file's own name always whole, the folder before it
// cut at its start when the label is too narrow, and the whole name as its tooltip.
class FileNameLabel : public QLabel {
 public:
  explicit FileNameLabel(const QString& text, QWidget* parent = nullptr);

  [[nodiscard]] QString FileName() const { return FFileName; }
  void SetFileName(const QString& fileName);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // The shown text for the label's present width and font.
  void Fit();

  QString FFileName;
};

}  // namespace platform

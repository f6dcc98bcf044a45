#pragma once

#include <QSpinBox>

class QLineEdit;

namespace platform {

// An up-down control whose text field the dialogs also use as an edit control of their own
// (its name, its text), reached through the toolkit's own accessor rather than by searching the
// control's children.
class SpinBox : public QSpinBox {
 public:
  using QSpinBox::QSpinBox;

  [[nodiscard]] QLineEdit* LineEdit() const { return lineEdit(); }
};

}  // namespace platform

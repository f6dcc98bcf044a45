/*
 * Defines the go-to-line dialog's global pointer, null until set, and names the dialog.
 */
#include "ui/uDlgJump.h"

TdlgJump* dlgJump = nullptr;

TdlgJump::TdlgJump(QWidget* parent) : QDialog(parent) {
  setObjectName("dlgJump");
}

/*
 * Defines the find dialog's global pointer, null until set, and names the dialog.
 */
#include "ui/uDlgFind.h"

TdlgFind* dlgFind = nullptr;

TdlgFind::TdlgFind(QWidget* parent) : QDialog(parent) {
  setObjectName("dlgFind");
}

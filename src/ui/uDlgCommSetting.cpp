/*
 * Defines the line-parameter dialog's global pointer, null until set, and names the dialog.
 */
#include "ui/uDlgCommSetting.h"

TdlgCommSetting* dlgCommSetting = nullptr;

TdlgCommSetting::TdlgCommSetting(QWidget* parent) : QDialog(parent) {
  setObjectName("dlgCommSetting");
}

/*
 * Defines the about box's global pointer, null until set, and builds the box with one version
 * label in a vertical layout.
 */
#include "ui/uDlgAbout.h"

#include <QLabel>
#include <QVBoxLayout>

TdlgAbout* dlgAbout = nullptr;

TdlgAbout::TdlgAbout(QWidget* parent) : QDialog(parent), LabelAppVersion(new QLabel(this)) {
  setObjectName("dlgAbout");
  LabelAppVersion->setObjectName("LabelAppVersion");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(LabelAppVersion);
}

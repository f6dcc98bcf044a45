/*
 * Builds one framed, sunken label per given width, left to right, and keeps them in FPanels so
 * text is read and set by position.
 */
#include "platform/StatusBar.h"

#include <QLabel>

namespace platform {

StatusBar::StatusBar(std::initializer_list<int> panelWidths, QWidget* parent) : QStatusBar(parent) {
  for (int width : panelWidths) {
    auto* panel = new QLabel(this);
    panel->setFixedWidth(width);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    addWidget(panel);
    FPanels.push_back(panel);
  }
}

QString StatusBar::PanelText(int index) const {
  // at() throws std::out_of_range for a bad index; a negative one becomes huge after the cast and
  // throws too.
  return FPanels.at(static_cast<std::size_t>(index))->text();
}

void StatusBar::SetPanelText(int index, const QString& text) {
  FPanels.at(static_cast<std::size_t>(index))->setText(text);
}

}  // namespace platform

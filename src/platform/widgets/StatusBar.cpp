/*
 * Builds one sunken label per designed width and adds them in order, the last with stretch 1 so it
 * takes the spare room. FitPanel widens a label to the largest of its designed width and its
 * candidate texts' size hints; it runs at construction, when texts are set, and on font or style
 * changes, which alter those hints.
 */
#include "platform/widgets/StatusBar.h"

#include <QEvent>
#include <QLabel>

#include <algorithm>

namespace platform {

StatusBar::StatusBar(std::initializer_list<int> panelWidths, QWidget* parent) : QStatusBar(parent) {
  for (int width : panelWidths) {
    auto* label = new QLabel(this);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    FPanels.push_back({label, width, {}});
  }
  for (std::size_t i = 0; i < FPanels.size(); ++i) {
    const bool last = i + 1 == FPanels.size();
    FitPanel(FPanels[i], last);
    addWidget(FPanels[i].Label, last ? 1 : 0);
  }
}

QString StatusBar::PanelText(int index) const {
  return FPanels.at(static_cast<std::size_t>(index)).Label->text();
}

void StatusBar::SetPanelText(int index, const QString& text) {
  FPanels.at(static_cast<std::size_t>(index)).Label->setText(text);
}

void StatusBar::SetPanelTexts(int index, const QStringList& texts) {
  Panel& panel = FPanels.at(static_cast<std::size_t>(index));
  panel.Texts = texts;
  FitPanel(panel, static_cast<std::size_t>(index) + 1 == FPanels.size());
}

void StatusBar::changeEvent(QEvent* event) {
  QStatusBar::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
    for (std::size_t i = 0; i < FPanels.size(); ++i)
      FitPanel(FPanels[i], i + 1 == FPanels.size());
  }
}

void StatusBar::FitPanel(Panel& panel, bool last) {
  // The label's own size hint for each text: it knows the frame, margin and indent it draws
  // the text inside.
  QLabel& label = *panel.Label;
  // The shown text is swapped out to measure each candidate and put back afterwards; designed
  // width 80 with hints 65 and 92 gives 92.
  const QString shown = label.text();
  int width = panel.DesignedWidth;
  for (const QString& text : panel.Texts) {
    label.setText(text);
    width = std::max(width, label.sizeHint().width());
  }
  label.setText(shown);
  // The last panel only gets a floor, so its stretch can widen it; the others are fixed at the
  // width.
  if (last) {
    label.setMinimumWidth(width);
    label.setMaximumWidth(QWIDGETSIZE_MAX);
  } else {
    label.setFixedWidth(width);
  }
}

}  // namespace platform

/*
 * Measures each caption shown under a root widget in the widget's font against the room its style
 * gives it, and collects a message for every one that does not fit. CutTexts settles pending
 * events and lets CheckShown dispatch each visible widget by class to its checker, then does the
 * same for every other tab page. Each checker reports through Check.
 */
#include "support/TextRoom.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <sstream>

namespace test_support {
namespace {

// A line edit keeps two pixels free on either side of its text.
constexpr int kEditMargin = 2;

// Gives the class name, then the object name or else the nearest named ancestor: an unnamed QLabel
// inside "options" gives "QLabel (in options)".
std::string Name(const QWidget& w) {
  std::string name = w.objectName().toStdString();
  for (const QWidget* p = w.parentWidget(); name.empty() && p != nullptr; p = p->parentWidget()) {
    if (!p->objectName().isEmpty())
      name = "(in " + p->objectName().toStdString() + ")";
  }
  return std::string(w.metaObject()->className()) + " " + name;
}

// A text that fits exactly passes; only a shortfall is reported.
void Check(std::vector<std::string>& cut, const QWidget& w, const QString& text, int need,
           int room) {
  if (need <= room)
    return;
  std::ostringstream s;
  s << Name(w) << ": \"" << text.toStdString() << "\" needs " << need << " pixels, has " << room;
  cut.push_back(s.str());
}

// Visible as far as root goes, and not squeezed to nothing by its layout.
bool Shown(const QWidget& w, const QWidget& root) {
  return w.isVisibleTo(&root) && w.width() > 0;
}

void CheckButton(std::vector<std::string>& cut, const QAbstractButton& b) {
  if (b.text().isEmpty())
    return;
  QStyleOptionButton opt;
  opt.initFrom(&b);
  opt.text = b.text();
  // Push buttons are the default; check and radio boxes ask the style for their own contents
  // rectangle.
  QStyle::SubElement contents = QStyle::SE_PushButtonContents;
  if (qobject_cast<const QCheckBox*>(&b) != nullptr)
    contents = QStyle::SE_CheckBoxContents;
  else if (qobject_cast<const QRadioButton*>(&b) != nullptr)
    contents = QStyle::SE_RadioButtonContents;
  else if (const auto* push = qobject_cast<const QPushButton*>(&b)) {
    // The style may draw a default button with a wider frame, so the flag makes it give the
    // contents rectangle it paints with.
    if (push->autoDefault() || push->isDefault())
      opt.features |= QStyleOptionButton::AutoDefaultButton;
  } else {
    // Tool buttons and any other kind of button are not measured.
    return;
  }
  const QRect room = b.style()->subElementRect(contents, &opt, &b);
  Check(cut, b, b.text(), CaptionWidth(b, b.text()), room.width());
}

void CheckGroupBox(std::vector<std::string>& cut, const QGroupBox& g) {
  if (g.title().isEmpty())
    return;
  QStyleOptionGroupBox opt;
  opt.initFrom(&g);
  opt.text = g.title();
  opt.lineWidth = 1;
  opt.midLineWidth = 0;
  opt.textAlignment = g.alignment();
  opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  if (g.isFlat())
    opt.features |= QStyleOptionFrame::Flat;
  // For a box 120 pixels wide whose label starts at 8 and is 130 wide, the room is 112 and the
  // title is reported.
  const QRect label =
      g.style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, &g);
  // The title is drawn in its label rectangle, which must lie within the box.
  Check(cut, g, g.title(), label.width(), g.width() - std::max(label.left(), 0));
}

void CheckTabBar(std::vector<std::string>& cut, const QTabBar& bar) {
  // Scroll buttons stand for tabs that do not fit.
  for (const QToolButton* arrow : bar.findChildren<QToolButton*>()) {
    if (arrow->isVisible())
      cut.push_back(Name(bar) + ": the tabs scroll");
  }
  // The padding the style adds across a tab: a tab 80 pixels wide with padding 24 leaves 56 for
  // its caption.
  const int space = bar.style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, &bar);
  for (int i = 0; i < bar.count(); ++i) {
    const QRect tab = bar.tabRect(i);
    const QString text = bar.tabText(i);
    if (tab.left() < 0 || tab.right() >= bar.width())
      cut.push_back(Name(bar) + ": tab \"" + text.toStdString() + "\" lies outside the bar");
    Check(cut, bar, text, CaptionWidth(bar, text), tab.width() - space);
  }
}

void CheckComboBox(std::vector<std::string>& cut, const QComboBox& c) {
  QStyleOptionComboBox opt;
  opt.initFrom(&c);
  opt.editable = c.isEditable();
  opt.frame = c.hasFrame();
  opt.subControls = QStyle::SC_All;
  const QRect field =
      c.style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, &c);
  // Every item is measured, since any may be chosen. An editable field loses the line edit's
  // margins. Plain advance is used here, so an ampersand counts as text.
  const int room = field.width() - (c.isEditable() ? 2 * kEditMargin : 0);
  for (int i = 0; i < c.count(); ++i)
    Check(cut, c, c.itemText(i), c.fontMetrics().horizontalAdvance(c.itemText(i)), room);
}

void CheckSpinBox(std::vector<std::string>& cut, const QSpinBox& s) {
  QStyleOptionSpinBox opt;
  opt.initFrom(&s);
  opt.frame = s.hasFrame();
  opt.buttonSymbols = s.buttonSymbols();
  opt.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField | QStyle::SC_SpinBoxUp |
                    QStyle::SC_SpinBoxDown;
  const QRect field =
      s.style()->subControlRect(QStyle::CC_SpinBox, &opt, QStyle::SC_SpinBoxEditField, &s);
  // Only the two end values are measured, with prefix and suffix: a maximum of 1000 with suffix "
  // ms" is measured as "1000 ms".
  for (const int value : {s.minimum(), s.maximum()}) {
    const QString text = s.prefix() + QString::number(value) + s.suffix();
    Check(cut, s, text, s.fontMetrics().horizontalAdvance(text), field.width() - 2 * kEditMargin);
  }
}

void CheckShown(std::vector<std::string>& cut, QWidget& root) {
  QList<QWidget*> widgets = root.findChildren<QWidget*>();
  // findChildren gives the descendants at every depth but not root itself.
  widgets.prepend(&root);
  for (QWidget* w : widgets) {
    if (!Shown(*w, root))
      continue;
    if (const auto* label = qobject_cast<QLabel*>(w)) {
      // A word-wrapped label breaks its text across lines, so only single-line labels are
      // measured.
      if (!label->text().isEmpty() && !label->wordWrap())
        Check(cut, *label, label->text(), CaptionWidth(*label, label->text()),
              LabelTextRoom(*label));
    } else if (const auto* button = qobject_cast<QAbstractButton*>(w)) {
      CheckButton(cut, *button);
    } else if (const auto* group = qobject_cast<QGroupBox*>(w)) {
      CheckGroupBox(cut, *group);
    } else if (const auto* bar = qobject_cast<QTabBar*>(w)) {
      CheckTabBar(cut, *bar);
    } else if (const auto* combo = qobject_cast<QComboBox*>(w)) {
      CheckComboBox(cut, *combo);
    } else if (const auto* spin = qobject_cast<QSpinBox*>(w)) {
      CheckSpinBox(cut, *spin);
    }
  }
}

// Three rounds, so that events posted while earlier ones are handled, such as follow-up layout
// requests, arrive too before anything is measured.
void Settle() {
  for (int i = 0; i < 3; ++i)
    QCoreApplication::sendPostedEvents();
}

}  // namespace

int CaptionWidth(const QWidget& widget, const QString& text) {
  // TextShowMnemonic hides an accelerator's ampersand, so "&Open" is measured as "Open".
  return widget.fontMetrics().size(Qt::TextShowMnemonic, text).width();
}

int LabelTextRoom(const QWidget& widget) {
  const auto& label = static_cast<const QLabel&>(widget);
  int room = label.contentsRect().width() - 2 * label.margin();
  // As the label lays its text out: a framed label without an indent of its own indents by
  // half an "x".
  int indent = label.indent();
  // With a frame, indent -1, margin 0 and an "x" 7 pixels wide, the indent is 3. It is taken once
  // from left- or right-aligned text and not from centred text.
  if (indent < 0 && label.frameWidth() > 0)
    indent = label.fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - label.margin();
  if (indent > 0) {
    const Qt::Alignment align = QStyle::visualAlignment(label.layoutDirection(), label.alignment());
    if ((align & Qt::AlignLeft) != 0)
      room -= indent;
    if ((align & Qt::AlignRight) != 0)
      room -= indent;
  }
  return room;
}

std::vector<std::string> CutTexts(QWidget& root) {
  std::vector<std::string> cut;
  Settle();
  CheckShown(cut, root);
  for (QTabWidget* tabs : root.findChildren<QTabWidget*>()) {
    if (!Shown(*tabs, root))
      continue;
    const int current = tabs->currentIndex();
    for (int i = 0; i < tabs->count(); ++i) {
      if (i == current)
        continue;
      // Bringing a page to the front makes its widgets shown to root; settling lays them out
      // before they are checked.
      tabs->setCurrentIndex(i);
      Settle();
      CheckShown(cut, *tabs->widget(i));
      CheckTabBar(cut, *tabs->tabBar());
    }
    // The page shown before comes back, so the caller finds the widget as it was.
    tabs->setCurrentIndex(current);
    Settle();
  }
  return cut;
}

}  // namespace test_support

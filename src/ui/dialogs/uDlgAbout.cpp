/*
 * Builds the about box: a painted logo and four centred labels in a sunken frame, with an OK
 * button that accepts the dialog. The logo is drawn once, at construction, into a transparent
 * image, and its colour follows whether the application palette has a dark ground. The labels
 * start out with texts that name them and are given their real values from outside before the box
 * is shown. The window title comes from the dialog text table, and the box takes the form font.
 */
#include "ui/dialogs/uDlgAbout.h"

#include "platform/draw/Fonts.h"
#include "platform/draw/Ground.h"
#include "platform/window/DialogPlacement.h"
#include "platform/window/DialogSize.h"
#include "ui/uMainTexts.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

// The single about box of the program. It stays null until something assigns the dialog to it.
TdlgAbout* dlgAbout = nullptr;

namespace {

// The logo, 156 x 50 pixels on a transparent ground: the name beside a trace of a serial
// character (start bit, data bits, stop bit), in a deep blue, or a light one on a dark ground.
QPixmap Logo() {
  QImage image(156, 50, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor blue = platform::IsDarkGround(QGuiApplication::palette()) ? QColor(0x8a, 0xb4, 0xf8)
                                                                         : QColor(0x1f, 0x4e, 0x9a);
  p.setPen(QPen(blue, 2));
  // Each entry is one bit cell 4 pixels wide: 1 puts the line at y 30, and 0 at y 14. Each cell
  // first draws the vertical step from the previous level, then the level itself.
  const int levels[] = {0, 1, 0, 0, 1, 0, 1, 1, 0, 1};
  int x = 4;
  int y = 14;
  for (int level : levels) {
    const int next = level != 0 ? 30 : 14;
    p.drawLine(x, y, x, next);
    p.drawLine(x, next, x + 4, next);
    x += 4;
    y = next;
  }
  // Ten cells starting at x 4 end at x 44. This last stroke returns the line to y 14, which stays
  // clear of the name starting at x 50.
  p.drawLine(x, y, x, 14);
  QFont font = platform::FormFont();
  font.setPixelSize(20);
  font.setBold(true);
  p.setFont(font);
  // The name fills the rest of the image, a box 106 pixels wide from x 50, and is centred
  // vertically in it.
  p.drawText(QRect(50, 0, 106, 50), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Pelidrom"));
  return QPixmap::fromImage(image);
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setAlignment(Qt::AlignHCenter);
  return label;
}

}  // namespace

TdlgAbout::TdlgAbout(QWidget* parent) : QDialog(parent) {
  setObjectName("dlgAbout");
  platform::CentreOnScreen(*this);
  setWindowTitle(QString::fromUtf8(uMainTexts::DialogFormText("dlgAbout", "")));
  setFont(platform::FormFont());

  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->setPixmap(Logo());
  // The label is held at the pixmap's 156 x 50, so the layout neither stretches nor crops the
  // logo.
  Image1->setFixedSize(156, 50);
  auto* frame = new QFrame(this);
  frame->setFrameShape(QFrame::StyledPanel);
  frame->setFrameShadow(QFrame::Sunken);
  LabelAppVersion = MakeLabel(frame, "LabelAppVersion", QStringLiteral("Version"));
  LabelDeviceIndex = MakeLabel(frame, "LabelDeviceIndex", QStringLiteral("DeviceIndex"));
  LabelFirmVersion = MakeLabel(frame, "LabelFirmVersion", QStringLiteral("FirmVersion"));
  LabelCmdForm = MakeLabel(frame, "LabelCmdForm", QStringLiteral("CmdForm"));
  auto* frameLayout = new QVBoxLayout(frame);
  // The logo sits inside the frame above the labels, centred instead of being spread across the
  // frame's width.
  frameLayout->addWidget(Image1, 0, Qt::AlignHCenter);
  for (QLabel* label : {LabelAppVersion, LabelDeviceIndex, LabelFirmVersion, LabelCmdForm})
    frameLayout->addWidget(label);

  OKBtn = new QPushButton(QStringLiteral("OK"), this);
  OKBtn->setObjectName("OKBtn");
  OKBtn->setDefault(true);
  // accept closes the box with a confirmed result. The button is the default, so Enter does the
  // same.
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame);
  layout->addWidget(OKBtn, 0, Qt::AlignHCenter);
  // Called last, once every widget is in its layout, so that the contents the size is fitted to
  // are complete.
  platform::FitDialogToContents(*this, QSize());
}

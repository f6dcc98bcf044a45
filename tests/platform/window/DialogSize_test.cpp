/*
 * Tests FitDialogToContents, which fixes a dialog's size to its designed client size grown to what
 * its layout needs, so its minimum and maximum size are equal and no text is cut, and which grows
 * it again when a text changes before it is shown. It also tests FitMessageBoxesToTitles, which
 * keeps message boxes at least as wide as their title needs at every showing. LabelDialog builds a
 * one-label dialog with the fitting applied.
 */
#include "platform/window/DialogSize.h"

#include "support/GuiApp.h"
#include "support/TextRoom.h"

#include <QDialog>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QObject>
#include <QScreen>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A dialog of one label, designed at the given client size.
struct LabelDialog {
  explicit LabelDialog(const QString& text, QSize designed) : Label(new QLabel(text, &Dialog)) {
    auto* layout = new QVBoxLayout(&Dialog);
    layout->addWidget(Label);
    // Called once the label is in the layout, so its size hint counts.
    platform::FitDialogToContents(Dialog, designed);
  }
  // The application comes before the first widget.
  bool App = (test_support::EnsureGuiApp(), true);
  QDialog Dialog;
  QLabel* Label;
};

TEST(DialogSize, TheDesignedSizeIsTheSmallestAndTheContentsGrowIt) {
  test_support::EnsureGuiApp();
  const QString shortText = QStringLiteral("OK");
  const QString longText = QString(60, QLatin1Char('W'));
  struct Case {
    QString Text;
    QSize Designed;
    bool Grows;
  } const cases[] = {
      {shortText, {200, 100}, false},
      {longText, {200, 100}, true},
      {longText, {2000, 100}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text.toStdString() + " in " + std::to_string(c.Designed.width()));
    LabelDialog d(c.Text, c.Designed);
    // expandedTo takes the larger of each dimension: 60 W's are wider than 200, so the width
    // grows, while a designed width of 2000 stays.
    const QSize wanted = c.Designed.expandedTo(d.Dialog.minimumSizeHint());
    EXPECT_EQ(d.Dialog.minimumSize(), wanted);
    EXPECT_EQ(d.Dialog.maximumSize(), wanted);
    EXPECT_EQ(wanted != c.Designed, c.Grows);
    d.Dialog.show();
    EXPECT_EQ(d.Dialog.size(), wanted);
    // CutTexts lists texts not shown whole; an empty list means every text fits.
    EXPECT_EQ(test_support::CutTexts(d.Dialog), std::vector<std::string>{});
  }
}

TEST(DialogSize, ALongerTextLaterGrowsTheDialogBeforeItIsShownAndCentred) {
  LabelDialog d(QStringLiteral("OK"), {120, 60});
  EXPECT_EQ(d.Dialog.minimumSize(), QSize(120, 60));
  // As another language's text arrives after the dialog was built.
  d.Label->setText(QString(50, QLatin1Char('W')));
  d.Dialog.show();
  EXPECT_GT(d.Dialog.width(), 120);
  EXPECT_EQ(d.Dialog.minimumSize(), d.Dialog.maximumSize());
  EXPECT_EQ(test_support::CutTexts(d.Dialog), std::vector<std::string>{});
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // Centred on the screen within 2 pixels with its grown size.
  EXPECT_NEAR(d.Dialog.frameGeometry().center().x(), screen.center().x(), 2);
  d.Dialog.hide();

  // And a shorter one never shrinks it below the designed size.
  d.Label->setText(QStringLiteral("-"));
  d.Dialog.show();
  QCoreApplication::sendPostedEvents();
  // The layout's pending work is done first; a shorter text brings the dialog back to 120x60,
  // never smaller.
  EXPECT_EQ(d.Dialog.size(), QSize(120, 60));
}

TEST(DialogSize, AMessageBoxIsAsWideAsItsTitleNeedsInTheTitleBarAtEveryShowing) {
  test_support::EnsureGuiApp();
  QObject owner;
  platform::FitMessageBoxesToTitles(owner);
  QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
  font.setBold(true);
  for (const QString& title :
       {QStringLiteral("Pelidrom"), QString::fromUtf8("ペリドロム No.2"), QString(20, 'W')}) {
    SCOPED_TRACE(title.toStdString());
    QMessageBox box(QMessageBox::Critical, title, QStringLiteral("-"), QMessageBox::Ok);
    // The title's advance in the bold title font plus a fixed 104 pixels.
    const int needed = QFontMetrics(font).horizontalAdvance(title) + 104;
    // Shown twice, so the width must hold at every showing, not only the first.
    for (int showing = 0; showing < 2; ++showing) {
      box.show();
      QCoreApplication::sendPostedEvents();
      EXPECT_GE(box.width(), needed);
      box.hide();
    }
  }
}

}  // namespace

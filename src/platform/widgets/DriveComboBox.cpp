#include "platform/widgets/DriveComboBox.h"

#include "platform/files/DiskQuestions.h"
#include "platform/files/Drives.h"
#include "platform/widgets/DirectoryListBox.h"

#include <QAbstractItemView>
#include <QGuiApplication>
#include <QHideEvent>
#include <QScreen>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <algorithm>

namespace platform {
namespace {

// The box is as wide as this many characters whatever its drives: a mount point can be
// hundreds of characters long, and the dialog must stay on the screen.
constexpr int kShownChars = 16;

}  // namespace

DriveComboBox::DriveComboBox(QWidget* parent) : QComboBox(parent) {
  setEditable(false);
  setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  setMinimumContentsLength(kShownChars);
  // A name too long even for the screen keeps its beginning and its end in the list too.
  view()->setTextElideMode(Qt::ElideMiddle);
  Refresh();
  // A disk taken off under the folder shown leaves it on the disk below, with other space; a
  // disk that answered late joins the drives.
  FFollow.setInterval(1000);
  connect(&FFollow, &QTimer::timeout, this, [this] {
    if (FMounts.Changed() || LateDiskAnswers() != FLateSeen)
      Follow();
  });
  // Only the user's choice moves the folder list; a drive shown for the list's folder does not.
  connect(this, &QComboBox::activated, this, [this](int index) {
    if (index < 0 || index >= static_cast<int>(FDrives.size()))
      return;
    const std::string drive = FDrives[static_cast<std::size_t>(index)];
    if (drive == FDrive)
      return;  // the folder list stays where it is on its own drive
    if (FDirList != nullptr && FDirList->SetDirectory(drive))
      return;  // the list has shown the drive of its new folder here
    Choose(index);
  });
}

void DriveComboBox::showEvent(QShowEvent* event) {
  QComboBox::showEvent(event);
  FFollow.start();
}

void DriveComboBox::hideEvent(QHideEvent* event) {
  FFollow.stop();
  QComboBox::hideEvent(event);
}

void DriveComboBox::paintEvent(QPaintEvent* /*event*/) {
  // A mount point wider than the box shows its beginning and its end.
  QStylePainter painter(this);
  painter.setPen(palette().color(QPalette::Text));
  QStyleOptionComboBox option;
  initStyleOption(&option);
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  const QRect field =
      style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  const int icon = option.currentIcon.isNull() ? 0 : option.iconSize.width() + 4;
  option.currentText =
      fontMetrics().elidedText(option.currentText, Qt::ElideMiddle, field.width() - 2 - icon);
  painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void DriveComboBox::showPopup() {
  // The list opens wide enough to read every drive whole, as far as the screen allows.
  int widest = 0;
  for (int i = 0; i < count(); ++i)
    widest = std::max(widest, view()->fontMetrics().horizontalAdvance(itemText(i)));
  // Room for the rows' padding, a scroll bar and the list's frames.
  const int pad = 4 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this) +
                  style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) + 16;
  const QScreen* at = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
  const int room = at != nullptr ? at->availableGeometry().width() - pad : widest + pad;
  view()->setMinimumWidth(std::min(widest + pad, room));
  QComboBox::showPopup();
}

void DriveComboBox::SetDirList(DirectoryListBox* list) {
  FDirList = list;
  if (list == nullptr)
    return;
  list->DriveCombo = this;
  ShowDriveOf(list->Directory());
  list->Update();
}

void DriveComboBox::Refresh() {
  ReadAndChoose();
  // Its rows begin at the root of the drive just read, and its folders may have changed.
  if (FDirList != nullptr)
    FDirList->Update();
}

void DriveComboBox::Follow() {
  const bool late = LateDiskAnswers() != FLateSeen;
  const bool changed = ReadAndChoose();
  // Only a change of the folder's own drive moves its rows (and the row the user is on).
  if (changed && FDirList != nullptr)
    FDirList->Update();
  // The drive shown may be the disk that answered, with its space now known.
  if (!changed && late && OnChange)
    OnChange();
}

bool DriveComboBox::ReadAndChoose() {
  ReadDrives();
  if (FDirList != nullptr)
    return Choose(IndexOf(DriveOf(FDirList->Directory(), FDrives)));
  const int kept = IndexOf(FDrive);
  return Choose(kept >= 0 || FDrives.empty() ? kept : 0);
}

void DriveComboBox::ReadDrives() {
  // Looked at before the reading, so that a change during it is found at the next look.
  (void)FMounts.Changed();
  FLateSeen = LateDiskAnswers();
  FDrives = LogDrives();
  const QSignalBlocker block(this);
  clear();
  for (const std::string& drive : FDrives) {
    const QString name = QString::fromStdString(drive);
    addItem(name);
    setItemData(count() - 1, name, Qt::ToolTipRole);
  }
  setCurrentIndex(IndexOf(FDrive));
}

int DriveComboBox::IndexOf(const std::string& drive) const {
  const auto at = std::find(FDrives.begin(), FDrives.end(), drive);
  return at == FDrives.end() ? -1 : static_cast<int>(at - FDrives.begin());
}

std::string DriveComboBox::Drive() const {
  return FDrive;
}

void DriveComboBox::ShowDriveOf(const std::string& folder) {
  if (FMounts.Changed())
    ReadDrives();
  Choose(IndexOf(DriveOf(folder, FDrives)));
}

bool DriveComboBox::Choose(int index) {
  {
    const QSignalBlocker block(this);
    setCurrentIndex(index);
  }
  const std::string drive = index < 0 ? std::string() : FDrives[static_cast<std::size_t>(index)];
  // The whole mount point, which the box may show shortened.
  setToolTip(QString::fromStdString(drive));
  // A disk taken off and another mounted in its place keeps the name but not the space.
  std::string mount = MountOf(drive);
  if (drive == FDrive && mount == FMount)
    return false;
  FDrive = drive;
  FMount = std::move(mount);
  if (OnChange)
    OnChange();
  return true;
}

}  // namespace platform

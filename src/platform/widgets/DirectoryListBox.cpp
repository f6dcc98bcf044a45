#include "platform/widgets/DirectoryListBox.h"

#include "platform/files/DiskQuestions.h"
#include "platform/files/Drives.h"
#include "platform/text/QtText.h"
#include "platform/widgets/DriveComboBox.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStyle>
#include <QStyledItemDelegate>

#include <optional>
#include <vector>

namespace platform {
namespace {

constexpr int kPathRole = Qt::UserRole;
constexpr int kDepthRole = Qt::UserRole + 1;
constexpr int kIndentBlanks = 2;

using platform::Q;

// Draws each row moved in by the width of two blanks per step of depth.
class IndentDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem indented(option);
    indented.rect.setLeft(indented.rect.left() + Indent(option, index));
    QStyledItemDelegate::paint(painter, indented, index);
  }

  [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option,
                               const QModelIndex& index) const override {
    return QStyledItemDelegate::sizeHint(option, index) + QSize(Indent(option, index), 0);
  }

 private:
  static int Indent(const QStyleOptionViewItem& option, const QModelIndex& index) {
    return index.data(kDepthRole).toInt() *
           option.fontMetrics.horizontalAdvance(QString(kIndentBlanks, ' '));
  }
};

// A folder as its disk tells of it: its path with links resolved (empty for no folder) and the
// folders in it.
struct FolderRead {
  std::string Path;
  QStringList Subfolders;
};

FolderRead ReadFolder(const std::string& folder) {
  const QFileInfo info(Q(folder));
  if (folder.empty() || !info.isDir())
    return {};
  const QString path = QDir::cleanPath(info.canonicalFilePath());
  return {path.toStdString(),
          QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)};
}

// The folder may lie on a disk that does not answer; the list then waits a short while only.
DiskQuestions<FolderRead>& Folders() {
  static auto* folders = new DiskQuestions<FolderRead>(&ReadFolder);
  return *folders;
}

}  // namespace

DirectoryListBox::DirectoryListBox(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setItemDelegate(new IndentDelegate(this));
  connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    if (item != nullptr)
      (void)SetDirectory(RowDirectory(*item));
  });
  (void)SetDirectory(QDir::currentPath().toStdString());
}

std::string DirectoryListBox::RowDirectory(const QListWidgetItem& item) {
  return item.data(kPathRole).toString().toStdString();
}

int DirectoryListBox::RowDepth(const QListWidgetItem& item) {
  return item.data(kDepthRole).toInt();
}

bool DirectoryListBox::SetDirectory(const std::string& folder) {
  if (folder.empty())
    return false;
  const std::optional<FolderRead> read = Folders().Ask(folder);
  if (!read || read->Path.empty())
    return false;
  const bool changed = read->Path != FDirectory;
  FDirectory = read->Path;
  // The drives first: the rows begin at the drive's root.
  if (DriveCombo != nullptr)
    DriveCombo->ShowDriveOf(FDirectory);
  Fill(read->Subfolders);
  if (changed && OnChange)
    OnChange();
  return true;
}

void DirectoryListBox::Update() {
  // A folder gone or not answering shows the folders above it only.
  const std::optional<FolderRead> read = Folders().Ask(FDirectory);
  Fill(read && read->Path == FDirectory ? read->Subfolders : QStringList());
}

void DirectoryListBox::Fill(const QStringList& subfolders) {
  clear();
  // The rows above the chosen folder begin at its drive's root, as far as a drive holds it.
  std::string root = DriveCombo != nullptr ? DriveOf(FDirectory, DriveCombo->Drives()) : "";
  if (root.empty())
    root = "/";
  std::vector<std::string> chain{root};
  const QString rest = Q(FDirectory.substr(root.size()));
  for (const QString& part : rest.split('/', Qt::SkipEmptyParts)) {
    const std::string& last = chain.back();
    chain.push_back((last == "/" ? last : last + "/") + part.toStdString());
  }

  const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
  const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
  int depth = 0;
  QListWidgetItem* current = nullptr;
  for (const std::string& folder : chain) {
    const QString name = depth == 0 ? Q(folder) : QFileInfo(Q(folder)).fileName();
    auto* item = new QListWidgetItem(open, name, this);
    item->setData(kPathRole, Q(folder));
    item->setData(kDepthRole, depth);
    current = item;
    ++depth;
  }
  const QDir dir(Q(FDirectory));
  for (const QString& name : subfolders) {
    auto* item = new QListWidgetItem(closed, name, this);
    item->setData(kPathRole, dir.filePath(name));
    item->setData(kDepthRole, depth);
  }
  setCurrentItem(current);
}

}  // namespace platform

/*
 * Fills three list controls from the file system: mounted volumes, the folders around a current
 * folder, and the files of a folder. Volumes come from a replaceable source and are matched to
 * paths by the longest root that holds them. Each control keeps its own index_ beside the Qt
 * widget's current row, and setting_ is raised while code alters the widget so that its signals
 * are not taken for a user's choice. Nothing here connects the three controls; a path passes from
 * one to the next only when a caller sets it, for instance from a Change handler.
 */
#include "forms/dirlists.h"

#include "runtime/error.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QStorageInfo>
#include <QStyle>
#include <algorithm>

namespace forms {

namespace {

// An empty function means that the system's own volumes are used.
std::function<std::vector<Volume>()> &volumeSource()
{
    static std::function<std::vector<Volume>()> source;
    return source;
}

std::vector<Volume> systemVolumes()
{
    std::vector<Volume> out;
    for (const QStorageInfo &s : QStorageInfo::mountedVolumes()) {
        const QString root = s.rootPath();
        if (root.isEmpty()) continue;
        const QFileInfo fi(root);
        // A single file mounted on its own is no place to walk folders from.
        if (fi.exists() && !fi.isDir()) continue;
        // A folder mounted twice shows once; the later mount is the one that is visible there.
        auto same = std::find_if(out.begin(), out.end(), [&](const Volume &v) { return v.rootPath == root; });
        // A volume that is not ready is still listed; setPath of the folder list refuses it later.
        Volume v{root, s.name(), s.isValid() && s.isReady() && fi.isDir()};
        if (same != out.end())
            *same = v;
        else
            out.push_back(v);
    }
    return out;
}

// Resolves a relative path against the current folder and removes dots and doubled separators.
// Symbolic links are kept as written.
QString absoluteClean(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Whether the folder at root holds path (both absolute and clean).
bool holds(const QString &root, const QString &path)
{
    // The root needs its own case, because appending a slash to it would give a double slash that
    // no clean path starts with.
    if (root == QLatin1String("/")) return path.startsWith(QLatin1Char('/'));
    // The added slash keeps whole folder names apart: /mnt/data holds /mnt/data/x but not
    // /mnt/database.
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

std::optional<Volume> volumeIn(const std::vector<Volume> &volumes, const QString &path)
{
    const QString p = absoluteClean(path);
    const Volume *best = nullptr;
    for (const Volume &v : volumes) {
        const QString root = QDir::cleanPath(v.rootPath);
        // The longest root wins, since mounts nest: with volumes / and /home, the path /home/docs
        // matches both and belongs to /home.
        if (holds(root, p) && (!best || root.size() > QDir::cleanPath(best->rootPath).size())) best = &v;
    }
    if (!best) return std::nullopt;
    return *best;
}

QString entryText(const Volume &v)
{
    return v.name.isEmpty() ? v.rootPath : v.rootPath + QStringLiteral(" [") + v.name + QLatin1Char(']');
}

} // namespace

std::vector<Volume> mountedVolumes()
{
    // The source is asked on every call, so volumes mounted since the last call appear.
    std::vector<Volume> out = volumeSource() ? volumeSource()() : systemVolumes();
    std::stable_sort(out.begin(), out.end(), [](const Volume &a, const Volume &b) { return a.rootPath < b.rootPath; });
    return out;
}

void setVolumeSource(std::function<std::vector<Volume>()> source)
{
    volumeSource() = std::move(source);
}

std::optional<Volume> volumeOf(const QString &path)
{
    if (path.isEmpty()) return std::nullopt;
    return volumeIn(mountedVolumes(), path);
}

// ---- DriveListBox ---------------------------------------------------------------------------

DriveListBox::DriveListBox(Container &parent, const QString &name)
    : Control(parent, name, new QComboBox), combo_(static_cast<QComboBox *>(widget()))
{
    combo_->setEditable(false);
    // Runs when the user picks a row. The combo box already shows it, so only index_ has to follow
    // before Change runs.
    QObject::connect(combo_, &QComboBox::currentIndexChanged, combo_, [this](int row) {
        if (setting_ || row == index_) return;
        index_ = row;
        if (Change) dispatch(Change);
    });
    setBackColor(0x80000005);
    setForeColor(0x80000008);
    Refresh();
}

QString DriveListBox::Drive() const
{
    return index_ >= 0 ? volumes_[std::size_t(index_)].rootPath : QString();
}

QString DriveListBox::List(int index) const
{
    if (index < 0 || index >= ListCount()) throw rt::Error(381, QStringLiteral("Invalid property array index"));
    return entryText(volumes_[std::size_t(index)]);
}

// Accepts an entry's full text or its root path first, and then any absolute path, which selects
// the volume holding it. With / and /home listed, /home/docs selects /home. A relative path is not
// resolved and raises the error unless it equals an entry.
void DriveListBox::setDrive(const QString &drive)
{
    int found = -1;
    for (int i = 0; i < ListCount() && found < 0; ++i)
        if (List(i) == drive || volumes_[std::size_t(i)].rootPath == drive) found = i;
    if (found < 0 && QDir::isAbsolutePath(drive)) {
        if (const auto v = volumeIn(volumes_, drive)) {
            for (int i = 0; i < ListCount() && found < 0; ++i)
                if (volumes_[std::size_t(i)].rootPath == v->rootPath) found = i;
        }
    }
    if (found < 0) throw rt::Error(68); // Device unavailable
    setListIndex(found);
}

// Choosing the current entry again does nothing, and -1 is rejected, so code cannot clear the
// selection this way.
void DriveListBox::setListIndex(int index)
{
    if (index < 0 || index >= ListCount()) throw rt::Error(rt::err::InvalidPropertyValue);
    if (index == index_) return;
    choose(index);
    if (Change) dispatch(Change);
}

void DriveListBox::choose(int index)
{
    index_ = index;
    // The combo box emits its signal inside setCurrentIndex, so the flag has to be up around the
    // call; otherwise the handler could not tell it from a user's pick.
    setting_ = true;
    combo_->setCurrentIndex(index);
    setting_ = false;
}

// Rereads the volumes and keeps the chosen one if its root is still listed. Otherwise it takes the
// volume of the current folder, then the first entry, and -1 when there are none. Change does not
// run, even when the selection moves.
void DriveListBox::Refresh()
{
    // Must be read before volumes_ is replaced, because index_ refers to the old list.
    const QString chosen = Drive();
    volumes_ = mountedVolumes();
    setting_ = true;
    combo_->clear();
    for (const Volume &v : volumes_) combo_->addItem(entryText(v));
    setting_ = false;
    int keep = -1;
    for (int i = 0; i < ListCount() && keep < 0; ++i)
        if (!chosen.isEmpty() && volumes_[std::size_t(i)].rootPath == chosen) keep = i;
    if (keep < 0) {
        if (const auto v = volumeIn(volumes_, QDir::currentPath())) {
            for (int i = 0; i < ListCount() && keep < 0; ++i)
                if (volumes_[std::size_t(i)].rootPath == v->rootPath) keep = i;
        }
    }
    if (keep < 0 && ListCount() > 0) keep = 0;
    index_ = -2; // forces choose() to set the box
    choose(keep);
}

// ---- DirListBox -----------------------------------------------------------------------------

DirListBox::DirListBox(Container &parent, const QString &name)
    : Control(parent, name, new QListWidget), list_(static_cast<QListWidget *>(widget()))
{
    cutEntriesAtEdge(list_);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->viewport()->setMouseTracking(true);
    QObject::connect(list_, &QListWidget::currentRowChanged, list_, [this](int row) {
        if (setting_ || row < 0) return;
        // Rows count from the top, indexes from the first subfolder. For /a/b the rows 0 to 2 hold
        // /, /a and /a/b, so row 2 becomes -1 and row 3, the first subfolder, becomes 0.
        const int index = row - int(ancestors_.size());
        if (index == index_) return;
        index_ = index;
        if (Click) dispatch(Click);
    });
    // A double click opens a folder; a single click only highlights it, whatever the style's habit
    // of activating entries on a single click.
    QObject::connect(list_, &QListWidget::itemDoubleClicked, list_, [this](QListWidgetItem *item) {
        // The path is copied out of the item because setPath refills the list, which deletes the
        // item.
        const QString folder = item->data(Qt::UserRole).toString();
        dispatch([this, folder] { setPath(folder); });
    });
    setBackColor(0x80000005);
    setForeColor(0x80000008);
    // The current folder, without running Change: no handler is connected yet.
    try {
        setPath(QDir::currentPath());
    } catch (const rt::Error &) {
        // A current folder that is gone or on a volume that is not ready leaves the list empty.
    }
}

// Subfolders count up from 0 and ancestors count down: -1 is the current folder, -2 its parent,
// and so on to the root.
QString DirListBox::List(int index) const
{
    if (index >= 0 && index < ListCount()) return subFolders_[index];
    if (index < 0 && -index <= int(ancestors_.size())) return ancestors_[int(ancestors_.size()) + index];
    throw rt::Error(381, QStringLiteral("Invalid property array index"));
}

// Every check comes before path_ is assigned, so a refused folder leaves the path and the list as
// they were. Setting the same folder again rereads it without running Change.
void DirListBox::setPath(const QString &folder)
{
    if (folder.isEmpty()) throw rt::Error(rt::err::PathNotFound);
    const QString target = absoluteClean(folder);
    // Tested before existence, so a folder on a volume that is not ready reports the device and
    // not a missing path.
    if (const auto v = volumeOf(target); v && !v->ready) throw rt::Error(68); // Device unavailable
    const QFileInfo fi(target);
    if (!fi.exists() || !fi.isDir()) throw rt::Error(rt::err::PathNotFound);
    // Listing a folder needs read permission, and reaching its entries needs execute permission.
    if (!fi.isReadable() || !fi.isExecutable()) throw rt::Error(rt::err::PathFileAccessError);
    const bool changed = target != path_;
    path_ = target;
    fill();
    if (changed && Change) dispatch(Change);
}

void DirListBox::Refresh()
{
    if (!path_.isEmpty()) fill();
}

// Highlights an entry and runs Click, but does not open the folder: path_ and the entries stay
// unchanged.
void DirListBox::setListIndex(int index)
{
    if (index >= ListCount() || -index > int(ancestors_.size())) throw rt::Error(rt::err::InvalidPropertyValue);
    if (index == index_) return;
    index_ = index;
    setting_ = true;
    list_->setCurrentRow(rowOf(index));
    setting_ = false;
    if (Click) dispatch(Click);
}

// Rebuilds the rows from path_: ancestors from the root down to the folder itself, then its
// subfolders. Both lists must be complete before the rows are added, since indexes are derived
// from their sizes.
void DirListBox::fill()
{
    ancestors_.clear();
    for (QDir d(path_);;) {
        ancestors_.prepend(d.absolutePath());
        // Stops at the root, or where the parent cannot be entered, in which case the list begins
        // lower down.
        if (d.isRoot() || !d.cdUp()) break;
    }
    subFolders_.clear();
    const QDir dir(path_);
    for (const QString &n : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
        subFolders_ << dir.absoluteFilePath(n);

    const QIcon open = QApplication::style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = QApplication::style()->standardIcon(QStyle::SP_DirClosedIcon);
    setting_ = true;
    list_->clear();
    // Each level is indented by two spaces. For /a/b the ancestors get 0, 2 and 4, and all
    // subfolders share 6.
    int depth = 0;
    for (const QString &a : ancestors_) {
        // A root has no file name, so its whole path is shown instead.
        const QString shown = QDir(a).isRoot() ? a : QFileInfo(a).fileName();
        auto *item = new QListWidgetItem(open, QString(depth * 2, QLatin1Char(' ')) + shown);
        item->setData(Qt::UserRole, a);
        list_->addItem(item);
        ++depth;
    }
    for (const QString &s : subFolders_) {
        auto *item = new QListWidgetItem(closed, QString(depth * 2, QLatin1Char(' ')) + QFileInfo(s).fileName());
        item->setData(Qt::UserRole, s);
        list_->addItem(item);
    }
    // Every refill moves the highlight to the current folder itself; setting_ is still up, so
    // Click does not run.
    index_ = -1;
    list_->setCurrentRow(rowOf(-1));
    setting_ = false;
}

// ---- FileListBox ----------------------------------------------------------------------------

FileListBox::FileListBox(Container &parent, const QString &name) : ListBox(parent, name) {}

// An empty or missing folder is refused before path_ changes. Unlike the folder list, this one
// reads the files again on every call and runs no handler of its own.
void FileListBox::setPath(const QString &folder)
{
    const QFileInfo fi(folder);
    if (!fi.exists() || !fi.isDir()) throw rt::Error(rt::err::PathNotFound);
    path_ = QDir::cleanPath(fi.absoluteFilePath());
    Refresh();
}

// A pattern set before any folder is only stored, and takes effect when the path is set.
void FileListBox::setPattern(const QString &p)
{
    pattern_ = p;
    if (!path_.isEmpty()) Refresh();
}

void FileListBox::Refresh()
{
    QStringList names;
    if (!path_.isEmpty()) {
        QDir dir(path_);
        QStringList filters = pattern_.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        // Qt's wildcard *.* demands a dot, so it is widened to * to include names such as README.
        // In *.txt;*.* only the second part changes. An empty pattern leaves no filters, which
        // lists all files.
        for (auto &f : filters)
            if (f == QLatin1String("*.*")) f = QStringLiteral("*");
        dir.setNameFilters(filters);
        dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
        names = dir.entryList();
    }
    // Ascending order by character codes, so a binary search over the list finds every name.
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseSensitive) < 0; });
    // Refilling drops the selection, so index_ returns to -1 under the flag, even if the formerly
    // selected file is still there.
    setting_ = true;
    list_->clear();
    list_->addItems(names);
    index_ = -1;
    setting_ = false;
}

} // namespace forms

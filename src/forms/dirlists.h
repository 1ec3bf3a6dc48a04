#pragma once
// The drive list and the folder list: choosing a mounted volume and walking its folders. Setting a
// value from code runs the Change handler at once, inside the caller, only when the value changes.
#include "forms/lists.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QListWidget;

namespace forms {

// One volume as the drive lists show it.
struct Volume {
    QString rootPath; // the folder it is mounted on ("/", "/media/stick")
    QString name;     // its label; may be empty
    bool ready = true; // mounted and readable
};

// The volumes that the drive lists show: the mounted volumes whose root is a folder, ordered by
// their root paths. Tests may put a source of their own in place (empty restores the real one).
std::vector<Volume> mountedVolumes();
void setVolumeSource(std::function<std::vector<Volume>()> source);
// The listed volume that holds the path (the one with the longest root that contains it).
std::optional<Volume> volumeOf(const QString &path);

// A drop-down list of the volumes. It starts at the volume of the process's current folder.
class DriveListBox : public Control {
public:
    DriveListBox(Container &parent, const QString &name);

    // The chosen volume's root path.
    QString Drive() const;
    // Takes an entry of the list, a volume's root path or any absolute path on a listed volume (that
    // volume is chosen, ready or not); runs Change when the choice changes. Error 68 when no listed
    // volume matches.
    void setDrive(const QString &drive);

    int ListCount() const { return int(volumes_.size()); }
    // The entry text: the root path, followed by " [label]" when the volume has a label. 381 outside.
    QString List(int index) const;
    int ListIndex() const { return index_; }
    // Runs Change when the choice changes; 380 outside the list.
    void setListIndex(int index);
    // Reads the volumes again, keeping the chosen one while it is listed (no Change).
    void Refresh();

    Handler Change;
    QComboBox *comboBox() const { return combo_; }

private:
    void choose(int index);
    QComboBox *combo_;
    std::vector<Volume> volumes_;
    int index_ = -1;
    bool setting_ = false;
};

// The open folder with its ancestors above it and its sub-folders below; a double click on an
// entry opens that folder. It starts at the process's current folder.
//
// Entries by index, as the list numbers them: 0 to ListCount() - 1 are the sub-folders in order of
// their names, -1 is the open folder itself, -2 its parent and so on up to the root. List() gives
// full paths.
class DirListBox : public Control {
public:
    DirListBox(Container &parent, const QString &name);

    // The open folder (full path, not a merely highlighted entry).
    QString Path() const { return path_; }
    // Opens the folder (a relative path counts from the current folder); runs Change when the open
    // folder changes. Error 68 when its volume is not ready, 76 when there is no such folder, 75 when
    // it cannot be read.
    void setPath(const QString &folder);

    int ListCount() const { return int(subFolders_.size()); }
    QString List(int index) const; // 381 outside -ancestors..ListCount()-1
    // The highlighted entry; -1 (the open folder) after every open.
    int ListIndex() const { return index_; }
    void setListIndex(int index); // runs Click when the highlight changes; 380 outside the entries
    // Reads the open folder's sub-folders again.
    void Refresh();

    Handler Change;
    QListWidget *listWidget() const { return list_; }

private:
    void fill();
    int rowOf(int index) const { return index + int(ancestors_.size()); }
    QListWidget *list_;
    QString path_;
    QStringList ancestors_;  // root first, the open folder last
    QStringList subFolders_; // full paths
    int index_ = -1;
    bool setting_ = false;
};

// The files of one folder that match a pattern, in ascending order by name.
class FileListBox : public ListBox {
public:
    FileListBox(Container &parent, const QString &name);
    QString Path() const { return path_; }
    void setPath(const QString &folder); // 76 when the folder does not exist
    QString Pattern() const { return pattern_; }
    void setPattern(const QString &p);
    void Refresh();
    QString FileName() const { return ListIndex() >= 0 ? List(ListIndex()) : QString(); }

private:
    QString path_;
    QString pattern_ = QStringLiteral("*.*");
};

} // namespace forms

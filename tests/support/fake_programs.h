#pragma once
// Fake programs for looking programs up on PATH: small scripts (or plain files) in sub-folders of a
// temporary folder, and PATH set for as long as a test needs it.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class FakePrograms {
public:
    // The sub-folder's absolute path; it is made when missing.
    QString folder(const QString &name) const;
    // An executable script `program` in the sub-folder (a plain file when not executable); its
    // absolute path.
    QString add(const QString &folder, const QString &program, bool executable = true) const;
    // Each of the programs in the sub-folder.
    void addAll(const QString &folder, const QStringList &programs) const;
    // The sub-folders joined as PATH joins them.
    QString searchPath(const QStringList &folders) const;

private:
    QTemporaryDir tmp_;
};

// PATH holds the value while it lives; then it is as before.
class ScopedPath {
public:
    explicit ScopedPath(const QString &value);
    ~ScopedPath();
    ScopedPath(const ScopedPath &) = delete;
    ScopedPath &operator=(const ScopedPath &) = delete;

private:
    QByteArray old_;
    bool had_;
};

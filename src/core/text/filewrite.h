#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

namespace lingbo
{

// Files that replace what was there all together or not at all. Each is written to a
// temporary file in its own folder first and then renamed over its name, so a link
// planted at a name the program chose is replaced, never followed, and a full disk
// leaves the old files as they were. A FIFO, device or socket at such a name is never
// replaced: the batch fails. Outputs the user named (addNamed) are taken as `sort -o`
// takes them instead. Reentrant.
class FileBatch
{
public:
    // A file at a name the program chose (a converted table, a picture under its
    // default name, the settings).
    void add(const QString &path, const QByteArray &bytes);
    // An output the user named (--out, a save dialog): a symbolic link is followed to
    // the file it names, which is replaced whole (or made when missing); a device, FIFO
    // or socket, reached directly or through links, is written into as it is. A link
    // or a special file is thus never replaced by a regular file.
    void addNamed(const QString &path, const QByteArray &bytes);
    // False, with the path that failed, when any file could not be written; every
    // regular file then keeps what it held before. Special files are written after
    // every temporary file is whole and before any is renamed into place.
    bool commit(QString *failedPath = nullptr);

private:
    struct File {
        QString path;
        QByteArray bytes;
        bool special = false; // written into, not replaced
    };
    QVector<File> m_files;
};

// One file at a name the program chose, through a FileBatch.
bool writeFileWhole(const QString &path, const QByteArray &bytes);
// One output the user named, through a FileBatch.
bool writeNamedOutput(const QString &path, const QByteArray &bytes);

// Whether two names reach the same file, links followed (false when either is missing):
// an output that would replace or write into one of a command's own inputs.
bool sameFile(const QString &a, const QString &b);
// Whether two outputs land on the same file, also when neither exists yet: the same
// folder (links followed) and the same name, or the same existing file.
bool sameOutput(const QString &a, const QString &b);

// An output of a command that would replace one of its own inputs, or that lands where
// an earlier output of the same command does.
struct OutputClash {
    enum Kind { None, ReplacesInput, NamedTwice } kind = None;
    QString output;
    QString other; // the input, or the earlier output
};
OutputClash findOutputClash(const QStringList &outputs, const QStringList &inputs);

} // namespace lingbo

/*
 * Keeps two process-wide values, the data root and a read-only flag, and builds the data paths
 * from them. inDataRoot prefixes a relative path with the root when one is set; the contestant,
 * symbol and article paths all go through it, and programDir falls back to the root. setDataRoot
 * must therefore run before paths are built.
 */
#include "datafolders.h"

#include <QCoreApplication>
#include <QDir>

namespace lingbo
{

const QString kContestantFolder = QStringLiteral("参赛输入法");
const QString kArticleFolder = QStringLiteral("自带文本");
const QString kOtherStatsFolder = QStringLiteral("其余统计");

namespace
{
QString &root()
{
    // Empty until setDataRoot stores a folder, which keeps every path relative.
    static QString folder;
    return folder;
}
} // namespace

namespace
{
bool g_readOnly = false;
}

void setDataReadOnly(bool readOnly)
{
    g_readOnly = readOnly;
}

bool dataReadOnly()
{
    return g_readOnly;
}

void setDataRoot(const QString &folder)
{
    root() = folder;
}

QString dataRoot()
{
    return root();
}

QString inDataRoot(const QString &relative)
{
    // With root "/d" and relative "x/a.txt" the result is "/d/x/a.txt"; an empty root returns
    // "x/a.txt" unchanged.
    return root().isEmpty() ? relative : root() + QLatin1Char('/') + relative;
}

QString contestantPath(const QString &name)
{
    return inDataRoot(kContestantFolder + QLatin1Char('/') + name + QStringLiteral(".txt"));
}

QString symbolFilePath()
{
    return inDataRoot(kContestantFolder + QStringLiteral("/符号文件/符号文件.txt"));
}

QString articlePath(const QString &name)
{
    return inDataRoot(kArticleFolder + QLatin1Char('/') + name + QStringLiteral(".txt"));
}

QString programDir()
{
    const QString overridden = qEnvironmentVariable("LINGBO_PROGRAM_DIR");
    if (!overridden.isEmpty())
        return overridden;
    if (!root().isEmpty())
        return root();
    return QCoreApplication::applicationDirPath();
}

QStringList listedNames(const QString &folder)
{
    QStringList names = QDir(folder).entryList({QStringLiteral("*.txt")}, QDir::NoFilter,
                                               QDir::Name | QDir::IgnoreCase);
    // remove() deletes every occurrence, so "a.txt.txt" becomes "a" and "a.txtb.txt" becomes "ab".
    for (QString &name : names)
        name.remove(QStringLiteral(".txt"));
    return names;
}

QStringList programFolderNames(const QString &dataFolder)
{
    return listedNames(programDir() + QLatin1Char('/') + dataFolder);
}

} // namespace lingbo

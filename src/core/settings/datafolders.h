#pragma once

#include <QString>
#include <QStringList>

namespace lingbo
{

// The data folders beside the program. Listings use the program's folder; files are
// opened relative to the current directory, which is the program's folder at a
// normal start. An installed program works in a data folder of its own instead
// (userdata.h): the paths below then lead there.
extern const QString kContestantFolder; // 参赛输入法
extern const QString kArticleFolder;    // 自带文本
extern const QString kOtherStatsFolder; // 其余统计

// Where the data folders are when they are neither beside the program nor in the
// current directory: the user's data folder of an installed program. Empty (the
// start) keeps every path below relative, as the portable layout has them.
void setDataRoot(const QString &folder);
QString dataRoot();
// Set when the data folders are the installed sample data, which no one may change:
// the settings are then kept in memory only.
void setDataReadOnly(bool readOnly);
bool dataReadOnly();
// `relative` (a path inside the data folders) under dataRoot(), or unchanged.
QString inDataRoot(const QString &relative);

// 参赛输入法/<name>.txt
QString contestantPath(const QString &name);
// 参赛输入法/符号文件/符号文件.txt
QString symbolFilePath();
// 自带文本/<name>.txt
QString articlePath(const QString &name);

// The folder the data folders are listed from: LINGBO_PROGRAM_DIR when set (portable
// set-ups and tests), else dataRoot() when set, else the executable's folder.
QString programDir();

// The entry names of a folder's *.txt files (every ".txt" removed), ordered by name
// ignoring case, as the selectors and menus list them. `folder` is a path.
QStringList listedNames(const QString &folder);
// listedNames() of a data folder beside the program.
QStringList programFolderNames(const QString &dataFolder);

} // namespace lingbo

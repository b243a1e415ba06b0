#pragma once

#include <QString>
#include <QStringList>

namespace lingbo
{

// The data folders beside the program. Listings use the program's folder; files are
// opened relative to the current directory, which is the program's folder at a
// normal start.
extern const QString kContestantFolder; // 参赛输入法
extern const QString kArticleFolder;    // 自带文本
extern const QString kOtherStatsFolder; // 其余统计

// 参赛输入法/<name>.txt
QString contestantPath(const QString &name);
// 参赛输入法/符号文件/符号文件.txt
QString symbolFilePath();
// 自带文本/<name>.txt
QString articlePath(const QString &name);

// The folder of the program: LINGBO_PROGRAM_DIR when set (portable set-ups and
// tests), else the executable's folder.
QString programDir();

// The entry names of a folder's *.txt files (every ".txt" removed), ordered by name
// ignoring case, as the selectors and menus list them. `folder` is a path.
QStringList listedNames(const QString &folder);
// listedNames() of a data folder beside the program.
QStringList programFolderNames(const QString &dataFolder);

} // namespace lingbo

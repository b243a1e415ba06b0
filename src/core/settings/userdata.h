#pragma once

#include <QString>
#include <QStringList>

namespace lingbo
{

// Where the program finds 参赛输入法, 自带文本, 其余统计 and CONFIG. The same rule for
// the desktop program and lingbo-cli:
// - Portable: LINGBO_PROGRAM_DIR is set, or the program's own folder holds 参赛输入法,
//   or no installed sample data lies beside the program: everything as it always was.
// - CurrentFolder: an installed program started in a folder that holds 参赛输入法
//   works there.
// - UserFolder: an installed program works in $XDG_DATA_HOME/lingbo (by default
//   ~/.local/share/lingbo), made and seeded from share/lingbo (seeding.h).
// - ReadOnlyShare: that folder cannot be made or written: the program works from
//   share/lingbo, where nothing it saves can be written, and says why.
enum class DataPlace { Portable, CurrentFolder, UserFolder, ReadOnlyShare };

struct DataPlaceInputs {
    QString programDir;   // the executable's folder
    QString overridden;   // LINGBO_PROGRAM_DIR
    QString currentDir;   // the process's current directory
    QString shareDir;     // the installed sample data: <prefix>/share/lingbo
    QString userDataHome; // $XDG_DATA_HOME, used only when it is an absolute path
    QString home;         // $HOME
};

struct DataPlaceChoice {
    DataPlace place = DataPlace::Portable;
    QString folder;     // absolute; empty for Portable
    QString userFolder; // the user's data folder an installed program wanted
    QString problem;    // ReadOnlyShare: why the user folder could not be used
    int error = 0;      // and the errno behind it (0 when there is no home at all)
    QStringList added;  // sample files copied into the user folder at this start
    QStringList notes;  // entries seeding left alone (links, things in the way)
};

// The inputs of this process: its environment, its folders, and where the installed
// sample data would be (share/lingbo relative to the executables' folder, as the
// build installs them).
DataPlaceInputs dataPlaceInputs();

// $XDG_DATA_HOME/lingbo, else $HOME/.local/share/lingbo; empty without either.
QString userDataFolder(const QString &userDataHome, const QString &home);

// Decides the place, seeding the user folder when it is the one.
DataPlaceChoice chooseDataPlace(const DataPlaceInputs &in);

// Makes the choice take effect: paths and listings lead to its folder (datafolders.h).
// The desktop program also moves into it, so that everything it opens by a relative
// path is found there; lingbo-cli keeps the current directory for the files it is
// named.
void useDataPlace(const DataPlaceChoice &choice, bool moveIntoFolder);

// What to tell the user when the choice is ReadOnlyShare (empty otherwise): one line
// for standard error, in the command line's words, and the window's message.
QString dataPlaceWarning(const DataPlaceChoice &choice, const QString &program);
QString dataPlaceMessage(const DataPlaceChoice &choice);

} // namespace lingbo

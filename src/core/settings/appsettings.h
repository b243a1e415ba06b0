#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

namespace lingbo
{

// The process-wide settings, one member per key of CONFIG/settings.ini.
struct AppSettings {
    bool Sf = true;
    bool Zf = false;
    bool Zdz = false;
    bool Zxc = true;
    QString Zjf = QStringLiteral("空格右手键位");
    bool Kdz = false;
    bool Kxc = true;
    QString Kjf = QStringLiteral("空格右手键位");
    bool Bpx = true;
    bool Hpx = true;
    bool Hx = true;
    QString Sp = QStringLiteral("4");
    bool Kq = false;
    bool Kq2 = true;
    QString Dp = QStringLiteral("4");
    QString Style = QStringLiteral("silvery");
    int X = 0;
    int Y = 0;
    double Jj = 10.0;
    QString Zd = QStringLiteral("常用单字前五百");
    QString Lz = QStringLiteral("云拓词库4.3");
    QString Lk = QStringLiteral("云拓词库6.0");
};

// The 22 keys in the order they are read and written.
const QStringList &settingKeys();

// Relative to the current directory, as the program is started from its own folder
// (under dataRoot() when that is set).
QString settingsFilePath();

// The process-wide instance that every window reads and writes.
AppSettings &appSettings();

// Fills appSettings() from settingsFilePath(); a missing file keeps every value.
void loadSettings();
// Rewrites the whole group from appSettings().
void saveSettings();

// The same on any file and any instance. A key absent from an existing file reads
// as false, empty, 0 or 0.0, never as its default. Returns false when no file exists.
bool readSettingsFile(const QString &path, AppSettings &out);
// Creates the folder if needed and replaces the file whole: returns false, leaving
// an earlier file as it was, when it could not be written completely.
bool writeSettingsFile(const QString &path, const AppSettings &in);

// Where a window of its own (an analysis window named `name`) was left: the key
// `name/geometry` of group Windows, apart from the AppConfig keys. A null rectangle
// when none is stored or it cannot be read.
QRect readWindowGeometry(const QString &path, const QString &name);
// Stores it, keeping every other group and key as they were; false, leaving the file
// as it was, when it could not be written completely.
bool writeWindowGeometry(const QString &path, const QString &name, const QRect &geometry);

// Sets one key from its stored text, converted as reading the file converts it.
// Returns false for an unknown key.
bool setSettingFromText(AppSettings &s, const QString &key, const QString &value);

} // namespace lingbo

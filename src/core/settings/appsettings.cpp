#include "appsettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QVariant>

namespace lingbo {

namespace {

const QString kGroup = QStringLiteral("AppConfig");

// Converts a stored value to the member's type the way QVariant does, which is
// what reading without a default amounts to: an absent key is an invalid
// variant, giving false, empty text, 0 or 0.0.
bool assign(AppSettings &s, const QString &key, const QVariant &v)
{
    struct Bool { const char *name; bool AppSettings::*m; };
    struct Text { const char *name; QString AppSettings::*m; };
    static const Bool bools[] = {{"Sf", &AppSettings::Sf},   {"Zf", &AppSettings::Zf},
                                 {"Zdz", &AppSettings::Zdz}, {"Zxc", &AppSettings::Zxc},
                                 {"Kdz", &AppSettings::Kdz}, {"Kxc", &AppSettings::Kxc},
                                 {"Bpx", &AppSettings::Bpx}, {"Hpx", &AppSettings::Hpx},
                                 {"Hx", &AppSettings::Hx},   {"Kq", &AppSettings::Kq},
                                 {"Kq2", &AppSettings::Kq2}};
    static const Text texts[] = {{"Zjf", &AppSettings::Zjf}, {"Kjf", &AppSettings::Kjf},
                                 {"Sp", &AppSettings::Sp},   {"Dp", &AppSettings::Dp},
                                 {"Style", &AppSettings::Style}, {"Zd", &AppSettings::Zd},
                                 {"Lz", &AppSettings::Lz},   {"Lk", &AppSettings::Lk}};
    for (const Bool &b : bools) {
        if (key == QLatin1String(b.name)) {
            s.*(b.m) = v.toBool();
            return true;
        }
    }
    for (const Text &t : texts) {
        if (key == QLatin1String(t.name)) {
            s.*(t.m) = v.toString();
            return true;
        }
    }
    if (key == QLatin1String("X")) {
        s.X = v.toInt();
    } else if (key == QLatin1String("Y")) {
        s.Y = v.toInt();
    } else if (key == QLatin1String("Jj")) {
        s.Jj = v.toDouble();
    } else {
        return false;
    }
    return true;
}

QVariant valueOf(const AppSettings &s, const QString &key)
{
    // Same order as settingKeys().
    const QVariant values[] = {s.Sf,  s.Zf,  s.Zdz, s.Zxc, s.Zjf, s.Kdz,   s.Kxc, s.Kjf,
                               s.Bpx, s.Hpx, s.Hx,  s.Sp,  s.Kq,  s.Kq2,   s.Dp,  s.Style,
                               s.X,   s.Y,   s.Jj,  s.Zd,  s.Lz,  s.Lk};
    return values[settingKeys().indexOf(key)];
}

} // namespace

const QStringList &settingKeys()
{
    static const QStringList keys = {
        QStringLiteral("Sf"),  QStringLiteral("Zf"),    QStringLiteral("Zdz"), QStringLiteral("Zxc"),
        QStringLiteral("Zjf"), QStringLiteral("Kdz"),   QStringLiteral("Kxc"), QStringLiteral("Kjf"),
        QStringLiteral("Bpx"), QStringLiteral("Hpx"),   QStringLiteral("Hx"),  QStringLiteral("Sp"),
        QStringLiteral("Kq"),  QStringLiteral("Kq2"),   QStringLiteral("Dp"),  QStringLiteral("Style"),
        QStringLiteral("X"),   QStringLiteral("Y"),     QStringLiteral("Jj"),  QStringLiteral("Zd"),
        QStringLiteral("Lz"),  QStringLiteral("Lk")};
    return keys;
}

QString settingsFilePath()
{
    return QStringLiteral("CONFIG/settings.ini");
}

AppSettings &appSettings()
{
    static AppSettings settings;
    return settings;
}

void loadSettings()
{
    readSettingsFile(settingsFilePath(), appSettings());
}

void saveSettings()
{
    writeSettingsFile(settingsFilePath(), appSettings());
}

bool readSettingsFile(const QString &path, AppSettings &out)
{
    if (!QFileInfo(path).isFile())
        return false;
    QSettings ini(path, QSettings::IniFormat);
    ini.beginGroup(kGroup);
    for (const QString &key : settingKeys())
        assign(out, key, ini.value(key));
    ini.endGroup();
    return true;
}

bool writeSettingsFile(const QString &path, const AppSettings &in)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSettings ini(path, QSettings::IniFormat);
    ini.beginGroup(kGroup);
    for (const QString &key : settingKeys())
        ini.setValue(key, valueOf(in, key));
    ini.endGroup();
    ini.sync();
    return ini.status() == QSettings::NoError;
}

bool setSettingFromText(AppSettings &s, const QString &key, const QString &value)
{
    return assign(s, key, QVariant(value));
}

} // namespace lingbo

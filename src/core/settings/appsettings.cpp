#include "appsettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRect>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QVariant>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "datafolders.h"
#include "text/filewrite.h"

namespace lingbo
{

namespace
{

const QString kGroup = QStringLiteral("AppConfig");
const QString kWindowsGroup = QStringLiteral("Windows");

// One row per key of the file, in the order they are read, written and listed.
// Reading converts a stored value to the member's type the way QVariant does,
// which is what reading without a default amounts to: an absent key is an invalid
// variant, giving false, empty text, 0 or 0.0.
class Field
{
public:
    Field(const char *key, bool AppSettings::*m) : m_key(QLatin1String(key)), m_flag(m) {}
    Field(const char *key, QString AppSettings::*m) : m_key(QLatin1String(key)), m_text(m) {}
    Field(const char *key, int AppSettings::*m) : m_key(QLatin1String(key)), m_whole(m) {}
    Field(const char *key, double AppSettings::*m) : m_key(QLatin1String(key)), m_real(m) {}

    QString key() const { return m_key; }

    QVariant get(const AppSettings &s) const
    {
        if (m_flag)
            return s.*m_flag;
        if (m_text)
            return s.*m_text;
        if (m_whole)
            return s.*m_whole;
        return s.*m_real;
    }

    void set(AppSettings &s, const QVariant &v) const
    {
        if (m_flag)
            s.*m_flag = v.toBool();
        else if (m_text)
            s.*m_text = v.toString();
        else if (m_whole)
            s.*m_whole = v.toInt();
        else
            s.*m_real = v.toDouble();
    }

private:
    QString m_key;
    bool AppSettings::*m_flag = nullptr;
    QString AppSettings::*m_text = nullptr;
    int AppSettings::*m_whole = nullptr;
    double AppSettings::*m_real = nullptr;
};

const std::vector<Field> &fields()
{
    static const std::vector<Field> table = {
        {"Sf", &AppSettings::Sf},       {"Zf", &AppSettings::Zf},   {"Zdz", &AppSettings::Zdz},
        {"Zxc", &AppSettings::Zxc},     {"Zjf", &AppSettings::Zjf}, {"Kdz", &AppSettings::Kdz},
        {"Kxc", &AppSettings::Kxc},     {"Kjf", &AppSettings::Kjf}, {"Bpx", &AppSettings::Bpx},
        {"Hpx", &AppSettings::Hpx},     {"Hx", &AppSettings::Hx},   {"Sp", &AppSettings::Sp},
        {"Kq", &AppSettings::Kq},       {"Kq2", &AppSettings::Kq2}, {"Dp", &AppSettings::Dp},
        {"Style", &AppSettings::Style}, {"X", &AppSettings::X},     {"Y", &AppSettings::Y},
        {"Jj", &AppSettings::Jj},       {"Zd", &AppSettings::Zd},   {"Lz", &AppSettings::Lz},
        {"Lk", &AppSettings::Lk}};
    return table;
}

const Field *fieldOf(const QString &key)
{
    for (const Field &f : fields()) {
        if (f.key() == key)
            return &f;
    }
    return nullptr;
}

bool sameSettings(const AppSettings &a, const AppSettings &b)
{
    for (const Field &f : fields()) {
        const QVariant x = f.get(a);
        const QVariant y = f.get(b);
        const bool bothNaN =
            x.type() == QVariant::Double && std::isnan(x.toDouble()) && std::isnan(y.toDouble());
        if (x != y && !bothNaN)
            return false;
    }
    return true;
}

} // namespace

const QStringList &settingKeys()
{
    static const QStringList keys = [] {
        QStringList out;
        for (const Field &f : fields())
            out << f.key();
        return out;
    }();
    return keys;
}

QString settingsFilePath()
{
    return inDataRoot(QStringLiteral("CONFIG/settings.ini"));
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
    if (dataReadOnly())
        return;
    writeSettingsFile(settingsFilePath(), appSettings());
}

// QSettings rebuilds a value written as @Variant(...) from binary data, and garbage
// there can make it allocate without bound and abort. No key of this program is
// stored that way, so such a value is read as the plain text it looks like: "@@"
// is the format's own escape for a text starting with "@". Only the start of a
// value, or of a list element after an unquoted comma, can hold one.
static QByteArray withoutStoredVariants(const QByteArray &ini)
{
    static const QByteArray marker("@Variant(");
    if (!ini.contains(marker))
        return ini;
    QByteArray out;
    out.reserve(ini.size() + 16);
    const int n = ini.size();
    for (int i = 0; i < n;) {
        int eol = i;
        while (eol < n && ini.at(eol) != '\n' && ini.at(eol) != '\r')
            ++eol;
        const int eq = ini.indexOf('=', i);
        const char first = ini.at(i);
        int p = i;
        if (eq >= 0 && eq < eol && first != '[' && first != ';' && first != '#') {
            out.append(ini.constData() + i, eq + 1 - i);
            p = eq + 1;
            bool elementStart = true;
            bool quoted = false;
            while (p < eol) {
                const char c = ini.at(p);
                if (elementStart) {
                    if (c == ' ' || c == '\t' || (c == '"' && !quoted)) {
                        quoted = quoted || c == '"';
                        out += c;
                        ++p;
                        continue;
                    }
                    if (ini.mid(p, marker.size()) == marker)
                        out += '@';
                    elementStart = false;
                    continue;
                }
                if (c == '\\' && p + 1 < eol) {
                    out.append(ini.constData() + p, 2);
                    p += 2;
                    continue;
                }
                quoted = c == '"' ? !quoted : quoted;
                elementStart = c == ',' && !quoted;
                out += c;
                ++p;
            }
        }
        out.append(ini.constData() + p, eol - p);
        for (i = eol; i < n && (ini.at(i) == '\n' || ini.at(i) == '\r'); ++i)
            out += ini.at(i);
    }
    return out;
}

// Opens the file through a scratch copy when its text holds stored variants.
static bool readIni(const QString &path, const std::function<void(QSettings &)> &read)
{
    if (!QFileInfo(path).isFile())
        return false;
    QString readFrom = path;
    QTemporaryDir scratch;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        const QByteArray safe = withoutStoredVariants(bytes);
        if (safe != bytes && scratch.isValid()) {
            readFrom = scratch.filePath(QStringLiteral("settings.ini"));
            QFile copy(readFrom);
            if (!copy.open(QIODevice::WriteOnly) || copy.write(safe) != safe.size())
                return false;
        }
    }
    QSettings ini(readFrom, QSettings::IniFormat);
    read(ini);
    return true;
}

bool readSettingsFile(const QString &path, AppSettings &out)
{
    return readIni(path, [&out](QSettings &ini) {
        ini.beginGroup(kGroup);
        for (const Field &f : fields())
            f.set(out, ini.value(f.key()));
        ini.endGroup();
    });
}

// Composes the file in a scratch copy that keeps every other group, checks it by
// reading it back, and only then replaces the real one in a single rename.
static bool writeIni(const QString &path, const std::function<void(QSettings &)> &write,
                     const std::function<bool(const QString &)> &check)
{
    const QString folder = QFileInfo(path).absolutePath();
    QDir().mkpath(folder);
    auto scratch = std::make_unique<QTemporaryDir>();
    if (!scratch->isValid())
        scratch = std::make_unique<QTemporaryDir>(folder + QStringLiteral("/.settings-XXXXXX"));
    if (!scratch->isValid())
        return false;
    const QString draft = scratch->filePath(QStringLiteral("settings.ini"));
    if (QFileInfo(path).isFile())
        QFile::copy(path, draft); // other groups survive; unreadable means start empty
    {
        QSettings ini(draft, QSettings::IniFormat);
        write(ini);
        ini.sync();
        // A FormatError only says the old file was not valid INI; it is replaced.
        if (ini.status() == QSettings::AccessError)
            return false;
    }
    // Read back under a new name: QSettings would answer from its cache of the name
    // just written, not from the disk.
    const QString written = scratch->filePath(QStringLiteral("written.ini"));
    if (!QFile::rename(draft, written) || !check(written))
        return false;
    QFile composed(written);
    if (!composed.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = composed.readAll();

    return writeFileWhole(path, bytes);
}

bool writeSettingsFile(const QString &path, const AppSettings &in)
{
    // QSettings commits its save file even when a write failed, so a full disk would
    // leave a truncated settings.ini whose missing keys then read as false and 0.
    return writeIni(
        path,
        [&in](QSettings &ini) {
            ini.beginGroup(kGroup);
            for (const Field &f : fields())
                ini.setValue(f.key(), f.get(in));
            ini.endGroup();
        },
        [&in](const QString &written) {
            AppSettings check;
            return readSettingsFile(written, check) && sameSettings(check, in);
        });
}

// Stored as X11 writes geometries, WIDTHxHEIGHT+X+Y, with signed positions: plain text
// that no comma turns into a list and no @Rect into a stored variant.
static QString geometryText(const QRect &r)
{
    auto signedText = [](int v) {
        return (v < 0 ? QStringLiteral("-") : QStringLiteral("+")) + QString::number(std::abs(v));
    };
    return QStringLiteral("%1x%2").arg(r.width()).arg(r.height()) + signedText(r.x()) +
           signedText(r.y());
}

static QRect geometryOfText(const QString &text)
{
    static const QRegularExpression form(
        QStringLiteral("^(\\d{1,5})x(\\d{1,5})([+-]\\d{1,6})([+-]\\d{1,6})$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return QRect();
    const QRect r(m.captured(3).toInt(), m.captured(4).toInt(), m.captured(1).toInt(),
                  m.captured(2).toInt());
    return r.width() > 0 && r.height() > 0 ? r : QRect();
}

static QString geometryKey(const QString &name)
{
    return name + QStringLiteral("/geometry");
}

QRect readWindowGeometry(const QString &path, const QString &name)
{
    QRect out;
    readIni(path, [&](QSettings &ini) {
        ini.beginGroup(kWindowsGroup);
        const QVariant v = ini.value(geometryKey(name));
        ini.endGroup();
        if (v.type() == QVariant::String)
            out = geometryOfText(v.toString());
    });
    return out;
}

bool writeWindowGeometry(const QString &path, const QString &name, const QRect &geometry)
{
    if (!geometry.isValid())
        return false;
    return writeIni(
        path,
        [&](QSettings &ini) {
            ini.beginGroup(kWindowsGroup);
            ini.setValue(geometryKey(name), geometryText(geometry));
            ini.endGroup();
        },
        [&](const QString &written) { return readWindowGeometry(written, name) == geometry; });
}

bool setSettingFromText(AppSettings &s, const QString &key, const QString &value)
{
    const Field *f = fieldOf(key);
    if (f)
        f->set(s, QVariant(value));
    return f != nullptr;
}

} // namespace lingbo

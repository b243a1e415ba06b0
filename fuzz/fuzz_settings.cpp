// Settings loading: the input is written as CONFIG/settings.ini and read; whatever
// was read must survive a save and a second load unchanged.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cmath>

#include "fuzzutil.h"
#include "settings/appsettings.h"

using namespace lingbo;

namespace
{

bool same(const AppSettings &a, const AppSettings &b)
{
    const bool jj = a.Jj == b.Jj || (std::isnan(a.Jj) && std::isnan(b.Jj));
    return jj && a.Sf == b.Sf && a.Zf == b.Zf && a.Zdz == b.Zdz && a.Zxc == b.Zxc &&
           a.Zjf == b.Zjf && a.Kdz == b.Kdz && a.Kxc == b.Kxc && a.Kjf == b.Kjf && a.Bpx == b.Bpx &&
           a.Hpx == b.Hpx && a.Hx == b.Hx && a.Sp == b.Sp && a.Kq == b.Kq && a.Kq2 == b.Kq2 &&
           a.Dp == b.Dp && a.Style == b.Style && a.X == b.X && a.Y == b.Y && a.Zd == b.Zd &&
           a.Lz == b.Lz && a.Lk == b.Lk;
}

QTemporaryDir &workDir()
{
    // In memory where possible: every save ends with an fsync, slow on a real disk.
    static QTemporaryDir dir(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                 ? QStringLiteral("/dev/shm/lingbo-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/lingbo-fuzz-XXXXXX"));
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Saving composes the file in a scratch folder under the temporary path.
    if (QFileInfo(QStringLiteral("/dev/shm")).isWritable())
        qputenv("TMPDIR", "/dev/shm");
    fuzz::ensureApp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    // A fresh name per input: QSettings caches files by name and could serve the
    // previous input when two land within one clock tick.
    static int serial = 0;
    const QString base = workDir().filePath(QString::number(++serial));
    const QString in = base + QStringLiteral("/CONFIG/settings.ini");
    const QString out = base + QStringLiteral("/out/settings.ini");
    QDir().mkpath(base + QStringLiteral("/CONFIG"));
    {
        QFile f(in);
        if (!f.open(QIODevice::WriteOnly))
            fuzz::fail("cannot write the input file");
        f.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
    }

    AppSettings read;
    if (!readSettingsFile(in, read))
        fuzz::fail("an existing settings file was not read");
    if (!writeSettingsFile(out, read))
        fuzz::fail("the settings could not be written back");
    AppSettings again;
    again.Sf = !read.Sf; // make sure the second read really sets every member
    if (!readSettingsFile(out, again) || !same(read, again))
        fuzz::fail("settings changed through a save and a load");

    // Any text a member can take (typed into a line edit, a file name) must be
    // saved: the input's bytes as UTF-8 and as raw UTF-16, surrogate halves included.
    AppSettings typed = read;
    typed.Sp = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<int>(size));
    typed.Lz = QString(reinterpret_cast<const QChar *>(data), static_cast<int>(size / 2));
    typed.Dp = typed.Lz.left(3) + typed.Sp.right(3);
    const QString typedPath = base + QStringLiteral("/typed/settings.ini");
    if (!writeSettingsFile(typedPath, typed))
        fuzz::fail("settings with unusual texts could not be written");
    AppSettings typedBack;
    if (!readSettingsFile(typedPath, typedBack) || !same(typed, typedBack))
        fuzz::fail("unusual texts changed through a save and a load");

    QDir(base).removeRecursively();
    return 0;
}

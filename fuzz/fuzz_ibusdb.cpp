// The ibus-table import on mutated SQLite databases: the input is written to a file
// and imported. It never crashes, never leaves a file beside the database, and what
// it hands back is a plain table or a message naming the file.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "formats/extlibs/ibusdb.h"
#include "fuzzutil.h"

using namespace lingbo;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::ensureApp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.db"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            f.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
            fuzz::fail("cannot write the input");
    }
    const ImportResult r = importIbusTable(path);
    fuzz::checkPlainTable(r);
    if (!r.ok() && !r.error.startsWith(path + QStringLiteral(": ")))
        fuzz::fail("the message does not name the file");
    if (QDir(dir.path()).entryList(QDir::Files | QDir::Hidden) != QStringList{"t.db"})
        fuzz::fail("the import left a file beside the database");
    return 0;
}

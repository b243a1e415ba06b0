/*
 * Tests importLibimeDict and looksLikeLibimeDict against a small binary table fixture and its text
 * dump. The import must reproduce the dump's typing entries in source order and reject heads that
 * are not this table kind. Truncated or garbage files must become an error that names the path,
 * and randomly damaged copies must not crash the test. Damaged copies are made from a seed, so
 * they are the same on every run, and they are written into the test object's temporary directory,
 * which lives through all rows. A crash in the reader must come back as an error and leave no
 * child process or open descriptor behind.
 */
#include <QtTest>

#include <cerrno>
#include <random>
#include <sys/wait.h>

#include "formats/extlibs/libimedict.h"

using namespace lingbo;

namespace
{

const QString kDir = QStringLiteral(LINGBO_TEST_DATA "/import/libime/");

// Gives an empty array when the file cannot be opened, so a missing fixture shows up as a failed
// comparison.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The typing entries of `libime_tabledict -d`'s dump as "word\tcode" lines, grouped
// by code in first-appearance order. Lines that start with the header's pinyin,
// prompt or phrase-building key are not typing codes.
QString dumpAsTable(const QString &path)
{
    const QStringList lines = QString::fromUtf8(readAll(path)).split(QLatin1Char('\n'));
    QString marks;
    QStringList codes;
    QHash<QString, QStringList> words;
    bool data = false;
    for (const QString &line : lines) {
        if (!data) {
            // Until the [Data] line, each of these header keys adds the one character after its
            // "=" to marks; for example, "Prompt=&" adds '&'.
            for (const char *key : {"Pinyin=", "Prompt=", "ConstructPhrase="}) {
                if (line.startsWith(QLatin1String(key)))
                    marks += line.mid(int(qstrlen(key)), 1);
            }
            data = line == QLatin1String("[Data]");
            continue;
        }
        const QStringList parts = line.split(QLatin1Char(' '));
        // Only two-field "code word" lines count, and a code whose first character is one of the
        // marks is dropped. The header lines must come before [Data] for marks to be filled in
        // time.
        if (parts.size() != 2 || marks.contains(parts[0].at(0)))
            continue;
        // codes keeps the order in which each code first appears, while words gathers a code's
        // later lines under that first appearance.
        if (!words.contains(parts[0]))
            codes << parts[0];
        words[parts[0]] << parts[1];
    }
    QString text;
    for (const QString &code : codes) {
        for (const QString &word : words[code])
            text += word + QLatin1Char('\t') + code + QLatin1Char('\n');
    }
    return text;
}

// A copy of good with one to sixteen bytes past the header changed, the same for the
// same seed.
QByteArray mutated(const QByteArray &good, unsigned seed)
{
    std::mt19937 next(seed);
    QByteArray bytes = good;
    // For example, a first draw of 37 gives 1 + 37 % 16 = 6 changes. Positions skip the 8 header
    // bytes, and each XOR mask is 1 to 255, never 0.
    const int changes = 1 + int(next() % 16);
    for (int i = 0; i < changes; ++i) {
        const int at = 8 + int(next() % unsigned(good.size() - 8));
        bytes[at] = char(bytes.at(at) ^ char(1 + next() % 255));
    }
    return bytes;
}

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    // An empty path means the open or the full write failed, and callers check for it.
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
        return QString();
    return path;
}

// Every line "word\tcode", neither empty nor holding white space.
bool wellFormed(const ImportResult &r)
{
    // Non-empty text must end in a newline, so splitting it leaves one empty trailing piece for
    // removeLast to drop. Empty text splits into one empty piece, which leaves zero lines.
    if (!r.text.isEmpty() && !r.text.endsWith(QLatin1Char('\n')))
        return false;
    QStringList lines = r.text.split(QLatin1Char('\n'));
    lines.removeLast();
    static const QRegularExpression field(QStringLiteral("^\\S+$"));
    for (const QString &line : qAsConst(lines)) {
        const QStringList parts = line.split(QLatin1Char('\t'));
        if (parts.size() != 2 || !field.match(parts[0]).hasMatch() ||
            !field.match(parts[1]).hasMatch())
            return false;
    }
    // Besides the shape of each line, the number of lines must equal the reported entry count.
    return lines.size() == r.entries;
}

} // namespace

class Testlibimedict : public QObject
{
    Q_OBJECT
private slots:
    void matchesDumpInCandidateOrder();
    void recognisesHeader_data();
    void recognisesHeader();
    void badFileGivesError_data();
    void badFileGivesError();
    void damagedTableNeverCrashes_data();
    void damagedTableNeverCrashes();
    void crashInReaderGivesError();

private:
    QTemporaryDir m_dir;
};

void Testlibimedict::matchesDumpInCandidateOrder()
{
    const ImportResult r = importLibimeDict(kDir + QStringLiteral("mini.main.dict"));
    QVERIFY2(r.ok(), qPrintable(r.error));
    // The dump goes through dumpAsTable, so the whole text must agree and not only the sampled
    // lines below.
    QCOMPARE(r.text, dumpAsTable(kDir + QStringLiteral("mini.dump.txt")));
    QCOMPARE(r.entries, 10);
    QCOMPARE(r.skipped, 0);
    // The source's order, not the trie's byte order (工 sorts before 式), and a
    // code's later lines join its first.
    QVERIFY(r.text.startsWith(QStringLiteral("王\tggg\n一\tggg\n式\taaaa\n工\taaaa\n戈\taaaa\n")));
    QVERIFY(r.text.contains(QStringLiteral("工人\taabb\n")));
    QVERIFY(!r.text.contains(QStringLiteral("gong")));
    // The notes are matched by substring and must mention the two pinyin entries and the prompts
    // that were left out.
    QVERIFY(!r.notes.filter(QStringLiteral("2 pinyin")).isEmpty());
    QVERIFY(!r.notes.filter(QStringLiteral("prompts")).isEmpty());
}

void Testlibimedict::recognisesHeader_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<bool>("expected");
    // Only the first 16 bytes are passed, as a caller sniffing a file's head would. The fixture is
    // accepted; the text source and the shortened or altered heads are not.
    QTest::newRow("fixture") << readAll(kDir + QStringLiteral("mini.main.dict")).left(16) << true;
    QTest::newRow("source text") << readAll(kDir + QStringLiteral("mini.txt")).left(16) << false;
    QTest::newRow("magic only") << QByteArray("\x00\x0f\xca\xbe", 4) << false;
    QTest::newRow("version zero") << QByteArray("\x00\x0f\xca\xbe\0\0\0\0", 8) << false;
    QTest::newRow("user table") << QByteArray("\x35\x6f\xca\xbe\0\0\0\x03", 8) << false;
    QTest::newRow("sqlite") << QByteArray("SQLite format 3\0", 16) << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void Testlibimedict::recognisesHeader()
{
    QFETCH(QByteArray, head);
    QFETCH(bool, expected);
    QCOMPARE(looksLikeLibimeDict(head), expected);
}

void Testlibimedict::badFileGivesError_data()
{
    const QByteArray good = readAll(kDir + QStringLiteral("mini.main.dict"));
    QVERIFY(good.size() > 1000);
    QByteArray garbage;
    // A fixed arithmetic pattern instead of random bytes, so the garbage rows are identical on
    // every run.
    for (int i = 0; i < 4096; ++i)
        garbage += char((i * 7919 + 13) % 251);
    QTest::addColumn<QByteArray>("content");
    // Truncations at several depths, from the header alone to one byte short, must all fail rather
    // than give a partial result.
    QTest::newRow("header only") << good.left(8);
    QTest::newRow("cut in the options") << good.left(40);
    QTest::newRow("cut in the trie") << good.left(good.size() / 2);
    QTest::newRow("last byte missing") << good.left(good.size() - 1);
    QTest::newRow("garbage") << garbage;
    QTest::newRow("garbage after header") << good.left(8) + garbage;
    QTest::newRow("empty") << QByteArray();
}

void Testlibimedict::badFileGivesError()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("bad.main.dict"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    const ImportResult r = importLibimeDict(path);
    QVERIFY(!r.ok());
    QVERIFY2(r.error.contains(path), qPrintable(r.error));
    QVERIFY(r.text.isEmpty());
    QCOMPARE(r.entries, 0);
}

void Testlibimedict::damagedTableNeverCrashes_data()
{
    QTest::addColumn<unsigned>("seed");
    // 200 seeds give 200 reproducible damaged copies, each under its own file name in m_dir.
    for (unsigned seed = 1; seed <= 200; ++seed)
        QTest::addRow("seed %u", seed) << seed;
}

// libime can crash on some of these; the import must not.
void Testlibimedict::damagedTableNeverCrashes()
{
    QFETCH(unsigned, seed);
    const QByteArray good = readAll(kDir + QStringLiteral("mini.main.dict"));
    QVERIFY(m_dir.isValid());
    const QString path =
        writeFile(m_dir, QStringLiteral("mutated%1.main.dict").arg(seed), mutated(good, seed));
    QVERIFY(!path.isEmpty());
    const ImportResult r = importLibimeDict(path);
    // Damage may leave a readable table, and then the text must still be well formed. Otherwise
    // the error starts with the path and a colon, and no text or entries come back.
    if (r.ok()) {
        QVERIFY2(wellFormed(r), qPrintable(r.text));
    } else {
        QVERIFY2(r.error.startsWith(path + QStringLiteral(": ")), qPrintable(r.error));
        QVERIFY(r.text.isEmpty());
        QCOMPARE(r.entries, 0);
    }
}

// Debian 12's libime crashes on this copy.
void Testlibimedict::crashInReaderGivesError()
{
    const QByteArray good = readAll(kDir + QStringLiteral("mini.main.dict"));
    const QString path = writeFile(m_dir, QStringLiteral("crash.main.dict"), mutated(good, 49));
    QVERIFY(!path.isEmpty());
    // Open descriptors are counted before the import, to be compared once the crash has been
    // handled.
    const int fds = QDir(QStringLiteral("/proc/self/fd")).count();
    const ImportResult r = importLibimeDict(path);
    QVERIFY(!r.ok());
    QVERIFY2(r.error.startsWith(path + QStringLiteral(": damaged")), qPrintable(r.error));
    QVERIFY2(r.error.contains(QStringLiteral("signal 11")), qPrintable(r.error));
    QVERIFY(r.text.isEmpty());
    // A good import straight after the crash must still succeed.
    QVERIFY(importLibimeDict(kDir + QStringLiteral("mini.main.dict")).ok());
    // Its reader leaves neither a child to reap nor an open pipe.
    QCOMPARE(::waitpid(-1, nullptr, WNOHANG), pid_t(-1));
    // A return of -1 with ECHILD means this process has no child left to wait for.
    QCOMPARE(errno, ECHILD);
    QCOMPARE(QDir(QStringLiteral("/proc/self/fd")).count(), fds);
}

QTEST_GUILESS_MAIN(Testlibimedict)
#include "testlibimedict.moc"

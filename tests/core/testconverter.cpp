/*
 * Tests the code-table converter, which numbers candidates per code and applies optional sorts, a
 * bare first candidate (Kq2 with Dp) and a dropped "_" on unique codes (Kq with Sp). Each table
 * row must come out the same from all three converter entry points. Random sources check the other
 * two against convertTableLiteral and, when no sort is on, against plainConversion, a
 * string-replace model kept here. Further slots cover options from settings, output names and
 * writing the table to disk.
 */
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QtTest>

#include "text/textdecode.h"
#include "tools/converter.h"

using namespace lingbo;

// Lets ConverterOptions travel as a QTest data column.
Q_DECLARE_METATYPE(lingbo::ConverterOptions)

namespace
{

ConverterOptions noOptions()
{
    ConverterOptions o;
    o.Bpx = o.Hpx = o.Hx = o.Kq = o.Kq2 = false;
    return o;
}

// Only the named flags are on: the conditional yields a reference to one member, and any name
// other than Bpx, Hpx, Hx or Kq sets Kq2. Sp and Dp are "4" unless given.
ConverterOptions with(std::initializer_list<const char *> on, const char *sp = "4",
                      const char *dp = "4")
{
    ConverterOptions o = noOptions();
    for (const char *name : on) {
        const QByteArray n(name);
        (n == "Bpx"   ? o.Bpx
         : n == "Hpx" ? o.Hpx
         : n == "Hx"  ? o.Hx
         : n == "Kq"  ? o.Kq
                      : o.Kq2) = true;
    }
    o.Sp = QString::fromUtf8(sp);
    o.Dp = QString::fromUtf8(dp);
    return o;
}

// Rows written "word code" with a blank in place of the TAB, for readability.
QString rows(const QStringList &lines)
{
    QString t;
    for (const QString &l : lines)
        t += QString(l).replace(QLatin1Char(' '), QLatin1Char('\t')) + QLatin1Char('\n');
    return t;
}

// Deterministic pseudo-random numbers for the generated sources.
struct Lcg {
    quint32 s;
    int next(int n)
    {
        // The seed fixes the whole sequence; the low 8 bits are dropped before reducing to 0..n−1,
        // and n must be positive.
        s = s * 1103515245u + 12345u;
        return int((s >> 8) % quint32(n));
    }
};

// The conversion without orderings, written out plainly with Qt's own replace.
QString plainConversion(const QString &source, const ConverterOptions &o)
{
    // ☆ marks a code seen once so far whose "_" should go, and ★ one that gained a second
    // candidate and keeps it; both are resolved after the last row.
    const QChar alone(0x2606), shared(0x2605);
    QHash<QString, int> seen;
    QString text;
    // Only TAB-separated rows are modelled, unlike the converter's blank runs, so only generated
    // sources are compared against this.
    for (const QString &line : source.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList f = line.split(QLatin1Char('\t'));
        const QString code = f.value(1);
        const int n = ++seen[code];
        // With Kq2 the first candidate of a code at least Dp long is bare; toInt gives 0 for a
        // non-number, so then every code qualifies.
        QString suffix =
            (o.Kq2 && code.size() >= o.Dp.toInt() && n == 1) ? QString() : QString::number(n);
        suffix = suffix == QLatin1String("1")    ? QStringLiteral("_")
                 : suffix == QLatin1String("10") ? QStringLiteral("0")
                                                 : suffix;
        text += f.at(0) + QLatin1Char('\t') + code + suffix + QLatin1Char('\n');
        // Sp 4 example: bcde_ becomes bcde☆; a second bcde row has suffix 2 and turns it into
        // bcde★, which ends as bcde_, while a code seen once ends bare. The replace works on the
        // whole text, so longer codes ending alike are reached too.
        if (o.Kq && code.size() >= o.Sp.toInt()) {
            if (suffix == QLatin1String("_"))
                text.replace(code + QLatin1Char('_'), code + alone);
            else if (suffix == QLatin1String("2"))
                text.replace(code + alone, code + shared);
        }
    }
    // Marks already in the source are caught as well: a ☆ vanishes and a ★ becomes "_".
    if (o.Kq)
        text.remove(alone).replace(shared, QLatin1Char('_'));
    return text;
}

} // namespace

class TestConverter : public QObject
{
    Q_OBJECT

private slots:
    void converts_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<ConverterOptions>("options");
        QTest::addColumn<QString>("expected");

        QTest::newRow("candidates numbered, source order kept")
            << rows({"我 w", "人 w", "入 w", "的 d"}) << noOptions()
            << rows({"我 w_", "人 w2", "入 w3", "的 d_"});
        QStringList many, numbered;
        const QStringList suffixes = {"_", "2", "3", "4", "5", "6", "7", "8", "9", "0", "11", "12"};
        for (int i = 0; i < suffixes.size(); ++i) {
            many << QStringLiteral("字%1 a").arg(i);
            numbered << QStringLiteral("字%1 a").arg(i) + suffixes.at(i);
        }
        QTest::newRow("tenth is 0, eleventh 11") << rows(many) << noOptions() << rows(numbered);
        // Dp 4: abcd's first candidate stays bare, while abc is shorter and keeps "_".
        QTest::newRow("top screen from Dp keys")
            << rows({"甲 abcd", "乙 abcd", "丙 abc", "丁 abc"}) << with({"Kq2"})
            << rows({"甲 abcd", "乙 abcd2", "丙 abc_", "丁 abc2"});
        QTest::newRow("top screen, Dp not a number counts as 0")
            << rows({"甲 a", "乙 a", "丙 bc"}) << with({"Kq2"}, "4", "x")
            << rows({"甲 a", "乙 a2", "丙 bc"});
        // Sp 4: abcd occurs once and loses "_"; bcde has two candidates and keeps it; abc is below
        // Sp.
        QTest::newRow("unique code commits itself")
            << rows({"甲 abcd", "乙 bcde", "丙 bcde", "丁 abc"}) << with({"Kq"})
            << rows({"甲 abcd", "乙 bcde_", "丙 bcde2", "丁 abc_"});
        QTest::newRow("unique code shorter than Sp keeps _")
            << rows({"甲 abcd"}) << with({"Kq"}, "5") << rows({"甲 abcd_"});
        QTest::newRow("unique code, Sp not a number counts as 0")
            << rows({"甲 a", "乙 b", "丙 b"}) << with({"Kq"}, "?")
            << rows({"甲 a", "乙 b_", "丙 b2"});
        // The replacement acts on the text: a second candidate of abcd also takes
        // the mark of an earlier xabcd, which therefore keeps its "_".
        QTest::newRow("unique code reaches longer codes ending alike")
            << rows({"甲 xabcd", "乙 abcd", "丙 abcd"}) << with({"Kq"})
            << rows({"甲 xabcd_", "乙 abcd_", "丙 abcd2"});
        // The ★ in ab★c becomes "_", the ☆ in ab☆c goes, and both unique codes lose their own "_".
        QTest::newRow("marks already in the source")
            << rows({"☆★ ab★c", "乙 ab☆c"}) << with({"Kq"}) << rows({"_ ab_c", "乙 abc"});
        QTest::newRow("marks kept without the rule")
            << rows({"☆★ ab"}) << noOptions() << rows({"☆★ ab_"});
        QTest::newRow("code and word sorts: longest word first")
            << rows({"中国 zg", "中 z", "中国人 zgr"}) << with({"Bpx", "Hpx"})
            << rows({"中国人 zgr_", "中国 zg_", "中 z_"});
        QTest::newRow("code sort alone, shortest first and stable")
            << rows({"中国 zgo", "中 z", "国 g", "中国人 zg"}) << with({"Bpx"})
            << rows({"中 z_", "国 g_", "中国人 zg_", "中国 zgo_"});
        QTest::newRow("first candidates first")
            << rows({"他 w", "我 w", "人 r"}) << with({"Hx"}) << rows({"他 w_", "人 r_", "我 w2"});
        QTest::newRow("every option")
            << rows({"工 a", "式 a", "工人 aw", "工人们 awwu", "工作 awwu", "戈 a"})
            << ConverterOptions()
            << rows({"工人们 awwu", "工人 aw_", "工 a_", "工作 awwu2", "式 a2", "戈 a3"});
        // The CR of a CRLF line is dropped; a line opening with TABs keeps an empty word with code
        // x, and the piece after it is ignored.
        QTest::newRow("lines without a code are left out")
            << QStringLiteral("\n我\n人 \n \t \n的 d\r\n\t\tx\t多余\n") << noOptions()
            << QStringLiteral("的\td_\n\tx_\n");
        QTest::newRow("whitespace runs split, extra pieces ignored")
            << QStringLiteral("我  \t w  尾\n") << noOptions() << rows({"我 w_"});
        QTest::newRow("empty source") << QString() << ConverterOptions() << QString();
    }

    void converts()
    {
        QFETCH(QString, source);
        QFETCH(ConverterOptions, options);
        QFETCH(QString, expected);
        QCOMPARE(convertTable(source, options), expected);
        QCOMPARE(convertTableIndexed(source, options), expected);
        QCOMPARE(convertTableLiteral(source, options), expected);
    }

    // The fast unique-code rule against the literal one, on sources made to hit
    // shared code endings, codes holding "_" or marks, and many candidates.
    void fastMatchesLiteral_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed = 1; seed <= 40; ++seed)
            QTest::newRow(qPrintable(QString::number(seed))) << seed;
    }

    void fastMatchesLiteral()
    {
        QFETCH(quint32, seed);
        Lcg r{seed};
        // Every third seed codes with "_", the marks and "2", which the unique-code rule writes
        // itself.
        const QString alphabet = (seed % 3 == 0) ? QStringLiteral("ab_☆★2") : QStringLiteral("abc");
        QString source;
        const int lines = 50 + r.next(300);
        for (int i = 0; i < lines; ++i) {
            QString word, code;
            const int wl = 1 + r.next(3);
            for (int k = 0; k < wl; ++k)
                word += (r.next(8) == 0) ? alphabet.at(r.next(alphabet.size()))
                                         : QChar(0x4e00 + r.next(20));
            const int cl = 1 + r.next(6);
            for (int k = 0; k < cl; ++k)
                code += alphabet.at(r.next(alphabet.size()));
            source += word + QLatin1Char('\t') + code + QLatin1Char('\n');
        }
        // Kq is always on, Kq2 on even seeds, Sp is 0–4 and Dp 1–5; the three sort flags go on
        // together for seeds leaving remainder 1 mod 4.
        ConverterOptions o;
        o.Kq = true;
        o.Kq2 = seed % 2 == 0;
        o.Sp = QString::number(r.next(5));
        o.Dp = QString::number(1 + r.next(5));
        o.Bpx = o.Hpx = o.Hx = seed % 4 == 1;
        const QString literal = convertTableLiteral(source, o);
        QCOMPARE(convertTableIndexed(source, o), literal);
        QCOMPARE(convertTable(source, o), literal);
        // plainConversion keeps source order, so it is checked only when the sorts are off.
        if (!o.Bpx)
            QCOMPARE(literal, plainConversion(source, o));
    }

    // Hpx and Kq2 are not set on s, yet both are expected on; Sp and Dp pass through as text, "x"
    // included.
    void optionsFromSettings()
    {
        AppSettings s;
        s.Bpx = false;
        s.Hx = false;
        s.Kq = true;
        s.Sp = QStringLiteral("5");
        s.Dp = QStringLiteral("x");
        const ConverterOptions o = ConverterOptions::fromSettings(s);
        QCOMPARE(o.Bpx, false);
        QCOMPARE(o.Hpx, true);
        QCOMPARE(o.Hx, false);
        QCOMPARE(o.Kq, true);
        QCOMPARE(o.Sp, QStringLiteral("5"));
        QCOMPARE(o.Kq2, true);
        QCOMPARE(o.Dp, QStringLiteral("x"));
    }

    void names_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("tableName");
        // The file name is the part after the last slash. The table name, taken from that file
        // name, loses every lower-case ".txt", even mid-name, while ".TXT" and other endings stay.
        QTest::newRow("path") << "D:/x/abc.txt"
                              << "abc.txt"
                              << "abc";
        QTest::newRow("no folder") << "abc.cpp"
                                   << "abc.cpp"
                                   << "abc.cpp";
        QTest::newRow("twice") << "/t/x.txt.txt"
                               << "x.txt.txt"
                               << "x";
        QTest::newRow("case kept") << "/t/a.TXT"
                                   << "a.TXT"
                                   << "a.TXT";
        QTest::newRow("inside") << "/t/码.txt表.txt"
                                << "码.txt表.txt"
                                << "码表";
    }

    void names()
    {
        QFETCH(QString, source);
        QFETCH(QString, fileName);
        QFETCH(QString, tableName);
        QCOMPARE(convertedFileName(source), fileName);
        QCOMPARE(convertedTableName(fileName), tableName);
    }

    void writesUtf8WithByteOrderMark()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("表.txt"));
        QVERIFY(writeConvertedTable(path, QStringLiteral("我\tw_\n")));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The file starts with the UTF-8 byte order mark EF BB BF.
        QCOMPARE(f.readAll(), QByteArray("\xEF\xBB\xBF") + QStringLiteral("我\tw_\n").toUtf8());
        f.close();
        // Rewriting replaces the whole file.
        QVERIFY(writeConvertedTable(path, QStringLiteral("的\td_\n")));
        QString text;
        QVERIFY(readTextFile(path, text));
        QCOMPARE(text, QStringLiteral("的\td_\n"));
    }

    void failedWriteLeavesNothing()
    {
        QTemporaryDir dir;
        // A plain file named "file" cannot be the parent folder of "file/x.txt", so that write
        // must fail.
        QFile blocker(dir.filePath(QStringLiteral("file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString path = dir.filePath(QStringLiteral("file/x.txt"));
        QVERIFY(!writeConvertedTable(path, QStringLiteral("我\tw_\n")));
        QVERIFY(!QFile::exists(path));
        // Writing to the folder path itself fails too, and the folder then holds only the blocker,
        // so no partial or temporary file remains.
        QVERIFY(!writeConvertedTable(dir.path(), QStringLiteral("我\tw_\n")));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("file")});
    }
};

QTEST_GUILESS_MAIN(TestConverter)
#include "testconverter.moc"

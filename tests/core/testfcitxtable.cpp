// fcitx 4 tables, binary (.mb) and text, read into plain source tables. The fixtures
// were made with Debian's txt2mb and mb2txt (see tests/data/import/fcitx/README.md).
#include <QtTest>

#include "formats/qtcore/fcitxmb.h"
#include "formats/qtcore/fcitxtext.h"

using namespace lingbo;

namespace
{

// Reads the named file from the fcitx import fixture directory. A file that cannot be opened stops
// the whole run through qFatal, so a missing fixture never turns into an empty input that some row
// might accept.
QByteArray fixture(const QString &name)
{
    QFile f(QStringLiteral(LINGBO_TEST_DATA "/import/fcitx/") + name);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return f.readAll();
}

// What mb2txt lists as typing entries, as "word\tcode" lines in its order: the plain
// "code word" lines after [Data], one blank between code and word.
QString listedPairs(const QString &mb2txt, int &withBlank)
{
    QString out;
    withBlank = 0;
    const QStringList lines = mb2txt.split(QLatin1Char('\n'));
    // When the listing has no [Data] line, indexOf gives -1 and i starts at 0. The i > 0 guard
    // then skips the loop, the result is empty, and the QVERIFY in mbGivesWhatMb2txtLists fails.
    for (int i = lines.indexOf(QStringLiteral("[Data]")) + 1; i > 0 && i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const int blank = line.indexOf(QLatin1Char(' '));
        // blank <= 0 drops empty lines, lines with no blank and lines that start with one. The @,
        // & and ^ lines are the Pinyin, Prompt and ConstructPhrase lines that the notes in the
        // data rows expect to be left out.
        if (blank <= 0 || QStringLiteral("@&^").contains(line.at(0)))
            continue;
        // A second blank means the word itself holds a blank. Such lines are only counted, and the
        // count must equal what both importers report as skipped.
        if (line.indexOf(QLatin1Char(' '), blank + 1) > 0) {
            ++withBlank;
            continue;
        }
        // Swaps the two fields, so the listing line "jg 史" becomes "史\tjg\n".
        out += line.mid(blank + 1) + QLatin1Char('\t') + line.left(blank) + QLatin1Char('\n');
    }
    return out;
}

// Lays v out least significant byte first: le32(2) gives the bytes 02 00 00 00.
QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((v >> (8 * i)) & 0xff);
    return b;
}

// mini.mb's layout: the record count after 87 bytes of header, 13 records after it.
constexpr int kMiniCount = 87;
// The first record's word length field sits 4 + 7 bytes past the count, at 98, so its word bytes
// start at 102. That is the offset the damaged-word errors report.
constexpr int kMiniFirstWordLength = kMiniCount + 4 + 7;

// Takes the bytes by value, so the fixture passed in stays whole. Because the replaced span has
// the same length as with, the file size never changes.
QByteArray patched(QByteArray bytes, int at, const QByteArray &with)
{
    bytes.replace(at, with.size(), with);
    return bytes;
}

} // namespace

class TestFcitxTable : public QObject
{
    Q_OBJECT
private slots:
    void mbGivesWhatMb2txtLists_data();
    void mbGivesWhatMb2txtLists();
    void candidatesKeepTableOrder();
    void textTable_data();
    void textTable();
    void textWithoutData_data();
    void textWithoutData();
    void detection_data();
    void detection();
    void layouts_data();
    void layouts();
    void everyTruncationFails();
    void damagedMb_data();
    void damagedMb();
};

// An empty note column means the importer must return no notes at all.
void TestFcitxTable::mbGivesWhatMb2txtLists_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mbNote");
    QTest::addColumn<QString>("textNote");
    QTest::newRow("hand-made") << "mini"
                               << "mini.mb: 2 Pinyin, 1 Prompt, 2 ConstructPhrase records left out"
                               << "mini.mb.txt: 2 Pinyin (@), 1 Prompt (&), 2 ConstructPhrase (^) "
                                  "lines left out";
    QTest::newRow("zhengma slice") << "zhengma-ad"
                                   << "zhengma-ad.mb: 3 ConstructPhrase records left out"
                                   << "zhengma-ad.mb.txt: 3 ConstructPhrase (^) lines left out";
    // A word may be U+FEFF, or begin with it: text, not a byte-order mark.
    QTest::newRow("words of U+FEFF") << "bom" << QString() << QString();
}

void TestFcitxTable::mbGivesWhatMb2txtLists()
{
    QFETCH(QString, name);
    QFETCH(QString, mbNote);
    QFETCH(QString, textNote);
    const QString listing = QString::fromUtf8(fixture(name + QStringLiteral(".mb.txt")));
    int withBlank = 0;
    const QString expected = listedPairs(listing, withBlank);
    QVERIFY(!expected.isEmpty());

    // Both importers must turn the binary table and its mb2txt listing into exactly the pairs that
    // listedPairs extracts, with the same skip count.
    const ImportResult mb = importFcitxMb(fixture(name + QStringLiteral(".mb")), name + ".mb");
    QVERIFY2(mb.ok(), qPrintable(mb.error));
    QCOMPARE(mb.text, expected);
    QCOMPARE(mb.entries, expected.count(QLatin1Char('\n')));
    QCOMPARE(mb.skipped, withBlank);
    QCOMPARE(mb.notes, mbNote.isEmpty() ? QStringList() : QStringList{mbNote});

    const ImportResult text = importFcitxText(listing, name + ".mb.txt");
    QVERIFY2(text.ok(), qPrintable(text.error));
    QCOMPARE(text.text, expected);
    QCOMPARE(text.skipped, withBlank);
    QCOMPARE(text.notes, textNote.isEmpty() ? QStringList() : QStringList{textNote});
}

void TestFcitxTable::candidatesKeepTableOrder()
{
    // The source lists 史 串 中 under jg, neither in code point nor in UTF-8 order, with
    // the codes a and jg interleaved and "jg 史" twice; fcitx shows them as written.
    const QString byCode = QStringLiteral("工\ta\n式\ta\n中华人民共和国\tabce\n"
                                          "史\tjg\n串\tjg\n中\tjg\n中国\tjgj\n");
    const ImportResult mb = importFcitxMb(fixture(QStringLiteral("mini.mb")), "mini.mb");
    // In the binary table the codes come out in ascending order (a, abce, jg, jgj). The words
    // under jg keep their source order, and the repeated 史 appears once.
    QCOMPARE(mb.text, byCode);

    const ImportResult source =
        importFcitxText(QString::fromUtf8(fixture(QStringLiteral("mini.txt"))), "mini.txt");
    QVERIFY2(source.ok(), qPrintable(source.error));
    // Codes keep the order in which the source first names them.
    QCOMPARE(source.text, QStringLiteral("史\tjg\n串\tjg\n中\tjg\n工\ta\n式\ta\n"
                                         "中国\tjgj\n中华人民共和国\tabce\n"));
    QCOMPARE(source.skipped, 1); // "hello world"
    // The second "jg 史" in the source is dropped as a repeat and reported in a note rather than in
    // skipped.
    QVERIFY(source.notes.contains(QStringLiteral("mini.txt: 1 repeated lines left out")));
}

void TestFcitxTable::textTable_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("skipped");
    QTest::addColumn<QStringList>("notes");
    const QString head = QStringLiteral("KeyCode=abcd\nLength=4\n[Data]\n");
    // Chinese key and section names are understood. The [组词规则] rule line is ignored, and the ^
    // line after [数据] is left out with a note.
    QTest::newRow("chinese names, rules skipped")
        << QStringLiteral("# 注释\n键码=abcd\n码长=2\n[组词规则]\ne2=p11+p12+p21+p22\n"
                          "[数据]\nab 工\n^a 工\n")
        << QStringLiteral("工\tab\n") << 0
        << QStringList{QStringLiteral("t.txt: 1 ConstructPhrase (^) lines left out")};
    // Blanks and tabs around code and word are trimmed. A quoted word loses its quotes, and \"
    // inside quotes gives a bare ".
    QTest::newRow("blanks and quotes")
        << head + QStringLiteral("  ab \t 工  \nb \"\\\"\"\nc \"式\"\n")
        << QStringLiteral("工\tab\n\"\tb\n式\tc\n") << 0 << QStringList();
    QTest::newRow("a line without a word")
        << head + QStringLiteral("ab 工\nabc\n#c 式\n") << QStringLiteral("工\tab\n式\t#c\n") << 1
        << QStringList{
               QStringLiteral("t.txt: 1 lines without a word skipped, the first at line 5")};
    // Marks declared in the header replace the usual ones. & is a key character and
    // ConstructPhrase is empty, so the & and ^ lines are plain entries, while lines starting with
    // the Pinyin mark ~ are left out.
    QTest::newRow("own marks") << QStringLiteral(
                                      "KeyCode=abc&\nPinyin=~\nConstructPhrase=\n[Data]\n"
                                      "&a 工\n^a 式\n~gong 工\n")
                               << QStringLiteral("工\t&a\n式\t^a\n") << 0
                               << QStringList{QStringLiteral("t.txt: 1 Pinyin (~) lines left out")};
    QTest::newRow("phrases without codes")
        << head + QStringLiteral("ab 工\n[Phrase]\n工人\n") << QStringLiteral("工\tab\n") << 0
        << QStringList{QStringLiteral(
               "t.txt: 1 [Phrase] lines left out (their codes come from the rules)")};
}

void TestFcitxTable::textTable()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QFETCH(int, skipped);
    QFETCH(QStringList, notes);
    const ImportResult r = importFcitxText(input, QStringLiteral("t.txt"));
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(r.text, expected);
    QCOMPARE(r.entries, expected.count(QLatin1Char('\n')));
    QCOMPARE(r.skipped, skipped);
    QCOMPARE(r.notes, notes);
}

// The error points at the last line read. In "rules only" the blank fourth line counts, so it says
// :4.
void TestFcitxTable::textWithoutData_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("error");
    QTest::newRow("header only") << QStringLiteral("KeyCode=abc\nLength=4\n")
                                 << QStringLiteral("t.txt:2: the file ends before its [Data] line");
    QTest::newRow("rules only") << QStringLiteral("KeyCode=abc\n[Rule]\ne2=p11+p12+p21+p22\n\n")
                                << QStringLiteral("t.txt:4: the file ends before its [Data] line");
}

void TestFcitxTable::textWithoutData()
{
    QFETCH(QString, input);
    QFETCH(QString, error);
    const ImportResult r = importFcitxText(input, QStringLiteral("t.txt"));
    QCOMPARE(r.error, error);
    QVERIFY(r.text.isEmpty());
}

// Each row is checked both as binary bytes and, decoded as UTF-8, as text, so one kind of input
// must never be taken for the other.
void TestFcitxTable::detection_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<bool>("mb");
    QTest::addColumn<bool>("text");
    const QByteArray mini = fixture(QStringLiteral("mini.mb"));
    QTest::newRow("mb") << mini << true << false;
    // Twelve bytes of the header are enough for the binary check.
    QTest::newRow("mb, first bytes") << mini.left(12) << true << false;
    // A key string length, "abc" with its terminator and a code length byte, with no leading
    // version marker, still passes as binary.
    QTest::newRow("mb without a version") << QByteArray("\x03\0\0\0abc\0\x04", 9) << true << false;
    QTest::newRow("mb2txt listing") << fixture(QStringLiteral("mini.mb.txt")) << false << true;
    QTest::newRow("libime, chinese names")
        << QByteArray("键码=abc\n码长=4\n[数据]\na 工\n") << false << true;
    QTest::newRow("no [Data] in the head")
        << QByteArray("KeyCode=abc\nLength=4\n") << false << false;
    QTest::newRow("[Data] without a header") << QByteArray("[Data]\na 工\n") << false << false;
    QTest::newRow("other settings")
        << QByteArray("name=x\nKeyCode=abc\n[Data]\n") << false << false;
    QTest::newRow("plain table") << QByteArray("工\ta\n式\taa\n") << false << false;
    QTest::newRow("zeros") << QByteArray(64, '\0') << false << false;
    QTest::newRow("sqlite") << QByteArray("SQLite format 3\0", 16) << false << false;
    // Version marker, version 3, then a two-byte key string that is not ASCII, which the binary
    // check rejects.
    QTest::newRow("key string not ASCII")
        << QByteArray("\0\0\0\0\x03\x02\0\0\0\xe5\xb7\0", 12) << false << false;
}

void TestFcitxTable::detection()
{
    QFETCH(QByteArray, head);
    QFETCH(bool, mb);
    QFETCH(bool, text);
    QCOMPARE(looksLikeFcitxMb(head), mb);
    QCOMPARE(looksLikeFcitxText(QString::fromUtf8(head)), text);
}

void TestFcitxTable::layouts_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    // Key string "ab", code length 2, no invalid characters, no rules, two records.
    const QByteArray keys = le32(2) + QByteArray("ab\0\x02", 4);
    const QByteArray tail = le32(0) + QByteArray(2, '\0') + le32(2);
    const QByteArray counters(8, '\0');
    // Word length 4: the three UTF-8 bytes of 工 plus the terminator.
    const QByteArray gong = le32(4) + QByteArray("工\0", 4);
    const QByteArray shi = le32(4) + QByteArray("式\0", 4);
    // Before version 3 records had no type byte and codes no pinyin length.
    QTest::newRow("no version") << keys + tail + QByteArray("ab\0", 3) + gong + counters +
                                       QByteArray("b\0\0", 3) + shi + counters
                                << QStringLiteral("工\tab\n式\tb\n");
    // Same records as the unversioned row, behind a zero marker and version byte 2.
    QTest::newRow("version 2") << le32(0) + '\x02' + keys + tail + QByteArray("ab\0", 3) + gong +
                                      counters + QByteArray("b\0\0", 3) + shi + counters
                               << QStringLiteral("工\tab\n式\tb\n");
    // mb2txt lists a record of a type it does not know as a plain one.
    QTest::newRow("unknown type") << le32(0) + '\x03' + keys + '\x03' + tail +
                                         QByteArray("ab\0\0", 4) + gong + '\x07' + counters +
                                         QByteArray("b\0\0\0", 4) + shi + '\x03' + counters
                                  << QStringLiteral("工\tab\n");
}

void TestFcitxTable::layouts()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    // Every hand-built layout must also pass detection before it is imported.
    QVERIFY(looksLikeFcitxMb(bytes));
    const ImportResult r = importFcitxMb(bytes, QStringLiteral("t.mb"));
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(r.text, expected);
}

// Every prefix of mini.mb, from empty up to one byte short, must fail with an offset-bearing error
// and leave no partial text or count.
void TestFcitxTable::everyTruncationFails()
{
    const QByteArray mini = fixture(QStringLiteral("mini.mb"));
    for (int n = 0; n < mini.size(); ++n) {
        const ImportResult r = importFcitxMb(mini.left(n), QStringLiteral("cut.mb"));
        QVERIFY2(r.error.startsWith(QStringLiteral("cut.mb: byte ")), qPrintable(r.error));
        QVERIFY(r.text.isEmpty());
        QCOMPARE(r.entries, 0);
    }
}

void TestFcitxTable::damagedMb_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");
    const QByteArray mini = fixture(QStringLiteral("mini.mb"));
    QTest::newRow("cut in the marker")
        << mini.left(3)
        << "byte 0: the file ends inside the version marker (4 bytes wanted, 3 left)";
    QTest::newRow("cut in the key string")
        << mini.left(30)
        << "byte 9: the file ends inside the key string (27 bytes wanted, 21 left)";
    // The header alone needs at least 87 bytes, so no layout can be mistaken for a complete table.
    QTest::newRow("cut in the rules")
        << mini.left(60)
        << "byte 45: the file ends inside the phrase rules (42 bytes wanted, 15 left)";
    // 13 records need 260 bytes, at least 20 each; left(300) leaves 300 − 91 = 209 after the
    // count.
    QTest::newRow("cut in the records")
        << mini.left(300) << "byte 87: 13 records need at least 260 bytes, but 209 are left";
    // mini.mb is 432 bytes, so the last record's 8 counter bytes start at 424 and dropping one
    // byte leaves 7.
    QTest::newRow("cut in the last record")
        << mini.left(mini.size() - 1)
        << "byte 424: the file ends inside a record's hit count and index (8 bytes wanted, 7 left)";
    // A key string length of 0xffffffff asks for 4294967296 bytes, the length plus its terminator,
    // computed without 32-bit wraparound.
    QTest::newRow("garbage header")
        << QByteArray("\0\0\0\0\x03\xff\xff\xff\xff", 9)
        << "byte 9: the file ends inside the key string (4294967296 bytes wanted, 0 left)";
    QTest::newRow("code length 0")
        << patched(mini, 36, QByteArray(1, '\0')) << "byte 36: the code length is 0";
    QTest::newRow("count larger than the file")
        << patched(mini, kMiniCount, le32(0x7fffffff))
        << "byte 87: 2147483647 records need at least 42949672940 bytes, but 341 are left";
    QTest::newRow("word longer than the file")
        << patched(mini, kMiniFirstWordLength, le32(0xffffff00))
        << "byte 102: the file ends inside a record's word (4294967040 bytes wanted, 330 left)";
    QTest::newRow("word not UTF-8") << patched(mini, kMiniFirstWordLength + 4, "\xff")
                                    << "byte 102: record 1 has a word that is not UTF-8";
}

void TestFcitxTable::damagedMb()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    const ImportResult r = importFcitxMb(bytes, QStringLiteral("bad.mb"));
    // Every binary error is prefixed with the name passed in, then "byte N:".
    QCOMPARE(r.error, QStringLiteral("bad.mb: ") + error);
    QVERIFY(r.text.isEmpty());
    QCOMPARE(r.entries, 0);
}

QTEST_GUILESS_MAIN(TestFcitxTable)
#include "testfcitxtable.moc"

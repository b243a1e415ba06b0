// Rime schemas: the speller's algebra spelling each syllable of the dictionary.
#include <QtTest>

#include "formats/qtcore/rimealgebra.h"
#include "formats/qtcore/rimeschema.h"
#include "testutil.h"

using namespace lingbo;

namespace
{

// Joins the compile-time LINGBO_TEST_DATA directory with import/rime/ and the name as given, so
// callers pass the full file name including its extension.
QString fixture(const QString &name)
{
    return QStringLiteral(LINGBO_TEST_DATA "/import/rime/") + name;
}

// Each syllable of syllables.dict.yaml (its own word) and its codes under a schema.
QHash<QString, QStringList> codesBySyllable(const QString &schema)
{
    // Static for the whole process and keyed by schema file name, so the schemes() rows of one
    // schema import syllables.dict.yaml only once; the rows use three schemas and so cause three
    // imports.
    static QHash<QString, QHash<QString, QStringList>> cache;
    if (!cache.contains(schema)) {
        const ImportResult r =
            importRimeSchema(fixture(schema), fixture(QStringLiteral("syllables.dict.yaml")));
        QHash<QString, QStringList> codes;
        // Each output line is word, tab, code. Section 0 is the word, and section 1 with no end
        // takes everything after the first tab. Codes of one syllable collect in output order. A
        // syllable that ends with no code never gets a key, so value() later yields an empty list
        // for it.
        for (const QString &line : r.text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            codes[line.section(QLatin1Char('\t'), 0, 0)] << line.section(QLatin1Char('\t'), 1);
        cache.insert(schema, codes);
    }
    return cache.value(schema);
}

} // namespace

class TestRimeSchema : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives formulas, one syllable and the exact ordered list spell() must return, so the
    // rows pin both what each operation does and where each new spelling lands.
    void operations_data()
    {
        QTest::addColumn<QStringList>("formulas");
        QTest::addColumn<QString>("syllable");
        QTest::addColumn<QStringList>("spellings");

        auto row = [](const char *name, QStringList f, const char *syllable, QStringList s) {
            // The syllable goes through fromUtf8 so rows such as "lü" keep their non-ASCII
            // letters.
            QTest::newRow(name) << f << QString::fromUtf8(syllable) << s;
        };
        row("xlit maps characters", {"xlit/abc/xyz/"}, "cab", {"zxy"});
        row("xlit beyond ASCII", {"xlit/üⓋ/vv/"}, "lü", {"lv"});
        row("xform replaces the spelling", {"xform/^zh/v/"}, "zhuang", {"vuang"});
        // Every match is replaced, not only the first: banana becomes bonono.
        row("xform replaces every match", {"xform/a/o/"}, "banana", {"bonono"});
        row("xform without a match keeps it", {"xform/^q/k/"}, "zhi", {"zhi"});
        row("derive keeps the old spelling first", {"derive/^([jqxy])u$/$1v/"}, "ju", {"ju", "jv"});
        // Formulas run in order over all spellings so far. derive gives ju then jv, and the xform
        // rewrites both in place, to Ju and Jv.
        row("xform applies to derived spellings", {"derive/u$/v/", "xform/^j/J/"}, "ju",
            {"Ju", "Jv"});
        // derive/a/b/ turns a into b; derive/b/a/ turns that b back into a, which is already
        // present and is not added again.
        row("a spelling reached twice stays once", {"derive/a/b/", "derive/b/a/"}, "a", {"a", "b"});
        row("erase drops what matches", {"derive/u$/v/", "erase/^jv$/"}, "ju", {"ju"});
        // The pattern must match the whole spelling: j matches only part of ju, so nothing goes.
        row("erase wants the whole spelling", {"erase/j/"}, "ju", {"ju"});
        // Erasing ju leaves its derived jv as the only spelling.
        row("erasing the main spelling", {"derive/u$/v/", "erase/ju/"}, "ju", {"jv"});
        row("erase everything", {"erase/.*/"}, "xx", {});
        row("xform to nothing erases", {"xform/^x+$//"}, "xx", {});
        // abbrev and fuzz spellings exist, as kinds() shows, but spell() leaves them out.
        row("abbrev is not typed", {"abbrev/^(.).+$/$1/"}, "zhi", {"zhi"});
        row("fuzz is not typed", {"fuzz/^zh/z/"}, "zhi", {"zhi"});
        // fuzz yields a fuzzy zi; derive then reaches zi from zhi as a normal spelling, and
        // spell() returns it.
        row("fuzzy spelling derived again is normal", {"fuzz/^zh/z/", "derive/^zh/z/"}, "zhi",
            {"zhi", "zi"});
        // fuzz gives zhi and a fuzzy zi; the xform turns them into zhI and a still fuzzy zI, so
        // spell() returns only zhI.
        row("xform of a fuzzy spelling stays fuzzy", {"fuzz/^zh/z/", "xform/i$/I/"}, "zhi",
            {"zhI"});
        row("$1 $2", {"xform/^(.)(.)$/$2$1/"}, "ab", {"ba"});
        row("${1}", {"xform/^(.)/${1}1/"}, "ab", {"a1b"});
        // $& is the whole match and $$ one dollar sign: the n of an becomes [n]$.
        row("$& and $$", {"xform/n/[$&]$$/"}, "an", {"a[n]$"});
        // $` is the text before the match and $' the text after it: the b of abc becomes <a|c>.
        row("$` and $'", {"xform/b/<$`|$'>/"}, "abc", {"a<a|c>c"});
        row("\\u and escapes", {"xform/^(.)(.)/\\u$1\\$2/"}, "ab", {"A$2"});
        // The character after the operation name is the separator, so with | the slash is ordinary
        // replacement text.
        row("another separator", {"xform|i$|/|"}, "zhi", {"zh/"});
        // Traced: zhuang becomes Vuang, then VL, then xlit lowers both letters to vl.
        row("double pinyin order", {"xform/^zh/V/", "xform/uang$/L/", "xlit/VL/vl/"}, "zhuang",
            {"vl"});
    }

    void operations()
    {
        QFETCH(QStringList, formulas);
        QFETCH(QString, syllable);
        QFETCH(QStringList, spellings);
        SpellingAlgebra a;
        QString error;
        // parse must succeed for every row; on failure its error text is printed.
        QVERIFY2(a.parse(formulas, error), qPrintable(error));
        QCOMPARE(a.spell(syllable), spellings);
    }

    void kinds()
    {
        SpellingAlgebra a;
        QString error;
        // abbrev runs first and adds z after zhi. fuzz then puts zi straight after zhi, ahead of
        // z; its abbreviation would be z again and is not added twice. derive/^z$/ matches only z
        // and adds zz.
        QVERIFY(a.parse({QStringLiteral("abbrev/^(.).+$/$1/"), QStringLiteral("fuzz/^zh/z/"),
                         QStringLiteral("derive/^z$/zz/")},
                        error));
        QStringList got;
        // Each spelling is printed as text:kind; the expected list has kind 0 for zhi, 1 for the
        // fuzz result and 2 for abbreviations.
        for (const Spelling &s : a.spellings(QStringLiteral("zhi")))
            got << s.text + QLatin1Char(':') + QString::number(int(s.kind));
        // Each new spelling follows the one it came from; derived again, an abbreviation
        // is still one.
        QCOMPARE(got, QStringList({"zhi:0", "zi:1", "z:2", "zz:2"}));
        // Counts the abbrev and fuzz formulas; the derive is not one of them.
        QCOMPARE(a.lowerQualityFormulas(), 2);
    }

    void bounds()
    {
        // Eight derives can each turn the a at position k into b, so aaaaaaaa could reach 2^8 =
        // 256 spellings. spellings() must stop at kMaxSpellings, report the cut, and keep the
        // syllable itself first.
        SpellingAlgebra a;
        QString error;
        QStringList doubling;
        for (int k = 0; k < 8; ++k)
            doubling << QStringLiteral("derive/^(.{%1})a/$1b/").arg(k);
        QVERIFY(a.parse(doubling, error));
        bool cut = false;
        const QVector<Spelling> s = a.spellings(QStringLiteral("aaaaaaaa"), &cut);
        QVERIFY(cut);
        QCOMPARE(s.size(), SpellingAlgebra::kMaxSpellings);
        QCOMPARE(s.first().text, QStringLiteral("aaaaaaaa"));

        // Five xforms each turn every a into aaaa, so one a grows to 4, 16, 64, 256 and then 1024
        // letters; spell() is expected to return nothing for it.
        QVERIFY(a.parse(QStringList(QVector<QString>(5, QStringLiteral("xform/a/aaaa/")).toList()),
                        error));
        QCOMPARE(a.spell(QStringLiteral("a")), QStringList());
    }

    // An empty code list means the syllable ends with no code, as xx does under flypy; where there
    // are two codes, the main one comes first.
    void schemes_data()
    {
        QTest::addColumn<QString>("schema");
        QTest::addColumn<QString>("syllable");
        QTest::addColumn<QStringList>("codes");

        // Worked by hand from each scheme's published layout.
        const struct {
            const char *schema;
            const char *syllable;
            QStringList codes;
        } rows[] = {
            {"double_pinyin_flypy", "zhuang", {"vl"}},
            {"double_pinyin_flypy", "ang", {"ah"}},
            {"double_pinyin_flypy", "shi", {"ui"}},
            {"double_pinyin_flypy", "lve", {"lt"}},
            {"double_pinyin_flypy", "lue", {"lt"}},
            {"double_pinyin_flypy", "er", {"er"}},
            {"double_pinyin_flypy", "a", {"aa"}},
            {"double_pinyin_flypy", "ou", {"ou", "oz"}},
            {"double_pinyin_flypy", "an", {"an", "aj"}},
            {"double_pinyin_flypy", "eng", {"eg"}},
            {"double_pinyin_flypy", "ju", {"ju", "jv"}},
            {"double_pinyin_flypy", "xing", {"xk"}},
            {"double_pinyin_flypy", "qiong", {"qs"}},
            {"double_pinyin_flypy", "chang", {"ih"}},
            {"double_pinyin_flypy", "shuai", {"uk"}},
            {"double_pinyin_flypy", "dui", {"dv"}},
            {"double_pinyin_flypy", "nv", {"nv"}},
            {"double_pinyin_flypy", "xx", {}},
            {"double_pinyin", "zhuang", {"vd"}},
            {"double_pinyin", "xing", {"xy"}},
            {"double_pinyin", "juan", {"jr"}},
            {"double_pinyin", "mei", {"mz"}},
            {"double_pinyin", "xiao", {"xc"}},
            {"double_pinyin", "ang", {"ah"}},
            {"double_pinyin", "ou", {"ou", "ob"}},
            {"double_pinyin", "er", {"er"}},
            {"double_pinyin_mspy", "zhuang", {"vd"}},
            {"double_pinyin_mspy", "xing", {"x;"}},
            {"double_pinyin_mspy", "lve", {"lt", "lv"}},
            {"double_pinyin_mspy", "nv", {"ny"}},
            {"double_pinyin_mspy", "ju", {"ju", "jy"}},
            {"double_pinyin_mspy", "shuai", {"uy"}},
            {"double_pinyin_mspy", "ang", {"ah", "oh"}},
            {"double_pinyin_mspy", "er", {"er", "or"}},
        };
        for (const auto &r : rows) {
            // Tags combine schema and syllable, such as "double_pinyin zhuang", so each row's tag
            // is unique.
            QTest::addRow("%s %s", r.schema, r.syllable)
                << QString::fromLatin1(r.schema) << QString::fromLatin1(r.syllable) << r.codes;
        }
    }

    void schemes()
    {
        QFETCH(QString, schema);
        QFETCH(QString, syllable);
        QFETCH(QStringList, codes);
        // The fixture name is the schema plus .schema.yaml; a syllable missing from the hash
        // compares as an empty list.
        QCOMPARE(codesBySyllable(schema + QStringLiteral(".schema.yaml")).value(syllable), codes);
    }

    void importsSchema()
    {
        // An empty dictionary argument makes the import find the dictionary named by the schema
        // itself.
        const ImportResult r = importRimeSchema(fixture(QStringLiteral("tiny.schema.yaml")), {});
        QVERIFY2(r.ok(), qPrintable(r.error));
        // Imported tables follow; a code's candidates by weight; ";" is in the alphabet.
        QCOMPARE(r.text, QStringLiteral("庄\tvl\n装\tvl\n局\tju\n居\tju\n局\tjv\n居\tjv\n"
                                        "行\tx;\n装行\tvlx;\n帮\tbh\n"));
        // The nine entries are the nine lines above. The word of two syllables joins their codes,
        // vl and x;, into vlx;. The one skipped entry is the erased one that the first note
        // reports.
        QCOMPARE(r.entries, 9);
        QCOMPARE(r.skipped, 1);
        QCOMPARE(r.notes.size(), 2); // the erased entry, the abbreviations
    }

    // Each row is the algebra part of a speller block in another YAML form, plus the code expected
    // for 庄, the first entry of tiny.dict.yaml.
    void yamlForms_data()
    {
        QTest::addColumn<QByteArray>("speller");
        QTest::addColumn<QString>("code");

        QTest::newRow("flow list")
            << QByteArray("  algebra: [ \"xform/^zh/v/\", 'xlit/u/U/' ]\n") << "vUang";
        // The C++ literal holds \\w, which the double-quoted YAML scalar unescapes to \w, so
        // ^(\w)h drops the h: zuang.
        QTest::newRow("double-quoted escapes")
            << QByteArray("  algebra:\n    - \"xform/^(\\\\w)h/$1/\"\n") << "zuang";
        // Inside single quotes '' is one apostrophe, so zh becomes ' and the code is 'uang.
        QTest::newRow("single quotes doubled")
            << QByteArray("  algebra:\n    - 'xform/^zh/''/'\n") << "'uang";
        // A list may sit at the key's own indent. The comment after the item is dropped, and the
        // next key ends the list.
        QTest::newRow("items at the key's indent")
            << QByteArray("  algebra:\n  - xform/^zh/v/ # comment\n  alphabet: "
                          "zyxwvutsrqponmlkjihgfedcba\n")
            << "vuang";
    }

    void yamlForms()
    {
        QFETCH(QByteArray, speller);
        QFETCH(QString, code);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("y.schema.yaml"));
        // The alphabet holds U and the apostrophe, which are the letters the rows' codes need.
        QVERIFY(test::writeFile(path, "speller:\n  alphabet: \"abcdefghijklmnopqrstuvwxyzU'\"\n" +
                                          speller));
        const ImportResult r = importRimeSchema(path, fixture(QStringLiteral("tiny.dict.yaml")));
        QVERIFY2(r.ok(), qPrintable(r.error));
        // Only the first line is checked: 庄 with the row's code.
        QVERIFY2(r.text.startsWith(QStringLiteral("庄\t") + code + QLatin1Char('\n')),
                 qPrintable(r.text));
    }

    void noAlgebra()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("plain.schema.yaml"));
        QVERIFY(test::writeFile(path, "translator:\n  dictionary: luna_pinyin\n"));
        const ImportResult r = importRimeSchema(path, fixture(QStringLiteral("tiny.dict.yaml")));
        QVERIFY2(r.ok(), qPrintable(r.error));
        // Without algebra each syllable is its own code, a word's syllables are joined, and xx is
        // kept because nothing erases it.
        QCOMPARE(r.text, QStringLiteral("庄\tzhuang\n装\tzhuang\n局\tju\n居\tju\n行\txing\n"
                                        "装行\tzhuangxing\n未\txx\n帮\tbang\n"));
        QCOMPARE(r.notes.size(), 1); // the dictionary used instead
    }

    void errors_data()
    {
        QTest::addColumn<QByteArray>("schema");
        QTest::addColumn<bool>("ownDictionary");
        QTest::addColumn<QString>("error");

        QTest::newRow("no dictionary")
            << QByteArray("schema:\n  name: x\ntranslator:\n  prism: x\n") << false
            << ":3: the schema names no translator/dictionary";
        QTest::newRow("dictionary not found") << QByteArray("translator:\n  dictionary: nowhere\n")
                                              << false << ":2: dictionary \"nowhere\" not found";
        QTest::newRow("override not found") << QByteArray("translator:\n  dictionary: x\n") << true
                                            << "nowhere.dict.yaml: cannot be read";
        const QByteArray speller("speller:\n  algebra:\n    - xform/a/b/\n    - ");
        const QList<QPair<const char *, const char *>> formulas{
            {"shift/a/b/", "unknown operation \"shift\""},
            {"xform", "no separator"},
            {"xform/a", "xform needs two parts"},
            {"erase", "no separator"},
            {"derive//x/", "the pattern is empty"},
            {"xform/(a/b/", "invalid pattern \"(a\""},
            {"xlit/abc/xy/", "xlit's two sides differ in length (3 and 2 characters)"},
            {"name: x", "is not a text"},
        };
        for (const auto &f : formulas) {
            QTest::addRow("%s", f.first)
                << speller + f.first + "\ntranslator:\n  dictionary: x\n"
                << true
                << QStringLiteral(":4: formula 2 \"%1\" of speller/algebra: %2")
                       .arg(QString::fromUtf8(f.first), QString::fromUtf8(f.second));
        }
    }

    void errors()
    {
        QFETCH(QByteArray, schema);
        QFETCH(bool, ownDictionary);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("e.schema.yaml"));
        QVERIFY(test::writeFile(path, schema));
        // Without ownDictionary the import looks up the schema's dictionary. Formula rows get
        // tiny.dict.yaml, so only the algebra can fail; the rest get a path that does not exist.
        const QString dictionary = !ownDictionary ? QString()
                                   : schema.contains("speller")
                                       ? fixture(QStringLiteral("tiny.dict.yaml"))
                                       : dir.filePath(QStringLiteral("nowhere.dict.yaml"));
        const ImportResult r = importRimeSchema(path, dictionary);
        // A failed import must give no text.
        QVERIFY(!r.ok());
        QVERIFY(r.text.isEmpty());
        QVERIFY2(r.error.contains(error), qPrintable(r.error));
        // The error must name the file at fault: either the schema or the given dictionary.
        QVERIFY2(r.error.contains(QStringLiteral("e.schema.yaml")) ||
                     r.error.contains(QStringLiteral("nowhere")),
                 qPrintable(r.error));
    }
};

QTEST_GUILESS_MAIN(TestRimeSchema)
#include "testrimeschema.moc"

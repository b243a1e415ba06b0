/*
 * Tests the INI persistence of AppSettings. readSettingsFile and writeSettingsFile work on group
 * AppConfig, and setSettingFromText sets one key from text. readWindowGeometry and
 * writeWindowGeometry keep window places in group Windows of the same file. loadSettings and
 * saveSettings act on the shared appSettings() through CONFIG/settings.ini under the current
 * directory. All slots write into the one temporary folder owned by the test object, and reads
 * never fill in defaults, so each test sets up every value it then checks.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "settings/appsettings.h"
#include "testutil.h"

using namespace lingbo;

class TestSettings : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so files written by one slot stay on disk for the later
    // ones.
    QTemporaryDir dir;
    QString path(const QString &name) const { return dir.filePath(name); }
    // QVERIFY here returns only from this helper: a failed write is recorded, but the calling slot
    // goes on.
    void write(const QString &file, const QByteArray &ini) { QVERIFY(test::writeFile(file, ini)); }

private slots:
    void missingFileKeepsDefaults()
    {
        AppSettings s;
        s.Jj = 3;
        // The folder none does not exist. The read reports false and leaves the value set above as
        // it was.
        QVERIFY(!readSettingsFile(path("none/settings.ini"), s));
        QCOMPARE(s.Jj, 3.0);
    }

    // Written whole, into a folder created on the first write, and read back.
    void roundTripWritesAllKeys()
    {
        AppSettings s;
        s.Style = QStringLiteral("black");
        s.X = 120;
        s.Jj = 7.5;
        s.Lz = QStringLiteral("五笔86");
        const QString file = path("CONFIG/settings.ini");
        // CONFIG does not exist yet, so the write has to create it.
        QVERIFY(writeSettingsFile(file, s));
        QSettings ini(file, QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("AppConfig"));
        // Every key is written, not only those changed from the defaults.
        QCOMPARE(ini.childKeys().size(), 22);
        AppSettings back;
        // Set to false first, so reading true shows that the default written from s came back.
        back.Kq2 = false;
        QVERIFY(readSettingsFile(file, back));
        QCOMPARE(back.Style, s.Style);
        QCOMPARE(back.X, 120);
        QCOMPARE(back.Jj, 7.5);
        QCOMPARE(back.Lz, s.Lz);
        QCOMPARE(back.Kq2, true);
    }

    // Keys are read without defaults: absent is false/empty/0, bad numbers are 0.
    void readWithoutDefaults()
    {
        const QString file = path("partial.ini");
        // Jj=abc is no number and reads as 0. FALSE reads false, yes reads true and 0 reads false,
        // while Kq2, Style and Lz are absent.
        write(file, "[AppConfig]\nJj=abc\nX=12\nSf=FALSE\nZf=yes\nZdz=0\n");
        AppSettings s;
        QVERIFY(readSettingsFile(file, s));
        QCOMPARE(s.Jj, 0.0);
        QCOMPARE(s.X, 12);
        QCOMPARE(s.Sf, false);
        QCOMPARE(s.Zf, true);
        QCOMPARE(s.Zdz, false);
        QCOMPARE(s.Kq2, false);
        QCOMPARE(s.Style, QString());
        QCOMPARE(s.Lz, QString());
    }

    // A stored variant full of garbage made the INI reader allocate without bound
    // and abort; such a value now reads as the text it is.
    void storedVariantReadsAsText()
    {
        const QString file = path("variant.ini");
        // Four forms of the marker: unquoted at the start, quoted at the start, after other text,
        // and after a doubled @. None may be read as a stored variant.
        write(file, QByteArray("[AppConfig]\nLz=@Variant(\\0\\0\\0\\vvvvvvvvvvvvvvvvvvvvvvvvv)\n"
                               "Lk=\"@Variant(\\0\\0\\0\\v\\xff\\xff\\xff\\xff)\"\n"
                               "Style=a@Variant(x)\nZd=@@Variant(kept)\n"));
        AppSettings s;
        QVERIFY(readSettingsFile(file, s));
        QVERIFY(s.Lz.startsWith(QStringLiteral("@Variant(")));
        QVERIFY(s.Lz.endsWith(QStringLiteral("vvv)")));
        QVERIFY(s.Lk.startsWith(QStringLiteral("@Variant(")));
        QCOMPARE(s.Style, QStringLiteral("a@Variant(x)"));
        // A doubled @ at the start stands for a single @.
        QCOMPARE(s.Zd, QStringLiteral("@Variant(kept)"));

        // Texts that merely contain the marker go through a save and a load unchanged.
        s.Lz = QStringLiteral("x, @Variant(y)");
        s.Lk = QStringLiteral("@Variant(z)");
        // Texts holding the marker must be written so that the next read gives them back as text.
        QVERIFY(writeSettingsFile(path("variant-out.ini"), s));
        AppSettings back;
        QVERIFY(readSettingsFile(path("variant-out.ini"), back));
        QCOMPARE(back.Lz, s.Lz);
        QCOMPARE(back.Lk, s.Lk);
    }

    void setFromText()
    {
        AppSettings s;
        QVERIFY(setSettingFromText(s, QStringLiteral("Zf"), QStringLiteral("true")));
        QVERIFY(setSettingFromText(s, QStringLiteral("Jj"), QStringLiteral("12.5")));
        // An unknown key name is refused.
        QVERIFY(!setSettingFromText(s, QStringLiteral("Nope"), QStringLiteral("1")));
        QCOMPARE(s.Zf, true);
        QCOMPARE(s.Jj, 12.5);
    }

    // A window's place lives in group Windows: the AppConfig keys stay exactly the
    // 22, both groups survive each other's writes, and a place not written by the
    // program reads as none.
    void windowGeometryInItsOwnGroup()
    {
        const QString file = path("windows/settings.ini");
        AppSettings s;
        s.Style = QStringLiteral("black");
        QVERIFY(writeSettingsFile(file, s));
        // A negative x must survive the round trip.
        const QRect limit(-40, 30, 1100, 860);
        QVERIFY(writeWindowGeometry(file, QStringLiteral("limit"), limit));
        QVERIFY(writeWindowGeometry(file, QStringLiteral("league"), QRect(5, 6, 700, 500)));
        s.Style = QStringLiteral("gray");
        // This second settings write must leave group Windows in place.
        QVERIFY(writeSettingsFile(file, s));
        QCOMPARE(readWindowGeometry(file, QStringLiteral("limit")), limit);
        QCOMPARE(readWindowGeometry(file, QStringLiteral("league")), QRect(5, 6, 700, 500));
        QCOMPARE(readWindowGeometry(file, QStringLiteral("evaluate")), QRect());
        QSettings ini(file, QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("AppConfig"));
        QStringList keys = settingKeys();
        keys.sort();
        // AppConfig holds exactly settingKeys(), so the geometry writes add nothing there.
        QCOMPARE(ini.childKeys(), keys);
        ini.endGroup();
        // Stored as width x height, then signed x and y: QRect(-40, 30, 1100, 860) gives
        // 1100x860-40+30.
        QCOMPARE(ini.value(QStringLiteral("Windows/limit/geometry")).toString(),
                 QStringLiteral("1100x860-40+30"));
        AppSettings back;
        QVERIFY(readSettingsFile(file, back));
        QCOMPARE(back.Style, QStringLiteral("gray"));
    }

    // Each row maps stored text to the rect read back. A zero width, a comma list, a stored
    // variant or a too large width each read as a null QRect.
    void windowGeometryText_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QRect>("read");
        QTest::newRow("placed") << QByteArray("800x600+10+20") << QRect(10, 20, 800, 600);
        QTest::newRow("left of the screen")
            << QByteArray("800x600-10-20") << QRect(-10, -20, 800, 600);
        QTest::newRow("no size") << QByteArray("0x600+10+20") << QRect();
        QTest::newRow("list") << QByteArray("10, 20, 800, 600") << QRect();
        QTest::newRow("stored variant") << QByteArray("@Rect(10 20 800 600)") << QRect();
        QTest::newRow("huge") << QByteArray("999999x600+1+1") << QRect();
    }
    void windowGeometryText()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QRect, read);
        // One file a row: QSettings caches a file by its size and time.
        const QString file = path(QStringLiteral("geometry-%1.ini").arg(QTest::currentDataTag()));
        write(file, "[Windows]\nlimit/geometry=" + stored + "\n");
        QCOMPARE(readWindowGeometry(file, QStringLiteral("limit")), read);
    }

    void loadAndSaveUseTheCurrentDirectory()
    {
        // Saved so it can be restored before the checks, which leaves the working directory as it
        // was even when a check fails.
        const QString old = QDir::currentPath();
        QDir::setCurrent(dir.path());
        appSettings().Style = QStringLiteral("gray");
        saveSettings();
        appSettings().Style.clear();
        loadSettings();
        QDir::setCurrent(old);
        QCOMPARE(appSettings().Style, QStringLiteral("gray"));
        // The save must have created CONFIG/settings.ini in the temporary folder, which was the
        // current directory at the time.
        QVERIFY(QFile::exists(dir.filePath("CONFIG/settings.ini")));
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "testsettings.moc"

// Both programs installed under a prefix (bin/ and share/lingbo/), run as a user
// would: from an empty folder, from a data folder, with a fresh home and with a home
// where the data folder cannot be made.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "testutil.h"

namespace
{

struct Run {
    int status = -1;
    QString out;
    QString err;
};

} // namespace

class TestInstalled : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_tmp;
    QString m_bin;
    QString m_share;

    QString at(const QString &rel) const { return m_tmp.filePath(rel); }

    void put(const QString &path, const QByteArray &bytes)
    {
        QVERIFY(lingbo::test::writeFile(path, bytes));
    }

    // A program of the prefix (or any other), run in `dir` with `home` as HOME.
    Run run(const QString &program, const QStringList &args, const QString &dir,
            const QString &home)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("LINGBO_PROGRAM_DIR"));
        env.remove(QStringLiteral("XDG_DATA_HOME"));
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_tmp.path());
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir);
        p.start(program, args);
        Run r;
        if (!p.waitForFinished(90000))
            return r;
        r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    QString home(const QString &name)
    {
        const QString h = at(QStringLiteral("homes/") + name);
        [&] { QVERIFY(QDir().mkpath(h)); }();
        return h;
    }

    // The race as the portable program runs it inside the installed sample data.
    QString portableReport()
    {
        const Run r = run(QStringLiteral(LINGBO_CLI), {QStringLiteral("race"), article()}, m_share,
                          home(QStringLiteral("portable")));
        [&] { QCOMPARE(r.status, 0); }();
        return r.out;
    }

    QString article() const { return m_share + QStringLiteral("/自带文本/文章.txt"); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        m_bin = at("prefix/bin");
        m_share = at("prefix/share/lingbo");
        QVERIFY(QDir().mkpath(m_bin));
        // Copies, not links: the programs find share/ from where they really are.
        QVERIFY(QFile::copy(QStringLiteral(LINGBO_CLI), m_bin + QStringLiteral("/lingbo-cli")));
        QVERIFY(QFile::copy(QStringLiteral(LINGBO_APP), m_bin + QStringLiteral("/lingbo")));
        put(m_share + QStringLiteral("/参赛输入法/甲.txt"), "你好\tnh\n你\tn\n好\th\n");
        put(m_share + QStringLiteral("/参赛输入法/乙.txt"), "你\tnn\n好\thh\n");
        put(m_share + QStringLiteral("/参赛输入法/符号文件/符号文件.txt"), "，\t,\n");
        put(m_share + QStringLiteral("/自带文本/文章.txt"), "你好，你好好\n");
        put(m_share + QStringLiteral("/CONFIG/settings.ini"),
            "[AppConfig]\nLz=\\x7532\nLk=\\x4e59\nJj=10\n");
        QVERIFY(QDir().mkpath(at("empty")));
    }

    // From an empty folder with a fresh home: the user's folder is made and filled,
    // and the race is the one the portable program runs in the sample data.
    void freshHomeRacesLikeThePortableProgram()
    {
        const QString expected = portableReport();
        QVERIFY(expected.contains(QStringLiteral("擂主：甲")));
        const QString h = home(QStringLiteral("fresh"));
        const Run r = run(m_bin + QStringLiteral("/lingbo-cli"),
                          {QStringLiteral("race"), article()}, at("empty"), h);
        QCOMPARE(r.status, 0);
        QCOMPARE(r.err, QString());
        QCOMPARE(r.out, expected);
        const QString folder = h + QStringLiteral("/.local/share/lingbo");
        for (const char *rel : {"参赛输入法/甲.txt", "参赛输入法/符号文件/符号文件.txt",
                                "自带文本/文章.txt", "CONFIG/settings.ini"})
            QVERIFY2(QFile::exists(folder + QLatin1Char('/') + QString::fromUtf8(rel)), rel);
        QVERIFY(QDir(at("empty")).isEmpty());
    }

    // A home where the folder cannot be made: said on standard error, and the race
    // runs read-only on the installed data all the same.
    void blockedHomeRacesReadOnly()
    {
        const QString expected = portableReport();
        const QString h = home(QStringLiteral("blocked"));
        put(h + QStringLiteral("/.local"), "in the way\n");
        const Run r = run(m_bin + QStringLiteral("/lingbo-cli"),
                          {QStringLiteral("race"), article()}, at("empty"), h);
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, expected);
        QCOMPARE(r.err, QStringLiteral("lingbo-cli: cannot make the data folder %1/.local/share/"
                                       "lingbo (a file is in the way: not a folder): working "
                                       "read-only from %2, nothing is saved\n")
                            .arg(h, m_share));
    }

    // A folder holding the data folders is used as it is; the home stays untouched.
    void dataFolderInTheCurrentFolderIsUsed()
    {
        const QString work = at("work");
        put(work + QStringLiteral("/参赛输入法/丙.txt"), "你\tx\n好\ty\n");
        put(work + QStringLiteral("/CONFIG/settings.ini"), "[AppConfig]\nLz=\\x4e19\nLk=\\x4e19\n");
        const QString h = home(QStringLiteral("unused"));
        const Run r = run(m_bin + QStringLiteral("/lingbo-cli"),
                          {QStringLiteral("race"), article()}, work, h);
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.startsWith(QStringLiteral("擂主：丙")), qPrintable(r.out));
        QVERIFY(QDir(h).isEmpty());
    }

    void bothProgramsTellTheSameVersion()
    {
        const QString h = home(QStringLiteral("version"));
        const Run cli = run(m_bin + QStringLiteral("/lingbo-cli"), {QStringLiteral("--version")},
                            at("empty"), h);
        const Run gui =
            run(m_bin + QStringLiteral("/lingbo"), {QStringLiteral("--version")}, at("empty"), h);
        QCOMPARE(cli.status, 0);
        QCOMPARE(gui.status, 0);
        QVERIFY(cli.out.startsWith(QStringLiteral("lingbo-cli ")));
        QCOMPARE(gui.out, QStringLiteral("lingbo") + cli.out.mid(10)); // "lingbo-cli V", "lingbo V"
        QVERIFY(QDir(h).isEmpty());
    }

    // The desktop program opens its window in both cases; the blocked home is said on
    // standard error (the window's box is covered by the GUI tests).
    void desktopProgramOpensItsWindow_data()
    {
        QTest::addColumn<bool>("blocked");
        QTest::newRow("fresh home") << false;
        QTest::newRow("blocked home") << true;
    }
    void desktopProgramOpensItsWindow()
    {
        QFETCH(bool, blocked);
        const QString h = home(QStringLiteral("gui-") + QTest::currentDataTag());
        if (blocked)
            put(h + QStringLiteral("/.local/share"), "in the way\n");
        const QString picture = at(QStringLiteral("window-%1.png").arg(blocked));
        const Run r = run(m_bin + QStringLiteral("/lingbo"),
                          {QStringLiteral("--screenshot"), picture}, at("empty"), h);
        QCOMPARE(r.status, 0);
        const QImage window(picture);
        QVERIFY(window.width() > 400 && window.height() > 300);
        QCOMPARE(r.err.contains(QStringLiteral("lingbo: cannot make the data folder")), blocked);
        QCOMPARE(QFile::exists(h + QStringLiteral("/.local/share/lingbo/CONFIG/settings.ini")),
                 !blocked);
    }
};

QTEST_GUILESS_MAIN(TestInstalled)
#include "testinstalled.moc"

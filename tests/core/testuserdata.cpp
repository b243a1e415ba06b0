// The data-folder rule: portable, current folder, the user's folder seeded from the
// installed sample data, and every way that folder can be spoilt.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <unistd.h>

#include "settings/appsettings.h"
#include "settings/datafolders.h"
#include "settings/seeding.h"
#include "settings/userdata.h"
#include "testutil.h"

using namespace lingbo;

namespace
{

// "<missing>" stands in for an absent file, so comparing a missing file with an empty one still
// fails.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Every file below `dir`, relative, sorted; hidden ones too.
QStringList filesBelow(const QString &dir)
{
    QStringList files;
    // Hidden and system entries are listed too, so leftover temporary files and the seed record
    // appear in the listings compared below.
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(dir).relativeFilePath(it.next());
    files.sort();
    return files;
}

// The expected content of a fully seeded folder: the given samples plus the seed record, sorted
// the same way filesBelow sorts.
QStringList withRecord(QStringList files)
{
    files << QString::fromLatin1(kSeedRecord);
    files.sort();
    return files;
}

} // namespace

class TestUserData : public QObject
{
    Q_OBJECT

private:
    // One temporary folder holds the fake installation, every case's home and the work folders,
    // and it is removed with the test object.
    QTemporaryDir m_tmp;
    QString m_share; // an installed program's prefix/share/lingbo
    QString m_bin;   // and its prefix/bin
    // Sorted relative paths of every sample. The order matters because it is compared directly
    // with what a seeding reports as added.
    QStringList m_samples;

    QString at(const QString &rel) const { return m_tmp.filePath(rel); }
    // A failed QVERIFY here returns only from put, but the failure is still recorded for the
    // running test.
    void put(const QString &path, const QByteArray &bytes)
    {
        QVERIFY(test::writeFile(path, bytes));
    }

    // Inputs as for an installed program: binary in prefix/bin, samples in prefix/share/lingbo,
    // plus the given home and current folder. overridden and userDataHome keep their defaults.
    DataPlaceInputs installed(const QString &home, const QString &cwd) const
    {
        DataPlaceInputs in;
        in.programDir = m_bin;
        in.currentDir = cwd;
        in.shareDir = m_share;
        in.home = home;
        return in;
    }

    // A fresh, empty home folder for one case.
    QString freshHome(const QString &name)
    {
        const QString home = at(QStringLiteral("homes/") + name);
        // QVERIFY needs a function returning void, so it runs in a lambda inside this
        // QString-returning helper.
        [&] { QVERIFY(QDir().mkpath(home)); }();
        return home;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        m_share = at("prefix/share/lingbo");
        m_bin = at("prefix/bin");
        QVERIFY(QDir().mkpath(m_bin));
        // The six samples span nested folders, a settings file and names outside ASCII.
        m_samples = QStringList{QStringLiteral("CONFIG/settings.ini"),
                                QStringLiteral("其余统计/空格.txt"),
                                QStringLiteral("参赛输入法/五笔86.txt"),
                                QStringLiteral("参赛输入法/仓颉五代.txt"),
                                QStringLiteral("参赛输入法/符号文件/符号文件.txt"),
                                QStringLiteral("自带文本/唐诗三百首.txt")};
        m_samples.sort();
        // Each sample's content is "sample " plus its own path, so every copy can be matched to
        // its source.
        for (const QString &rel : m_samples)
            put(m_share + QLatin1Char('/') + rel, "sample " + rel.toUtf8() + '\n');
    }

    void portableLayoutsStayAsTheyAre_data()
    {
        QTest::addColumn<QString>("programDir");
        QTest::addColumn<QString>("overridden");
        QTest::addColumn<bool>("shareInstalled");
        // Three ways to stay portable: the program folder is the data folder, the program folder
        // is overridden, or nothing is installed under share.
        QTest::newRow("program folder holds the data") << "portable"
                                                       << "" << true;
        QTest::newRow("LINGBO_PROGRAM_DIR set") << "prefix/bin"
                                                << "elsewhere" << true;
        QTest::newRow("nothing installed beside it") << "prefix/bin"
                                                     << "" << false;
    }
    void portableLayoutsStayAsTheyAre()
    {
        QFETCH(QString, programDir);
        QFETCH(QString, overridden);
        QFETCH(bool, shareInstalled);
        // The current folder "portable" gets a contestant folder, which is what makes it hold
        // data.
        QVERIFY(QDir().mkpath(at("portable/参赛输入法")));
        const QString home = freshHome(QStringLiteral("portable-") + QTest::currentDataTag());
        DataPlaceInputs in = installed(home, at("portable"));
        in.programDir = at(programDir);
        in.overridden = overridden;
        if (!shareInstalled)
            in.shareDir = at("prefix/share/nothing");
        const DataPlaceChoice c = chooseDataPlace(in);
        QCOMPARE(int(c.place), int(DataPlace::Portable));
        QVERIFY(c.folder.isEmpty());
        // Choosing portable neither creates nor seeds anything in the home.
        QVERIFY(filesBelow(home).isEmpty());
        useDataPlace(c, false);
        // After useDataPlace the data root is empty, so paths stay relative to the current folder,
        // as the next line shows.
        QCOMPARE(dataRoot(), QString());
        QCOMPARE(contestantPath(QStringLiteral("五笔86")), QStringLiteral("参赛输入法/五笔86.txt"));
    }

    // lingbo-cli in a folder holding the data folders keeps working there.
    void currentFolderWithDataIsUsed()
    {
        QVERIFY(QDir().mkpath(at("work/参赛输入法")));
        const QString home = freshHome(QStringLiteral("current"));
        // The share data is installed and the home is fresh, but the data in the current folder
        // wins and no seeding happens.
        const DataPlaceChoice c = chooseDataPlace(installed(home, at("work")));
        QCOMPARE(int(c.place), int(DataPlace::CurrentFolder));
        QCOMPARE(c.folder, at("work"));
        QVERIFY(filesBelow(home).isEmpty());
    }

    void freshHomeIsSeeded_data()
    {
        QTest::addColumn<QString>("xdg");
        QTest::addColumn<QString>("expected");
        // An XDG value starting with "/" is made absolute under the case's home (see below) so
        // that it stays inside the temporary folder. "/xdg" becomes home + "/xdg", and the folder
        // is home/xdg/lingbo.
        QTest::newRow("default place") << ""
                                       << ".local/share/lingbo";
        QTest::newRow("XDG_DATA_HOME") << "/xdg"
                                       << "xdg/lingbo";
        // A relative value is passed as is and has to be ignored.
        QTest::newRow("relative XDG_DATA_HOME ignored") << "relative"
                                                        << ".local/share/lingbo";
    }
    void freshHomeIsSeeded()
    {
        QFETCH(QString, xdg);
        QFETCH(QString, expected);
        const QString home = freshHome(QStringLiteral("fresh-") + QTest::currentDataTag());
        DataPlaceInputs in = installed(home, at("homes"));
        in.userDataHome = xdg.startsWith(QLatin1Char('/')) ? home + xdg : xdg;
        const DataPlaceChoice c = chooseDataPlace(in);
        QCOMPARE(int(c.place), int(DataPlace::UserFolder));
        const QString folder = home + QLatin1Char('/') + expected;
        QCOMPARE(c.folder, folder);
        // All six samples are reported as added, in sorted order.
        QCOMPARE(c.added, m_samples);
        QVERIFY2(c.notes.isEmpty(), qPrintable(c.notes.join('\n')));
        for (const QString &rel : m_samples)
            QCOMPARE(readAll(folder + QLatin1Char('/') + rel),
                     readAll(m_share + QLatin1Char('/') + rel));
        // Exactly the samples and the record: no temporary copies are left behind.
        QCOMPARE(filesBelow(folder), withRecord(m_samples));
        // A successful seeding gives no warning.
        QVERIFY(dataPlaceWarning(c, QStringLiteral("lingbo")).isEmpty());

        // A second start finds nothing to do.
        const DataPlaceChoice again = chooseDataPlace(in);
        QCOMPARE(again.folder, folder);
        QVERIFY(again.added.isEmpty());
    }

    // The user's own files stay; missing samples and those of a newer version join
    // them; a sample the user deleted stays deleted.
    void userFilesAreKept()
    {
        const QString home = freshHome(QStringLiteral("kept"));
        const QString folder = home + QStringLiteral("/.local/share/lingbo");
        // Two sample paths get the user's own content, and one file exists only in the user's
        // folder.
        put(folder + QStringLiteral("/CONFIG/settings.ini"), "[AppConfig]\nStyle=black\n");
        put(folder + QStringLiteral("/参赛输入法/五笔86.txt"), "my own\n");
        put(folder + QStringLiteral("/参赛输入法/我的码表.txt"), "mine\n");
        const DataPlaceChoice c = chooseDataPlace(installed(home, at("homes")));
        QCOMPARE(int(c.place), int(DataPlace::UserFolder));
        QCOMPARE(readAll(folder + QStringLiteral("/CONFIG/settings.ini")),
                 QByteArray("[AppConfig]\nStyle=black\n"));
        QCOMPARE(readAll(folder + QStringLiteral("/参赛输入法/五笔86.txt")),
                 QByteArray("my own\n"));
        QCOMPARE(readAll(folder + QStringLiteral("/参赛输入法/我的码表.txt")),
                 QByteArray("mine\n"));
        // Six samples minus the two already present: four are added.
        QCOMPARE(c.added.size(), m_samples.size() - 2);
        QVERIFY(!c.added.contains(QStringLiteral("CONFIG/settings.ini")));

        // Deleting a seeded sample tests that it is not brought back.
        QVERIFY(QFile::remove(folder + QStringLiteral("/自带文本/唐诗三百首.txt")));
        const QString newer = m_share + QStringLiteral("/自带文本/宋词一百首.txt");
        put(newer, "newer sample\n");
        const DataPlaceChoice next = chooseDataPlace(installed(home, at("homes")));
        // The extra sample is removed right after the choice, so later cases still see six
        // samples.
        QVERIFY(QFile::remove(newer));
        // Only the new sample is added. The deleted one stays away, which the seed record makes
        // possible.
        QCOMPARE(next.added, QStringList{QStringLiteral("自带文本/宋词一百首.txt")});
        QCOMPARE(readAll(folder + QStringLiteral("/自带文本/宋词一百首.txt")),
                 QByteArray("newer sample\n"));
        QVERIFY(!QFile::exists(folder + QStringLiteral("/自带文本/唐诗三百首.txt")));
    }

    // A first start cut short: some files copied, one copy left half-written under its
    // temporary name, the record behind. The next start completes it, once.
    void halfSeededFolderIsCompleted()
    {
        const QString home = freshHome(QStringLiteral("half"));
        const QString folder = home + QStringLiteral("/.local/share/lingbo");
        // One sample copied in full, matching its source byte for byte.
        put(folder + QStringLiteral("/参赛输入法/五笔86.txt"),
            readAll(m_share + QStringLiteral("/参赛输入法/五笔86.txt")));
        // A half-written copy under a hidden temporary name. filesBelow lists hidden files, so it
        // has to be gone afterwards.
        put(folder + QStringLiteral("/参赛输入法/.seeding-999999999-1"), "sample 参赛");
        // The record names only the one finished copy.
        put(folder + QLatin1Char('/') + QString::fromLatin1(kSeedRecord),
            "参赛输入法/五笔86.txt\n");
        const DataPlaceChoice c = chooseDataPlace(installed(home, at("homes")));
        QCOMPARE(int(c.place), int(DataPlace::UserFolder));
        // Six samples minus the one recorded: five are added, the half-written one among them.
        QCOMPARE(c.added.size(), m_samples.size() - 1);
        QCOMPARE(filesBelow(folder), withRecord(m_samples));
        for (const QString &rel : m_samples)
            QCOMPARE(readAll(folder + QLatin1Char('/') + rel),
                     readAll(m_share + QLatin1Char('/') + rel));
        // The record has to list all six afterwards, in any order, so it is sorted before the
        // comparison.
        QStringList recorded =
            QString::fromUtf8(readAll(folder + QLatin1Char('/') + QString::fromLatin1(kSeedRecord)))
                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        recorded.sort();
        QCOMPARE(recorded, m_samples);
    }

    // Links planted in the user's folder are neither followed nor replaced: the files
    // they lead to stay as they were.
    void plantedLinksAreNotFollowed()
    {
        const QString home = freshHome(QStringLiteral("links"));
        const QString folder = home + QStringLiteral("/.local/share/lingbo");
        const QString victims = at("victims");
        put(victims + QStringLiteral("/secret.txt"), "keep me\n");
        QVERIFY(QDir().mkpath(victims + QStringLiteral("/folder")));
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/参赛输入法")));
        // Four planted links: to an existing file at a sample path, to a folder at 自带文本, to
        // nothing at another sample path, and to nothing at the seed record.
        QVERIFY(QFile::link(victims + QStringLiteral("/secret.txt"),
                            folder + QStringLiteral("/参赛输入法/五笔86.txt")));
        QVERIFY(
            QFile::link(victims + QStringLiteral("/folder"), folder + QStringLiteral("/自带文本")));
        QVERIFY(QFile::link(victims + QStringLiteral("/missing.txt"),
                            folder + QStringLiteral("/参赛输入法/仓颉五代.txt")));
        QVERIFY(QFile::link(victims + QStringLiteral("/record"),
                            folder + QLatin1Char('/') + QString::fromLatin1(kSeedRecord)));

        const DataPlaceChoice c = chooseDataPlace(installed(home, at("homes")));
        QCOMPARE(int(c.place), int(DataPlace::UserFolder));
        QCOMPARE(readAll(victims + QStringLiteral("/secret.txt")), QByteArray("keep me\n"));
        // Dangling links are not written through, so their targets never come into being.
        QVERIFY(!QFile::exists(victims + QStringLiteral("/missing.txt")));
        QVERIFY(!QFile::exists(victims + QStringLiteral("/record")));
        QVERIFY(filesBelow(victims + QStringLiteral("/folder")).isEmpty());
        // The links are left in place, not replaced with copies.
        QVERIFY(QFileInfo(folder + QStringLiteral("/参赛输入法/五笔86.txt")).isSymLink());
        QVERIFY(QFileInfo(folder + QStringLiteral("/参赛输入法/仓颉五代.txt")).isSymLink());
        // The folder link is reported in the notes.
        QVERIFY(c.notes.join('\n').contains(QStringLiteral("自带文本: a symbolic link")));
        // Everything not in the links' way arrived.
        QCOMPARE(readAll(folder + QStringLiteral("/参赛输入法/符号文件/符号文件.txt")),
                 readAll(m_share + QStringLiteral("/参赛输入法/符号文件/符号文件.txt")));
        QVERIFY(QFile::exists(folder + QStringLiteral("/CONFIG/settings.ini")));
    }

    // A folder that cannot be made: the program works read-only from the installed
    // data and says why, in the window's words and on standard error.
    void unmakeableFolderFallsBackToShare_data()
    {
        // blocker is a path under the home where a file is put to block the folder. An empty
        // blocker means the home itself is made read-only. error is the errno expected in the
        // choice.
        QTest::addColumn<QString>("blocker");
        QTest::addColumn<int>("error");
        QTest::newRow("file where .local is") << ".local" << int(ENOTDIR);
        QTest::newRow("file where the folder is") << ".local/share/lingbo" << int(ENOTDIR);
        QTest::newRow("read-only home") << "" << int(EACCES);
    }
    void unmakeableFolderFallsBackToShare()
    {
        QFETCH(QString, blocker);
        QFETCH(int, error);
        const QString home = freshHome(QStringLiteral("blocked-") + QTest::currentDataTag());
        if (blocker.isEmpty()) {
            // root ignores the missing write permission, so this case cannot fail for it.
            if (::geteuid() == 0)
                QSKIP("root writes into a read-only folder all the same");
            QVERIFY(QFile::setPermissions(home, QFile::ReadOwner | QFile::ExeOwner));
        } else {
            put(home + QLatin1Char('/') + blocker, "in the way\n");
        }
        const DataPlaceChoice c = chooseDataPlace(installed(home, at("homes")));
        // Write permission is restored before any check can end the case early, so the temporary
        // folder can still be removed.
        QFile::setPermissions(home, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(int(c.place), int(DataPlace::ReadOnlyShare));
        QCOMPARE(c.folder, m_share);
        QCOMPARE(c.error, error);
        const QString warning = dataPlaceWarning(c, QStringLiteral("lingbo-cli"));
        // The warning starts with the program name and the folder that could not be made, then the
        // reason in brackets.
        QVERIFY(warning.startsWith(QStringLiteral("lingbo-cli: cannot make the data folder ") +
                                   home + QStringLiteral("/.local/share/lingbo (")));
        QVERIFY(warning.endsWith(QStringLiteral("working read-only from ") + m_share +
                                 QStringLiteral(", nothing is saved\n")));
        const QString message = dataPlaceMessage(c);
        QVERIFY(message.startsWith(QStringLiteral("无法建立数据文件夹 ") + home));
        // The message's wording follows the errno: one phrase for EACCES, another for a file in
        // the way.
        QVERIFY(message.contains(error == EACCES ? QStringLiteral("没有写入权限")
                                                 : QStringLiteral("路径上已有同名文件")));
        QVERIFY(message.contains(m_share));
        if (!blocker.isEmpty())
            QCOMPARE(readAll(home + QLatin1Char('/') + blocker), QByteArray("in the way\n"));

        // Nothing is written into the installed data, even by one who could.
        const QByteArray before = readAll(m_share + QStringLiteral("/CONFIG/settings.ini"));
        useDataPlace(c, false);
        // The settings path leads into the share folder, yet saving there must not change it.
        QCOMPARE(settingsFilePath(), m_share + QStringLiteral("/CONFIG/settings.ini"));
        saveSettings();
        // Resetting the data root and the read-only flag keeps this state out of the later cases.
        setDataRoot(QString());
        setDataReadOnly(false);
        QCOMPARE(readAll(m_share + QStringLiteral("/CONFIG/settings.ini")), before);
    }

    void noHomeFallsBackToShare()
    {
        // Without a home the program falls back to the share folder, and the message names HOME.
        const DataPlaceChoice c = chooseDataPlace(installed(QString(), at("homes")));
        QCOMPARE(int(c.place), int(DataPlace::ReadOnlyShare));
        QVERIFY(dataPlaceMessage(c).contains(QStringLiteral("HOME")));
    }

    // Once chosen, the default paths lead into the folder, and the listings with them.
    void chosenFolderLeadsThePaths()
    {
        const QString home = freshHome(QStringLiteral("paths"));
        const DataPlaceChoice c = chooseDataPlace(installed(home, at("homes")));
        useDataPlace(c, false);
        const QString folder = home + QStringLiteral("/.local/share/lingbo");
        // A contestant name maps to its .txt file inside the chosen folder's contestant folder.
        QCOMPARE(contestantPath(QStringLiteral("五笔86")),
                 folder + QStringLiteral("/参赛输入法/五笔86.txt"));
        QCOMPARE(symbolFilePath(), folder + QStringLiteral("/参赛输入法/符号文件/符号文件.txt"));
        // Only the .txt files directly in the contestant folder are listed, without the suffix.
        // The 符号文件 subfolder is not among them.
        QCOMPARE(programFolderNames(kContestantFolder),
                 (QStringList{QStringLiteral("五笔86"), QStringLiteral("仓颉五代")}));
        // Choosing and using the folder leaves the working directory as it was.
        QCOMPARE(QDir::currentPath(), QDir(QStringLiteral(".")).absolutePath());
        // The data root is cleared so that later cases start from the defaults.
        setDataRoot(QString());
    }
};

QTEST_GUILESS_MAIN(TestUserData)
#include "testuserdata.moc"

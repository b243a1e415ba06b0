// The league window on the offscreen platform: races off the GUI thread, ranks in a
// sortable table, copies and saves its rows.
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QHeaderView>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include "analysis/chartview.h"
#include "analysis/leaguewindow.h"
#include "gui/menuhelper.h"
#include "gui/modalhelper.h"
#include "league/leaguereport.h"
#include "mainwindow/velmo.h"
#include "settings/appsettings.h"

using lingbo::appSettings;
using lingbo::test::runEntry;

namespace
{

} // namespace

// Each test gets a new temporary program folder, a cleared settings object and its own league
// window.
class TestLeagueWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Kept so that `cleanup` can return to the directory the tests started in.
    QString m_oldCurrent;
    QPointer<LeagueWindow> m_window;

    // Parent folders are made first, because the paths nest, as in `参赛输入法/符号文件`. A failed open
    // stops only this helper.
    void write(const QString &rel, const QByteArray &bytes)
    {
        const QString path = m_dir->filePath(rel);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // These helpers return null for a name the window lacks.
    QPushButton *button(const char *name) { return m_window->findChild<QPushButton *>(name); }
    QTableWidget *table() { return m_window->findChild<QTableWidget *>("table"); }
    QComboBox *combo(const char *name) { return m_window->findChild<QComboBox *>(name); }

    // The window takes a function that yields the article. Here it always returns the same text,
    // and an empty text stands for no article.
    void open(const QString &article)
    {
        m_window = new LeagueWindow([article] { return article; });
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }
    // A short league may already have ended during the click, so either it is still running or the
    // end signal has arrived. After that, up to 20 s are allowed for it to finish.
    void race()
    {
        QSignalSpy ended(m_window.data(), &LeagueWindow::leagueEnded);
        button("start")->click();
        QVERIFY(m_window->isRunning() || ended.count() == 1);
        QVERIFY(ended.count() == 1 || ended.wait(20000));
        QVERIFY(!m_window->isRunning());
    }
    // Collects the text of column `c`, top row first, in the table's current sort order.
    QStringList column(int c)
    {
        QStringList cells;
        for (int row = 0; row < table()->rowCount(); ++row)
            cells << table()->item(row, c)->text();
        return cells;
    }

private slots:
    // The program folder comes from `LINGBO_PROGRAM_DIR`, and the current directory also points at
    // the temporary folder. Both are undone in `cleanup`.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        qputenv("LINGBO_PROGRAM_DIR", QFile::encodeName(m_dir->path()));
        m_oldCurrent = QDir::currentPath();
        QDir::setCurrent(m_dir->path());
        appSettings() = lingbo::AppSettings();
        // `词` types 中国 as one word, while `单字` types single characters and lacks 好.
        write(QStringLiteral("参赛输入法/词.txt"), "中国\tzg_\n人\tr_\n好\th_\n");
        write(QStringLiteral("参赛输入法/单字.txt"), "中\tz\n国\tg\n人\tr\n");
        // The length is given because the leading zero byte would otherwise end the data at once.
        // These bytes make up the 坏 table that is listed as not a text file.
        write(QStringLiteral("参赛输入法/坏.txt"), QByteArray("\0\1\t\n", 4));
        write(QStringLiteral("参赛输入法/符号文件/符号文件.txt"), "，\t,\n");
        write(QStringLiteral("自带文本/甲.txt"), "中国人，好\n");
        write(QStringLiteral("自带文本/乙.txt"), "人人\n");
    }
    // The window is deleted before the folder it reads from is removed. Deleting a null `QPointer`
    // does nothing.
    void cleanup()
    {
        delete m_window;
        QDir::setCurrent(m_oldCurrent);
        qunsetenv("LINGBO_PROGRAM_DIR");
        m_dir.reset();
    }

    // 更多分析 → 联赛 opens the window, in the program's chrome, on the article box.
    void opensFromTheMainWindow()
    {
        appSettings().Lz = QStringLiteral("词");
        appSettings().Lk = QStringLiteral("单字");
        velmo w;
        w.show();
        w.findChild<QTextEdit *>("txt1")->setPlainText(QStringLiteral("中国 人\n好"));
        runEntry(w.findChild<QLabel *>("zslabel"), QStringLiteral("联赛"));
        for (QWidget *top : QApplication::topLevelWidgets()) {
            // Only a visible league window is taken.
            if (auto *l = qobject_cast<LeagueWindow *>(top); l && l->isVisible())
                m_window = l;
        }
        QVERIFY(m_window);
        QCOMPARE(m_window->property("Form").toBool(), true);
        QVERIFY(m_window->windowFlags() & Qt::FramelessWindowHint);
        // The article is the one the main window shows when 开赛 is pressed.
        w.findChild<QTextEdit *>("txt1")->setPlainText(QStringLiteral("人人\n中国"));
        race();
        // The article is read when the race starts, so this is the new text. Its line break is
        // dropped from the name: 人人中国, 4 characters.
        QCOMPARE(combo("ranking")->itemText(1), QStringLiteral("当前赛文“人人中国”（4字）"));
        QCOMPARE(column(1), (QStringList{"单字", "词", "坏"}));
        // Asked for again, the same window comes up; none is stacked on it.
        runEntry(w.findChild<QLabel *>("zslabel"), QStringLiteral("联赛"));
        // Each visible league window adds one, the `bool` counting as 0 or 1.
        int shown = 0;
        for (QWidget *top : QApplication::topLevelWidgets())
            shown += qobject_cast<LeagueWindow *>(top) && top->isVisible();
        QCOMPARE(shown, 1);
        // It closes with the main window.
        w.close();
        QTRY_VERIFY(m_window.isNull());
    }

    // A league cut short ranks nothing: its tables raced different articles.
    void cancelledLeagueRanksNothing()
    {
        // Enough races that the worker cannot be through them before 取消.
        QString article;
        // 4000 × 4 characters gives 16,000 characters per article, over 60 articles.
        for (int i = 0; i < 4000; ++i)
            article += QStringLiteral("中国人好");
        for (int i = 0; i < 60; ++i)
            write(QStringLiteral("自带文本/长%1.txt").arg(i), article.toUtf8());
        open(QString());
        // Index 1 of `scope` races every article in `自带文本`.
        combo("scope")->setCurrentIndex(1);
        QSignalSpy ended(m_window.data(), &LeagueWindow::leagueEnded);
        button("start")->click();
        // The cancel comes in the same event-loop turn as the start.
        button("cancel")->click();
        QVERIFY(ended.count() == 1 || ended.wait(60000));
        QVERIFY(m_window->outcome().cancelled);
        QCOMPARE(table()->rowCount(), 0);
        QVERIFY(!button("copy")->isEnabled());
        QVERIFY(!button("save")->isEnabled());
        QCOMPARE(m_window->findChild<QLabel *>("note")->text(),
                 QStringLiteral("已取消：联赛没有比完，不排名。"));
    }

    void currentArticleRanked()
    {
        open(QStringLiteral("中国人好"));
        race();
        QCOMPARE(combo("ranking")->count(), 2);
        QCOMPARE(combo("ranking")->itemText(1), QStringLiteral("当前赛文“中国人好”（4字）"));
        QCOMPARE(table()->rowCount(), 3);
        // 单字 drops 好 and still comes first: its place is marked.
        QCOMPARE(column(0), (QStringList{"1*", "2", "-"}));
        QCOMPARE(column(1), (QStringList{"单字", "词", "坏"}));
        // The last column gives the reason a row is unranked.
        QCOMPARE(column(10).last(), QStringLiteral("非文本文件"));
        QCOMPARE(m_window->findChild<QLabel *>("note")->text(), lingbo::leagueMissingNote());
        QVERIFY(button("copy")->isEnabled());
        QVERIFY(!button("cancel")->isEnabled());
        // The chart shows the ranked rows, each bar labelled with its speed as the table
        // writes it.
        auto *chart = m_window->findChild<ChartView *>("chart");
        QCOMPARE(chart->charts().size(), 1);
        // Only the two ranked rows are charted, and the one with missing characters is labelled
        // so.
        QCOMPARE(chart->charts()[0].categories, (QStringList{"单字（缺字）", "词"}));
        QCOMPARE(lingbo::barLabel(chart->charts()[0], 0, 1), table()->item(1, 2)->text());
    }

    void allArticlesAndSorting()
    {
        open(QString());
        combo("scope")->setCurrentIndex(1);
        race();
        // 总排名 plus one entry per article.
        QCOMPARE(combo("ranking")->count(), 3); // 总排名, 乙, 甲 as the selector lists them
        combo("ranking")->setCurrentIndex(2);
        QCOMPARE(combo("ranking")->currentText(), QStringLiteral("甲（5字）"));
        // 3 tables × 2 articles gives 6 results.
        QCOMPARE(m_window->outcome().results.size(), 6);
        // Sorted by speed, lowest first; the unranked row has none and goes first.
        table()->sortByColumn(2, Qt::AscendingOrder);
        QCOMPARE(column(1), (QStringList{"坏", "词", "单字"}));
        // Sorting by column 0 puts the ranks back in order, with `-` last.
        table()->sortByColumn(0, Qt::AscendingOrder);
        QCOMPARE(column(1), (QStringList{"单字", "词", "坏"}));
    }

    void limitAddsItsColumns()
    {
        open(QStringLiteral("中国人好"));
        // The box is checked before the race, so the outcome carries the theoretical figures.
        m_window->findChild<QCheckBox *>("limit")->setChecked(true);
        race();
        QVERIFY(m_window->outcome().withLimit);
        QCOMPARE(table()->columnCount(), lingbo::leagueColumns(true).size());
        QCOMPARE(table()->horizontalHeaderItem(4)->text(), QStringLiteral("理论码长"));
        // 词 types 中国 zg_ 人 r_ 好 h_ (7 keys); 中国人好 at best zg_r_h_ too.
        QCOMPARE(column(1).at(1), QStringLiteral("词"));
        // 7 keys over 4 characters gives 1.75.
        QCOMPARE(column(4).at(1), QStringLiteral("1.75"));
        QVERIFY(m_window->shownRowsText().startsWith(
            lingbo::leagueColumns(true).join(QLatin1Char('\t'))));
    }

    void copiesShownRows()
    {
        open(QStringLiteral("人人"));
        race();
        // Clearing first means a clipboard left over from an earlier test cannot pass the
        // comparison.
        QApplication::clipboard()->clear();
        button("copy")->click();
        const QString text = QApplication::clipboard()->text();
        QCOMPARE(text, m_window->shownRowsText());
        const QStringList lines = text.split(QLatin1Char('\n'));
        QCOMPARE(lines.at(0), lingbo::leagueColumns().join(QLatin1Char('\t')));
        QVERIFY(lines.at(1).startsWith(QStringLiteral("1\t单字\t600.00\t")));
    }

    void savesCsv()
    {
        open(QStringLiteral("人人"));
        race();
        const QString path = m_dir->filePath(QStringLiteral("联赛.csv"));
        QVERIFY(m_window->saveCsv(path));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The file begins with the UTF-8 byte order mark. The 3 bytes after it start the CSV text.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        QCOMPARE(QString::fromUtf8(bytes.mid(3)),
                 lingbo::leagueText(m_window->outcome(), lingbo::LeagueFormat::Csv));
        // The folder `无` does not exist, so saving must fail.
        QVERIFY(!m_window->saveCsv(m_dir->filePath(QStringLiteral("无/联赛.csv"))));
    }

    void emptyArticleRefused()
    {
        open(QString());
        // The answer is set up before the click that opens the message box.
        auto seen = lingbo::test::answerNextModal(true);
        button("start")->click();
        QCOMPARE(seen->text, QStringLiteral("赛文不能为空！"));
        QVERIFY(!m_window->isRunning());
    }

    // Closing while a league runs waits for the races in flight, then goes.
    void closesWhileRunning()
    {
        open(QString());
        combo("scope")->setCurrentIndex(1);
        button("start")->click();
        // While the league is still running, cancel must be enabled.
        QVERIFY(button("cancel")->isEnabled() || !m_window->isRunning());
        button("cancel")->click();
        // The window is deleted directly, with no close first, while its races may still be in
        // flight.
        delete m_window;
        QVERIFY(m_window.isNull());
    }
};

QTEST_MAIN(TestLeagueWindow)
#include "testleaguewindow.moc"

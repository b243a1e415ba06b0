// The context menu and every command of the main window: the menu's structure,
// the guards, and the result boxes after a race on small tables (compared with
// the core functions that compute them).
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTextEdit>

#include "fixture.h"
#include "gui/menuhelper.h"
#include "mainwindow/helptexts.h"
#include "mainwindow/velmo.h"
#include "race/report.h"
#include "text/textdecode.h"
#include "tools/frequency.h"
#include "tools/tablestats.h"
#include "views/detailviews.h"
#include "views/fingering.h"
#include "views/keyusage.h"
#include "views/otherstats.h"

using namespace lingbo;
using namespace lingbo::testing;

namespace
{

// One menu as it was shown: entry texts, submenus by title, checked entries.
struct MenuShape {
    // Texts of the top menu's actions in order, with every separator replaced by the marker
    // "<separator>" so the compared list also shows where the menu is split into groups.
    QStringList entries;
    // Entry list of each submenu, keyed by the submenu's title; a submenu at any depth is stored
    // here, and QMap::insert keeps only the last of two submenus with the same title.
    QMap<QString, QStringList> submenus;
    // Texts of the checked actions from the top menu and all its submenus, in the order the
    // depth-first walk meets them.
    QStringList checked;
};

// Walks the menu depth first: a submenu is described before the parent stores its own list, and
// only the outermost call (top true) fills shape.entries, while every nested call adds one list to
// shape.submenus.
void describe(QMenu *menu, MenuShape &shape, bool top)
{
    QStringList texts;
    for (QAction *a : menu->actions()) {
        texts << a->text();
        // The text was already appended, so the separator marker replaces that last element rather
        // than adding a second one.
        if (a->isSeparator())
            texts.last() = QStringLiteral("<separator>");
        // The real text is kept here, not the separator marker, so a checked entry is named by its
        // label.
        if (a->isChecked())
            shape.checked << a->text();
        // Recursing with top false stores the submenu under its title instead of overwriting the
        // top-level entries.
        if (a->menu())
            describe(a->menu(), shape, false);
    }
    if (top)
        shape.entries = texts;
    else
        shape.submenus.insert(menu->title(), texts);
}

// Waits for the next popup menu, records it, triggers `entry` (if any) and closes it.
class PopupAnswer : public QObject
{
public:
    // The 10 ms timer fires only while events are processed, for example inside the nested loop of
    // a popup that blocks the sender; when a popup opens without blocking, the caller must spin
    // the event loop itself, as QTRY_VERIFY does.
    explicit PopupAnswer(QString entry = QString()) : m_entry(std::move(entry))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start();
    }
    // Stays false when no popup ever became active, which the callers check with QVERIFY.
    bool seen = false;
    MenuShape shape;

private:
    void poll()
    {
        // Each tick looks for the active popup; ticks that find none leave the timer running and
        // try again.
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // Stopping first means only the first popup found is recorded and acted on, even if the
        // triggered command opens another.
        m_timer.stop();
        seen = true;
        describe(menu, shape, true);
        // The entry is triggered while the menu still exists; a text that matches no entry is
        // silently skipped, so the popup still counts as seen.
        if (!m_entry.isEmpty())
            if (QAction *a = lingbo::test::findEntry(menu, m_entry))
                a->trigger();
        // Closing the menu ends its nested loop, which lets the sender of the context-menu event
        // return.
        menu->close();
    }

    QString m_entry;
    QTimer m_timer;
};

// Sends a synthetic mouse context-menu event straight to the widget, so its own handler runs
// without a real click; the global position is mapped from the same local point.
void rightClick(QWidget *on)
{
    const QPoint local(5, 5);
    QContextMenuEvent e(QContextMenuEvent::Mouse, local, on->mapToGlobal(local));
    QApplication::sendEvent(on, &e);
}

} // namespace

// Each test gets a new window over a shared program folder, opens the context menu through the
// word-count label and compares the boxes with the core functions fed the window's own tallies.
class TestCommands : public QObject
{
    Q_OBJECT

private:
    // Made once in initTestCase and shared by all tests, so any file a test writes there stays for
    // later tests unless that test removes it.
    std::unique_ptr<ProgramFolder> m_folder;
    // Recreated in init after the settings are reset and destroyed in cleanup, so no window state
    // leaks between tests.
    std::unique_ptr<velmo> m_w;

    // qFatal ends the whole run instead of failing one test, because every later step would
    // dereference the null pointer.
    template <class T> T *child(const char *name)
    {
        T *found = m_w->findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no widget %s", name);
        return found;
    }
    // The champion's results live in txt2 and the challenger's in txt3.
    QString box(Side side)
    {
        return child<QTextEdit>(side == Side::Champion ? "txt2" : "txt3")->toPlainText();
    }
    // What the box shows once a text went through the same plain/rich detection.
    static QString shown(const QString &text)
    {
        QTextEdit e;
        e.setText(text);
        return e.toPlainText();
    }
    // The answerer must exist before the click, because the closing box is modal and the click
    // returns only after it is answered; btnCancel leaves the clipboard alone.
    void race(const QString &article)
    {
        child<QTextEdit>("txt1")->setPlainText(article);
        ModalAnswer answer("btnCancel");
        QTest::mouseClick(child<QPushButton>("run"), Qt::LeftButton);
        QVERIFY(answer.answered);
    }
    // Runs a command from the menu, answering the boxes it opens.
    void runEntry(const QString &entry)
    {
        // Right-clicking the word-count label pops up the window's command menu, and PopupAnswer
        // triggers the entry while that menu is open.
        PopupAnswer popup(entry);
        rightClick(child<QLabel>("zslabel"));
        QVERIFY(popup.seen);
    }
    // The guard box of a command that needs a race first.
    QString refusal(const QString &entry)
    {
        // Refusal boxes are acknowledged with btnOk; when no box appeared, the "<no box>" marker
        // makes the comparison fail with a readable value.
        ModalAnswer answer("btnOk");
        runEntry(entry);
        return answer.answered ? answer.text : QStringLiteral("<no box>");
    }

private slots:
    // Writes three files into the stats folder: two with content and one empty file whose name
    // ends in ".txt.txt", used to check how menu names are derived from file names.
    void initTestCase()
    {
        initGuiResources();
        installToolkitTranslation();
        m_folder = std::make_unique<ProgramFolder>();
        writeUtf8(m_folder->path() + "/其余统计/beta.txt",
                  QStringLiteral("擂主=是\n完全匹配=否\n_\n"));
        writeUtf8(m_folder->path() + "/其余统计/Alpha.txt",
                  QStringLiteral("擂客=是\n完全匹配=是\nr\n"));
        writeUtf8(m_folder->path() + "/其余统计/gamma.txt.txt", QString());
    }

    void init()
    {
        // Settings go back to their defaults before each window is built, since the window reads
        // them while it is constructed.
        freshSettings();
        m_w = std::make_unique<velmo>();
    }

    void cleanup() { m_w.reset(); }

    // Covers the whole command menu, top-level entries and every submenu, with their exact texts.
    void menuStructure()
    {
        // Style "dev" is the value the blue-named skin entry stores (see skinSwitchesAndPersists
        // in the main-window tests), so that entry must be the checked one.
        appSettings().Style = QStringLiteral("dev");
        PopupAnswer popup;
        rightClick(child<QLabel>("zslabel"));
        QVERIFY(popup.seen);
        const MenuShape &m = popup.shape;
        // A title ending in a tab is part of the text, so the submenu map is looked up with the
        // same trailing tab.
        QCOMPARE(m.entries,
                 QStringList({"设置", "赛码格式转换", "风格样式\t", "文章处理\t", "码表统计",
                              "编码统计", "指法统计", "其余统计\t", "帮助\t", "更多分析\t"}));
        QCOMPARE(m.submenus.value("风格样式\t"),
                 QStringList(
                     {"\t白色", "\t银白色", "\t黑色", "\t灰黑色", "\t蓝色", "\t淡蓝色", "\t灰色"}));
        QCOMPARE(m.submenus.value("文章处理\t"),
                 QStringList({"乱序", "字频统计(全文)", "字频统计(汉字)", "按字频排序(全文)",
                              "按字频排序(汉字)"}));
        QCOMPARE(m.submenus.value("编码统计"), QStringList({"全部编码", "字母"}));
        // Entries are the file names with one ".txt" removed, so "gamma.txt.txt" is listed as
        // gamma.
        QCOMPARE(m.submenus.value("其余统计\t"), QStringList({"Alpha", "beta", "gamma"}));
        QCOMPARE(m.submenus.value("帮助\t"), QStringList({"赞助作者", "下载地址", "关于"}));
        // The analyses beyond the race come after every command of the original menu.
        QCOMPARE(m.submenus.value("更多分析\t"),
                 QStringList({"理论极限", "击键统计", "联赛", "码表评测", "战报…"}));
        QCOMPARE(m.checked, QStringList({"\t蓝色"}));
    }

    // The style is matched exactly: "White" with a capital letter checks no entry, while the
    // lowercase names pick their entries.
    void checkedSkin_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QStringList>("checked");
        QTest::newRow("blue") << "blue" << QStringList{"\t淡蓝色"};
        QTest::newRow("brown") << "brown" << QStringList{"\t灰黑色"};
        QTest::newRow("capital W") << "White" << QStringList{};
    }

    void checkedSkin()
    {
        QFETCH(QString, style);
        QFETCH(QStringList, checked);
        appSettings().Style = style;
        PopupAnswer popup;
        // The menu also opens when the window itself, not just the label, gets the context-menu
        // event.
        rightClick(m_w.get());
        QVERIFY(popup.seen);
        QCOMPARE(popup.shape.checked, checked);
    }

    void skinEntrySwitchesSkin()
    {
        runEntry(QStringLiteral("\t黑色"));
        QCOMPARE(appSettings().Style, QStringLiteral("black"));
        // The style sheet is application-wide; only its first line is checked here, which carries
        // the page colour.
        QVERIFY(qApp->styleSheet().startsWith(QStringLiteral("QPalette{background:#F0F0F0;}")));
        AppSettings stored;
        QVERIFY(readSettingsFile(settingsFilePath(), stored));
        QCOMPARE(stored.Style, QStringLiteral("black"));
        // Destroying the window leaves qApp's style sheet in place, so the test restores the
        // silvery skin for the tests that follow.
        applySkin(QStringLiteral("silvery"));
    }

    void textBoxShowsItsOwnMenu()
    {
        PopupAnswer popup;
        // A QTextEdit takes its context-menu events on its viewport, so the event is sent there to
        // reach the text box's own menu.
        rightClick(child<QTextEdit>("txt1")->viewport());
        QTRY_VERIFY(popup.seen); // the text box pops its menu up without waiting
        // Proves the text box shows the standard edit menu and not the window's command menu.
        QVERIFY(!popup.shape.entries.contains(QStringLiteral("设置")));
        // Entries are joined before searching, because the standard entries also carry mnemonics
        // and shortcut text around the translated word installed in initTestCase.
        QVERIFY(popup.shape.entries.join('|').contains(QStringLiteral("粘贴")));
    }

    // Without a race the code-based commands all give one refusal text, and without article text
    // the article commands give the other; each row names a menu entry and the refusal expected.
    void guards_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("message");
        const QString codes = QStringLiteral("编码区编码不能为空！");
        const QString article = QStringLiteral("赛文不能为空！");
        QTest::newRow("全部编码") << "全部编码" << codes;
        QTest::newRow("字母") << "字母" << codes;
        QTest::newRow("指法统计") << "指法统计" << codes;
        QTest::newRow("其余统计") << "beta" << codes;
        QTest::newRow("乱序") << "乱序" << article;
        QTest::newRow("字频统计") << "字频统计(全文)" << article;
        QTest::newRow("按字频排序") << "按字频排序(汉字)" << article;
    }

    void guards()
    {
        QFETCH(QString, entry);
        QFETCH(QString, message);
        QCOMPARE(refusal(entry), message);
        // The run button still shows its idle label, so a refused command starts nothing.
        QCOMPARE(child<QPushButton>("run")->text(), QStringLiteral("开赛"));
    }

    // The button that shows all codes refuses with the same text as the menu entries when no race
    // has run.
    void allCodesButtonGuard()
    {
        ModalAnswer answer("btnOk");
        QTest::mouseClick(child<QPushButton>("lkzcp"), Qt::LeftButton);
        QCOMPARE(answer.text, QStringLiteral("编码区编码不能为空！"));
    }

    // Each row pairs a button's object name with the side whose box it fills and the Detail kind
    // the box should show.
    void detailButtons_data()
    {
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("detail");
        // The columns are int because the enums are stored in the test table as plain numbers and
        // cast back in the test.
        const int z = int(Side::Champion), k = int(Side::Challenger);
        QTest::newRow("zjsb") << QByteArray("zjsb") << z << int(Detail::Keys);
        QTest::newRow("kfhb") << QByteArray("kfhb") << k << int(Detail::NonHanzi);
        QTest::newRow("zqzb") << QByteArray("zqzb") << z << int(Detail::Missing);
        QTest::newRow("zxcb") << QByteArray("zxcb") << z << int(Detail::Selections);
        QTest::newRow("kdcb") << QByteArray("kdcb") << k << int(Detail::Words);
        QTest::newRow("zdcb") << QByteArray("zdcb") << z << int(Detail::Words);
        QTest::newRow("kyjb") << QByteArray("kyjb") << k << int(Detail::Codes1);
        QTest::newRow("zejb") << QByteArray("zejb") << z << int(Detail::Codes2);
        QTest::newRow("zsjb") << QByteArray("zsjb") << z << int(Detail::Codes3);
        QTest::newRow("ksijb") << QByteArray("ksijb") << k << int(Detail::Codes4);
        QTest::newRow("zwjb") << QByteArray("zwjb") << z << int(Detail::Codes5);
        QTest::newRow("kqyb") << QByteArray("kqyb") << k << int(Detail::CodesOther);
        QTest::newRow("lzzcp") << QByteArray("lzzcp") << z << int(Detail::AllCodes);
    }

    void detailButtons()
    {
        QFETCH(QByteArray, button);
        QFETCH(int, side);
        QFETCH(int, detail);
        // The article mixes Chinese characters, a Latin letter, a full-width comma and a repeated
        // character, so each detail kind has something to list.
        race(QStringLiteral("中国人x，中"));
        const Side s = Side(side);
        // The other side's box is recorded now, to check afterwards that the button changes only
        // its own side.
        const QString other = box(s == Side::Champion ? Side::Challenger : Side::Champion);
        QTest::mouseClick(child<QPushButton>(button.constData()), Qt::LeftButton);
        ReportSlots reports;
        // The expected view comes from the same tally and race-article length the window holds,
        // with fresh ReportSlots so nothing reported by the window is reused.
        const auto expected =
            detailView(Detail(detail), m_w->tally(s), m_w->raceArticle().size(), reports, s);
        // detailView can return nothing; the test requires a view for every button listed.
        QVERIFY(expected);
        QCOMPARE(box(s), shown(*expected));
        QCOMPARE(box(s == Side::Champion ? Side::Challenger : Side::Champion), other);
        QCOMPARE(child<QPushButton>("run")->text(), QStringLiteral("开赛"));
    }

    void keyUsage_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("全部编码") << "全部编码";
        QTest::newRow("字母") << "字母";
    }

    void keyUsage()
    {
        QFETCH(QString, entry);
        race(QStringLiteral("中国人人"));
        runEntry(entry);
        ReportSlots reports;
        // Both sides are computed in one call; the letters-only variant is chosen from the entry
        // text in the same way the window chooses it.
        const auto views = keyUsageViews(m_w->tally(Side::Champion), m_w->tally(Side::Challenger),
                                         isLettersEntry(entry), reports);
        QVERIFY(views);
        QCOMPARE(box(Side::Champion), shown(views->champion));
        QCOMPARE(box(Side::Challenger), shown(views->challenger));
        // Only the all-codes view contains the '_' character, so its presence tells the two
        // entries apart.
        QCOMPARE(box(Side::Champion).contains(QLatin1Char('_')),
                 entry == QStringLiteral("全部编码"));
    }

    void fingeringFromTheMenu()
    {
        race(QStringLiteral("中国人"));
        // Tallies are copied before the command runs so the last check can show that the command
        // leaves the stored fingering text unchanged.
        RaceTally z = m_w->tally(Side::Champion), k = m_w->tally(Side::Challenger);
        runEntry(QStringLiteral("指法统计"));
        ReportSlots reports;
        const auto views = runFingering(z, k, appSettings().Zjf, appSettings().Kjf, reports);
        QVERIFY(views);
        QCOMPARE(box(Side::Champion), shown(views->champion));
        QCOMPARE(box(Side::Challenger), shown(views->challenger));
        QCOMPARE(m_w->tally(Side::Champion).fingeringText, z.fingeringText);
    }

    void raceWithFingeringReportsIt()
    {
        appSettings().Zf = true;
        child<QTextEdit>("txt1")->setPlainText(QStringLiteral("中国人"));
        // btnOk makes the window copy the report to the clipboard, which the test then compares.
        ModalAnswer answer("btnOk");
        QTest::mouseClick(child<QPushButton>("run"), Qt::LeftButton);
        const RaceTally &z = m_w->tally(Side::Champion);
        QVERIFY(!z.fingeringText.isEmpty());
        QVERIFY(box(Side::Champion).startsWith(QStringLiteral("异手连击：")));
        // The expected report is rebuilt from both tallies for the three-character article, with
        // the last argument true on both lines so the fingering section is included.
        const QString expected =
            raceReport(reportLine(Side::Champion, QStringLiteral("甲"), 3, 10, z, true),
                       reportLine(Side::Challenger, QStringLiteral("乙"), 3, 10,
                                  m_w->tally(Side::Challenger), true));
        QCOMPARE(QApplication::clipboard()->text(), expected);
        // The fingering heading appears once per side, so exactly twice.
        QCOMPARE(expected.count(QStringLiteral("\n指法统计：\n")), 2);
    }

    void otherStatistics()
    {
        race(QStringLiteral("中国人人"));
        const QString challengerBefore = box(Side::Challenger);
        runEntry(QStringLiteral("beta"));
        QString text;
        // The expected view is computed from the same file text the command reads.
        QVERIFY(readTextFile(otherStatsPath(QStringLiteral("beta")), text));
        ReportSlots reports;
        const OtherStatsViews views =
            otherStatsViews(QStringLiteral("beta"), text, m_w->tally(Side::Champion),
                            m_w->tally(Side::Challenger), m_w->raceArticle().size(), reports);
        // For beta's content the view function returns a champion view only, so the challenger box
        // must stay as it was.
        QVERIFY(views.champion && !views.challenger);
        QCOMPARE(box(Side::Champion), shown(*views.champion));
        QVERIFY(box(Side::Champion).startsWith(QStringLiteral("beta：")));
        QCOMPARE(box(Side::Challenger), challengerBefore);
        // x.txt.txt is listed as x, and opening x.txt finds nothing: nothing changes.
        const QString championBefore = box(Side::Champion);
        runEntry(QStringLiteral("gamma"));
        // The gamma entry finds no file to open, so the champion box keeps its text and nothing
        // starts.
        QCOMPARE(box(Side::Champion), championBefore);
        QCOMPARE(child<QPushButton>("run")->text(), QStringLiteral("开赛"));
    }

    void frequencyReport_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("hanziOnly");
        QTest::addColumn<QByteArray>("button");
        // btnOk on the question box copies the report; btnCancel keeps the clipboard.
        QTest::newRow("全文 是") << "字频统计(全文)" << false << QByteArray("btnOk");
        QTest::newRow("汉字 否") << "字频统计(汉字)" << true << QByteArray("btnCancel");
    }

    void frequencyReport()
    {
        QFETCH(QString, entry);
        QFETCH(bool, hanziOnly);
        QFETCH(QByteArray, button);
        race(QStringLiteral("的的一x"));
        // A known clipboard value lets the cancelled row prove that nothing was copied.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        ModalAnswer answer(button.constData());
        runEntry(entry);
        // The report is computed from the article of the last race, with hanziOnly matching the
        // entry chosen.
        const QString report = coverageReport(m_w->raceArticle(), hanziOnly);
        QCOMPARE(answer.text, report);
        QCOMPARE(answer.title, QStringLiteral("是否将字频结果放入剪切板？"));
        QCOMPARE(QApplication::clipboard()->text(),
                 button == "btnOk" ? report : QStringLiteral("before"));
    }

    void sortByFrequency()
    {
        race(QStringLiteral("一的的一的x"));
        // The box is changed after the race to show that the command sorts the raced article, not
        // the box's current text.
        child<QTextEdit>("txt1")->setPlainText(QStringLiteral("edited after the race"));
        runEntry(QStringLiteral("按字频排序(汉字)"));
        // Hanzi-only sorting lists each character with its count, highest first: three of one
        // character, two of the other, and the Latin 'x' left out.
        QCOMPARE(child<QTextEdit>("txt1")->toPlainText(), QStringLiteral("的\t3\n一\t2\n"));
        QCOMPARE(child<QTextEdit>("txt1")->toPlainText(),
                 frequencySortText(m_w->raceArticle(), true));
        // article() strips all whitespace from the box, so the tab-and-newline listing reads back
        // as "的3一2".
        QCOMPARE(m_w->article(), QStringLiteral("的3一2"));
        QCOMPARE(child<QPushButton>("run")->text(), QStringLiteral("开赛"));
    }

    void shuffleKeepsTheCharacters()
    {
        // The text includes a newline, a space and a repeated character, so sorting both strings
        // checks that shuffling keeps every character, whitespace included, the same number of
        // times.
        const QString text = QStringLiteral("中国人\n的的一 x");
        child<QTextEdit>("txt1")->setPlainText(text);
        runEntry(QStringLiteral("乱序"));
        QString after = child<QTextEdit>("txt1")->toPlainText();
        QString before = text;
        std::sort(after.begin(), after.end());
        std::sort(before.begin(), before.end());
        QCOMPARE(after, before);
        QCOMPARE(child<QPushButton>("run")->text(), QStringLiteral("开赛"));
    }

    void tableStatistics()
    {
        // The challenger selector is set before the command, which then reports on both sides'
        // tables.
        child<QComboBox>("comboBox_3")->setCurrentText(QStringLiteral("乙"));
        runEntry(QStringLiteral("码表统计"));
        QCOMPARE(box(Side::Champion),
                 shown(tableStatsOfFile(QStringLiteral("参赛输入法/甲.txt")).report));
        QCOMPARE(box(Side::Challenger),
                 shown(tableStatsOfFile(QStringLiteral("参赛输入法/乙.txt")).report));
        // The champion table in the test folder has two code lines, and the report states that
        // count.
        QVERIFY(box(Side::Champion).contains(QStringLiteral("编码总行数：2行")));
    }

    void aboutBox()
    {
        ModalAnswer answer("btnOk");
        runEntry(QStringLiteral("关于"));
        QCOMPARE(answer.title, QStringLiteral("关于凌波键台"));
        QVERIFY(answer.text.startsWith(QStringLiteral("凌波键台v0.34 更新时间:2016-04-23\n")));
        // The about text must name the running Qt version as returned by qVersion().
        QVERIFY(answer.text.contains(QString::fromLatin1(qVersion())));
    }

    void downloadBox()
    {
        ModalAnswer answer("btnOk");
        runEntry(QStringLiteral("下载地址"));
        QCOMPARE(answer.title, QStringLiteral("下载地址"));
        // The box text is generated for the current date, the same input the window uses when it
        // opens the box.
        QCOMPARE(answer.text, downloadText(QDate::currentDate()));
    }

    // Each row pairs a date with the day count expected: zero on the reference day, one the next
    // day, and a negative count when the date is earlier.
    void downloadDays_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("days");
        QTest::newRow("release day") << QDate(2015, 9, 8) << "0";
        QTest::newRow("next day") << QDate(2015, 9, 9) << "1";
        QTest::newRow("clock set earlier") << QDate(2015, 9, 1) << "-7";
    }

    void downloadDays()
    {
        QFETCH(QDate, today);
        QFETCH(QString, days);
        const QString text = downloadText(today);
        // The count is checked inside its exact markup, so a sign or extra digits would fail the
        // match.
        QVERIFY(text.contains(QStringLiteral("<font color='red';><b>") + days +
                              QStringLiteral("</b></font>天")));
        QVERIFY(text.contains(QStringLiteral(">凌波键台</a>从2015/09/08至今已经更新")));
    }

    // btnOk on the first box opens a second box; btnCancel stops after the first, so only one
    // title is recorded.
    void sponsor_data()
    {
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("赞助") << QByteArray("btnOk")
                              << QStringList{"您的鼓励是作者最大的动力",
                                             "扫描二维码完成赞助(感谢支持！)"};
        QTest::newRow("取消") << QByteArray("btnCancel") << QStringList{"您的鼓励是作者最大的动力"};
    }

    void sponsor()
    {
        QFETCH(QByteArray, first);
        QFETCH(QStringList, titles);
        // The answers are used in turn: the first for the opening box and btnMenu_Close for the
        // second one, if it appears.
        ModalAnswer answer(
            QStringList{QString::fromLatin1(first), QStringLiteral("btnMenu_Close")});
        runEntry(QStringLiteral("赞助作者"));
        QCOMPARE(answer.titles, titles);
        QCOMPARE(answer.texts.first(), sponsorText());
    }

    void settingsWindowOpens()
    {
        // The settings window has no object name, so it is looked for among the visible top-level
        // widgets by class name.
        runEntry(QStringLiteral("设置"));
        QWidget *setting = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->inherits("Setting") && top->isVisible())
                setting = top;
        QVERIFY(setting);
        // Closing it stops the settings window from outliving the test.
        setting->close();
    }

    void convertedTableBecomesChampion()
    {
        // A new table file is written first, because the window refreshes its selectors from the
        // folder when infoRecv is called.
        writeUtf8(m_folder->path() + "/参赛输入法/丙.txt", QStringLiteral("人\tr\n"));
        m_w->infoRecv(QStringLiteral("丙"));
        // The champion list grows to three tables and selects the new one, while the challenger
        // selection stays as it was.
        QCOMPARE(child<QComboBox>("comboBox_2")->count(), 3);
        QCOMPARE(child<QComboBox>("comboBox_2")->currentText(), QStringLiteral("丙"));
        QCOMPARE(child<QComboBox>("comboBox_3")->currentText(), QStringLiteral("乙"));
        QCOMPARE(appSettings().Lz, QStringLiteral("丙"));
        QCOMPARE(child<QLabel>("lzlabel")->toolTip(), QStringLiteral("参赛输入法共3个"));
        race(QStringLiteral("人"));
        // The new table's single line maps the character to "r", so racing that character shows
        // exactly that code.
        QCOMPARE(box(Side::Champion), QStringLiteral("r"));
        // The folder is shared by every test, so the table is removed to keep the two-table
        // listing the other tests expect.
        QFile::remove(m_folder->path() + "/参赛输入法/丙.txt");
    }
};

// QTEST_MAIN builds the QApplication and runs every private slot, with init and cleanup around
// each test.
QTEST_MAIN(TestCommands)
#include "testcommands.moc"

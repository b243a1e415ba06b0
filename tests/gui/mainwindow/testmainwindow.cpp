// The main window: start-up, placement, article box, selectors, the race, chrome
// and skins, driven on the offscreen platform.
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QSettings>
#include <QTextEdit>

#include "awkwardfiles.h"
#include "chrome/dialogchrome.h"
#include "fixture.h"
#include "gui/menuhelper.h"
#include "mainwindow/velmo.h"
#include "race/report.h"

using namespace lingbo;
using namespace lingbo::testing;

class TestMainWindow : public QObject
{
    Q_OBJECT

private:
    // Shared by every test; files a test adds or rewrites must be put back by that test.
    std::unique_ptr<ProgramFolder> m_folder;

    // Static and given a window, because each test builds its own velmo on the stack.
    template <class T> static T *child(QWidget &w, const char *name)
    {
        T *found = w.findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("no widget %s", name);
        return found;
    }
    // Reads the text of one of the result fields by its object name.
    static QString field(velmo &w, const char *name) { return child<QLineEdit>(w, name)->text(); }

    // Types the article and races, answering the closing box with `button`.
    static QString race(velmo &w, const QString &article, const char *button = "btnCancel")
    {
        // The answerer is made before the click because the closing box is modal; when no box
        // appears the marker "<no box>" is returned instead of a message.
        child<QTextEdit>(w, "txt1")->setPlainText(article);
        ModalAnswer answer(button);
        QTest::mouseClick(child<QPushButton>(w, "run"), Qt::LeftButton);
        return answer.answered ? answer.text : QStringLiteral("<no box>");
    }

private slots:
    void initTestCase()
    {
        initGuiResources();
        m_folder = std::make_unique<ProgramFolder>();
    }

    // Settings are reset before each test, so the values each test sets take effect when its
    // window is constructed.
    void init() { freshSettings(); }

    // Starting a window writes the settings file with exactly the keys settingKeys() lists under
    // AppConfig; both lists are sorted so only their contents are compared.
    void startWritesAllSettingsOnce()
    {
        velmo w;
        QVERIFY(QFile::exists(settingsFilePath()));
        QSettings ini(settingsFilePath(), QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("AppConfig"));
        QStringList keys = ini.childKeys();
        QStringList expected = settingKeys();
        keys.sort();
        expected.sort();
        QCOMPARE(keys, expected);
        AppSettings stored;
        QVERIFY(readSettingsFile(settingsFilePath(), stored));
        QCOMPARE(stored.Jj, 10.0);
        QCOMPARE(stored.Lz, QStringLiteral("甲"));
        QCOMPARE(stored.Style, QStringLiteral("silvery"));
    }

    void zeroRateWritesNothing()
    {
        // With Jj at zero the window writes no settings file at all.
        appSettings().Jj = 0.0;
        velmo w;
        QVERIFY(!QFile::exists(settingsFilePath()));
    }

    void placement_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<QPoint>("expected");
        // Integer halves of the desktop width and the 849-pixel window width; on a desktop 1366
        // wide that is 683 - 424 = 259.
        const int centred = desktopSize().width() / 2 - 849 / 2;
        // (0, 0) counts as never saved and centres the window horizontally at the top, while a
        // nonzero y alone is kept as saved.
        QTest::newRow("unsaved: centred at the top") << 0 << 0 << QPoint(centred, 0);
        QTest::newRow("y only") << 0 << 5 << QPoint(0, 5);
        QTest::newRow("saved") << 120 << 80 << QPoint(120, 80);
        // A saved position whose title bar no screen shows is dropped.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QTest::newRow("off the desktop") << -3000 << 9000 << QPoint(centred, 0);
        // At y = -700 the window's top, and so its title bar, is above the screen, even though its
        // lower part shows.
        QTest::newRow("only the bottom on the screen") << 120 << -700 << QPoint(centred, 0);
        // At x = -849 the window's right edge sits at 0, so nothing of the title bar is on the
        // screen.
        QTest::newRow("left of the screen") << -849 << 80 << QPoint(centred, 0);
        // With 60 pixels of the title bar left on the screen, the saved position is kept.
        QTest::newRow("title bar's end on the screen")
            << screen.right() - 60 << 80 << QPoint(screen.right() - 60, 80);
    }

    void placement()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(QPoint, expected);
        appSettings().X = x;
        appSettings().Y = y;
        velmo w;
        QCOMPARE(w.pos(), expected);
        // The window opens at its fixed size, whatever position is chosen.
        QCOMPARE(w.size(), QSize(849, 728));
    }

    void articleCount_data()
    {
        QTest::addColumn<QString>("boxText");
        QTest::addColumn<QString>("article");
        QTest::newRow("inner whitespace") << "a b\n c"
                                          << "abc";
        // The ideographic space U+3000 is stripped like ASCII whitespace, leaving an empty
        // article.
        QTest::newRow("whitespace only") << QStringLiteral(" \t\n\u3000 ") << "";
        QTest::newRow("two lines of Chinese") << "中国\n人们"
                                              << "中国人们";
    }

    void articleCount()
    {
        QFETCH(QString, boxText);
        QFETCH(QString, article);
        velmo w;
        child<QTextEdit>(w, "txt1")->setPlainText(boxText);
        QCOMPARE(w.article(), article);
        // The label counts the characters left after stripping, so "中国\n人们" shows four.
        QCOMPARE(child<QLabel>(w, "zslabel")->text(),
                 QStringLiteral("字数:") + QString::number(article.size()));
    }

    void selectorsListTheFolders()
    {
        appSettings().Zd = QStringLiteral("短文");
        velmo w;
        auto *articles = child<QComboBox>(w, "zdwb");
        // The article folder in the test fixture holds two articles, and the saved name selects
        // one of them.
        QCOMPARE(articles->count(), 2);
        QCOMPARE(articles->currentText(), QStringLiteral("短文"));
        QCOMPARE(child<QLabel>(w, "zdlabel")->toolTip(), QStringLiteral("自带文本2个"));
        QCOMPARE(child<QLabel>(w, "lzlabel")->toolTip(), QStringLiteral("参赛输入法共2个"));
        QCOMPARE(child<QComboBox>(w, "comboBox_2")->currentText(), QStringLiteral("甲"));
        QCOMPARE(child<QComboBox>(w, "comboBox_3")->currentText(), QStringLiteral("乙"));
        // Not loaded at start; loaded and remembered when chosen.
        QVERIFY(w.article().isEmpty());
        const int other = articles->findText(QStringLiteral("长文"));
        // Emitting activated by name makes the window load the text as if the user had picked it,
        // without opening the popup.
        QMetaObject::invokeMethod(articles, "activated", Q_ARG(int, other));
        QCOMPARE(w.article(), QStringLiteral("人人"));
        QCOMPARE(appSettings().Zd, QStringLiteral("长文"));
    }

    void unknownBuiltInArticleSelectsNothing()
    {
        appSettings().Zd = QStringLiteral("没有这篇");
        velmo w;
        // A saved name that matches no article leaves the selector with no current index.
        QCOMPARE(child<QComboBox>(w, "zdwb")->currentIndex(), -1);
    }

    void raceFillsBothPanels()
    {
        velmo w;
        const QString verdict = race(w, QStringLiteral("中国人"));
        QCOMPARE(verdict, QStringLiteral("赛码结束！擂客:乙获胜！"));
        QCOMPARE(child<QPushButton>(w, "run")->text(), QStringLiteral("开赛"));
        // The champion types "中国" as one word and "人" alone: 3 + 2 = 5 keys for 3 characters, so
        // the code length is 5 / 3 = 1.67, and the word covers 2 of 3 characters, giving 66.67%.
        QCOMPARE(child<QTextEdit>(w, "txt2")->toPlainText(), QStringLiteral("zg_ r_"));
        QCOMPARE(field(w, "lzsd"), QStringLiteral("360.00"));
        QCOMPARE(field(w, "lzjs"), QStringLiteral("5"));
        QCOMPARE(field(w, "lzmc"), QStringLiteral("1.67"));
        QCOMPARE(field(w, "lzxc"), QStringLiteral("0"));
        QCOMPARE(field(w, "lzxcl"), QStringLiteral("0.00%"));
        QCOMPARE(field(w, "lzdc"), QStringLiteral("1"));
        QCOMPARE(field(w, "lzdcl"), QStringLiteral("66.67%"));
        QCOMPARE(field(w, "lzkg"), QStringLiteral("2"));
        QCOMPARE(field(w, "lzem"), QStringLiteral("1"));
        QCOMPARE(field(w, "lzsm"), QStringLiteral("1"));
        QCOMPARE(field(w, "lzym"), QStringLiteral("0"));
        QCOMPARE(field(w, "lzfh"), QStringLiteral("0"));
        QCOMPARE(field(w, "lzqz"), QStringLiteral("0"));
        // The challenger types each character separately with one key each, 3 keys in all, and
        // uses no words.
        QCOMPARE(child<QTextEdit>(w, "txt3")->toPlainText(), QStringLiteral("z g r"));
        QCOMPARE(field(w, "lksd"), QStringLiteral("600.00"));
        QCOMPARE(field(w, "lkjs"), QStringLiteral("3"));
        QCOMPARE(field(w, "lkym"), QStringLiteral("3"));
        QCOMPARE(field(w, "lkdcl"), QStringLiteral("0.00%"));
    }

    void sameTablesDraw()
    {
        appSettings().Lk = QStringLiteral("甲");
        velmo w;
        // With both sides on the same table the race ends in a draw.
        QCOMPARE(race(w, QStringLiteral("中国人")), QStringLiteral("赛码结束！平局！"));
    }

    // The window keeps the parsed table between races but reads the file every time.
    void tableEditedBetweenRacesCounts()
    {
        velmo w;
        race(w, QStringLiteral("中国人"));
        QCOMPARE(child<QTextEdit>(w, "txt2")->toPlainText(), QStringLiteral("zg_ r_"));
        // The rewrite changes only the word's code, so the second race showing it proves the file
        // is read again.
        writeUtf8(m_folder->path() + "/参赛输入法/甲.txt", QStringLiteral("中国\tzz_\n人\tr_\n"));
        race(w, QStringLiteral("中国人"));
        QCOMPARE(child<QTextEdit>(w, "txt2")->toPlainText(), QStringLiteral("zz_ r_"));
        // The original content is written back, since later tests rely on it.
        writeUtf8(m_folder->path() + "/参赛输入法/甲.txt", QStringLiteral("中国\tzg_\n人\tr_\n"));
    }

    // Every encoding and line end the command line reads, the window reads alike.
    void awkwardTablesRaceAlike_data()
    {
        QTest::addColumn<QString>("name");
        // Variant files are written while the data rows are built, one per encoding and line-end
        // form, each named after its variant.
        for (const test::AwkwardFile &f : test::awkwardVariants(test::awkwardTableText())) {
            const QString name = QStringLiteral("怪-") + QString::fromLatin1(f.name);
            QVERIFY(test::writeFile(m_folder->path() + "/参赛输入法/" + name + ".txt", f.bytes));
            QTest::newRow(f.name) << name;
        }
    }

    void awkwardTablesRaceAlike()
    {
        QFETCH(QString, name);
        appSettings().Lz = name;
        velmo w;
        race(w, test::awkwardArticleText());
        // Every variant must race the same way: six keys, nothing untyped, and the same typed
        // text.
        QCOMPARE(field(w, "lzjs"), QStringLiteral("6"));
        QCOMPARE(field(w, "lzqz"), QStringLiteral("0"));
        QCOMPARE(child<QTextEdit>(w, "txt2")->toPlainText(), QStringLiteral("bsr j gi"));
    }

    // A table that types nothing still races, and the closing message names it on a
    // line of its own, so it is never mistaken for a result.
    void unusableTablesAreNamed_data()
    {
        QTest::addColumn<QString>("champion");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "空" << QByteArray("\n\n")
                               << "赛码结束！擂客:乙获胜！\n擂主:空 空码表";
        QTest::newRow("binary") << "坏" << QByteArray("\0\x01\t\x02\n", 5)
                                << "赛码结束！擂客:乙获胜！\n擂主:坏 非文本文件";
        QTest::newRow("usable") << "甲" << QByteArray("中国\tzg_\n人\tr_\n")
                                << "赛码结束！擂客:乙获胜！";
    }

    void unusableTablesAreNamed()
    {
        QFETCH(QString, champion);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QVERIFY(test::writeFile(m_folder->path() + "/参赛输入法/" + champion + ".txt", bytes));
        appSettings().Lz = champion;
        velmo w;
        QCOMPARE(race(w, QStringLiteral("中国人")), message);
        // The usable row rewrites the champion's table with its standard content, so only the
        // extra files are removed.
        if (champion != QStringLiteral("甲"))
            QFile::remove(m_folder->path() + "/参赛输入法/" + champion + ".txt");
    }

    // Each analysis opens whole on the screen (the offscreen screen is smaller than a
    // 1366×768 laptop), closes with Escape, and all close with the main window.
    void analysisWindowsFitAndCloseWithTheMainWindow()
    {
        velmo w;
        w.show();
        race(w, QStringLiteral("中国人"));
        const QRect room = w.screen()->availableGeometry();
        // QPointer turns null once its window is deleted, which is how closing is detected.
        QList<QPointer<QWidget>> opened;
        for (const char *entry : {"理论极限", "击键统计", "联赛", "码表评测"}) {
            const QWidgetList before = QApplication::topLevelWidgets();
            test::runEntry(child<QLabel>(w, "zslabel"), QString::fromUtf8(entry));
            QWidget *window = nullptr;
            for (QWidget *top : QApplication::topLevelWidgets()) {
                // A new window is any visible top-level widget not present before the entry ran,
                // menus excluded.
                if (!before.contains(top) && top->isVisible() && !qobject_cast<QMenu *>(top))
                    window = top;
            }
            QVERIFY2(window, entry);
            // The whole frame, title bar included, must fit inside the screen's available area.
            QVERIFY2(room.contains(window->frameGeometry()), entry);
            opened << window;
        }
        // Making the window active sends the Escape key to it rather than to the main window.
        QApplication::setActiveWindow(opened.first());
        QTest::keyClick(opened.first(), Qt::Key_Escape);
        QTRY_VERIFY(opened.first().isNull());
        w.close();
        for (const QPointer<QWidget> &window : opened)
            QTRY_VERIFY(window.isNull());
    }

    void missingTableStillRaces()
    {
        appSettings().Lz = QStringLiteral("不存在");
        velmo w;
        QCOMPARE(race(w, QStringLiteral("中国人")),
                 QStringLiteral("赛码结束！擂客:乙获胜！\n擂主 无法读取"));
        // With no table all three characters count as untyped and the speed is zero.
        QCOMPARE(field(w, "lzqz"), QStringLiteral("3"));
        QCOMPARE(field(w, "lzsd"), QStringLiteral("0.00"));
    }

    void emptyArticleIsRefused()
    {
        velmo w;
        child<QTextEdit>(w, "txt1")->setPlainText(QStringLiteral(" \n\u3000"));
        ModalAnswer answer("btnOk");
        QTest::mouseClick(child<QPushButton>(w, "run"), Qt::LeftButton);
        QVERIFY(answer.answered);
        QCOMPARE(answer.text, QStringLiteral("赛文不能为空！"));
        // A refused race leaves the result fields empty and records no race article.
        QVERIFY(field(w, "lzsd").isEmpty());
        QVERIFY(w.raceArticle().isEmpty());
    }

    void clipboardOnYesOnly_data()
    {
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<bool>("copied");
        QTest::newRow("是") << QByteArray("btnOk") << true;
        QTest::newRow("否") << QByteArray("btnCancel") << false;
        // Closing the box with its close button copies nothing, just like choosing no.
        QTest::newRow("closed") << QByteArray("btnMenu_Close") << false;
    }

    void clipboardOnYesOnly()
    {
        QFETCH(QByteArray, button);
        QFETCH(bool, copied);
        velmo w;
        QApplication::clipboard()->setText(QStringLiteral("before"));
        race(w, QStringLiteral("中国人"), button.constData());
        const QString expected = raceReport(
            reportLine(Side::Champion, QStringLiteral("甲"), 3, 10, w.tally(Side::Champion), false),
            reportLine(Side::Challenger, QStringLiteral("乙"), 3, 10, w.tally(Side::Challenger),
                       false));
        QCOMPARE(QApplication::clipboard()->text(), copied ? expected : QStringLiteral("before"));
        if (copied) {
            // The report has one line per side, so exactly one newline between them.
            QCOMPARE(expected.count(QLatin1Char('\n')), 1);
            QVERIFY(expected.startsWith(
                QStringLiteral("擂主：甲——文章字数：3 速度：360.00 击键：10 键数：5 码长：1.67")));
        }
    }

    void skinSwitchesAndPersists_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("page");
        QTest::newRow("白色") << "\t白色"
                              << "white"
                              << "#F0F0F0";
        QTest::newRow("灰黑色") << "\t灰黑色"
                                << "brown"
                                << "#D7DBE4";
        QTest::newRow("蓝色") << "\t蓝色"
                              << "dev"
                              << "#CFDDEE";
        QTest::newRow("淡蓝色") << "\t淡蓝色"
                                << "blue"
                                << "#EAF7FF";
    }

    void skinSwitchesAndPersists()
    {
        QFETCH(QString, entry);
        QFETCH(QString, name);
        QFETCH(QString, page);
        velmo w;
        // A standalone action carrying the entry text drives the slot without opening the menu.
        QAction action(entry, nullptr);
        connect(&action, &QAction::triggered, &w, &velmo::StyleSlot);
        action.trigger();
        QCOMPARE(appSettings().Style, name);
        AppSettings stored;
        QVERIFY(readSettingsFile(settingsFilePath(), stored));
        QCOMPARE(stored.Style, name);
        // Only the first line of the sheet is compared; it holds the skin's page colour.
        QCOMPARE(qApp->styleSheet().section(QLatin1Char('\n'), 0, 0),
                 QStringLiteral("QPalette{background:%1;}").arg(page));
        // The palette's button colour is set to the same page colour.
        QCOMPARE(QApplication::palette().color(QPalette::Button), QColor(page));
    }

    void everySkinSheetIsCompiledIn()
    {
        for (const SkinEntry &skin : skinEntries()) {
            QFile sheet(QStringLiteral(":/image/%1.css").arg(skin.name));
            QVERIFY2(sheet.open(QIODevice::ReadOnly), qPrintable(skin.name));
            const QByteArray text = sheet.readAll();
            QVERIFY(text.startsWith("QPalette{background:#"));
            // "QPalette{background:" is 20 characters long, so characters 20 to 26 are "#" and six
            // hex digits, the page colour.
            QVERIFY(QColor(QString::fromLatin1(text.mid(20, 7))).isValid());
        }
        // An unknown skin name clears the style sheet; silvery is restored for the tests that
        // follow.
        applySkin(QStringLiteral("nosuchskin"));
        QVERIFY(qApp->styleSheet().isEmpty());
        applySkin(QStringLiteral("silvery"));
    }

    void draggingTheTitleSavesThePosition()
    {
        appSettings().X = 100;
        appSettings().Y = 50;
        velmo w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QLabel *title = child<QLabel>(w, "lab_Title");
        const QPoint start = title->mapToGlobal(QPoint(20, 10));
        auto send = [title](QEvent::Type type, QPoint global, Qt::MouseButton button,
                            Qt::MouseButtons held) {
            QMouseEvent e(type, title->mapFromGlobal(global), global, button, held, Qt::NoModifier);
            QApplication::sendEvent(title, &e);
        };
        // The right button never drags.
        send(QEvent::MouseButtonPress, start, Qt::RightButton, Qt::RightButton);
        send(QEvent::MouseMove, start + QPoint(40, 40), Qt::NoButton, Qt::RightButton);
        send(QEvent::MouseButtonRelease, start + QPoint(40, 40), Qt::RightButton, Qt::NoButton);
        QCOMPARE(w.pos(), QPoint(100, 50));

        send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, start + QPoint(30, 20), Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, start + QPoint(30, 20), Qt::LeftButton, Qt::NoButton);
        // A left-button drag by (30, 20) from (100, 50) moves the window to (130, 70), and the new
        // position is saved.
        QCOMPARE(w.pos(), QPoint(130, 70));
        AppSettings stored;
        QVERIFY(readSettingsFile(settingsFilePath(), stored));
        QCOMPARE(QPoint(stored.X, stored.Y), QPoint(130, 70));
    }

    void doubleClickOnTitleMaximisesAndRestores()
    {
        appSettings().X = 100;
        appSettings().Y = 50;
        velmo w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QLabel *title = child<QLabel>(w, "lab_Title");
        QTest::mouseDClick(title, Qt::LeftButton);
        QVERIFY(w.isMaximised());
        QCOMPARE(child<QPushButton>(w, "btnMenu_Max")->toolTip(), QStringLiteral("还原"));
        // Maximising moves the window to the top-left corner of the available screen area.
        QCOMPARE(w.pos(), QGuiApplication::primaryScreen()->availableGeometry().topLeft());
        QTest::mouseDClick(title, Qt::LeftButton);
        QVERIFY(!w.isMaximised());
        QCOMPARE(w.pos(), QPoint(100, 50));
        QCOMPARE(child<QPushButton>(w, "btnMenu_Max")->toolTip(), QStringLiteral("最大化"));
        // Restoring returns the window to its earlier position, and maximising never overwrote the
        // saved X.
        QCOMPARE(appSettings().X, 100);
    }

    void escapeKeepsTheWindowOpen()
    {
        velmo w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTextEdit *box = child<QTextEdit>(w, "txt1");
        box->setFocus();
        // Escape in the article box must not close the main window.
        QTest::keyClick(box, Qt::Key_Escape);
        QVERIFY(w.isVisible());
    }

    void textBoxMenuIsChinese()
    {
        // The toolkit translation is installed first, so the standard text-box menu comes out in
        // Chinese.
        installToolkitTranslation();
        velmo w;
        // createStandardContextMenu hands the menu to the caller, so unique_ptr deletes it.
        std::unique_ptr<QMenu> menu(child<QTextEdit>(w, "txt1")->createStandardContextMenu());
        QStringList texts;
        for (QAction *a : menu->actions())
            texts << a->text();
        // The message lists every entry text, so a failure shows what the menu held instead.
        QVERIFY2(texts.join(QLatin1Char('|')).contains(QStringLiteral("复制")),
                 qPrintable(texts.join(QLatin1Char('|'))));
    }
};

QTEST_MAIN(TestMainWindow)
#include "testmainwindow.moc"

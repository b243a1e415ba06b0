/*
 * Drives the table converter window, Widget, end to end: options shown and saved, conversion of
 * plain text, Rime and fcitx tables into the contestant folder, and the refusals and error boxes
 * along the way. Before each test, init makes a fresh temporary directory both the current
 * directory and, through LINGBO_PROGRAM_DIR, the parent of the program folder, and resets the
 * in-memory settings, so the settings file and written tables start absent. Every box the window
 * raises is answered by a ModalAnswer set up before the click that opens it, because that click
 * returns only once the box has closed.
 */
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "dialogs/widget.h"
#include "gui/modalhelper.h"
#include "settings/appsettings.h"
#include "testutil.h"

using lingbo::AppSettings;
using lingbo::appSettings;
using lingbo::test::answerNextModal;

class TestConverterWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void showsStoredOptions();
    void optionsAreStoredAtOnce();
    void convertsIntoContestants_data();
    void convertsIntoContestants();
    void missingSourceIsRefused_data();
    void missingSourceIsRefused();
    void unreadableSourceStopsQuietly();
    void importsRimeDictionaries();
    void malformedRimeDictionaryWritesNothing();
    void titleBarCloses();
    void browseOffersEveryFormat();
    void importsFcitxTables();
    void ownSourceIsNotReplaced();

private:
    // QVERIFY fails by returning from the function it is in, so a failure here is recorded but the
    // calling test goes on with whatever m_window holds.
    void open();
    QCheckBox *check(const char *name) { return m_window->findChild<QCheckBox *>(name); }
    QLineEdit *edit(const char *name) { return m_window->findChild<QLineEdit *>(name); }
    QPushButton *button(const char *name) { return m_window->findChild<QPushButton *>(name); }
    // Reads the settings file afresh on each call, so checks see what reached disk rather than the
    // in-memory appSettings().
    AppSettings stored()
    {
        AppSettings s;
        lingbo::readSettingsFile(lingbo::settingsFilePath(), s);
        return s;
    }
    // Writes under the temporary directory and returns the full path, or an empty string when
    // writing fails, which callers check with isEmpty.
    QString writeSource(const QString &name, const QByteArray &bytes);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_oldCurrent;
    // A QPointer, so a window that has destroyed itself reads as null and cleanup's delete does
    // nothing.
    QPointer<Widget> m_window;
};

void TestConverterWindow::init()
{
    // The program folder lies inside the temporary directory, so contestant tables land in
    // program/参赛输入法 there and vanish with it.
    m_dir = std::make_unique<QTemporaryDir>();
    QDir(m_dir->path()).mkpath(QStringLiteral("program"));
    qputenv("LINGBO_PROGRAM_DIR", QFile::encodeName(m_dir->filePath(QStringLiteral("program"))));
    m_oldCurrent = QDir::currentPath();
    QDir::setCurrent(m_dir->path());
    // The window reads its options from this global object, so resetting it drops whatever the
    // previous test set.
    appSettings() = AppSettings();
}

void TestConverterWindow::cleanup()
{
    // The window goes first, then the current directory and the variable are restored, and the
    // temporary directory is removed last, so the next init starts from the same state.
    delete m_window;
    QDir::setCurrent(m_oldCurrent);
    qunsetenv("LINGBO_PROGRAM_DIR");
    m_dir.reset();
}

void TestConverterWindow::open()
{
    m_window = new Widget();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

QString TestConverterWindow::writeSource(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir->filePath(name);
    return lingbo::test::writeFile(path, bytes) ? path : QString();
}

void TestConverterWindow::showsStoredOptions()
{
    // Bpx off unticks checkBox and Kq on ticks checkBox4; the other three boxes show options that
    // are on by default, and the two fields show the strings set here.
    appSettings().Bpx = false;
    appSettings().Kq = true;
    appSettings().Sp = QStringLiteral("5");
    appSettings().Dp = QStringLiteral("3");
    open();
    QCOMPARE(m_window->windowTitle(), QStringLiteral("赛码格式转换"));
    QCOMPARE(m_window->size(), QSize(540, 222));
    QVERIFY(!check("checkBox")->isChecked());
    QVERIFY(check("checkBox2")->isChecked());
    QVERIFY(check("checkBox3")->isChecked());
    QVERIFY(check("checkBox4")->isChecked());
    QVERIFY(check("checkBox5")->isChecked());
    QCOMPARE(edit("lineEdit2")->text(), QStringLiteral("5"));
    QCOMPARE(edit("lineEdit3")->text(), QStringLiteral("3"));
    QCOMPARE(m_window->windowModality(), Qt::ApplicationModal);
    QCOMPARE(m_window->property("Form").toBool(), true);
    // Opening the window is not a change of the options.
    QVERIFY(!QFile::exists(lingbo::settingsFilePath()));
}

void TestConverterWindow::optionsAreStoredAtOnce()
{
    open();
    // Each click must reach the settings file at once: unticking checkBox clears Bpx alone and
    // leaves Hpx set.
    QTest::mouseClick(check("checkBox"), Qt::LeftButton);
    QVERIFY(!stored().Bpx);
    QVERIFY(stored().Hpx);
    QTest::mouseClick(check("checkBox4"), Qt::LeftButton);
    QVERIFY(stored().Kq);
    QTest::mouseClick(check("checkBox5"), Qt::LeftButton);
    QVERIFY(!stored().Kq2);
    // After both clicks Hpx and Hx are both off; the test does not tell which box holds which
    // option.
    QTest::mouseClick(check("checkBox2"), Qt::LeftButton);
    QTest::mouseClick(check("checkBox3"), Qt::LeftButton);
    QVERIFY(!stored().Hpx);
    QVERIFY(!stored().Hx);

    // Selecting all first makes the typed 6 replace the field's text instead of adding to it.
    edit("lineEdit2")->selectAll();
    QTest::keyClicks(edit("lineEdit2"), QStringLiteral("6"));
    QCOMPARE(stored().Sp, QStringLiteral("6"));
    // One backspace empties Dp both on disk and in memory, so an emptied field is stored as an
    // empty string.
    QTest::keyClick(edit("lineEdit3"), Qt::Key_Backspace);
    QCOMPARE(stored().Dp, QString());
    QCOMPARE(appSettings().Dp, QString());
}

void TestConverterWindow::convertsIntoContestants_data()
{
    QTest::addColumn<bool>("sorted");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("expected");
    // Three candidates share code w: the first gets w_ and the others are numbered w2 and w3 in
    // source order; the CRLF line ends do not reach the output, and the table name is the file
    // name without .txt.
    QTest::newRow("candidates in source order")
        << false << "我的码表.txt"
        << QByteArray("\xE6\x88\x91\tw\r\n\xE4\xBA\xBA\tw\r\n"
                      "\xE5\x85\xA5\tw\r\n\xE7\x9A\x84\td\r\n")
        << "我的码表"
        << "我\tw_\n人\tw2\n入\tw3\n的\td_\n";
    // With sorting on, the source's leading byte order mark is not kept as text and the words come
    // out longest first: the three-character word, then the two-character one, then the single
    // character.
    QTest::newRow("longest word first")
        << true << "cizu.txt"
        << QByteArray("\xEF\xBB\xBF\xE4\xB8\xAD\xE5\x9B\xBD\tzg\n\xE4\xB8\xAD\tz\n"
                      "\xE4\xB8\xAD\xE5\x9B\xBD\xE4\xBA\xBA\tzgr\n")
        << "cizu"
        << "中国人\tzgr_\n中国\tzg_\n中\tz_\n";
    // A name that does not end in .txt is kept whole, both as table name and as output file name.
    QTest::newRow("other extension") << false << "abc.cpp" << QByteArray("a\tb\n") << "abc.cpp"
                                     << "a\tb_\n";
}

void TestConverterWindow::convertsIntoContestants()
{
    QFETCH(bool, sorted);
    QFETCH(QString, file);
    QFETCH(QByteArray, source);
    // sorted drives both Bpx and Hpx; the other three options are off, so each output line differs
    // from its source line only by the candidate suffix.
    appSettings().Bpx = sorted;
    appSettings().Hpx = sorted;
    appSettings().Hx = false;
    appSettings().Kq = false;
    appSettings().Kq2 = false;
    open();
    const QString path = writeSource(file, source);
    QVERIFY(!path.isEmpty());
    edit("lineEdit")->setText(path);
    QSignalSpy sent(m_window.data(), &Widget::infoSend);

    // Set up before the click, because the click returns only after the success box has been
    // answered and closed.
    auto seen = answerNextModal(true);
    QTest::mouseClick(button("button2"), Qt::LeftButton);
    QVERIFY(seen->answered);
    QCOMPARE(seen->text, QStringLiteral("转换成功并已加入到参赛输入法中！"));
    QCOMPARE(seen->title, QStringLiteral("提示"));
    // The button shows its idle caption again once the conversion is over.
    QCOMPARE(button("button2")->text(), QStringLiteral("转换"));
    QCOMPARE(sent.count(), 1);
    // infoSend is emitted exactly once, carrying the table name.
    QTEST(sent.first().first().toString(), "table");

    // The output keeps the source's file name inside the contestant folder.
    QFile written(m_dir->filePath(QStringLiteral("program/参赛输入法/") + file));
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    // The written file starts with a byte order mark, which mid(3) strips before the text is
    // compared.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    QTEST(QString::fromUtf8(bytes.mid(3)), "expected");
}

void TestConverterWindow::missingSourceIsRefused_data()
{
    QTest::addColumn<QString>("path");
    // An empty field and a path to a file that does not exist must give the same refusal.
    QTest::newRow("empty") << QString();
    QTest::newRow("no such file") << QStringLiteral("/nonexistent/码表.txt");
}

void TestConverterWindow::missingSourceIsRefused()
{
    QFETCH(QString, path);
    open();
    edit("lineEdit")->setText(path);
    QSignalSpy sent(m_window.data(), &Widget::infoSend);
    auto seen = answerNextModal(true);
    QTest::mouseClick(button("button2"), Qt::LeftButton);
    QVERIFY(seen->answered);
    QCOMPARE(seen->text, QStringLiteral("码表不能为空！"));
    QCOMPARE(sent.count(), 0);
    QCOMPARE(button("button2")->text(), QStringLiteral("转换"));
    // A refused source does not even create the contestant folder.
    QVERIFY(!QDir(m_dir->filePath(QStringLiteral("program/参赛输入法"))).exists());
}

void TestConverterWindow::unreadableSourceStopsQuietly()
{
    open();
    // A folder exists but cannot be read as a table.
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("folder.txt")));
    edit("lineEdit")->setText(m_dir->filePath(QStringLiteral("folder.txt")));
    QSignalSpy sent(m_window.data(), &Widget::infoSend);
    QTest::mouseClick(button("button2"), Qt::LeftButton);
    // No box opens: the converter, being application modal, is still the active modal widget, and
    // with no ModalAnswer waiting, a box here would block the test.
    QCOMPARE(QApplication::activeModalWidget(), m_window.data());
    QCOMPARE(sent.count(), 0);
    QCOMPARE(button("button2")->text(), QStringLiteral("转换"));
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("program/参赛输入法/folder.txt"))));
}

// Candidates of one code come out by weight, highest first, then are numbered.
void TestConverterWindow::importsRimeDictionaries()
{
    // All options off, so the output shows only the ordering by weight and the numbering.
    appSettings().Bpx = false;
    appSettings().Hpx = false;
    appSettings().Hx = false;
    appSettings().Kq = false;
    appSettings().Kq2 = false;
    open();
    // The header between --- and ... names the dictionary mini; each entry carries a weight after
    // its code, 90 for 我 and 10 for 人 under w.
    const QString path = writeSource(QStringLiteral("mini.dict.yaml"),
                                     QStringLiteral("---\nname: mini\n...\n"
                                                    "人\tw\t10\n我\tw\t90\n的\td\t5\n")
                                         .toUtf8());
    edit("lineEdit")->setText(path);
    QSignalSpy sent(m_window.data(), &Widget::infoSend);
    auto seen = answerNextModal(true);
    QTest::mouseClick(button("button2"), Qt::LeftButton);
    QCOMPARE(seen->text, QStringLiteral("转换成功并已加入到参赛输入法中！"));
    QCOMPARE(sent.count(), 1);
    // The name comes from the header, so the table is mini and the output mini.txt, not a name
    // built from mini.dict.yaml.
    QCOMPARE(sent.first().first().toString(), QStringLiteral("mini"));
    QFile written(m_dir->filePath(QStringLiteral("program/参赛输入法/mini.txt")));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(written.readAll().mid(3)),
             QStringLiteral("我\tw_\n人\tw2\n的\td_\n"));
}

void TestConverterWindow::malformedRimeDictionaryWritesNothing()
{
    open();
    // The weight on the fourth line of the file is not a number, so the import fails before
    // anything is written.
    const QString path = writeSource(QStringLiteral("bad.dict.yaml"),
                                     QByteArray("---\nname: bad\n...\n\xE6\x88\x91\tw\tlots\n"));
    edit("lineEdit")->setText(path);
    QSignalSpy sent(m_window.data(), &Widget::infoSend);
    auto seen = answerNextModal(true);
    QTest::mouseClick(button("button2"), Qt::LeftButton);
    QCOMPARE(seen->title, QStringLiteral("错误"));
    // The message must point at the file and its fourth line; QVERIFY2 prints the whole message
    // when it does not.
    QVERIFY2(seen->text.contains(QStringLiteral("bad.dict.yaml:4")), qPrintable(seen->text));
    QCOMPARE(sent.count(), 0);
    QCOMPARE(button("button2")->text(), QStringLiteral("转换"));
    QVERIFY(!QDir(m_dir->filePath(QStringLiteral("program/参赛输入法"))).exists());
}

void TestConverterWindow::titleBarCloses()
{
    open();
    QTest::mouseClick(button("btnMenu_Close"), Qt::LeftButton);
    // QTRY waits because the window may go on a later turn of the event loop; the pointer turning
    // null shows it was destroyed, not just hidden.
    QTRY_VERIFY(m_window.isNull());
}

// 浏览 lists Rime dictionaries beside text files, and the one picked is the source.
void TestConverterWindow::browseOffersEveryFormat()
{
    open();
    // The dictionary holds only a header; it only has to exist to be picked.
    const QString path =
        writeSource(QStringLiteral("mini.dict.yaml"), QByteArray("---\nname: mini\n...\n"));
    QStringList filters;
    QString chosen;
    QTimer poll;
    poll.setInterval(10);
    bool seen = false;
    // The file dialog runs its own event loop while the click below waits, so this timer is what
    // finds and answers it; ticks before the dialog is visible do nothing.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // Filters are read and the Rime filter chosen only once; the file selection below is
        // repeated on every tick until accept closes the dialog.
        if (!seen) {
            seen = true;
            filters = dialog->nameFilters();
            dialog->setDirectory(m_dir->path());
            dialog->selectNameFilter(QStringLiteral("Rime dictionary(*.dict.yaml)"));
            chosen = dialog->selectedNameFilter();
        }
        // selectFile() leaves a focused name field alone and selects in a listing
        // that may not have arrived, so accept() finds nothing and does nothing:
        // the name is typed, as a person would, and accepted until the dialog goes.
        dialog->selectFile(path);
        if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            name->setText(path);
        static_cast<QDialog *>(dialog)->accept(); // public there, QFileDialog's own runs
    });
    poll.start();
    // Returns only after the dialog has been accepted; the timer keeps ticking until the test
    // returns but finds no file dialog.
    QTest::mouseClick(button("button"), Qt::LeftButton);
    // Seven filters in this exact order, text files first and the catch-all last.
    QCOMPARE(filters, (QStringList{"textfile(*.txt)", "Rime dictionary(*.dict.yaml)",
                                   "Rime schema(*.schema.yaml)", "fcitx table(*.mb *.main.dict)",
                                   "ibus-table(*.db)", "C file(*.cpp)", "All file(*.*)"}));
    QCOMPARE(chosen, QStringLiteral("Rime dictionary(*.dict.yaml)"));
    QCOMPARE(edit("lineEdit")->text(), path);
}

// A binary table of another input method goes through the same import as the
// command line: the fcitx 4 fixture becomes the contestant mini.
void TestConverterWindow::importsFcitxTables()
{
    appSettings().Bpx = false;
    appSettings().Hpx = false;
    appSettings().Hx = false;
    appSettings().Kq = false;
    appSettings().Kq2 = false;
    open();
    // LINGBO_TEST_DATA is a string literal macro joined to the rest, giving the fixture's full
    // path.
    edit("lineEdit")->setText(QStringLiteral(LINGBO_TEST_DATA "/import/fcitx/mini.mb"));
    QSignalSpy sent(m_window.data(), &Widget::infoSend);
    auto seen = answerNextModal(true);
    QTest::mouseClick(button("button2"), Qt::LeftButton);
    QCOMPARE(seen->text, QStringLiteral("转换成功并已加入到参赛输入法中！"));
    // One infoSend naming mini, and the output file mini.txt in the contestant folder.
    QCOMPARE(sent.count(), 1);
    QCOMPARE(sent.first().first().toString(), QStringLiteral("mini"));
    QFile written(m_dir->filePath(QStringLiteral("program/参赛输入法/mini.txt")));
    QVERIFY(written.open(QIODevice::ReadOnly));
    // Candidates of jg in the table's order; marked lines and spaced words left out.
    QCOMPARE(QString::fromUtf8(written.readAll().mid(3)).section('\n', 0, 5),
             QStringLiteral("工\ta_\n式\ta2\n中华人民共和国\tabce_\n史\tjg_\n串\tjg2\n中\tjg3"));
}

// Converting a table that is already among the contestants would replace the source
// with its own conversion: refused, the source left as it was.
void TestConverterWindow::ownSourceIsNotReplaced()
{
    appSettings().Kq2 = false;
    open();
    const QByteArray table("\xE6\x88\x91\tw\n\xE4\xBA\xBA\tw\n");
    // The source sits in the contestant folder under the very name the output would take, so
    // converting it would write over itself.
    const QString path = writeSource(QStringLiteral("program/参赛输入法/五笔.txt"), table);
    QVERIFY(!path.isEmpty());
    edit("lineEdit")->setText(path);
    QSignalSpy sent(m_window.data(), &Widget::infoSend);
    auto seen = answerNextModal(true);
    QTest::mouseClick(button("button2"), Qt::LeftButton);
    QVERIFY(seen->answered);
    QCOMPARE(seen->title, QStringLiteral("错误"));
    QCOMPARE(seen->text,
             QStringLiteral("转换结果会覆盖源码表本身：请把源码表移出参赛输入法再转换！"));
    QCOMPARE(sent.count(), 0);
    QCOMPARE(button("button2")->text(), QStringLiteral("转换"));
    // No table was announced, and the source file still holds exactly the bytes written above.
    QCOMPARE(lingbo::test::readFile(path), table);
}

QTEST_MAIN(TestConverterWindow)
#include "testconverterwindow.moc"

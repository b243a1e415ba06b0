/*
 * Exercises the settings dialog against the global appSettings and the settings file. Each test
 * runs in a fresh temporary current directory, with appSettings reset to defaults. open creates
 * and shows a Setting and tracks it with a QPointer, which turns null once the dialog destroys
 * itself after closing. Tests toggle switches and combo boxes found by object name, press a
 * closing button, then compare appSettings and the file read back.
 */
#include <QComboBox>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "dialogs/setting.h"
#include "dialogs/switchbutton.h"
#include "settings/appsettings.h"

using lingbo::AppSettings;
using lingbo::appSettings;

class TestSetting : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test: makes a temporary directory, remembers the old current directory,
    // moves into the new one and resets appSettings, so no test sees state from an earlier one.
    void init();
    void cleanup();
    void showsDefaults();
    void showsStoredValues();
    void okSavesEverything();
    void closeDiscards_data();
    void closeDiscards();
    void defaultsThenOkSaves();
    void unknownKeyRuleStoresEmpty();
    void applicationModal();

private:
    // Replaces m_window with a newly shown dialog that reads appSettings when built, so stored
    // values must be set before the call.
    QPointer<Setting> open();
    // Returns null if the dialog has no switch of that object name.
    SwitchButton *sw(const char *name) { return m_window->findChild<SwitchButton *>(name); }
    QComboBox *combo(const char *name) { return m_window->findChild<QComboBox *>(name); }
    void click(const char *name)
    {
        QTest::mouseClick(m_window->findChild<QPushButton *>(name), Qt::LeftButton);
    }
    bool settingsFileExists() const { return QFile::exists(lingbo::settingsFilePath()); }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_oldCurrent;
    // A QPointer turns null when the dialog is destroyed, which is how the tests see that a close
    // button finished.
    QPointer<Setting> m_window;
};

void TestSetting::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_oldCurrent = QDir::currentPath();
    QDir::setCurrent(m_dir->path());
    appSettings() = AppSettings();
}

void TestSetting::cleanup()
{
    // Deleting a null QPointer does nothing, so this is safe whether or not the dialog already
    // closed itself.
    delete m_window;
    QDir::setCurrent(m_oldCurrent);
    // The temporary directory is removed only after the current directory has moved out of it.
    m_dir.reset();
}

QPointer<Setting> TestSetting::open()
{
    m_window = new Setting();
    m_window->show();
    return m_window;
}

void TestSetting::showsDefaults()
{
    open();
    QCOMPARE(m_window->windowTitle(), QStringLiteral("设置"));
    QCOMPARE(m_window->size(), QSize(591, 503));
    QVERIFY(sw("sf")->isOn());
    QVERIFY(!sw("zf")->isOn());
    QVERIFY(!sw("zdz")->isOn());
    QVERIFY(sw("zxc")->isOn());
    QVERIFY(!sw("kdz")->isOn());
    QVERIFY(sw("kxc")->isOn());
    QCOMPARE(combo("zjf")->currentText(), QStringLiteral("空格右手键位"));
    QCOMPARE(combo("kjf")->currentText(), QStringLiteral("空格右手键位"));
    QCOMPARE(combo("zjf")->count(), 4);
    QCOMPARE(combo("zjf")->itemText(0), QStringLiteral("不统计空格"));
}

void TestSetting::showsStoredValues()
{
    AppSettings &s = appSettings();
    s.Sf = false;
    s.Zf = true;
    s.Kdz = true;
    s.Kxc = false;
    s.Zjf = QStringLiteral("左右手互击");
    s.Kjf = QStringLiteral("不统计空格");
    open();
    QVERIFY(!sw("sf")->isOn());
    QVERIFY(sw("zf")->isOn());
    QVERIFY(sw("kdz")->isOn());
    QVERIFY(!sw("kxc")->isOn());
    QCOMPARE(combo("zjf")->currentText(), QStringLiteral("左右手互击"));
    QCOMPARE(combo("kjf")->currentText(), QStringLiteral("不统计空格"));
}

void TestSetting::okSavesEverything()
{
    open();
    QTest::mouseClick(sw("zf"), Qt::LeftButton);
    QTest::mouseClick(sw("kxc"), Qt::LeftButton);
    // Index 2 holds the text the test expects below, and OK stores the shown text.
    combo("kjf")->setCurrentIndex(2);
    click("btnOk");
    // Closing with OK destroys the dialog, and the wait ends once the QPointer is null.
    QTRY_VERIFY(m_window.isNull());

    QVERIFY(appSettings().Zf);
    QVERIFY(!appSettings().Kxc);
    QCOMPARE(appSettings().Kjf, QStringLiteral("空格左手键位"));
    // A fresh AppSettings read from the file shows what was written, including untouched fields
    // such as Sf at their defaults.
    AppSettings stored;
    QVERIFY(lingbo::readSettingsFile(lingbo::settingsFilePath(), stored));
    QVERIFY(stored.Zf);
    QVERIFY(!stored.Kxc);
    QVERIFY(stored.Sf);
    QCOMPARE(stored.Kjf, QStringLiteral("空格左手键位"));
    QCOMPARE(stored.Zjf, QStringLiteral("空格右手键位"));
}

void TestSetting::closeDiscards_data()
{
    QTest::addColumn<QString>("closer");
    QTest::addColumn<bool>("defaultsFirst");
    QTest::newRow("关闭(&C)") << "btnClose" << false;
    QTest::newRow("title bar") << "btnMenu_Close" << false;
    // Restoring defaults and then closing must still leave the stored values and the file
    // untouched.
    QTest::newRow("恢复默认 then 关闭(&C)") << "btnClose" << true;
}

void TestSetting::closeDiscards()
{
    QFETCH(QString, closer);
    QFETCH(bool, defaultsFirst);
    appSettings().Zdz = true;
    appSettings().Zjf = QStringLiteral("不统计空格");
    open();
    QTest::mouseClick(sw("zf"), Qt::LeftButton);
    if (defaultsFirst) {
        // The defaults button changes only the dialog's controls, so the checks after closing
        // still see the values set before opening.
        click("btnMoren");
        QVERIFY(!sw("zdz")->isOn());
        QVERIFY(!sw("zf")->isOn());
        QCOMPARE(combo("zjf")->currentText(), QStringLiteral("空格右手键位"));
    }
    click(qPrintable(closer));
    QTRY_VERIFY(m_window.isNull());
    QVERIFY(!appSettings().Zf);
    QVERIFY(appSettings().Zdz);
    QCOMPARE(appSettings().Zjf, QStringLiteral("不统计空格"));
    QVERIFY(!settingsFileExists());
}

void TestSetting::defaultsThenOkSaves()
{
    appSettings().Sf = false;
    appSettings().Kdz = true;
    appSettings().Kjf = QStringLiteral("左右手互击");
    open();
    click("btnMoren");
    // Restoring defaults alone writes nothing; only OK saves.
    QVERIFY(!settingsFileExists());
    click("btnOk");
    QTRY_VERIFY(m_window.isNull());
    AppSettings stored;
    QVERIFY(lingbo::readSettingsFile(lingbo::settingsFilePath(), stored));
    QVERIFY(stored.Sf);
    QVERIFY(!stored.Kdz);
    QCOMPARE(stored.Kjf, QStringLiteral("空格右手键位"));
}

void TestSetting::unknownKeyRuleStoresEmpty()
{
    appSettings().Zjf = QStringLiteral("空格右手");
    open();
    // A stored text that matches no combo item leaves the combo with no selection, index -1.
    QCOMPARE(combo("zjf")->currentIndex(), -1);
    click("btnOk");
    QTRY_VERIFY(m_window.isNull());
    // With nothing selected, OK stores an empty string rather than keeping the unknown text.
    QCOMPARE(appSettings().Zjf, QString());
}

void TestSetting::applicationModal()
{
    QWidget mainWindow;
    auto *run = new QPushButton(QStringLiteral("开赛"), &mainWindow);
    run->setGeometry(0, 0, 80, 30);
    QSignalSpy clicked(run, &QPushButton::clicked);
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    open();
    QCOMPARE(m_window->windowModality(), Qt::ApplicationModal);
    QCOMPARE(QApplication::activeModalWidget(), m_window.data());
    QVERIFY(m_window->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(m_window->windowFlags() & Qt::WindowSystemMenuHint);
    QCOMPARE(m_window->property("Form").toBool(), true);

    // Clicks through the window system reach the main window only once it is closed.
    QTest::mouseClick(mainWindow.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 15));
    QCOMPARE(clicked.count(), 0);
    click("btnClose");
    QTRY_VERIFY(m_window.isNull());
    QTest::mouseClick(mainWindow.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 15));
    // Waits, because the click is delivered only after the modal dialog is gone.
    QTRY_COMPARE(clicked.count(), 1);
}

QTEST_MAIN(TestSetting)
#include "testsetting.moc"

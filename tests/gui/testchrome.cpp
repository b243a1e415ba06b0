/*
 * Checks the shared frameless-window chrome: the icon-font helper that paints title-bar glyphs,
 * the position and window flags applied to dialogs, dragging a message box by its title bar, and
 * the environment override of the program folder. Each slot builds its own widgets on the stack,
 * so no widget state carries from one slot to the next. Only programDirCanBeOverridden touches
 * process state, and it unsets the variable it sets.
 */
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include "chrome/dialogchrome.h"
#include "chrome/iconhelper.h"
#include "dialogs/frmmessagebox.h"
#include "settings/datafolders.h"

class TestChrome : public QObject
{
    Q_OBJECT
private slots:
    void iconHelperIsSharedAndUsesTheIconFont();
    void glyphsOfTheTitleBar();
    void dialogIsCentredAndFrameless();
    void dragFromTheTitle_data();
    void dragFromTheTitle();
    void programDirCanBeOverridden();
};

// The helper is one object per process, parented to the application so it lives as long as the
// application; setGlyph puts the single code point into the widget's text and gives the widget the
// icon font at the point size asked for.
void TestChrome::iconHelperIsSharedAndUsesTheIconFont()
{
    IconHelper *helper = IconHelper::shared();
    QCOMPARE(IconHelper::shared(), helper);
    QCOMPARE(helper->parent(), QCoreApplication::instance());
    QCOMPARE(helper->iconFont.family(), QStringLiteral("FontAwesome"));

    QLabel label;
    helper->setGlyph(&label, 0xF00A, 12);
    QCOMPARE(label.text(), QString(QChar(0xF00A)));
    QCOMPARE(label.font().family(), QStringLiteral("FontAwesome"));
    QCOMPARE(label.font().pointSize(), 12);
    QPushButton button;
    helper->setGlyph(&button, 0xF00D, 10);
    QCOMPARE(button.text(), QString(QChar(0xF00D)));
    QCOMPARE(button.font().pointSize(), 10);
    // family() reports the family that was asked for, so inFont is the check that shows the loaded
    // font really carries this glyph.
    QVERIFY(QFontMetrics(button.font()).inFont(QChar(0xF00D)));
}

void TestChrome::glyphsOfTheTitleBar()
{
    // A freshly built frmMessageBox already has its title-bar icon and close glyphs, tooltip and
    // focus policy set, without being shown.
    frmMessageBox box;
    QCOMPARE(box.findChild<QLabel *>(QStringLiteral("lab_Ico"))->text(), QString(QChar(0xF00A)));
    auto *close = box.findChild<QPushButton *>(QStringLiteral("btnMenu_Close"));
    QCOMPARE(close->text(), QString(QChar(0xF00D)));
    QCOMPARE(close->toolTip(), QStringLiteral("关闭"));
    QCOMPARE(close->focusPolicy(), Qt::NoFocus);
}

void TestChrome::dialogIsCentredAndFrameless()
{
    QWidget window;
    window.resize(303, 143);
    lingbo::applyDialogChrome(&window, lingbo::DialogFrame::Plain);
    const QSize desk = lingbo::desktopSize();
    // Worked example: 303 / 2 is 151 and 143 / 2 is 71 in integer division, so on a 1920x1080
    // desktop the window's top-left is (960 - 151, 540 - 71) = (809, 469).
    QCOMPARE(window.pos(), QPoint(desk.width() / 2 - 151, desk.height() / 2 - 71));
    // Masking out Qt::Window leaves only the frameless hint, so Plain adds no other flag.
    QCOMPARE(window.windowFlags() & ~Qt::Window, Qt::WindowFlags(Qt::FramelessWindowHint));
    QCOMPARE(window.property("Form").toBool(), true);

    QWidget other;
    // SystemMenu must keep the minimise button and system menu hints; only those two flags are
    // checked.
    lingbo::applyDialogChrome(&other, lingbo::DialogFrame::SystemMenu);
    QVERIFY(other.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(other.windowFlags().testFlag(Qt::WindowSystemMenuHint));
}

// sendEvent delivers synchronously to this one widget, and the global position is mapped from the
// local one so handlers that read either coordinate see a matching pair.
static void sendMouse(QWidget *target, QEvent::Type type, QPoint local, Qt::MouseButton button,
                      Qt::MouseButtons held)
{
    QMouseEvent event(type, local, target->mapToGlobal(local), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

void TestChrome::dragFromTheTitle_data()
{
    QTest::addColumn<QString>("pressed");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("moves");
    // Only a left press on the title or icon label starts a drag; a right press, or a press on a
    // button of the box, leaves the box where it was.
    QTest::newRow("left on the title") << "lab_Title" << int(Qt::LeftButton) << true;
    QTest::newRow("left on the icon") << "lab_Ico" << int(Qt::LeftButton) << true;
    QTest::newRow("right on the title") << "lab_Title" << int(Qt::RightButton) << false;
    QTest::newRow("left on a button") << "btnOk" << int(Qt::LeftButton) << false;
}

void TestChrome::dragFromTheTitle()
{
    QFETCH(QString, pressed);
    QFETCH(int, button);
    QFETCH(bool, moves);
    frmMessageBox box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QPoint start = box.pos();
    auto *target = box.findChild<QWidget *>(pressed);
    const auto b = Qt::MouseButton(button);
    // Pressing at (5, 5) and moving to (35, 25) is a delta of (30, 20), which is exactly what a
    // moving row adds to the start position.
    sendMouse(target, QEvent::MouseButtonPress, QPoint(5, 5), b, b);
    sendMouse(target, QEvent::MouseMove, QPoint(35, 25), Qt::NoButton, b);
    QCOMPARE(box.pos(), moves ? start + QPoint(30, 20) : start);
    sendMouse(target, QEvent::MouseButtonRelease, QPoint(35, 25), b, Qt::NoButton);
    // After the release, moving without a button does nothing.
    sendMouse(target, QEvent::MouseMove, QPoint(60, 60), Qt::NoButton, Qt::NoButton);
    QCOMPARE(box.pos(), moves ? start + QPoint(30, 20) : start);
}

void TestChrome::programDirCanBeOverridden()
{
    // Without the variable the program folder is the executable's folder; the variable is unset
    // afterwards so code that runs later sees the default again.
    QCOMPARE(lingbo::programDir(), QCoreApplication::applicationDirPath());
    qputenv("LINGBO_PROGRAM_DIR", "/tmp/lingbo-somewhere");
    QCOMPARE(lingbo::programDir(), QStringLiteral("/tmp/lingbo-somewhere"));
    qunsetenv("LINGBO_PROGRAM_DIR");
}

QTEST_MAIN(TestChrome)
#include "testchrome.moc"

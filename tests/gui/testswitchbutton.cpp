/*
 * Exercises SwitchButton, a picture toggle that starts on and shows one of two 87 by 28 resource
 * pictures through its style sheet. It flips on each left click and never takes keyboard focus.
 * Each test builds its own button. The expected style sheets are compared as exact strings, so any
 * change to the wording or order of the sheet text fails them.
 */
#include <QTest>

#include "dialogs/switchbutton.h"

class TestSwitchButton : public QObject
{
    Q_OBJECT
private slots:
    void startsOn();
    void setOnFollowsPicture_data();
    void setOnFollowsPicture();
    void clicksFlip();
    void neverTakesFocus();
    void picturesAreCompiledIn();
};

static const QString OnStyle =
    QStringLiteral("background-image: url(:/image/btncheckon.png); border: 0px;");
static const QString OffStyle =
    QStringLiteral("background-image: url(:/image/btncheckoff.png); border: 0px;");

void TestSwitchButton::startsOn()
{
    SwitchButton button;
    QVERIFY(button.isOn());
    QCOMPARE(button.styleSheet(), OnStyle);
    QCOMPARE(button.size(), QSize(87, 28));
    QCOMPARE(button.text(), QString());
    QCOMPARE(button.cursor().shape(), Qt::PointingHandCursor);
}

void TestSwitchButton::setOnFollowsPicture_data()
{
    QTest::addColumn<bool>("first");
    QTest::addColumn<bool>("second");
    QTest::newRow("on, on") << true << true;
    QTest::newRow("on, off") << true << false;
    QTest::newRow("off, off") << false << false;
    // All four pairs of calls are covered, so the picture must follow the last setOn whether that
    // call changes the state or repeats it.
    QTest::newRow("off, on") << false << true;
}

void TestSwitchButton::setOnFollowsPicture()
{
    QFETCH(bool, first);
    QFETCH(bool, second);
    SwitchButton button;
    button.setOn(first);
    button.setOn(second);
    QCOMPARE(button.isOn(), second);
    QCOMPARE(button.styleSheet(), second ? OnStyle : OffStyle);
}

void TestSwitchButton::clicksFlip()
{
    SwitchButton button;
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    QVERIFY(!button.isOn());
    QCOMPARE(button.styleSheet(), OffStyle);
    QTest::mouseClick(&button, Qt::LeftButton);
    QVERIFY(button.isOn());
    QCOMPARE(button.styleSheet(), OnStyle);
}

void TestSwitchButton::neverTakesFocus()
{
    QWidget window;
    auto *button = new SwitchButton(&window);
    window.show();
    QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    // If the button could take focus, Tab would reach it and Space would switch it off, so isOn
    // staying true shows that neither key reached it.
    QTest::keyClick(&window, Qt::Key_Tab);
    QTest::keyClick(&window, Qt::Key_Space);
    QVERIFY(!button->hasFocus());
    QVERIFY(button->isOn());
}

void TestSwitchButton::picturesAreCompiledIn()
{
    SwitchButton button;
    // The resource paths are loaded directly to show that the pictures are built in at the size
    // the button is fixed to.
    QCOMPARE(QImage(QStringLiteral(":/image/btncheckon.png")).size(), QSize(87, 28));
    QCOMPARE(QImage(QStringLiteral(":/image/btncheckoff.png")).size(), QSize(87, 28));
}

QTEST_MAIN(TestSwitchButton)
#include "testswitchbutton.moc"

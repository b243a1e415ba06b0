/*
 * Exercises the program's three message box forms and the data-place notice. Each box kind is
 * checked for its title, picture, button texts, cancel visibility and fixed size. Modal runs are
 * driven by answerNextModal, which arms an answer for the next modal box and records what it saw.
 * Further tests check that a long race verdict stays whole inside the box, that link clicks go to
 * the desktop URL handler, that the sponsor picture renders readable, and that the data-place
 * notice appears only when the data folder cannot be made.
 */
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "chrome/dialogchrome.h"
#include "dialogs/dataplacenotice.h"
#include "dialogs/frmmessagebox.h"
#include "dialogs/frmmessagebox2.h"
#include "dialogs/frmmessagebox3.h"
#include "gui/modalhelper.h"
#include "mainwindow/helptexts.h"
#include "render/qrdecode.h"
#include "testutil.h"

using lingbo::test::answerNextModal;

// Receives the links that a box hands to the desktop's browser.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Holds every URL handed over, in arrival order; the link test expects exactly one.
    QList<QUrl> opened;
public slots:
    // QDesktopServices calls this slot by name, so it must keep matching the "open" string passed
    // to setUrlHandler.
    void open(const QUrl &url) { opened << url; }
};

class TestMessageBoxes : public QObject
{
    Q_OBJECT
private slots:
    void boxKinds_data();
    void boxKinds();
    void boxResults_data();
    void boxResults();
    void boxUnknownKindKeepsForm();
    void boxShowsLongVerdictWhole_data();
    void boxShowsLongVerdictWhole();
    void box2Kinds_data();
    void box2Kinds();
    void box2ResizeKeepsCentredCorner();
    void box2LinkOpensInBrowser();
    void box3TitleAndPicture();
    void dataPlaceNoticeOnlyWhenReadOnly();
};

// Looks a button up by object name and returns null when the box has none, which
// box3TitleAndPicture relies on. The template keyword is needed because Box is a dependent type.
template <class Box> static QPushButton *button(Box &box, const char *name)
{
    return box.template findChild<QPushButton *>(QLatin1String(name));
}

// Dereferences the label without a check, so it only suits forms that have a lab_Title child.
// Tests that QFETCH a local named title must call it as ::title to get past that shadowing local.
template <class Box> static QString title(Box &box)
{
    return box.template findChild<QLabel *>(QStringLiteral("lab_Title"))->text();
}

void TestMessageBoxes::boxKinds_data()
{
    // The ok, cancelShown and cancel columns are compared by name through QTEST, so their spelling
    // must match the QTEST calls in boxKinds.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("ok");
    QTest::addColumn<bool>("cancelShown");
    QTest::addColumn<QString>("cancel");
    QTest::newRow("information") << int(frmMessageBox::Information) << "提示"
                                 << "info"
                                 << "确定(&O)" << false << "取消(&C)";
    QTest::newRow("question") << int(frmMessageBox::Question) << "询问"
                              << "question"
                              << "是(&Y)" << true << "否(&N)";
    QTest::newRow("error") << int(frmMessageBox::Error) << "错误"
                           << "error"
                           << "确定(&O)" << false << "取消(&C)";
    QTest::newRow("race result") << int(frmMessageBox::RaceResult) << "是否将比赛结果放入剪切板？"
                                 << "info"
                                 << "是(&Y)" << true << "否(&N)";
}

void TestMessageBoxes::boxKinds()
{
    QFETCH(int, kind);
    QFETCH(QString, title);
    frmMessageBox box;
    box.setContent(QStringLiteral("赛文不能为空！"), frmMessageBox::Kind(kind));
    // Showing the box first matters: isVisible on the cancel button is only true once its window
    // is shown.
    box.show();
    QCOMPARE(::title(box), title);
    QCOMPARE(box.windowTitle(), title);
    QCOMPARE(box.findChild<QLabel *>(QStringLiteral("labInfo"))->text(),
             QStringLiteral("赛文不能为空！"));
    QFETCH(QString, picture);
    QCOMPARE(box.findChild<QLabel *>(QStringLiteral("labIcoMain"))->styleSheet(),
             QStringLiteral("border-image: url(:/image/%1.png);").arg(picture));
    QTEST(button(box, "btnOk")->text(), "ok");
    QTEST(button(box, "btnCancel")->isVisible(), "cancelShown");
    QTEST(button(box, "btnCancel")->text(), "cancel");
    // A short text leaves the form at its designed size of 303 by 143.
    QCOMPARE(box.size(), QSize(303, 143));
    QVERIFY(box.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(box.property("Form").toBool(), true);
}

void TestMessageBoxes::boxResults_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("pressed");
    QTest::addColumn<int>("result");
    QTest::newRow("information OK") << int(frmMessageBox::Information) << true << "确定(&O)" << 1;
    // The title bar's close button ends the box with result 0, the same as a refusal.
    QTest::newRow("information title close")
        << int(frmMessageBox::Information) << false << QString(QChar(0xF00D)) << 0;
    QTest::newRow("question yes") << int(frmMessageBox::Question) << true << "是(&Y)" << 1;
    QTest::newRow("question no") << int(frmMessageBox::Question) << false << "否(&N)" << 0;
    QTest::newRow("race result no") << int(frmMessageBox::RaceResult) << false << "否(&N)" << 0;
    QTest::newRow("race result yes") << int(frmMessageBox::RaceResult) << true << "是(&Y)" << 1;
}

void TestMessageBoxes::boxResults()
{
    QFETCH(int, kind);
    QFETCH(bool, yes);
    // Must be armed before exec, because exec blocks until the box closes. The returned record is
    // filled when the answer is given.
    auto seen = answerNextModal(yes);
    frmMessageBox box;
    box.setContent(QStringLiteral("擂主胜"), frmMessageBox::Kind(kind));
    const int result = box.exec();
    QVERIFY(seen->answered);
    QCOMPARE(seen->text, QStringLiteral("擂主胜"));
    QTEST(seen->buttonText, "pressed");
    QTEST(result, "result");
    // exec must leave the box hidden after it returns.
    QVERIFY(!box.isVisible());
}

void TestMessageBoxes::boxUnknownKindKeepsForm()
{
    frmMessageBox box;
    // Kind 9 is none of the named kinds, so the box keeps the form's default title, OK text and
    // message.
    box.setContent(QStringLiteral("x"), frmMessageBox::Kind(9));
    QCOMPARE(title(box), QStringLiteral("提示"));
    QCOMPARE(box.windowTitle(), QStringLiteral("提示"));
    QCOMPARE(button(box, "btnOk")->text(), QStringLiteral("确定(&O)"));
    // The box is never shown, so isHidden is used rather than isVisible: it checks that cancel was
    // not explicitly hidden for an unknown kind.
    QVERIFY(!button(box, "btnCancel")->isHidden());
    QCOMPARE(box.findChild<QLabel *>(QStringLiteral("labInfo"))->text(), QStringLiteral("x"));
}

void TestMessageBoxes::boxShowsLongVerdictWhole_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("grows");
    QTest::newRow("short name keeps the form") << QStringLiteral("甲") << false;
    // Six repeats give a name far wider than the label, so the box must grow to fit it.
    QTest::newRow("long Chinese name wraps")
        << QStringLiteral("云拓词库六点零版本加强").repeated(6) << true;
    // A single Latin word has no break point, so the label must become wide enough for all of it.
    QTest::newRow("long name without a break")
        << QStringLiteral("Wubi86ExtendedWithEveryRareCharacterOfTheLand") << true;
}

// Whatever the table's name, the box shows the whole verdict down to who won.
void TestMessageBoxes::boxShowsLongVerdictWhole()
{
    QFETCH(QString, name);
    QFETCH(bool, grows);
    const QString verdict = QStringLiteral("赛码结束！擂客:%1获胜！").arg(name);
    frmMessageBox box;
    box.setContent(verdict, frmMessageBox::RaceResult);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    auto *info = box.findChild<QLabel *>(QStringLiteral("labInfo"));
    QCOMPARE(info->text(), verdict);
    // The box must leave its designed size exactly when the name is long.
    QCOMPARE(box.size() != QSize(303, 143), grows);
    // A run of Latin letters cannot wrap: it fits the label's width; and every line
    // fits its height...
    const QFontMetrics metrics(info->font());
    // Picks out each run of Latin letters, digits and dots, since the label cannot break inside
    // such a run.
    auto runs = QRegularExpression(QStringLiteral("[A-Za-z0-9.]+")).globalMatch(verdict);
    while (runs.hasNext()) {
        const QString run = runs.next().captured();
        QVERIFY2(metrics.horizontalAdvance(run) <= info->width(), qPrintable(run));
    }
    // If the height needed at the current width is no more than the label's height, no wrapped
    // line is clipped.
    QVERIFY(info->heightForWidth(info->width()) <= info->height());
    // ...and the label lies inside the box, above the buttons.
    const QRect shown(info->mapTo(&box, QPoint(0, 0)), info->size());
    QVERIFY(box.rect().contains(shown));
    auto *ok = button(box, "btnOk");
    // The label's bottom edge must sit above the OK button's top edge, so the two never overlap.
    QVERIFY(shown.bottom() < ok->mapTo(&box, QPoint(0, 0)).y());
    QVERIFY(box.rect().contains(QRect(ok->mapTo(&box, QPoint(0, 0)), ok->size())));
}

void TestMessageBoxes::box2Kinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("ok");
    QTest::addColumn<bool>("cancelShown");
    QTest::addColumn<QString>("cancel");
    // Unlike frmMessageBox, the size depends on the kind, so each row gives its own size.
    QTest::addColumn<QSize>("size");
    QTest::newRow("score") << int(frmMessageBox2::Score) << "成绩"
                           << "确定(&O)" << false << "取消(&C)" << QSize(500, 200);
    QTest::newRow("frequency") << int(frmMessageBox2::FrequencyResult)
                               << "是否将字频结果放入剪切板？"
                               << "是(&O)" << true << "否(&N)" << QSize(400, 220);
    QTest::newRow("download") << int(frmMessageBox2::Download) << "下载地址"
                              << "确定(&O)" << false << "取消(&C)" << QSize(418, 181);
    QTest::newRow("about") << int(frmMessageBox2::About) << "关于凌波键台"
                           << "确定(&O)" << false << "取消(&C)" << QSize(418, 181);
    QTest::newRow("notice") << int(frmMessageBox2::Notice) << "提示"
                            << "确定(&O)" << false << "取消(&C)" << QSize(418, 181);
    QTest::newRow("sponsor") << int(frmMessageBox2::Sponsor) << "您的鼓励是作者最大的动力"
                             << "赞助(&O)" << true << "取消(&C)" << QSize(418, 181);
}

void TestMessageBoxes::box2Kinds()
{
    QFETCH(int, kind);
    QFETCH(QString, title);
    frmMessageBox2 box;
    box.setContent(QStringLiteral("正文"), frmMessageBox2::Kind(kind));
    box.show();
    QCOMPARE(::title(box), title);
    QCOMPARE(box.windowTitle(), title);
    QTEST(button(box, "btnOk")->text(), "ok");
    QTEST(button(box, "btnCancel")->isVisible(), "cancelShown");
    QTEST(button(box, "btnCancel")->text(), "cancel");
    QTEST(box.size(), "size");
    // Every kind opens links itself, which is what box2LinkOpensInBrowser depends on.
    QVERIFY(box.findChild<QLabel *>(QStringLiteral("labInfo"))->openExternalLinks());
}

void TestMessageBoxes::box2ResizeKeepsCentredCorner()
{
    const QSize desk = lingbo::desktopSize();
    // The box is centred at its initial 418 by 181 size. For example, a 1920 by 1080 desktop gives
    // 960 - 209 = 751 and 540 - 90 = 450, with integer halving.
    const QPoint centred(desk.width() / 2 - 418 / 2, desk.height() / 2 - 181 / 2);
    frmMessageBox2 box;
    // Centring is done at construction, before any content is set.
    QCOMPARE(box.pos(), centred);
    box.setContent(QStringLiteral("字频"), frmMessageBox2::FrequencyResult);
    QCOMPARE(box.size(), QSize(400, 220));
    // Resizing for the frequency kind keeps the top-left corner where it was instead of centring
    // the box again.
    QCOMPARE(box.pos(), centred);

    auto seen = answerNextModal(false);
    QCOMPARE(box.exec(), 0);
    QCOMPARE(seen->buttonText, QStringLiteral("否(&N)"));
}

void TestMessageBoxes::box2LinkOpensInBrowser()
{
    UrlCatcher catcher;
    // Routes https links to the catcher instead of a real browser.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    frmMessageBox2 box;
    box.setContent(QStringLiteral("<a href=\"https://example.org/lingbo\">凌波键台凌波键台</a>"),
                   frmMessageBox2::Download);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    auto *info = box.findChild<QLabel *>(QStringLiteral("labInfo"));
    // Clicks 12 pixels in from the left at mid-height, which lands on the start of the link text,
    // the label's only content.
    QTest::mouseClick(info, Qt::LeftButton, Qt::NoModifier, QPoint(12, info->height() / 2));
    // Waits and retries, because the URL may reach the handler after the click returns.
    QTRY_COMPARE(catcher.opened.size(), 1);
    QCOMPARE(catcher.opened.first(), QUrl(QStringLiteral("https://example.org/lingbo")));
    // The handler must be removed before the catcher goes out of scope at the end of the test.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

void TestMessageBoxes::box3TitleAndPicture()
{
    frmMessageBox3 plain;
    // Kind 7 is not a named kind, so the title falls back to the default.
    plain.setContent(QString(), frmMessageBox3::Kind(7));
    QCOMPARE(plain.windowTitle(), QStringLiteral("提示"));

    frmMessageBox3 box;
    box.setContent(QString(), frmMessageBox3::Sponsor);
    QCOMPARE(box.windowTitle(), QStringLiteral("扫描二维码完成赞助(感谢支持！)"));
    QCOMPARE(box.size(), QSize(328, 326));
    // The sponsor form has no OK button, so the lookup yields null.
    QVERIFY(!button(box, "btnOk"));
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // Renders the shown box into an image so that pixels and the code can be checked.
    const QImage shot = box.grab().toImage();
    const QRect picture = frmMessageBox3::pictureRect();
    // The heart in the middle of the picture is red, and the code around it reads as
    // the download page.
    const QColor middle = shot.pixelColor(picture.center() + QPoint(0, 4));
    QVERIFY2(middle.red() > 180 && middle.green() < 120, qPrintable(middle.name()));
    // The decoder must find exactly one code in the whole shot, and it must read as the download
    // URL.
    QCOMPARE(lingbo::test::decodedQr(shot), QStringList{lingbo::downloadUrl()});

    // exec shows the box again as a modal window. Even when answered yes, this form returns 0.
    box.hide();
    auto seen = answerNextModal(true);
    QCOMPARE(box.exec(), 0);
    QVERIFY(seen->answered);
}

// A home where the data folder cannot be made is said in the window, in the program's
// own box; a folder that could be made says nothing.
void TestMessageBoxes::dataPlaceNoticeOnlyWhenReadOnly()
{
    QTemporaryDir tmp;
    QVERIFY(QDir().mkpath(tmp.filePath("share/lingbo/参赛输入法")));
    QVERIFY(QDir().mkpath(tmp.filePath("bin")));
    QVERIFY(QDir().mkpath(tmp.filePath("home")));
    // A plain file named .local under this home blocks any folder path through it, so the data
    // folder cannot be made there.
    QVERIFY(lingbo::test::writeFile(tmp.filePath("blocked/.local"), "in the way\n"));
    lingbo::DataPlaceInputs in;
    in.programDir = tmp.filePath("bin");
    in.currentDir = tmp.path();
    in.shareDir = tmp.filePath("share/lingbo");

    // A writable home: the data folder can be made, so no notice should appear.
    in.home = tmp.filePath("home");
    {
        // Scoped so that this answer is disarmed before the next one. answered stays false only if
        // no modal box appeared.
        lingbo::test::ModalAnswer none("btnOk");
        showDataPlaceNotice(lingbo::chooseDataPlace(in));
        QVERIFY(!none.answered);
    }

    in.home = tmp.filePath("blocked");
    lingbo::test::ModalAnswer answer("btnOk");
    showDataPlaceNotice(lingbo::chooseDataPlace(in));
    QVERIFY(answer.answered);
    QCOMPARE(answer.title, QStringLiteral("提示"));
    // The message names the folder that could not be made and the share directory used read-only
    // instead.
    QCOMPARE(answer.text,
             QStringLiteral("无法建立数据文件夹 %1/.local/share/lingbo（路径上已有同名文件）。\n"
                            "本次只读使用 %2 中的自带数据：设置与转换的码表都不会保存。")
                 .arg(in.home, in.shareDir));
}

QTEST_MAIN(TestMessageBoxes)
#include "testmessageboxes.moc"

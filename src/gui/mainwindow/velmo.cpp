/*
 * Sets up the main window and the plumbing its commands share. Construction places the window,
 * reads the fingering tables once, and resets the tallies. It then fills the article and
 * contestant selectors from the program's folders and starts parsing both contestants' tables.
 * Choosing a table, by selector or through infoRecv after a conversion, reopens its file and
 * parses its bytes on a pool thread into that side's Contestant::parsing. Selections and the rate
 * are written to the settings at once. The article box keeps m_article normalised. BusyCaption
 * shows a working caption on the run button while a command runs.
 */
#include "velmo.h"

#include "ui_velmo.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QtConcurrent/QtConcurrentRun>

#include "chrome/dialogchrome.h"
#include "race/article.h"
#include "settings/appsettings.h"
#include "settings/datafolders.h"
#include "text/textdecode.h"
#include "views/fingering.h"

using namespace lingbo;

namespace
{

// The run button's idle caption, which BusyCaption::end puts back.
const QString kRunCaption = QStringLiteral("开赛");

} // namespace

velmo::velmo(QWidget *parent) : FramelessWindow<QDialog>(parent), ui(new Ui::velmo)
{
    ui->setupUi(this);
    setFixedSize(849, 728);
    // Comes after setFixedSize because the centred position uses width().
    placeWindow();
    ui->btnMenu_Max->hide();

    KeyPairTables::builtIn(); // the fingering tables, read once for the whole process
    resetTallies();

    // The slots are connected already: a saved rate other than 0 writes the settings.
    ui->doubleSpinBox->setValue(appSettings().Jj);
    // Must precede init and init2: openTable reads the table name from the selector's current
    // text.
    fillSelectors();
    init();
    init2();
    initChrome();
}

velmo::~velmo()
{
    delete ui;
}

void velmo::keyPressEvent(QKeyEvent *event)
{
    // A dialog closes on Escape; for the main window that would end the program
    // and lose the article, so the key does nothing here.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    FramelessWindow<QDialog>::keyPressEvent(event);
}

void velmo::placeWindow()
{
    const AppSettings &s = appSettings();
    // A saved position of (0,0) counts as none. Example: on a desktop 1920 wide, the window 849
    // wide goes to x = 960 − 424 = 536, y = 0.
    if ((s.X != 0 || s.Y != 0) && titleBarReachable(QPoint(s.X, s.Y)))
        move(s.X, s.Y);
    else
        move(desktopSize().width() / 2 - width() / 2, 0);
}

void velmo::fillSelectors()
{
    const AppSettings &s = appSettings();
    const QStringList articles = programFolderNames(kArticleFolder);
    ui->zdwb->addItems(articles);
    // indexOf gives -1 for a saved name no longer in the folder, leaving nothing selected.
    ui->zdwb->setCurrentIndex(articles.indexOf(s.Zd));
    ui->zdlabel->setToolTip(QStringLiteral("自带文本%1个").arg(articles.size()));
    fillContestants(s.Lz, s.Lk);
}

void velmo::fillContestants(const QString &champion, const QString &challenger)
{
    const QStringList tables = programFolderNames(kContestantFolder);
    // Cleared first, so that a refill after a conversion does not list the tables twice.
    for (QComboBox *box : {ui->comboBox_2, ui->comboBox_3}) {
        box->clear();
        box->addItems(tables);
    }
    ui->comboBox_2->setCurrentIndex(tables.indexOf(champion));
    ui->comboBox_3->setCurrentIndex(tables.indexOf(challenger));
    const QString count = QStringLiteral("参赛输入法共%1个").arg(tables.size());
    ui->lzlabel->setToolTip(count);
    ui->lklabel->setToolTip(count);
}

velmo::Panel velmo::panel(Side side) const
{
    // Each side's fields are named with a prefix and a suffix, e.g. lzsd for the champion's speed;
    // findChild gives null for a name that does not exist.
    const QString p = side == Side::Champion ? QStringLiteral("lz") : QStringLiteral("lk");
    auto field = [this, &p](const char *suffix) {
        return findChild<QLineEdit *>(p + QLatin1String(suffix));
    };
    Panel panel;
    panel.selector = side == Side::Champion ? ui->comboBox_2 : ui->comboBox_3;
    panel.box = side == Side::Champion ? ui->txt2 : ui->txt3;
    panel.speed = field("sd");
    panel.keys = field("js");
    panel.codeLength = field("mc");
    panel.selections = field("xc");
    panel.selectionRate = field("xcl");
    panel.words = field("dc");
    panel.wordRate = field("dcl");
    panel.spaces = field("kg");
    panel.nonHanzi = field("fh");
    panel.missing = field("qz");
    panel.codeUses = {field("ym"),  field("em"), field("sm"),
                      field("sim"), field("wm"), field("qy")};
    return panel;
}

// ---- article box -------------------------------------------------------------

void velmo::on_txt1_textChanged()
{
    // Recomputed on every edit, so the count shows the normalised length, not the raw one.
    m_article = normaliseArticle(ui->txt1->toPlainText());
    ui->zslabel->setText(QStringLiteral("字数:") + QString::number(m_article.size()));
}

void velmo::on_ztbutton_clicked()
{
    ui->txt1->setText(QApplication::clipboard()->text());
}

void velmo::on_qkbutton_clicked()
{
    ui->txt1->clear();
}

void velmo::on_zdwb_activated(int index)
{
    const QString name = ui->zdwb->itemText(index);
    appSettings().Zd = name;
    saveSettings();
    QString text;
    // The name is saved even when the file cannot be read; the box then keeps its old text.
    if (readTextFile(articlePath(name), text))
        ui->txt1->setText(text);
}

void velmo::on_doubleSpinBox_valueChanged(double value)
{
    appSettings().Jj = value;
    saveSettings();
}

// ---- contestants -------------------------------------------------------------

void velmo::openTable(Side side)
{
    QFile &file = contestant(side).table;
    // Closed first, because QFile must not be renamed while it is open.
    file.close();
    file.setFileName(contestantPath(panel(side).selector->currentText()));
    Contestant &c = contestant(side);
    // A FIFO or device named like a table would block the window: it counts as unreadable.
    if (!QFileInfo(file.fileName()).isFile() || !file.open(QIODevice::ReadOnly)) {
        qDebug() << (side == Side::Champion ? "can't open this lz.txt!!"
                                            : "can't open this lk.txt!!");
        return;
    }
    // The bytes are read here on the GUI thread; only the parsing runs on the pool, and the bytes
    // travel with its result.
    c.parsing = QtConcurrent::run([bytes = file.readAll()] {
        return ParsedTable{bytes, CodeTable(textOfBytes(bytes))};
    });
}

void velmo::init()
{
    openTable(Side::Champion);
}

void velmo::init2()
{
    openTable(Side::Challenger);
}

void velmo::selectContestant(Side side, int index)
{
    openTable(side);
    const QString name = panel(side).selector->itemText(index);
    (side == Side::Champion ? appSettings().Lz : appSettings().Lk) = name;
    saveSettings();
}

void velmo::on_comboBox_2_activated(int index)
{
    selectContestant(Side::Champion, index);
}

void velmo::on_comboBox_3_activated(int index)
{
    selectContestant(Side::Challenger, index);
}

void velmo::infoRecv(const QString &name)
{
    // The refill clears both selectors, so the challenger's saved choice is selected again.
    fillContestants(name, appSettings().Lk);
    appSettings().Lz = name;
    saveSettings();
    // Reparses the champion's table, now the converted one.
    init();
}

// ---- shared by the commands ----------------------------------------------------

velmo::BusyCaption::BusyCaption(velmo *window, const QString &caption) : m_window(window)
{
    m_window->ui->run->setText(caption);
    QElapsedTimer clock;
    clock.start();
    // Only the caption is wanted on screen: a click let through here would start a
    // second command inside this one.
    while (clock.nsecsElapsed() < 1000000)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 100);
}

void velmo::BusyCaption::end()
{
    if (m_window)
        m_window->ui->run->setText(kRunCaption);
    // end can run twice, once when called and again from the destructor; the null makes the second
    // call do nothing.
    m_window = nullptr;
}

QString velmo::triggeringText() const
{
    const auto *action = qobject_cast<const QAction *>(sender());
    // Empty when the slot was called directly or by a sender that is not an action.
    return action ? action->text() : QString();
}

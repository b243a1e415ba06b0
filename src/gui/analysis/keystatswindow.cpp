/*
 * Shows key statistics for the 擂主 and the 擂客 in one window. Construction builds the widgets and
 * starts the 赛码 route. showRoute abandons the previous job and runs keyStatsPair on copies of the
 * inputs. showResults then fills three heat views, two load charts and the figures table, enables
 * the buttons and sets m_ready. Saving pictures runs on a second job of its own, so switching
 * routes and saving do not block each other.
 */
#include "keystatswindow.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

#include "analysis/backgroundjob.h"
#include "analysis/chartview.h"
#include "analysis/figuretable.h"
#include "analysis/heatview.h"
#include "chrome/dialogchrome.h"
#include "dialogs/frmmessagebox.h"
#include "keystats/keystatsreport.h"

namespace
{

// Used as the button's caption, as the directory dialog's title, and again when the caption is
// restored after a save.
constexpr auto kSaveCaption = "保存图片";

} // namespace

// The setup is moved into a shared_ptr to const, so every run's worker shares the same setup
// object.
KeyStatsWindow::KeyStatsWindow(lingbo::RaceSetup setup, const QString &championKeySequence,
                               const QString &challengerKeySequence, const QString &article,
                               QWidget *parent)
    : FramelessWindow<QWidget>(parent),
      m_setup(std::make_shared<const lingbo::RaceSetup>(std::move(setup))),
      m_keySequences{championKeySequence, challengerKeySequence}, m_article(article)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("KeyStatsWindow"));
    setWindowTitle(QStringLiteral("击键统计"));
    buildWidgets();
    lingbo::applyDialogChrome(this, lingbo::DialogFrame::SystemMenu);
    m_job = new BackgroundJob(this);
    m_job->showProgressIn(m_progress, m_status);
    m_saveJob = new BackgroundJob(this);
    // The first run starts during construction, with the 赛码 route.
    showRoute(lingbo::KeyRoute::Race);
}

void KeyStatsWindow::buildWidgets()
{
    QWidget *title = lingbo::buildTitleBar(this);

    auto *main = new QWidget(this);
    main->setObjectName(QStringLiteral("widget_main"));
    auto *mainLayout = new QVBoxLayout(main);
    auto *top = new QHBoxLayout;
    m_status = new QLabel(QStringLiteral("统计中……"), main);
    m_status->setObjectName(QStringLiteral("status"));
    top->addWidget(m_status);
    m_progress = new QProgressBar(main);
    m_progress->setObjectName(QStringLiteral("progress"));
    m_progress->setRange(0, 0); // busy: one pass has no steps worth counting
    m_progress->setTextVisible(false);
    top->addWidget(m_progress, 1);
    // Holds the route's selector to its size once the bar is hidden.
    top->addStretch(1);
    top->addWidget(new QLabel(QStringLiteral("键序："), main));
    m_route = new QComboBox(main);
    m_route->setObjectName(QStringLiteral("route"));
    // Each item stores its route as int data. 赛码 has a fixed name; the other routes use
    // keyRouteName with a suffix.
    for (lingbo::KeyRoute r :
         {lingbo::KeyRoute::Race, lingbo::KeyRoute::MinKeys, lingbo::KeyRoute::MinEquivalent})
        m_route->addItem(r == lingbo::KeyRoute::Race
                             ? QStringLiteral("赛码")
                             : lingbo::keyRouteName(r) + QStringLiteral("路线（理论极限）"),
                         int(r));
    m_route->setToolTip(QStringLiteral("统计赛码的击键，或理论极限最省路线的击键"));
    // activated fires only when the user makes a choice, so setCurrentIndex in showRoute does not
    // start the run again.
    connect(m_route, QOverload<int>::of(&QComboBox::activated), this,
            [this](int i) { showRoute(lingbo::KeyRoute(m_route->itemData(i).toInt())); });
    top->addWidget(m_route);
    mainLayout->addLayout(top);

    auto *scroll = new QScrollArea(main);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *sheet = new QWidget(scroll);
    auto *grid = new QGridLayout(sheet);
    // The rows hold the 擂主, the 擂客 and the difference, in the order showResults fills m_heats.
    const char *const heats[] = {"championHeat", "challengerHeat", "differenceHeat"};
    for (int i = 0; i < 3; ++i) {
        auto *view = new HeatView(sheet);
        view->setObjectName(QLatin1String(heats[i]));
        grid->addWidget(view, i, 0);
        m_heats.append(view);
    }
    m_figures = figuresTable(4, QStringLiteral("figures"), sheet);
    // The figures table spans rows 0–1 of the right column, and the load charts span rows 2–3. The
    // finger chart gets 3 parts of the height and the row chart 2.
    grid->addWidget(m_figures, 0, 1, 2, 1);
    m_fingers = new ChartView(sheet);
    m_fingers->setObjectName(QStringLiteral("fingerLoad"));
    m_rows = new ChartView(sheet);
    m_rows->setObjectName(QStringLiteral("rowLoad"));
    auto *loads = new QVBoxLayout;
    loads->addWidget(m_fingers, 3);
    loads->addWidget(m_rows, 2);
    grid->addLayout(loads, 2, 1, 2, 1);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    scroll->setWidget(sheet);
    mainLayout->addWidget(scroll, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_copyTable = new QPushButton(QStringLiteral("复制表格"), main);
    m_copyTable->setObjectName(QStringLiteral("copyTable"));
    m_copyTable->setToolTip(QStringLiteral("把表格复制为以制表符分隔的文本"));
    connect(m_copyTable, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(tableText()); });
    m_copyReport = new QPushButton(QStringLiteral("复制报告"), main);
    m_copyReport->setObjectName(QStringLiteral("copyReport"));
    m_copyReport->setToolTip(QStringLiteral("复制与 lingbo-cli keystats 相同的文字报告"));
    connect(m_copyReport, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(reportText()); });
    m_save = new QPushButton(QString::fromUtf8(kSaveCaption), main);
    m_save->setObjectName(QStringLiteral("save"));
    m_save->setToolTip(QStringLiteral("以打印用的两倍大小保存为 PNG"));
    // All three buttons stay disabled until showResults has results.
    for (QPushButton *b : {m_copyTable, m_copyReport, m_save}) {
        b->setEnabled(false);
        buttons->addWidget(b);
    }
    mainLayout->addLayout(buttons);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(title);
    layout->addWidget(main, 1);

    const QSize desk = lingbo::desktopSize();
    resize(std::min(1600, desk.width() * 9 / 10), std::min(1000, desk.height() * 9 / 10));
    // This connects on_save_clicked to the button named "save". Renaming that object would
    // silently disconnect the save button.
    QMetaObject::connectSlotsByName(this);
}

void KeyStatsWindow::showRoute(lingbo::KeyRoute route)
{
    // The keys of a route asked for earlier are no longer wanted.
    m_job->abandon();
    // Clearing m_ready makes savePictures refuse until the new route's results have arrived.
    m_ready = false;
    m_status->show();
    // Keeps the selector in step when the route is chosen in code, as the constructor does.
    m_route->setCurrentIndex(m_route->findData(int(route)));
    for (QPushButton *b : {m_copyTable, m_copyReport, m_save})
        b->setEnabled(false);
    // Copies of every input go to the worker, so the worker never reads the window's members.
    const std::shared_ptr<const lingbo::RaceSetup> setup = m_setup;
    const QString z = m_keySequences[0];
    const QString k = m_keySequences[1];
    const QString article = m_article;
    m_job->run(
        route == lingbo::KeyRoute::Race ? QStringLiteral("统计中……")
                                        : QStringLiteral("计算理论极限……"),
        [setup, z, k, article, route](const BackgroundJob::Control &) {
            return lingbo::keyStatsPair(*setup, article, route, z, k);
        },
        [this](const lingbo::KeyStatsPair &pair) { showResults(pair); });
}

void KeyStatsWindow::showResults(const lingbo::KeyStatsPair &pair)
{
    // Stored so reportText and savePictures use the results now on screen.
    m_pair = pair;
    const lingbo::KeyShareHeats heats = lingbo::keyShareHeats(m_pair);
    m_heats[0]->setHeat(heats.champion);
    m_heats[1]->setHeat(heats.challenger);
    m_heats[2]->setHeat(heats.difference);
    m_fingers->setCharts({lingbo::fingerLoadChart(m_pair)});
    m_rows->setCharts({lingbo::rowLoadChart(m_pair)});

    const QVector<lingbo::KeyStatsRow> rows = lingbo::keyStatsRows(m_pair);
    m_figures->setSortingEnabled(false);
    m_figures->setHorizontalHeaderLabels(
        {QStringLiteral("项目"), m_pair.champion.role + QLatin1Char(' ') + m_pair.champion.name,
         m_pair.challenger.role + QLatin1Char(' ') + m_pair.challenger.name,
         QStringLiteral("差（擂客−擂主）")});
    m_figures->setRowCount(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        const lingbo::KeyStatsRow &row = rows[r];
        auto *name = new FigureItem(row.figure, r); // by name: the report's order
        name->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_figures->setItem(r, 0, name);
        m_figures->setItem(r, 1, new FigureItem(row.champion, row.championShare));
        m_figures->setItem(r, 2, new FigureItem(row.challenger, row.challengerShare));
        // The difference is keyed by the share difference: 0.10 for the 擂主 and 0.12 for the 擂客
        // give a key of about 0.02. If either share is NaN, the key is NaN too and sorts lowest.
        m_figures->setItem(r, 3,
                           new FigureItem(row.difference, row.challengerShare - row.championShare));
    }
    m_figures->setSortingEnabled(true);
    m_figures->sortByColumn(0, Qt::AscendingOrder);

    // The status line is hidden once results show, and shown again by the next showRoute.
    m_status->hide();
    for (QPushButton *b : {m_copyTable, m_copyReport, m_save})
        b->setEnabled(true);
    m_ready = true;
    emit ready();
}

QString KeyStatsWindow::tableText() const
{
    return figuresTableText(m_figures);
}

// Each heading is "role name", with the route added in brackets for a route other than 赛码. The two
// sides' blocks are separated by a blank line.
QString KeyStatsWindow::reportText() const
{
    const QString route =
        m_pair.route == lingbo::KeyRoute::Race
            ? QString()
            : QStringLiteral("（%1路线）").arg(lingbo::keyRouteName(m_pair.route));
    auto heading = [&route](const lingbo::NamedKeyStats &n) {
        return n.role + QLatin1Char(' ') + n.name + route;
    };
    return lingbo::keyStatsText(heading(m_pair.champion), m_pair.champion.stats) +
           QLatin1Char('\n') +
           lingbo::keyStatsText(heading(m_pair.challenger), m_pair.challenger.stats);
}

// Cancelling the dialog returns an empty path, and nothing is saved.
void KeyStatsWindow::on_save_clicked()
{
    const QString dir =
        QFileDialog::getExistingDirectory(this, QString::fromUtf8(kSaveCaption), QDir::homePath());
    if (!dir.isEmpty())
        savePictures(dir);
}

void KeyStatsWindow::savePictures(const QString &dir)
{
    // Nothing is saved before results arrive, or while another save is still running.
    if (!m_ready || m_saveJob->isRunning())
        return;
    m_save->setEnabled(false);
    m_save->setText(QStringLiteral("保存中……"));
    // A copy of the pair, so switching routes during the save does not change the saved pictures.
    const lingbo::KeyStatsPair pair = m_pair;
    // Saved for print, whatever the skin: black on white at twice the size.
    m_saveJob->run(
        QString(),
        [pair, dir](const BackgroundJob::Control &) {
            return lingbo::savePictures(
                lingbo::keyStatsPictures(pair, lingbo::PictureStyle::print()), dir);
        },
        [this, dir](bool ok) { showSaved(ok, dir); });
}

// saved() is emitted before the modal message box, so listeners learn the result without waiting
// for the box to close.
void KeyStatsWindow::showSaved(bool ok, const QString &dir)
{
    m_save->setText(QString::fromUtf8(kSaveCaption));
    m_save->setEnabled(true);
    emit saved(ok, dir);
    frmMessageBox box;
    box.setContent(ok ? QStringLiteral("图片已保存到 %1").arg(QDir::toNativeSeparators(dir))
                      : QStringLiteral("图片无法保存到 %1").arg(QDir::toNativeSeparators(dir)),
                   ok ? frmMessageBox::Information : frmMessageBox::Error);
    box.exec();
}

/*
 * Runs a league of every contestant table on one BackgroundJob, then shows its rankings in a
 * sortable table and a bar chart. start reads the scope, the limit box and the current article,
 * and hands readSetup and runLeague to the worker. ended stores the outcome, rebuilds the ranking
 * list and shows the overall ranking. showRanking fills the table with SortItem cells and sizes
 * it, and showChart draws the bars from the table's rows. setRunning keeps the controls in step
 * with the job, and the copy and CSV actions read the stored outcome or the shown table.
 */
#include "leaguewindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>

#include "analysis/backgroundjob.h"
#include "analysis/chartview.h"
#include "analysis/leaguechart.h"
#include "chrome/dialogchrome.h"
#include "dialogs/frmmessagebox.h"
#include "league/leaguereport.h"
#include "league/leaguesetup.h"
#include "settings/appsettings.h"
#include "settings/datafolders.h"
#include "text/filewrite.h"

using namespace lingbo;

namespace
{

// Sorts by a key of its own: places numerically with unranked rows last, figures
// by value, names as text.
class SortItem : public QTableWidgetItem
{
public:
    // The sort key lives in Qt::UserRole, apart from the shown text, so a cell can read "3*" and
    // still sort as 3.
    SortItem(const QString &text, const QVariant &key) : QTableWidgetItem(text)
    {
        setData(Qt::UserRole, key);
    }
    bool operator<(const QTableWidgetItem &other) const override
    {
        const QVariant a = data(Qt::UserRole), b = other.data(Qt::UserRole);
        // Text is compared only when one side is a string key, which happens in the 输入法 and 标记
        // columns; every other column compares as a double.
        if (a.type() == QVariant::String || b.type() == QVariant::String)
            return a.toString() < b.toString();
        return a.toDouble() < b.toDouble();
    }
};

// Gives each cell its sort key by column: "3*" becomes 3 and "12.5%" becomes 12.5. An empty or "-"
// cell becomes 1e12 under 名次, so ascending order puts unranked rows last, and -1 elsewhere, so
// they come first in an ascending figure column.
QVariant sortKey(const QString &column, const QString &cell)
{
    if (column == QStringLiteral("输入法") || column == QStringLiteral("标记"))
        return cell;
    if (cell.isEmpty() || cell == QLatin1String("-"))
        return column == QStringLiteral("名次") ? 1e12 : -1.0; // unranked: last by place
    QString number = cell;
    number.remove(QLatin1Char('*')).remove(QLatin1Char('%'));
    return number.toDouble();
}

// The main window's article has no file name: it is named by its opening words.
QString currentArticleName(const QString &article)
{
    // A 10-character article becomes its first 8 characters followed by "……". An article of 8
    // characters or fewer is shown whole.
    const int shown = 8;
    return QStringLiteral("当前赛文“%1%2”")
        .arg(article.left(shown), article.size() > shown ? QStringLiteral("……") : QString());
}

// Tables and articles are read on the worker too: large tables take a moment.
LeagueSetup readSetup(const AppSettings &settings, const QString &currentArticle, bool all,
                      bool limit)
{
    // The settings arrive as a copy, so the worker reads no GUI state. Every table in the
    // contestant folder takes part, and the races may use as many threads as the machine reports.
    LeagueRequest request;
    request.settings = settings;
    request.limit = limit;
    request.jobs = QThread::idealThreadCount();
    for (const QString &name : programFolderNames(kContestantFolder))
        request.tablePaths << contestantPath(name);
    // 全部自带文本 races every file in the article folder. Otherwise only the given text races, under a
    // name taken from its opening words and with an empty third field.
    if (all) {
        for (const QString &name : programFolderNames(kArticleFolder))
            request.articlePaths << articlePath(name);
    } else {
        request.articles.append({currentArticleName(currentArticle), currentArticle, QString()});
    }
    return buildLeagueSetup(request);
}

} // namespace

// The window deletes itself when closed. Its job is parented to it, so closing it also ends the
// job, as the destructor's comment describes.
LeagueWindow::LeagueWindow(std::function<QString()> currentArticle, QWidget *parent)
    : FramelessWindow<QWidget>(parent), m_currentArticle(std::move(currentArticle))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("LeagueWindow"));
    setWindowTitle(QStringLiteral("联赛"));
    buildWidgets();
    // Room for the thirteen columns with the limit's and a dozen contestants above
    // the chart on a 1920×1080 screen; fitted to smaller screens when shown.
    const QSize desk = desktopSize();
    // The size is capped at 9/10 of the desktop: 1280×980 on 1920×1080, and 1229×691 on 1366×768.
    resize(std::min(1280, desk.width() * 9 / 10), std::min(980, desk.height() * 9 / 10));
    applyDialogChrome(this, DialogFrame::SystemMenu);
    // The job must exist before setRunning, because isRunning asks it.
    m_job = new BackgroundJob(this);
    m_job->showProgressIn(m_progress, m_status);
    // The outcome is still empty here, so the ranking list, copy and save start disabled.
    setRunning(false);
}

// Closed while racing, the job stops the league: running races finish their article,
// queued ones are dropped.
LeagueWindow::~LeagueWindow() = default;

bool LeagueWindow::isRunning() const
{
    return m_job->isRunning();
}

// Lays out, top to bottom, the title bar, the run controls, the ranking picker with copy and save,
// the table, the note and the chart. It also wires the buttons and the picker to their slots.
void LeagueWindow::buildWidgets()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(1, 1, 1, 1);
    outer->setSpacing(0);

    QWidget *title = buildTitleBar(this);
    outer->addWidget(title);

    auto *main = new QWidget(this);
    main->setObjectName(QStringLiteral("widget_main"));
    auto *body = new QVBoxLayout(main);
    outer->addWidget(main, 1);

    auto *controls = new QHBoxLayout;
    m_scope = new QComboBox(main);
    m_scope->setObjectName(QStringLiteral("scope"));
    m_scope->addItems({QStringLiteral("当前赛文"), QStringLiteral("全部自带文本")});
    m_start = new QPushButton(QStringLiteral("开赛"), main);
    m_start->setObjectName(QStringLiteral("start"));
    m_limit = new QCheckBox(QStringLiteral("理论极限"), main);
    m_limit->setObjectName(QStringLiteral("limit"));
    m_limit->setToolTip(QStringLiteral("另算理论码长与码均当量（较慢）"));
    m_cancelButton = new QPushButton(QStringLiteral("取消"), main);
    m_cancelButton->setObjectName(QStringLiteral("cancel"));
    m_progress = new QProgressBar(main);
    m_progress->setObjectName(QStringLiteral("progress"));
    // The progress bar shows "done/total", for example "7/40", rather than a percentage.
    m_progress->setFormat(QStringLiteral("%v/%m"));
    m_progress->hide();
    m_status = new QLabel(main);
    m_status->setObjectName(QStringLiteral("status"));
    controls->addWidget(m_scope);
    controls->addWidget(m_limit);
    controls->addWidget(m_start);
    controls->addWidget(m_cancelButton);
    controls->addWidget(m_progress, 1);
    controls->addWidget(m_status, 1);
    body->addLayout(controls);

    auto *view = new QHBoxLayout;
    m_ranking = new QComboBox(main);
    m_ranking->setObjectName(QStringLiteral("ranking"));
    m_ranking->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_copy = new QPushButton(QStringLiteral("复制"), main);
    m_copy->setObjectName(QStringLiteral("copy"));
    m_copy->setToolTip(QStringLiteral("把所示排名按所示顺序复制为文本"));
    m_save = new QPushButton(QStringLiteral("保存CSV"), main);
    m_save->setObjectName(QStringLiteral("save"));
    m_save->setToolTip(QStringLiteral("所有排名存为一个CSV文件"));
    view->addWidget(m_ranking);
    view->addStretch(1);
    view->addWidget(m_copy);
    view->addWidget(m_save);
    body->addLayout(view);

    m_table = new QTableWidget(main);
    m_table->setObjectName(QStringLiteral("table"));
    // These are only the starting columns; showRanking sets the count and the labels again from
    // the outcome's withLimit.
    m_table->setColumnCount(leagueColumns().size());
    m_table->setHorizontalHeaderLabels(leagueColumns());
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->verticalHeader()->hide();
    // showRanking reads this row height to work out how tall the table must be.
    m_table->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setSortingEnabled(true);
    body->addWidget(m_table);

    m_note = new QLabel(main);
    m_note->setObjectName(QStringLiteral("note"));
    body->addWidget(m_note);
    m_chart = new ChartView(main);
    m_chart->setObjectName(QStringLiteral("chart"));
    body->addWidget(m_chart, 1);

    connect(m_start, &QPushButton::clicked, this, &LeagueWindow::start);
    connect(m_cancelButton, &QPushButton::clicked, this, &LeagueWindow::cancel);
    // QOverload picks the int signal, because QComboBox::currentIndexChanged is overloaded in Qt
    // 5.
    connect(m_ranking, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &LeagueWindow::showRanking);
    connect(m_copy, &QPushButton::clicked, this, &LeagueWindow::copyRows);
    connect(m_save, &QPushButton::clicked, this, &LeagueWindow::chooseCsvFile);
}

// While a job runs, only Cancel is enabled. Once it ends, the ranking, copy and save controls
// depend on the stored outcome rather than on the job.
void LeagueWindow::setRunning(bool running)
{
    m_start->setEnabled(!running);
    m_scope->setEnabled(!running);
    m_limit->setEnabled(!running);
    m_cancelButton->setEnabled(running);
    // A cancelled league ranked tables on different articles: nothing to copy or save.
    const bool rows = !running && !m_outcome.cancelled && !m_outcome.overall.isEmpty();
    m_ranking->setEnabled(rows);
    m_copy->setEnabled(rows);
    m_save->setEnabled(rows);
}

void LeagueWindow::start()
{
    // A second press while racing does nothing, so only one league runs at a time.
    if (isRunning())
        return;
    // Index 1 is 全部自带文本. The article is read only for the current-article scope, at the moment of
    // the press.
    const bool all = m_scope->currentIndex() == 1;
    const bool limit = m_limit->isChecked();
    const QString article = all ? QString() : m_currentArticle();
    if (!all && article.isEmpty()) {
        frmMessageBox box;
        box.setContent(QStringLiteral("赛文不能为空！"), frmMessageBox::Information);
        box.exec();
        return;
    }
    // Settings and options are copied into the lambda by value, so the worker never touches the
    // window.
    const AppSettings settings = appSettings();
    // Busy while the tables are read, then counting the races.
    m_job->run(
        QStringLiteral("比赛中……"),
        [settings, article, all, limit](const BackgroundJob::Control &job) {
            const LeagueSetup setup = readSetup(settings, article, all, limit);
            LeagueControl control;
            control.jobs = QThread::idealThreadCount();
            control.cancel = job.stop;
            control.progress = job.progress;
            // A stop that comes before the races begin skips runLeague and returns an empty
            // outcome marked cancelled. Otherwise the job's stop flag and progress callback are
            // passed into the league.
            return job.stopped() ? LeagueOutcome{{}, {}, true} : runLeague(setup, control);
        },
        [this](const LeagueOutcome &outcome) { ended(outcome); });
    setRunning(true);
}

// Only asks the job to stop. The button goes grey at once, and the other controls come back when
// ended runs.
void LeagueWindow::cancel()
{
    m_job->cancel();
    m_cancelButton->setEnabled(false);
}

void LeagueWindow::ended(const LeagueOutcome &outcome)
{
    // Cut short, the rows would rank tables over different sets of articles.
    m_outcome = outcome.cancelled ? LeagueOutcome{{}, {}, true, false} : outcome;
    // The status comes from the incoming outcome, while m_outcome keeps no rows when the league
    // was cancelled.
    m_status->setText(outcome.cancelled ? QStringLiteral("已取消") : QStringLiteral("完成"));

    // Clearing and refilling the picker would fire currentIndexChanged and call showRanking
    // halfway through. The signal is blocked, and showRanking(0) is called once at the end.
    const QSignalBlocker block(m_ranking);
    m_ranking->clear();
    m_ranking->addItem(QStringLiteral("总排名"));
    // Results of one article must be consecutive. One item is added each time the article index
    // changes, so results for articles 0, 0, 1, 1 give 总排名 plus two items, each holding its
    // article index as data.
    int article = -1;
    for (const LeagueResult &r : outcome.results) {
        if (r.article == article)
            continue;
        article = r.article;
        m_ranking->addItem(QStringLiteral("%1（%2字）").arg(r.articleName).arg(r.articleLength),
                           article);
    }
    // The outcome is already stored, so setRunning can decide from it whether rows may be copied
    // or saved.
    setRunning(false);
    showRanking(0);
    emit leagueEnded();
}

void LeagueWindow::showRanking(int index)
{
    QVector<QStringList> rows;
    // Index 0 (总排名) and -1 (an empty picker) both show the overall rows.
    if (index <= 0) {
        for (const LeagueOverall &o : qAsConst(m_outcome.overall))
            rows << leagueCells(o, m_outcome.withLimit);
    } else {
        const int article = m_ranking->itemData(index).toInt();
        for (const LeagueResult &r : qAsConst(m_outcome.results)) {
            if (r.article == article)
                rows << leagueCells(r, m_outcome.withLimit);
        }
    }
    const QStringList columns = leagueColumns(m_outcome.withLimit);
    // Sorting stays off while items are set; with it on, each setItem could move a row before its
    // other cells are filled.
    m_table->setSortingEnabled(false);
    m_table->clearContents();
    m_table->setColumnCount(columns.size());
    m_table->setHorizontalHeaderLabels(columns);
    m_table->setRowCount(rows.size());
    bool missing = false;
    for (int row = 0; row < rows.size(); ++row) {
        for (int column = 0; column < rows.at(row).size(); ++column) {
            const QString &cell = rows.at(row).at(column);
            m_table->setItem(row, column, new SortItem(cell, sortKey(columns.at(column), cell)));
        }
        // A row counts as missing when its first cell, the place, ends in '*'. Every row is
        // assumed to have at least one cell.
        missing = missing || rows.at(row).at(0).endsWith(QLatin1Char('*'));
    }
    m_table->setSortingEnabled(true);
    // The ranking always opens sorted by place, whatever column was sorted before.
    m_table->sortByColumn(0, Qt::AscendingOrder);
    m_table->resizeColumnsToContents();
    // Every contestant shows without scrolling while half the screen holds them; the
    // chart keeps the rest, so its bars' names never run into each other.
    const QScreen *shownOn = screen();
    // Without a screen, a 1080-pixel height is assumed.
    const int room = shownOn ? shownOn->availableGeometry().height() : 1080;
    const int header =
        m_table->horizontalHeader()->sizeHint().height() + 2 * m_table->frameWidth() + 2;
    const int rowHeight = m_table->verticalHeader()->defaultSectionSize();
    // For example, with room 1040, header 30 and rows 28 high: (1040−280)/2 = 380, minus 30 is
    // 350, and 350/28 = 12 rows. That is clamped to at least 3 and at most the row count, so 5
    // contestants give 5. The upper bound is never below 3, which std::clamp requires.
    const int shownRows = std::clamp(((room - 280) / 2 - header) / rowHeight, 3,
                                     m_table->rowCount() > 3 ? m_table->rowCount() : 3);
    m_table->setMinimumHeight(header + shownRows * rowHeight);
    m_note->setText(m_outcome.cancelled ? QStringLiteral("已取消：联赛没有比完，不排名。")
                    : missing           ? leagueMissingNote()
                                        : QString());
    showChart();
}

// Reads the table rather than the outcome, so the bars follow the order the table has when
// showRanking calls this, which is by place. Rows placed "-" or with no place item are left out.
// Column 1 gives the name and column 2 the speed.
void LeagueWindow::showChart()
{
    QStringList names;
    QVector<double> speeds;
    QStringList speedTexts;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const QTableWidgetItem *place = m_table->item(row, 0);
        if (!place || place->text() == QLatin1String("-"))
            continue;
        // A place ending in '*' adds （缺字） to the bar's name, matching the note under the table.
        names << m_table->item(row, 1)->text() + (place->text().endsWith(QLatin1Char('*'))
                                                      ? QStringLiteral("（缺字）")
                                                      : QString());
        speeds << m_table->item(row, 2)->text().toDouble();
        speedTexts << m_table->item(row, 2)->text();
    }
    // With no ranked rows, an empty list clears the chart.
    if (names.isEmpty())
        m_chart->setCharts({});
    else
        m_chart->setCharts({leagueChart(m_ranking->currentText(), names, speeds, speedTexts)});
}

// Walks the table's current row order, so a user's sort is kept. Cells without an item are left
// empty, so every line keeps its column count.
QString LeagueWindow::shownRowsText() const
{
    QString text = leagueColumns(m_outcome.withLimit).join(QLatin1Char('\t')) + QLatin1Char('\n');
    for (int row = 0; row < m_table->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < m_table->columnCount(); ++column) {
            const QTableWidgetItem *item = m_table->item(row, column);
            cells << (item ? item->text() : QString());
        }
        text += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return text;
}

void LeagueWindow::copyRows()
{
    QApplication::clipboard()->setText(shownRowsText());
}

// Unlike the copy, the CSV holds every ranking from the stored outcome, whatever the table shows.
bool LeagueWindow::saveCsv(const QString &path) const
{
    // spreadsheets read UTF-8 by its mark
    return lingbo::writeFileWhole(path, QByteArray("\xEF\xBB\xBF") +
                                            leagueText(m_outcome, LeagueFormat::Csv).toUtf8());
}

void LeagueWindow::chooseCsvFile()
{
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("保存CSV"), QStringLiteral("联赛.csv"), QStringLiteral("CSV (*.csv)"));
    // An empty path means the dialog was cancelled: nothing is written and no message is shown.
    // Only a failed write shows an error.
    if (path.isEmpty() || saveCsv(path))
        return;
    frmMessageBox box;
    box.setContent(QStringLiteral("无法保存：%1").arg(path), frmMessageBox::Error);
    box.exec();
}

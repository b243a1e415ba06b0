/*
 * Runs the 码表评测 for two tables and shows the results in one window. The constructor builds the
 * widgets and ties the 评测 button to evaluate(). evaluate() reads the chosen frequency source and
 * hands copies of the table paths and the article to a BackgroundJob. The job's worker builds an
 * Outcome, and the job then passes it to showOutcome(). showOutcome() stores the results, writes
 * the status notes and the reports, then fills the figures table (showTable) and the chart and
 * heat pictures (showPictures). Index 0 is always the 擂主's side and index 1 the 擂客's, in m_tables,
 * m_results and every per-side widget.
 */
#include "evaluatewindow.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <memory>

#include "analysis/backgroundjob.h"
#include "analysis/figuretable.h"
#include "analysis/skinpicturestyle.h"
#include "chrome/dialogchrome.h"
#include "dialogs/frmmessagebox.h"
#include "evaluate/evaluationreport.h"
#include "race/codetable.h"
#include "race/tablestate.h"
#include "render/keyboardpicture.h"
#include "render/linechart.h"
#include "text/textdecode.h"

using namespace lingbo;

namespace
{

// Indexed by side, as m_tables is. The prefixes build each side's widget names, such as "zReport"
// or "kHeat".
const char *const kSideNames[2] = {"擂主", "擂客"};
const char *const kSidePrefixes[2] = {"z", "k"};

// Pictures are drawn at the screen's pixel ratio and shown at their logical size.
QPixmap shown(QImage image, const PictureStyle &style)
{
    // With a scale of 2, a 1800×960 image is shown at 900×480 logical pixels and stays sharp. The
    // image is taken by value, so the ratio is set on this function's own copy.
    image.setDevicePixelRatio(style.scale);
    return QPixmap::fromImage(image);
}

// An empty, centred label that is later given a pixmap. The object name lets the label be found by
// name.
QLabel *pictureLabel(const QString &name)
{
    auto *label = new QLabel;
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

// Everything a run produces, handed from the worker thread to the window.
struct EvaluateWindow::Outcome {
    // One entry per side, appended 擂主 first. The list is left empty only when the frequency file
    // could not be read.
    QVector<Evaluation> results;
    // A table that cannot be opened is still evaluated, on empty text, so its side keeps a result.
    QStringList unreadTables;
    // Non-empty means the frequency file could not be read. In that case the run stopped before
    // evaluating any table.
    QString unreadFrequencies;
    // Set by frequenciesFromList; it stays 0 when the frequencies come from the article.
    int skippedLines = 0;
    QString emptySource; // what gave no frequencies at all
    // Only readable tables are classified; an unreadable table keeps Ok and is reported through
    // unreadTables.
    TableState states[2] = {TableState::Ok, TableState::Ok};
};

// The member initialiser fixes the side order: the champion goes to m_tables[0] and the challenger
// to m_tables[1].
EvaluateWindow::EvaluateWindow(const EvaluatedTable &champion, const EvaluatedTable &challenger,
                               const QString &article, QWidget *parent)
    : FramelessWindow<QWidget>(parent), m_tables{champion, challenger}, m_article(article)
{
    setObjectName(QStringLiteral("EvaluateWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("码表评测"));
    // Room for the figures table's rows on a 1920×1080 screen; fitted to smaller
    // screens when shown.
    const QSize desk = desktopSize();
    // On a 1366×768 desktop this gives min(1200, 1229) × min(940, 691), so the window is 1200×691.
    resize(std::min(1200, desk.width() * 9 / 10), std::min(940, desk.height() * 9 / 10));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(1, 1, 1, 1);
    outer->setSpacing(0);
    outer->addWidget(buildTitleBar(this));

    auto *main = new QWidget;
    main->setObjectName(QStringLiteral("widget_main"));
    outer->addWidget(main, 1);
    auto *layout = new QVBoxLayout(main);

    auto *source = new QHBoxLayout;
    source->addWidget(new QLabel(QStringLiteral("字频：")));
    m_fromArticle = new QRadioButton(QStringLiteral("赛文"));
    m_fromArticle->setObjectName(QStringLiteral("fromArticle"));
    // The article is the default frequency source.
    m_fromArticle->setChecked(true);
    m_fromFile = new QRadioButton(QStringLiteral("字频文件"));
    m_fromFile->setObjectName(QStringLiteral("fromFile"));
    m_frequencyFile = new QLineEdit;
    m_frequencyFile->setObjectName(QStringLiteral("frequencyFile"));
    m_frequencyFile->setPlaceholderText(QStringLiteral("每行：文字<TAB>次数"));
    auto *choose = new QPushButton(QStringLiteral("选择"));
    choose->setObjectName(QStringLiteral("chooseFile"));
    m_run = new QPushButton(QStringLiteral("评测"));
    m_run->setObjectName(QStringLiteral("run"));
    source->addWidget(m_fromArticle);
    source->addWidget(m_fromFile);
    source->addWidget(m_frequencyFile, 1);
    source->addWidget(choose);
    source->addWidget(m_run);
    layout->addLayout(source);

    auto *state = new QHBoxLayout;
    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("progress"));
    // A 0–0 range makes Qt show a busy indicator instead of a percentage.
    m_progress->setRange(0, 0); // the evaluation has no steps to count
    m_progress->setMaximumWidth(160);
    m_progress->hide();
    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("status"));
    state->addWidget(m_progress);
    state->addWidget(m_status, 1);
    layout->addLayout(state);

    auto *tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("tabs"));
    auto *reports = new QWidget;
    auto *sides = new QHBoxLayout(reports);
    auto *heat = new QWidget;
    auto *heatLayout = new QVBoxLayout(heat);
    // For each side: a heading reading "擂主：name", a read-only report that is not wrapped, and a
    // heat label. Each widget is named by the side's prefix.
    for (int side = 0; side < 2; ++side) {
        const QString prefix = QLatin1String(kSidePrefixes[side]);
        auto *column = new QVBoxLayout;
        column->addWidget(new QLabel(QStringLiteral("%1：%2").arg(
            QString::fromUtf8(kSideNames[side]), m_tables[side].name)));
        m_reports[side] = new QTextEdit;
        m_reports[side]->setObjectName(prefix + QStringLiteral("Report"));
        m_reports[side]->setReadOnly(true);
        m_reports[side]->setLineWrapMode(QTextEdit::NoWrap);
        m_reports[side]->setTabStopDistance(96); // the widest heading, 全码重码组数
        column->addWidget(m_reports[side], 1);
        sides->addLayout(column);
        m_heat[side] = pictureLabel(prefix + QStringLiteral("Heat"));
        heatLayout->addWidget(m_heat[side]);
    }
    // figuresTable sets columns that resize to their contents with a stretched last column; the
    // next line replaces that setting.
    m_figures = figuresTable(4, QStringLiteral("figures"), tabs);
    // Four columns of like width: the sides' figures stand side by side, not at the
    // far edge of a stretched last column.
    m_figures->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    tabs->addTab(m_figures, QStringLiteral("评测表"));
    tabs->addTab(reports, QStringLiteral("报告"));
    m_chart = pictureLabel(QStringLiteral("chart"));
    tabs->addTab(m_chart, QStringLiteral("简码效率"));
    // The two keyboard pictures are stacked, so they can be taller than the tab; the scroll area
    // resizes the holder widget to fit the view.
    auto *heatScroll = new QScrollArea;
    heatScroll->setWidget(heat);
    heatScroll->setWidgetResizable(true);
    tabs->addTab(heatScroll, QStringLiteral("键位热度"));
    layout->addWidget(tabs, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_copyTable = new QPushButton(QStringLiteral("复制表格"));
    m_copyTable->setObjectName(QStringLiteral("copyTable"));
    m_copyTable->setToolTip(QStringLiteral("把表格复制为以制表符分隔的文本"));
    connect(m_copyTable, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(tableText()); });
    m_copyReport = new QPushButton(QStringLiteral("复制报告"));
    m_copyReport->setObjectName(QStringLiteral("copyReport"));
    m_copyReport->setToolTip(QStringLiteral("复制与 lingbo-cli evaluate 相同的文字报告"));
    connect(m_copyReport, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(reportText()); });
    // Both copy buttons start disabled; showTable enables them only when there are rows to copy.
    for (QPushButton *b : {m_copyTable, m_copyReport}) {
        b->setEnabled(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    connect(choose, &QPushButton::clicked, this, &EvaluateWindow::chooseFrequencyFile);
    connect(m_run, &QPushButton::clicked, this, &EvaluateWindow::evaluate);
    applyDialogChrome(this, DialogFrame::SystemMenu);
    // The job is created after m_progress and m_status exist, because it is attached to them right
    // away.
    m_job = new BackgroundJob(this);
    m_job->showProgressIn(m_progress, m_status);
}

// A cancelled dialog returns an empty path, which leaves both the field and the chosen source
// unchanged.
void EvaluateWindow::chooseFrequencyFile()
{
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("打开"), QString(), QStringLiteral("textfile(*.txt);;All file(*.*)"));
    if (path.isEmpty())
        return;
    // Picking a file also switches the source to that file, so the next run uses it.
    m_frequencyFile->setText(path);
    m_fromFile->setChecked(true);
}

// Starts a run unless one is already going, so a second click or a second call to this public slot
// is ignored.
void EvaluateWindow::evaluate()
{
    if (m_job->isRunning())
        return;
    const bool fromFile = m_fromFile->isChecked();
    const QString frequencyPath = m_frequencyFile->text().trimmed();
    // A missing path is caught here, before the button is disabled, so the window stays ready for
    // another try.
    if (fromFile && frequencyPath.isEmpty()) {
        frmMessageBox box;
        box.setContent(QStringLiteral("请先选择字频文件！"), frmMessageBox::Information);
        box.exec();
        return;
    }
    m_run->setEnabled(false);
    m_run->setText(QStringLiteral("评测中……"));

    // The worker captures copies of the paths, the article, the source choice and the file path.
    // It never reads the window's members.
    const QString tablePaths[2] = {m_tables[0].path, m_tables[1].path};
    const QString article = m_article;
    m_job->run(
        QStringLiteral("评测中……"),
        [=](const BackgroundJob::Control &) {
            // The Outcome is held in a shared_ptr that the job passes on to the finishing
            // callback.
            auto outcome = std::make_shared<Outcome>();
            CharFrequencies frequencies;
            if (fromFile) {
                QString text;
                // An unreadable file ends the worker here. Only unreadFrequencies is set, so
                // showOutcome reports an error and keeps the previous results.
                if (!readTextFile(frequencyPath, text)) {
                    outcome->unreadFrequencies = frequencyPath;
                    return outcome;
                }
                frequencies = frequenciesFromList(text, &outcome->skippedLines);
            } else {
                frequencies = frequenciesFromArticle(article);
            }
            // Empty frequencies do not stop the run. The tables are still evaluated, and the note
            // says only static duplicates are counted.
            if (frequencies.isEmpty())
                outcome->emptySource =
                    fromFile ? QStringLiteral("字频文件") : QStringLiteral("赛文");
            for (int side = 0; side < 2; ++side) {
                QFile file(tablePaths[side]);
                // If the file does not open, the bytes and the decoded text are empty, yet
                // evaluateTable still runs. This keeps results at two entries.
                const bool readable = file.open(QIODevice::ReadOnly);
                const QByteArray bytes = readable ? file.readAll() : QByteArray();
                const QString table = textOfBytes(bytes);
                if (!readable)
                    outcome->unreadTables << tablePaths[side];
                else
                    outcome->states[side] = tableStateOf(true, bytes, CodeTable(table));
                outcome->results.append(evaluateTable(table, frequencies));
            }
            return outcome;
        },
        [this](const std::shared_ptr<Outcome> &outcome) { showOutcome(*outcome); });
}

// The run button is restored before anything else, so it comes back on every outcome, including a
// failed read.
void EvaluateWindow::showOutcome(const Outcome &outcome)
{
    m_run->setEnabled(true);
    m_run->setText(QStringLiteral("评测"));
    if (!outcome.unreadFrequencies.isEmpty()) {
        // Clears the status line before the error box so it shows no leftover text.
        m_status->setText(QString());
        frmMessageBox box;
        box.setContent(QStringLiteral("无法读取字频文件：%1").arg(outcome.unreadFrequencies),
                       frmMessageBox::Error);
        box.exec();
        return;
    }
    // The new results replace the old ones only once the frequencies were read.
    m_results = outcome.results;
    QStringList notes;
    for (const QString &path : outcome.unreadTables)
        notes << QStringLiteral("无法读取码表：%1").arg(path);
    if (outcome.skippedLines > 0)
        notes << QStringLiteral("字频文件有%1行格式不对，已跳过").arg(outcome.skippedLines);
    if (!outcome.emptySource.isEmpty())
        notes << QStringLiteral("%1里没有汉字，只有静态重码").arg(outcome.emptySource);
    // For example, one unreadable table plus 3 bad lines in the file gives
    // "无法读取码表：a.txt；字频文件有3行格式不对，已跳过". A side whose total is 0 while the frequencies were not empty
    // gets its own note.
    for (int side = 0; side < m_results.size(); ++side) {
        // Each side's report is rewritten even when the side has a note.
        m_reports[side]->setPlainText(evaluationReport(m_results[side]));
        // A table that holds no line is named as such, not blamed on the frequencies.
        if (outcome.states[side] != TableState::Ok)
            notes << QStringLiteral("%1：%2 %3")
                         .arg(QString::fromUtf8(kSideNames[side]), m_tables[side].name,
                              tableStateText(outcome.states[side]));
        else if (outcome.emptySource.isEmpty() && m_results[side].total <= 0)
            notes << QStringLiteral("%1：码表的字在字频中都没有出现，只有静态重码")
                         .arg(QString::fromUtf8(kSideNames[side]));
    }
    // "评测完成" is shown only when no note was gathered; otherwise the notes are joined with "；".
    m_status->setText(notes.isEmpty() ? QStringLiteral("评测完成")
                                      : notes.join(QStringLiteral("；")));
    // The table, then the pictures, are refreshed before evaluated() is emitted, so a listener
    // sees the finished window.
    showTable();
    showPictures();
    emit evaluated();
}

// Builds one line chart holding both sides' series, plus one keyboard picture per side, all drawn
// in the current skin's style.
void EvaluateWindow::showPictures()
{
    const PictureStyle style = skinPictureStyle(this);
    LineChart chart;
    chart.title = QStringLiteral("简码效率");
    chart.xLabel = QStringLiteral("按收益排序启用的简码数");
    chart.yLabel = QStringLiteral("加权平均码长");
    chart.size = QSize(900, 480);
    for (int side = 0; side < m_results.size(); ++side) {
        // Each point pairs the number of short codes enabled (x) with the weighted mean code
        // length (y).
        LineSeries series{
            QStringLiteral("%1：%2").arg(QString::fromUtf8(kSideNames[side]), m_tables[side].name),
            {}};
        for (const EfficiencyPoint &p : m_results[side].shortCodeEfficiency)
            series.points.append(QPointF(p.n, p.codeLength));
        chart.series.append(series);

        KeyboardHeat heat;
        heat.title = QStringLiteral("%1：%2 键位热度（简码，每字击键）")
                         .arg(QString::fromUtf8(kSideNames[side]), m_tables[side].name);
        // Keys are matched by their first character, and values are added with +=. Two keyHeat
        // entries that share a first character are therefore summed on one key.
        const QMap<QString, double> &keys = m_results[side].keyHeat;
        for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
            // the picture names the space bar as the key stream does
            const QChar key = it.key() == QLatin1String("_") ? QLatin1Char(' ') : it.key().at(0);
            heat.values[key] += it.value();
        }
        // Each side's heat picture is set inside the loop. The chart is set after the loop, once
        // it holds both series.
        m_heat[side]->setPixmap(shown(drawKeyboardHeat(heat, style), style));
    }
    m_chart->setPixmap(shown(drawLineChart(chart, style), style));
}

// Sorting stays off while cells are set, because a sorted QTableWidget can move a row between
// setItem calls.
void EvaluateWindow::showTable()
{
    m_figures->setSortingEnabled(false);
    m_figures->setHorizontalHeaderLabels(
        {QStringLiteral("项目"),
         QStringLiteral("%1 %2").arg(QString::fromUtf8(kSideNames[0]), m_tables[0].name),
         QStringLiteral("%1 %2").arg(QString::fromUtf8(kSideNames[1]), m_tables[1].name),
         QStringLiteral("差（擂客−擂主）")});
    // Rows need both sides' results; with fewer than two, the table is emptied.
    const QVector<EvaluationRow> rows = m_results.size() == 2
                                            ? evaluationRows(m_results[0], m_results[1])
                                            : QVector<EvaluationRow>();
    // Each row's value cells are keyed by their numbers, so a header click sorts by value rather
    // than by text.
    m_figures->setRowCount(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        const EvaluationRow &row = rows[r];
        auto *name = new FigureItem(row.figure, r); // by name: the report's order
        name->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_figures->setItem(r, 0, name);
        m_figures->setItem(r, 1, new FigureItem(row.champion, row.championValue));
        m_figures->setItem(r, 2, new FigureItem(row.challenger, row.challengerValue));
        m_figures->setItem(r, 3, new FigureItem(row.difference, row.differenceValue));
    }
    // Sorting column 0 ascending sorts by the row index, which puts the rows back in the report's
    // order. This happens even if the user last sorted by another column.
    m_figures->setSortingEnabled(true);
    m_figures->sortByColumn(0, Qt::AscendingOrder);
    // An empty table leaves both copy buttons disabled.
    for (QPushButton *b : {m_copyTable, m_copyReport})
        b->setEnabled(!rows.isEmpty());
}

// The header plus every row, in the order currently shown.
QString EvaluateWindow::tableText() const
{
    return figuresTableText(m_figures);
}

// The reports are joined 擂主 first; the text is empty until a run has produced results.
QString EvaluateWindow::reportText() const
{
    QString text;
    for (const Evaluation &ev : m_results)
        text += evaluationReport(ev);
    return text;
}

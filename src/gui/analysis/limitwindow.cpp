/*
 * Shows, for the champion and the challenger side by side, how the race's keys compare with the
 * limit's cheapest routes under one 当量 table. useEquivalents picks the built-in or a loaded table,
 * and computeBoth drops any earlier results and runs sideLimit for each side on one BackgroundJob.
 * Each result reaches showSide, which fills that side's pane: figures table, efficiency line, bars
 * and lost-keys table. It then counts finished sides and emits ready after both. Selecting a
 * lost-keys row makes showPlace quote where that text first appears in the article.
 */
#include "limitwindow.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "analysis/backgroundjob.h"
#include "analysis/limitbars.h"
#include "chrome/dialogchrome.h"
#include "dialogs/frmmessagebox.h"
#include "limit/equivalents.h"

using namespace lingbo;

namespace
{

// More lines would only slow the window; the rest are the smallest losses.
constexpr int kShownLostLines = 2000;
// Characters of article shown on each side of a selected place.
constexpr int kContext = 24;

// Read-only: the flags leave out Qt::ItemIsEditable, so cells can be selected but not changed.
QTableWidgetItem *textItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

// Sorts as a number, not as text.
QTableWidgetItem *numberItem(qint64 value)
{
    // The number is stored as a qlonglong in DisplayRole, so 9 sorts before 10 instead of after it
    // as text.
    auto *item = new QTableWidgetItem;
    item->setData(Qt::DisplayRole, qlonglong(value));
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// All rows show, without a scroll bar, whatever the skin makes of their height.
void fitToRows(QTableWidget *t)
{
    // Rows are measured first, so the vertical header's length is the sum of their real heights.
    // The extra 2 pixels keep the last row from being clipped.
    t->resizeRowsToContents();
    t->setFixedHeight(t->horizontalHeader()->sizeHint().height() + t->verticalHeader()->length() +
                      2 * t->frameWidth() + 2);
}

QTableWidget *table(const QStringList &headers, const QString &name)
{
    // Created without a parent; the layout it is added to takes ownership.
    auto *t = new QTableWidget(0, headers.size());
    t->setObjectName(name);
    t->setHorizontalHeaderLabels(headers);
    t->verticalHeader()->setVisible(false);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

} // namespace

// The setup is held by a shared_ptr, so the worker lambdas keep it alive even if the window goes
// first. The job is parented to the window.
LimitWindow::LimitWindow(RaceSetup setup, QWidget *parent)
    : FramelessWindow<QWidget>(parent),
      m_setup(std::make_shared<const RaceSetup>(std::move(setup))), m_job(new BackgroundJob(this))
{
    setObjectName(QStringLiteral("LimitWindow"));
    setWindowTitle(QStringLiteral("理论极限"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1100, 860);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(buildTitleBar(this));

    auto *main = new QWidget;
    main->setObjectName(QStringLiteral("widget_main"));
    auto *body = new QVBoxLayout(main);
    auto *statusRow = new QHBoxLayout;
    m_status = new QLabel(QStringLiteral("计算中……"));
    m_status->setObjectName(QStringLiteral("labStatus"));
    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("progressBar"));
    m_equivalentsName = new QLabel;
    m_equivalentsName->setObjectName(QStringLiteral("labEquivalents"));
    auto *choose = new QPushButton(QStringLiteral("换当量表…"));
    choose->setObjectName(QStringLiteral("btnEquivalents"));
    connect(choose, &QPushButton::clicked, this, &LimitWindow::chooseEquivalents);
    statusRow->addWidget(m_status, 1);
    statusRow->addWidget(m_progress, 1);
    statusRow->addWidget(m_equivalentsName);
    statusRow->addWidget(choose);
    body->addLayout(statusRow);
    auto *panes = new QHBoxLayout;
    panes->addWidget(buildPane(Side::Champion));
    panes->addWidget(buildPane(Side::Challenger));
    body->addLayout(panes, 1);
    m_place = new QLabel(QStringLiteral("选中一行失分点，这里显示它在文章中第一次出现的地方。"));
    m_place->setObjectName(QStringLiteral("labPlace"));
    m_place->setWordWrap(true);
    m_place->setTextInteractionFlags(Qt::TextSelectableByMouse);
    body->addWidget(m_place);
    root->addWidget(main, 1);

    applyDialogChrome(this, DialogFrame::SystemMenu);
    // The progress display must be set up before useEquivalents starts the first computation.
    m_job->showProgressIn(m_progress, m_status);
    // An empty path selects the built-in table and starts computing. It must come after the panes
    // are built, because showSide writes into them.
    useEquivalents(QString());
}

LimitWindow::~LimitWindow() = default;

void LimitWindow::changeEvent(QEvent *event)
{
    FramelessWindow<QWidget>::changeEvent(event);
    // Bars paint in the skin's colours, so they are redrawn when the style or palette changes. The
    // null check covers a pane whose bars are not yet built.
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange) {
        for (Pane &p : m_panes) {
            if (p.bars)
                p.bars->restyle();
        }
    }
}

void LimitWindow::chooseEquivalents()
{
    const QString path =
        QFileDialog::getOpenFileName(this, QStringLiteral("选择当量表"), QString(),
                                     QStringLiteral("当量表 (*.tsv *.txt);;所有文件 (*)"));
    // A cancelled dialog keeps the current table and its results.
    if (!path.isEmpty())
        useEquivalents(path);
}

void LimitWindow::useEquivalents(const QString &path)
{
    // The no-op deleter keeps the shared_ptr from ever deleting the static built-in table.
    if (path.isEmpty()) {
        // Shared without owning: the built-in table lives as long as the program.
        m_equivalents =
            std::shared_ptr<const Equivalents>(&Equivalents::builtIn(), [](const Equivalents *) {});
        m_equivalentsName->setText(QStringLiteral("当量表：内置（陈一凡 张鹿 周志农 1990）"));
    } else {
        auto table = std::make_shared<Equivalents>();
        int badLine = 0;
        // On a failed load, the message names the bad line when load reports one, and otherwise
        // says the file cannot be read. Returning here keeps the previous table and its shown
        // results, with no recompute.
        if (!table->load(path, nullptr, &badLine)) {
            const QString name = QFileInfo(path).fileName();
            frmMessageBox box;
            box.setContent(badLine > 0
                               ? QStringLiteral("当量表%1第%2行不对：每行应是两个键、一个制表符和"
                                                "一个数值（如 1.3）。")
                                     .arg(name)
                                     .arg(badLine)
                               : QStringLiteral("当量表%1读不了。").arg(name),
                           frmMessageBox::Information);
            box.exec();
            return;
        }
        m_equivalents = table;
        m_equivalentsName->setText(QStringLiteral("当量表：") + QFileInfo(path).fileName());
    }
    // Every change of table recomputes both sides.
    computeBoth();
}

void LimitWindow::computeBoth()
{
    // Results of an earlier table are dropped.
    m_job->abandon();
    // The counter is reset before both runs, so 2 is reached only when both results for the new
    // table have arrived.
    m_done = 0;
    compute(Side::Champion);
    compute(Side::Challenger);
}

QWidget *LimitWindow::buildPane(Side side)
{
    // The z and k prefixes give the two panes distinct object names.
    const QString prefix = side == Side::Champion ? QStringLiteral("z") : QStringLiteral("k");
    Pane &p = pane(side);
    auto *w = new QWidget;
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    // A table that types nothing says so here, not only in zeros below.
    const Entrant &entrant = m_setup->entrant(side);
    p.title =
        new QLabel(QStringLiteral("%1：%2").arg(roleName(side), entrant.name) +
                   (entrant.state == TableState::Ok
                        ? QString()
                        : QStringLiteral("（%1，打不出字）").arg(tableStateText(entrant.state))));
    p.title->setObjectName(prefix + QStringLiteral("title"));
    p.figures =
        table({QStringLiteral("键数"), QStringLiteral("码长"), QStringLiteral("当量"),
               QStringLiteral("字均当量"), QStringLiteral("码均当量"), QStringLiteral("缺字")},
              prefix + QStringLiteral("figures"));
    // Always three rows, in the order race, fewest keys, least 当量. showSide fills them in the same
    // order.
    p.figures->setRowCount(3);
    p.figures->setVerticalHeaderLabels(
        {QStringLiteral("赛码"), QStringLiteral("最少键数"), QStringLiteral("最少当量")});
    // table() hides the vertical header; here it is shown again so the three ways are labelled.
    p.figures->verticalHeader()->setVisible(true);
    p.figures->setTextElideMode(Qt::ElideNone);
    p.figures->setFocusPolicy(Qt::NoFocus);
    p.figures->setSelectionMode(QAbstractItemView::NoSelection);
    p.figures->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    p.figures->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Sized now so the empty pane has its final shape. showSide sizes it again once cells exist.
    fitToRows(p.figures);
    p.efficiency = new QLabel;
    p.efficiency->setObjectName(prefix + QStringLiteral("efficiency"));
    p.efficiency->setWordWrap(true);
    p.bars = new LimitBars;
    p.bars->setObjectName(prefix + QStringLiteral("bars"));
    // On a 768-pixel screen the bars keep room for their labels; the lost-keys
    // table below scrolls instead.
    p.bars->setMinimumHeight(fontMetrics().height() * 7);
    p.lostTitle = new QLabel(QStringLiteral("失分点"));
    p.lost = table({QStringLiteral("文字"), QStringLiteral("赛码编码"), QStringLiteral("极限编码"),
                    QStringLiteral("次数"), QStringLiteral("失键")},
                   prefix + QStringLiteral("lost"));
    // Measuring the columns at every cell set is quadratic in the lines: they are
    // measured once, after the table is filled.
    p.lost->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The lambda captures which side it belongs to, so one slot serves both tables.
    connect(p.lost, &QTableWidget::itemSelectionChanged, this, [this, side] { showPlace(side); });
    col->addWidget(p.title);
    col->addWidget(p.figures);
    col->addWidget(p.efficiency);
    col->addWidget(p.bars, 3);
    col->addWidget(p.lostTitle);
    col->addWidget(p.lost, 1);
    return w;
}

void LimitWindow::compute(Side side)
{
    // The shared_ptrs are copied into the lambda, so the worker keeps this setup and this table
    // even if useEquivalents replaces m_equivalents meanwhile. The job's Control is unused, so a
    // running sideLimit is not interrupted.
    const std::shared_ptr<const RaceSetup> setup = m_setup;
    const std::shared_ptr<const Equivalents> equivalents = m_equivalents;
    m_job->run(
        QStringLiteral("计算中……"),
        [setup, side, equivalents](const BackgroundJob::Control &) {
            return sideLimit(*setup, side, *equivalents);
        },
        [this, side](const SideLimit &s) { showSide(side, s); });
}

void LimitWindow::showSide(Side side, const SideLimit &s)
{
    Pane &p = pane(side);
    // The rows are indexed 0 to 2 below, so limitFigureRows must return the three ways in
    // figure-table order.
    const QVector<LimitFigureRow> rows = limitFigureRows(s, m_setup->article.size());
    for (int r = 0; r < rows.size(); ++r) {
        const TypingFigures &f = rows[r].figures;
        const QString cells[] = {f.keys,    f.codeLength, f.equivalent,
                                 f.perChar, f.perKey,     QString::number(rows[r].missing)};
        for (int c = 0; c < 6; ++c) {
            QTableWidgetItem *item = textItem(cells[c]);
            item->setTextAlignment(Qt::AlignCenter);
            p.figures->setItem(r, c, item);
        }
    }
    // The skin's fonts and padding are known only now.
    fitToRows(p.figures);
    // The efficiency line always gives the ratio and the uncovered count, and appends racedNote
    // after "；" only when that note is non-empty.
    const QString raced = racedNote(s);
    p.efficiency->setText(
        QStringLiteral("效率 %1（最少键数 / 赛码键数），赛码键对中当量表未收 %2 次，各按 1.5 计")
            .arg(efficiencyText(s))
            .arg(uncoveredCount(s)) +
        (raced.isEmpty() ? QString() : QStringLiteral("；") + raced));
    p.bars->setFigures({rows[0].keys, rows[1].keys, rows[2].keys},
                       {rows[0].tenths, rows[1].tenths, rows[2].tenths});

    // For example, 3500 lost places show the first 2000, titled "失分点 3500 种（显示失键最多的 2000 种）". When
    // the race did not finish, the title says no comparison is made, whatever the list holds.
    const int shown = std::min(s.lostKeys.size(), kShownLostLines);
    p.lostTitle->setText(!s.raceFinished ? QStringLiteral("赛码没有算完，不比较失分点")
                         : shown < s.lostKeys.size()
                             ? QStringLiteral("失分点 %1 种（显示失键最多的 %2 种）")
                                   .arg(s.lostKeys.size())
                                   .arg(shown)
                             : QStringLiteral("失分点 %1 种").arg(s.lostKeys.size()));
    // Sorting is off while the rows fill, so every row's cells land together. It is then turned on
    // to order the rows by 失键, largest first.
    p.lost->setSortingEnabled(false);
    p.lost->setRowCount(shown);
    for (int r = 0; r < shown; ++r) {
        const LostKeys &k = s.lostKeys[r];
        QTableWidgetItem *text = textItem(k.text);
        // The first position is stored with the text cell, so it stays with its row through any
        // sort.
        text->setData(Qt::UserRole, k.firstPosition);
        p.lost->setItem(r, 0, text);
        p.lost->setItem(r, 1, textItem(k.raceCodes));
        p.lost->setItem(r, 2, textItem(k.limitCodes));
        p.lost->setItem(r, 3, numberItem(k.count));
        p.lost->setItem(r, 4, numberItem(k.keysLost));
    }
    p.lost->setSortingEnabled(true);
    p.lost->sortByColumn(4, Qt::DescendingOrder);
    // Column widths are measured once, after the fill; the table was set to Interactive in
    // buildPane for this reason.
    p.lost->resizeColumnsToContents();

    // Both sides share one counter, so ready is emitted once, after the second result of the
    // current run.
    ++m_done;
    m_status->setText(m_done == 2 ? QStringLiteral("计算完成") : QStringLiteral("计算中……"));
    if (m_done == 2)
        emit ready();
}

void LimitWindow::showPlace(Side side)
{
    QTableWidget *t = pane(side).lost;
    const int row = t->currentRow();
    // Nothing happens when no row is current or the row has no item yet, as during a refill.
    if (row < 0 || !t->item(row, 0))
        return;
    const QString &article = m_setup->article;
    const QString text = t->item(row, 0)->text();
    const int at = t->item(row, 0)->data(Qt::UserRole).toInt();
    const int from = std::max(0, at - kContext);
    // For example, with at 10, a two-character text and a 100-character article: from is 0 and to
    // is 36. The result reads "第 11 字：" followed by article[0,10), the text in 【】, article[12,36)
    // and a closing "……" because 36 < 100. No leading "……" appears, because from is 0.
    const int to = std::min(int(article.size()), at + text.size() + kContext);
    // Joined, not formatted: the article may hold "%1" itself.
    m_place->setText(QStringLiteral("第 ") + QString::number(at + 1) + QStringLiteral(" 字：") +
                     (from > 0 ? QStringLiteral("……") : QString()) + article.mid(from, at - from) +
                     QStringLiteral("【") + text + QStringLiteral("】") +
                     article.mid(at + text.size(), to - at - text.size()) +
                     (to < article.size() ? QStringLiteral("……") : QString()));
}

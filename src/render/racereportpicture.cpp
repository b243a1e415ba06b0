/*
 * Lays out a one-page race report from top to bottom at fixed heights. The blocks are a title,
 * both report lines, the verdict's first line, one figures table per side, both keyboard heat maps
 * on a shared scale, and the finger load chart. raceReportSize sums those heights while
 * paintRaceReport moves a y cursor through the same blocks, so a block's height must change in
 * both. drawRaceReport paints onto an image; saveRaceReport chooses SVG or PNG by the path's
 * extension and writes the bytes in one call.
 */
#include "racereportpicture.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>

#include "picturecommon.h"
#include "render/keystatspictures.h"
#include "text/filewrite.h"

namespace lingbo
{

namespace
{

// Logical pixels; kTable includes 20 px of space below the tables.
constexpr qreal kMargin = 24;
constexpr qreal kWidth = 1440;
constexpr qreal kLines = 120;  // both report lines, wrapped
constexpr qreal kTable = 150;  // race against limit, both sides
constexpr qreal kFinger = 300; // the finger load

QSizeF heatSize()
{
    // Measured from an empty map with the default style; the report uses this size for both
    // keyboards.
    return QSizeF(keyboardHeatLayout({}, {}).size);
}

// A heading with role, name and efficiency, a header row and a rule, then three rows for the race
// route and the two limits, the race row bold. The first 90 px hold the row names; the rest splits
// evenly among five right-aligned columns.
void figuresTable(QPainter &p, const QRectF &area, const ReportSide &side,
                  const PictureStyle &style)
{
    const QStringList headers{QStringLiteral("键数"), QStringLiteral("码长"),
                              QStringLiteral("当量"), QStringLiteral("字均当量"),
                              QStringLiteral("码均当量")};
    const QString ways[3] = {QStringLiteral("赛码"), QStringLiteral("最少键数"),
                             QStringLiteral("最少当量")};
    const TypingFigures *rows[3] = {&side.race, &side.minKeys, &side.minEquivalent};
    const qreal line = 26;
    const qreal first = 90;
    const qreal column = (area.width() - first) / headers.size();
    p.setPen(style.foreground);
    p.setFont(pictureFont(style, 15, true));
    p.drawText(QRectF(area.left(), area.top(), area.width(), line),
               Qt::AlignLeft | Qt::AlignVCenter,
               side.role + QLatin1Char(' ') + side.name + QStringLiteral("　效率 ") +
                   side.efficiency + QStringLiteral("（最少键数 / 赛码键数）"));
    p.setFont(pictureFont(style, 13, true));
    for (int c = 0; c < headers.size(); ++c)
        p.drawText(QRectF(area.left() + first + c * column, area.top() + line, column, line),
                   Qt::AlignRight | Qt::AlignVCenter, headers[c]);
    p.setPen(QPen(style.grid, 1));
    p.drawLine(QPointF(area.left(), area.top() + 2 * line),
               QPointF(area.right(), area.top() + 2 * line));
    for (int r = 0; r < 3; ++r) {
        const qreal y = area.top() + (2 + r) * line;
        p.setPen(style.foreground);
        p.setFont(pictureFont(style, 13, r == 0));
        p.drawText(QRectF(area.left(), y, first, line), Qt::AlignLeft | Qt::AlignVCenter, ways[r]);
        const QString cells[5] = {rows[r]->keys, rows[r]->codeLength, rows[r]->equivalent,
                                  rows[r]->perChar, rows[r]->perKey};
        for (int c = 0; c < 5; ++c)
            p.drawText(QRectF(area.left() + first + c * column, y, column, line),
                       Qt::AlignRight | Qt::AlignVCenter, cells[c]);
    }
}

} // namespace

QSize raceReportSize()
{
    const QSizeF heat = heatSize();
    // Each block's height in paint order: margin, 44 title, lines, 40 verdict, tables, keyboards,
    // finger chart, then kMargin plus 24 where the footer sits.
    return QSize(int(kWidth),
                 int(kMargin + 44 + kLines + 40 + kTable + heat.height() + kFinger + kMargin + 24));
}

void paintRaceReport(QPainter &p, const RaceReport &r, const PictureStyle &style)
{
    const QSize size = raceReportSize();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Filled here rather than left to the device, so the SVG output gets the background as well as
    // the image.
    p.fillRect(QRectF(QPointF(0, 0), QSizeF(size)), style.background);
    const qreal inner = size.width() - 2 * kMargin;
    qreal y = kMargin;

    p.setPen(style.foreground);
    p.setFont(pictureFont(style, 24, true));
    // arg with five strings fills %1 to %5 at once; the article length then fills %6.
    p.drawText(
        QRectF(kMargin, y, inner, 40), Qt::AlignLeft | Qt::AlignVCenter,
        QStringLiteral("战报　%1 %2 对 %3 %4　%5（%6字）")
            .arg(r.champion.role, r.champion.name, r.challenger.role, r.challenger.name, r.article)
            .arg(r.articleLength));
    y += 44;

    // The report lines exactly as the clipboard has them, wrapped where the page ends.
    p.setFont(pictureFont(style, 14, false));
    for (const QString &line : {r.championLine, r.challengerLine}) {
        const QRectF box(kMargin, y, inner, kLines / 2);
        // Each line gets half of kLines; TextWrapAnywhere breaks at any character, so a long
        // unbroken line still wraps within the page.
        p.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere, line);
        y += kLines / 2;
    }
    p.setFont(pictureFont(style, 20, true));
    // Only the verdict's first line is drawn.
    p.drawText(QRectF(kMargin, y, inner, 36), Qt::AlignLeft | Qt::AlignVCenter,
               r.verdict.section(QLatin1Char('\n'), 0, 0));
    y += 40;

    // Race against the limit: each side's figures.
    const qreal half = (inner - kMargin) / 2;
    // Two tables side by side with kMargin between them, each half of the inner width less that
    // gap.
    figuresTable(p, QRectF(kMargin, y, half, kTable - 20), r.champion, style);
    figuresTable(p, QRectF(kMargin * 2 + half, y, half, kTable - 20), r.challenger, style);
    y += kTable;

    // Both keyboards on one scale, side by side.
    const KeyShareHeats heats = keyShareHeats(r.keys);
    const QSizeF heat = heatSize();
    // Equal gaps left of, between and right of the two keyboards: page width minus both keyboard
    // widths, divided by three.
    const qreal gap = (size.width() - 2 * heat.width()) / 3;
    paintKeyboardHeat(p, QPointF(gap, y), heats.champion, style);
    paintKeyboardHeat(p, QPointF(2 * gap + heat.width(), y), heats.challenger, style);
    y += heat.height();

    PictureStyle chart = style;
    chart.textPixels = 13;
    // The chart spans the full page width and uses 13 px text.
    paintBarChart(p, QRectF(0, y, size.width(), kFinger), fingerLoadChart(r.keys), chart);
    y += kFinger;

    p.setPen(style.grid);
    p.setFont(pictureFont(style, 11, false));
    p.drawText(QRectF(kMargin, y, inner, 20), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("凌波键台"));
    p.restore();
}

QImage drawRaceReport(const RaceReport &report, const PictureStyle &style)
{
    // newPicture sets the device pixel ratio, so painting stays in logical pixels while the image
    // holds scale times as many.
    QImage image = newPicture(raceReportSize(), style);
    QPainter p(&image);
    paintRaceReport(p, report, style);
    return image;
}

bool saveRaceReport(const RaceReport &report, const QString &path, const PictureStyle &style)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // Everything is rendered into memory first; the file is written only once the bytes are
    // complete.
    buffer.open(QIODevice::WriteOnly);
    // The SVG is painted at scale 1 with size and view box equal to the report's logical size, so
    // coordinates map one to one.
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(raceReportSize());
        svg.setViewBox(QRect(QPoint(0, 0), raceReportSize()));
        svg.setTitle(QStringLiteral("战报"));
        svg.setResolution(96);
        // The painter ends when this block closes, which finishes the SVG before the bytes are
        // written.
        QPainter p(&svg);
        PictureStyle vector = style;
        vector.scale = 1;
        paintRaceReport(p, report, vector);
    } else if (!drawRaceReport(report, style).save(&buffer, "PNG")) {
        return false;
    }
    // The user named the file: a link or a device is written where it leads.
    return writeNamedOutput(path, bytes);
}

} // namespace lingbo

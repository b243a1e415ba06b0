/*
 * Draws a keyboard heat map: each key of a fixed 15-unit board is coloured by its value on a
 * sequential or diverging scale, with a legend bar, a list of keys beyond the scale and a
 * footnote. capRows turns keyboardRows into caps with widths, geometry turns those into
 * rectangles, and the range comes from the map's own scale bounds or from ownRange, which
 * scalePosition uses to place each value. sharedHeatScale and shareHeatScale find one range for
 * several maps so that their colours compare. paintKeyboardHeat draws at an offset;
 * drawKeyboardHeat and keyboardHeatLayout reuse the same fixed geometry.
 */
#include "keyboardpicture.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QVector>

#include <algorithm>
#include <cmath>

#include "picturecommon.h"

namespace lingbo
{

namespace
{

// One key cap: its key ('\0' for a modifier drawn only for orientation) and width in units.
struct Cap {
    QChar key;
    qreal width;
};

constexpr qreal kUnit = 44;   // one key's pitch
constexpr qreal kGap = 4;     // between two caps
constexpr qreal kMargin = 16; // around everything
constexpr qreal kTitle = 30;  // the title's band
constexpr qreal kLegendBarWidth = 300;
constexpr qreal kLegendBarHeight = 12;

QVector<QVector<Cap>> capRows()
{
    // A 15-unit-wide board; the modifiers stay blank but keep the rows' real stagger.
    const QChar none;
    QVector<QVector<Cap>> rows(5);
    const QVector<QString> &keys = keyboardRows();
    for (QChar c : keys[0])
        rows[0].append({c, 1});
    rows[0].append({none, 2});
    rows[1].append({none, 1.5});
    for (QChar c : keys[1])
        rows[1].append({c, c == QLatin1Char('\\') ? 1.5 : 1});
    rows[2].append({none, 1.75});
    for (QChar c : keys[2])
        rows[2].append({c, 1});
    rows[2].append({none, 2.25});
    rows[3].append({none, 2.25});
    for (QChar c : keys[3])
        rows[3].append({c, 1});
    rows[3].append({none, 2.75});
    for (int i = 0; i < 3; ++i)
        rows[4].append({none, 1.25});
    rows[4].append({QLatin1Char(' '), 6.25});
    for (int i = 0; i < 4; ++i)
        rows[4].append({none, 1.25});
    return rows;
}

struct Geometry {
    QHash<QChar, QRectF> keys;
    QVector<QRectF> blanks;
    QRectF board;
    QRectF legendBar;
    QPointF footnote;
    QSize size;
};

// Each cap spans width times kUnit along its row and is inset by half a gap on every side, so
// neighbours are kGap apart; null keys become blanks, others are found by character.
Geometry geometry()
{
    Geometry g;
    const QVector<QVector<Cap>> rows = capRows();
    const qreal top = kMargin + kTitle;
    for (int r = 0; r < rows.size(); ++r) {
        qreal x = kMargin;
        for (const Cap &cap : rows[r]) {
            const QRectF rect(x + kGap / 2, top + r * kUnit + kGap / 2, cap.width * kUnit - kGap,
                              kUnit - kGap);
            if (cap.key.isNull())
                g.blanks.append(rect);
            else
                g.keys.insert(cap.key, rect);
            x += cap.width * kUnit;
        }
    }
    // 15 by 5 units, 660 by 220 pixels; the legend sits 14 pixels under it and the footnote 18
    // under the legend.
    g.board = QRectF(kMargin, top, 15 * kUnit, rows.size() * kUnit);
    g.legendBar = QRectF(kMargin + 2, g.board.bottom() + 14, kLegendBarWidth, kLegendBarHeight);
    g.footnote = QPointF(kMargin + 2, g.legendBar.bottom() + 18);
    g.size = QSize(int(std::ceil(g.board.right() + kMargin)),
                   int(std::ceil(g.footnote.y() + 18 + kMargin)));
    return g;
}

struct Range {
    double low = 0;
    double high = 0;
};

// The space bar, pressed by the thumb between codes, this many times above every
// other key would leave the others all one colour.
constexpr double kSpaceOffScale = 1.5;

// The values of the keyboard's keys, unpressed ones as 0, over every map.
Range ownRange(const QVector<const KeyboardHeat *> &heats)
{
    // Only board keys count, and a key a map lacks is a 0, so an empty map still yields 0 values.
    const QHash<QChar, QRectF> keys = geometry().keys;
    bool diverging = false;
    QVector<QPair<double, QChar>> values; // the magnitude on the scale, and its key
    Range r;
    bool first = true;
    for (const KeyboardHeat *heat : heats) {
        diverging = diverging || heat->diverging;
        for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
            const double v = heat->values.value(it.key(), 0.0);
            if (!std::isfinite(v))
                continue;
            // Diverging maps rank by magnitude, so the top of the scale is the largest swing
            // either way.
            values.append({heat->diverging ? std::abs(v) : v, it.key()});
            r.low = first ? v : std::min(r.low, v);
            first = false;
        }
    }
    std::sort(values.begin(), values.end(),
              [](const auto &a, const auto &b) { return a.first > b.first; });
    // The top of the scale: the highest value, unless that is the space bar far
    // above every other key (on any map).
    int top = 0;
    // Sorted largest first, so this skips the space bar's leading entries, one per map where it
    // ranks highest.
    while (top < values.size() && values[top].second == QLatin1Char(' '))
        ++top;
    // The first other key becomes the top only if the space bar exceeds it more than 1.5 times:
    // space 0.15 against 0.09 (0.15 > 0.135) puts the top at 0.09 and space off the scale; against
    // 0.11 the top stays 0.15.
    if (top == 0 || top == values.size() || !(values[0].first > kSpaceOffScale * values[top].first))
        top = 0;
    r.high = values.isEmpty() ? 0 : values[top].first;
    // Diverging scales are symmetric about 0; otherwise low is kept at or below high.
    if (diverging)
        r.low = -r.high;
    else
        r.low = std::min(r.low, r.high);
    return r;
}

// A map's scaleLow and scaleHigh win when both are finite, as shareHeatScale sets them; otherwise
// the range comes from this map alone.
Range rangeOf(const KeyboardHeat &heat)
{
    if (std::isfinite(heat.scaleLow) && std::isfinite(heat.scaleHigh))
        return {heat.scaleLow, heat.scaleHigh};
    return ownRange({&heat});
}

// Only values above high, or below low on a diverging map, are hatched and listed as off the
// scale.
bool beyond(const KeyboardHeat &heat, const Range &r, double v)
{
    return std::isfinite(v) && (v > r.high || (heat.diverging && v < r.low));
}

// Where v lies on the scale: [0, 1] for sequential, [-1, 1] for diverging.
qreal scalePosition(const KeyboardHeat &heat, const Range &r, double v)
{
    if (!std::isfinite(v))
        return 0;
    // Diverging maps divide by high alone, keeping 0 in the middle: high 0.02 puts -0.01 at -0.5.
    if (heat.diverging)
        return r.high > 0 ? std::clamp(qreal(v / r.high), qreal(-1), qreal(1)) : 0;
    // Sequential: low 0 and high 0.1 put 0.05 at 0.5; a flat range puts everything at 0.
    return r.high > r.low ? std::clamp(qreal((v - r.low) / (r.high - r.low)), qreal(0), qreal(1))
                          : 0;
}

QColor colourAt(const KeyboardHeat &heat, qreal t)
{
    return heat.diverging ? divergingColor(t) : sequentialColor(t);
}

// Percent maps hold fractions: 0.1572 prints "15.7%" and 0.004 prints "0.40%"; other maps print
// three significant digits.
QString valueText(const KeyboardHeat &heat, double v)
{
    if (!heat.percent)
        return QString::number(v, 'g', 3);
    // Small shares keep two decimals so that they do not read as nothing.
    const double percent = v * 100;
    QString text = QString::number(percent, 'f', std::abs(percent) < 1 ? 2 : 1);
    if (text.toDouble() == 0) // a key pressed a few times is not "0.00%"; no "-0.00%" either
        return v > 0 && !heat.diverging ? QStringLiteral("<0.01%") : QStringLiteral("0.00%");
    // Gains on a diverging map get a plus sign; losses already carry their minus.
    if (heat.diverging && v > 0)
        text.prepend(QLatin1Char('+'));
    return text + QLatin1Char('%');
}

QString keyLabel(QChar key)
{
    // The space bar gets a word, since its own character would show nothing; other keys are
    // upper-cased.
    return key == QLatin1Char(' ') ? QStringLiteral("空格") : QString(key.toUpper());
}

} // namespace

// capRows builds the board from these rows, so their order and characters fix where each key sits.
const QVector<QString> &keyboardRows()
{
    static const QVector<QString> rows = {
        QStringLiteral("`1234567890-="), QStringLiteral("qwertyuiop[]\\"),
        QStringLiteral("asdfghjkl;'"), QStringLiteral("zxcvbnm,./"), QStringLiteral(" ")};
    return rows;
}

// One range over all the maps, so that a colour means the same value on each.
HeatScale sharedHeatScale(const QVector<KeyboardHeat> &heats)
{
    QVector<const KeyboardHeat *> all;
    for (const KeyboardHeat &h : heats)
        all.append(&h);
    const Range r = ownRange(all);
    return {r.low, r.high};
}

// Works on copies to find the shared range, then writes it into every map, where rangeOf picks it
// up.
void shareHeatScale(QVector<KeyboardHeat *> heats)
{
    QVector<KeyboardHeat> copies;
    for (const KeyboardHeat *h : heats)
        copies.append(*h);
    const HeatScale scale = sharedHeatScale(copies);
    for (KeyboardHeat *h : heats) {
        h->scaleLow = scale.low;
        h->scaleHigh = scale.high;
    }
}

namespace
{

// "空格 15.72%": the keys beyond the scale, largest first.
QString offScaleText(const KeyboardHeat &heat, const Range &r, const QHash<QChar, QRectF> &keys)
{
    // Only board keys with a stored value are checked; ties in size sort by character, so the text
    // does not depend on the hash's order.
    QVector<QPair<double, QChar>> off;
    for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
        const auto v = heat.values.constFind(it.key());
        if (v != heat.values.cend() && beyond(heat, r, v.value()))
            off.append({std::abs(v.value()), it.key()});
    }
    std::sort(off.begin(), off.end(), [](const auto &a, const auto &b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    QStringList parts;
    for (const auto &o : off)
        parts << keyLabel(o.second) + QLatin1Char(' ') + valueText(heat, heat.values[o.second]);
    return parts.join(QStringLiteral("，"));
}

// The end colour hatched: beyond the scale, readable in grey print too.
void fillOffScale(QPainter &p, const QRectF &rect, const QColor &fill, qreal radius)
{
    // A second pass over the same shape lays a diagonal hatch in the fill's text colour at alpha
    // 110 of 255.
    p.setBrush(fill);
    p.drawRoundedRect(rect, radius, radius);
    QColor hatch = contrastingText(fill);
    hatch.setAlpha(110);
    p.setBrush(QBrush(hatch, Qt::BDiagPattern));
    p.drawRoundedRect(rect, radius, radius);
}

} // namespace

KeyboardHeatLayout keyboardHeatLayout(const KeyboardHeat &heat, const PictureStyle &style)
{
    // The geometry is fixed in logical pixels, so the style does not change the layout.
    Q_UNUSED(style);
    const Geometry g = geometry();
    const Range r = rangeOf(heat);
    KeyboardHeatLayout layout;
    layout.keys = g.keys;
    layout.legendBar = g.legendBar;
    layout.low = r.low;
    layout.high = r.high;
    layout.offScale = offScaleText(heat, r, g.keys);
    layout.size = g.size;
    return layout;
}

QImage drawKeyboardHeat(const KeyboardHeat &heat, const PictureStyle &style)
{
    // The image is the fixed board size, painted from its top left.
    QImage image = newPicture(geometry().size, style);
    QPainter p(&image);
    paintKeyboardHeat(p, QPointF(0, 0), heat, style);
    return image;
}

void paintKeyboardHeat(QPainter &p, QPointF at, const KeyboardHeat &heat, const PictureStyle &style)
{
    // Everything is drawn relative to `at`; the translation and render hints are undone by
    // restore.
    const Geometry g = geometry();
    const Range r = rangeOf(heat);
    p.save();
    p.translate(at);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    p.setPen(style.foreground);
    p.setFont(pictureFont(style, 14, true));
    p.drawText(QRectF(kMargin, kMargin, g.board.width(), kTitle - 6),
               Qt::AlignLeft | Qt::AlignVCenter, heat.title);

    p.setPen(QPen(style.grid, 1));
    p.setBrush(Qt::NoBrush);
    for (const QRectF &blank : g.blanks)
        p.drawRoundedRect(blank, 4, 4);

    const QFont labelFont = pictureFont(style, 10, true);
    const QFont valueFont = pictureFont(style, 9, false);
    for (auto it = g.keys.cbegin(); it != g.keys.cend(); ++it) {
        const QRectF &rect = it.value();
        // A key missing from values is coloured as 0 but labelled with a dash.
        const bool has = heat.values.contains(it.key());
        const double v = heat.values.value(it.key(), 0.0);
        const QColor fill = colourAt(heat, scalePosition(heat, r, v));
        p.setPen(QPen(style.grid, 1));
        // scalePosition clamps, so an off-scale key gets the end colour, then the hatch.
        if (beyond(heat, r, v))
            fillOffScale(p, rect, fill, 4);
        else {
            p.setBrush(fill);
            p.drawRoundedRect(rect, 4, 4);
        }
        p.setPen(contrastingText(fill));
        p.setFont(labelFont);
        p.drawText(rect.adjusted(4, 2, -4, -2), Qt::AlignLeft | Qt::AlignTop, keyLabel(it.key()));
        p.setFont(valueFont);
        // Never pressed reads the same on every map: a dash, not a share of 0.
        p.drawText(rect.adjusted(1, 0, -1, -3), Qt::AlignHCenter | Qt::AlignBottom,
                   has ? valueText(heat, v) : QStringLiteral("—"));
    }

    // The legend: the scale drawn column by column, so its ends are the scale's ends.
    const QRectF &bar = g.legendBar;
    // One column per pixel; column centres give t, which runs from -1 to 1 on diverging maps so
    // that the bar's middle is 0.
    const int columns = int(bar.width());
    p.setPen(Qt::NoPen);
    for (int x = 0; x < columns; ++x) {
        const qreal f = (x + 0.5) / columns;
        const qreal t = heat.diverging ? 2 * f - 1 : f;
        p.fillRect(QRectF(bar.left() + x, bar.top(), 1, bar.height()), colourAt(heat, t));
    }
    p.setPen(QPen(style.grid, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(bar.adjusted(-0.5, -0.5, 0.5, 0.5));
    p.setPen(style.foreground);
    p.setFont(valueFont);
    const QRectF labels(bar.left() - 40, bar.bottom() + 2, bar.width() + 80, 16);
    // The centre label, 0, appears only on diverging maps; low and high take the left and right
    // halves under the bar.
    p.drawText(labels, Qt::AlignHCenter | Qt::AlignTop,
               heat.diverging ? valueText(heat, 0) : QString());
    p.drawText(QRectF(bar.left(), labels.top(), bar.width() / 2, 16), Qt::AlignLeft,
               valueText(heat, r.low));
    p.drawText(QRectF(bar.center().x(), labels.top(), bar.width() / 2, 16), Qt::AlignRight,
               valueText(heat, r.high));

    // Beside the scale, a swatch for the keys beyond it.
    const QString off = offScaleText(heat, r, g.keys);
    if (!off.isEmpty()) {
        const QRectF swatch(bar.right() + 24, bar.top(), 24, bar.height());
        p.setPen(QPen(style.grid, 1));
        // The swatch shows the scale's top end colour, hatched like the keys beyond it.
        fillOffScale(p, swatch, colourAt(heat, 1), 0);
        p.setPen(style.foreground);
        p.drawText(QRectF(swatch.right() + 6, bar.top() - 3, g.board.right() - swatch.right(), 18),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("超出色标，不计入色阶：") + off);
    }

    QStringList notes{QStringLiteral("— 未按")};
    // Values of characters not on the board are summed into one note; a total of zero leaves it
    // out.
    double others = 0;
    for (auto it = heat.values.cbegin(); it != heat.values.cend(); ++it)
        if (!g.keys.contains(it.key()) && std::isfinite(it.value()))
            others += it.value();
    if (others != 0)
        notes << QStringLiteral("其他（不在键盘上的字符）") + valueText(heat, others);
    if (!heat.legendNote.isEmpty())
        notes << heat.legendNote;
    p.setPen(style.foreground);
    // All the notes share one footnote line, separated by ideographic spaces.
    p.drawText(QRectF(g.footnote.x(), g.footnote.y() - 2, g.board.width(), 18),
               Qt::AlignLeft | Qt::AlignVCenter, notes.join(QStringLiteral("　　")));
    p.restore();
}

} // namespace lingbo

// Draws the pictures of the windows: message-box icons, button icons, the switch
// faces, the sponsor picture and the small indicator pictures of the skins.
// Usage: drawpictures <output folder>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include <functional>

namespace
{

// Paints each picture in a fixed list into a transparent, antialiased PNG named after it in the
// given folder, taking every colour from the palette below. main pairs each name with a pixel size
// and a drawing function. save makes the image and painter and hands both to that function, which
// draws in image pixels. Round icons start from disc and add a white mark from cross or tick,
// while the switch, checkbox, radio and arrow faces use the same palette.
const QColor Blue(0x2F, 0x80, 0xED);
const QColor Orange(0xF2, 0x99, 0x1E);
const QColor Red(0xE5, 0x48, 0x4D);
const QColor Green(0x2E, 0xB8, 0x5C);
const QColor Grey(0xD3, 0xD7, 0xDB);
const QColor Ink(0x5A, 0x5F, 0x66);

using Drawing = std::function<void(QPainter &, const QSizeF &)>;

// The drawing gets the image size as QSizeF so shapes can scale with it. p.end() comes before
// saving so the painter has finished with the image, and ".png" is appended to the name.
bool save(const QString &dir, const QString &name, QSize size, const Drawing &draw)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    draw(p, QSizeF(size));
    p.end();
    return image.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Round caps and joins give the tick and cross strokes rounded ends and corners.
QPen roundPen(const QColor &c, qreal width)
{
    return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A filled disc with a slightly darker rim, the base of the round icons.
void disc(QPainter &p, const QSizeF &s, const QColor &c)
{
    // The half-pixel inset keeps the 1-pixel rim inside the image: at 45×45 the ellipse spans 0.5
    // to 44.5.
    const QRectF r(0.5, 0.5, s.width() - 1, s.height() - 1);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, c.lighter(112));
    g.setColorAt(1, c.darker(108));
    p.setPen(QPen(c.darker(118), 1));
    p.setBrush(g);
    p.drawEllipse(r);
}

void cross(QPainter &p, const QSizeF &s, qreal inset, qreal width)
{
    p.setPen(roundPen(Qt::white, width));
    // The inset sets the arm length: error (45 px, inset 14.5) runs from 14.5 to 30.5, and close
    // (20 px, inset 6.5) runs from 6.5 to 13.5.
    p.drawLine(QPointF(inset, inset), QPointF(s.width() - inset, s.height() - inset));
    p.drawLine(QPointF(s.width() - inset, inset), QPointF(inset, s.height() - inset));
}

void tick(QPainter &p, const QSizeF &s, const QColor &c, qreal width)
{
    const qreal w = s.width(), h = s.height();
    p.setPen(roundPen(c, width));
    p.setBrush(Qt::NoBrush);
    // The points are fractions of the size, so the same mark fits any square; at 20×20 it runs
    // (5.4, 10.4) to (8.8, 13.8) to (14.8, 6.6).
    QPainterPath path(QPointF(w * 0.27, h * 0.52));
    path.lineTo(w * 0.44, h * 0.69);
    path.lineTo(w * 0.74, h * 0.33);
    p.drawPath(path);
}

void info(QPainter &p, const QSizeF &s)
{
    disc(p, s, Blue);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The coordinates are fixed for 45 px: the dot and the bar (x 19.5 to 25.5) are both centred
    // on x 22.5.
    p.drawEllipse(QPointF(22.5, 12.5), 3.2, 3.2);
    p.drawRoundedRect(QRectF(19.5, 18.5, 6, 16), 2.5, 2.5);
}

void question(QPainter &p, const QSizeF &s)
{
    disc(p, s, Orange);
    p.setPen(roundPen(Qt::white, 5));
    p.setBrush(Qt::NoBrush);
    QPainterPath hook;
    // Qt measures angles counter-clockwise from three o'clock, so the −230° sweep runs clockwise
    // from 160° over the top to −70°, and the curve then drops into the stem.
    hook.arcMoveTo(QRectF(15, 9, 15, 14), 160);
    hook.arcTo(QRectF(15, 9, 15, 14), 160, -230);
    hook.quadTo(QPointF(22.5, 24), QPointF(22.5, 27));
    p.drawPath(hook);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(22.5, 34.5), 3.2, 3.2);
}

void error(QPainter &p, const QSizeF &s)
{
    disc(p, s, Red);
    cross(p, s, 14.5, 5);
}

void update(QPainter &p, const QSizeF &s)
{
    disc(p, s, Green);
    tick(p, s, Qt::white, 2.4);
}

void closeIcon(QPainter &p, const QSizeF &s)
{
    disc(p, s, Red);
    cross(p, s, 6.5, 2.2);
}

// The switch: a pill with its knob at one end and the state written at the other.
void switchFace(QPainter &p, const QSizeF &s, bool on)
{
    // A corner radius of half the height makes both ends semicircles: at 87×28 the pill is 27
    // high, with radius 13.5.
    const QRectF pill(0.5, 0.5, s.width() - 1, s.height() - 1);
    const qreal radius = pill.height() / 2;
    const QColor base = on ? Green : Grey;
    QLinearGradient g(pill.topLeft(), pill.bottomLeft());
    g.setColorAt(0, base.lighter(108));
    g.setColorAt(1, base.darker(106));
    p.setPen(QPen(base.darker(115), 1));
    p.setBrush(g);
    p.drawRoundedRect(pill, radius, radius);

    // The knob sits 2 px inside the rim: d = 23, with its left edge at 61.5 when on and 2.5 when
    // off.
    const qreal d = pill.height() - 4;
    const QRectF knob(on ? pill.right() - 2 - d : pill.left() + 2, pill.top() + 2, d, d);
    p.setPen(QPen(QColor(0, 0, 0, 40), 1));
    p.setBrush(Qt::white);
    p.drawEllipse(knob);

    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(13);
    font.setBold(true);
    p.setFont(font);
    p.setPen(on ? QColor(Qt::white) : Ink);
    // The label fills the side away from the knob, 55 px wide either way: 6.5 to 61.5 when on,
    // 25.5 to 80.5 when off.
    const QRectF text =
        on ? QRectF(pill.left() + 6, pill.top(), knob.left() - pill.left() - 6, pill.height())
           : QRectF(knob.right(), pill.top(), pill.right() - knob.right() - 6, pill.height());
    p.drawText(text, Qt::AlignCenter, on ? QStringLiteral("已开启") : QStringLiteral("已关闭"));
}

// A small filled triangle pointing in the given direction (degrees, 0 = right).
void arrow(QPainter &p, const QSizeF &s, int degrees)
{
    // With y pointing down, positive angles turn clockwise, so 90 points down. The translation
    // stays on the painter, but each picture gets a fresh painter in save.
    p.translate(s.width() / 2, s.height() / 2);
    p.rotate(degrees);
    // At 10 px, r = 3.2: the tip is at 3.2 and the base at −1.92.
    const qreal r = s.width() * 0.32;
    QPainterPath path(QPointF(r, 0));
    path.lineTo(-r * 0.6, -r);
    path.lineTo(-r * 0.6, r);
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    p.drawPath(path);
}

void checkbox(QPainter &p, const QSizeF &s, bool checked)
{
    // At 20 px the box spans 2.5 to 17.5.
    const QRectF box(2.5, 2.5, s.width() - 5, s.height() - 5);
    p.setPen(QPen(checked ? Blue.darker(110) : QColor(0x9A, 0xA1, 0xA8), 1));
    p.setBrush(checked ? Blue : QColor(Qt::white));
    p.drawRoundedRect(box, 3, 3);
    if (checked)
        tick(p, s, Qt::white, 2.2);
}

void radio(QPainter &p, const QSizeF &s, bool selected)
{
    // At 15 px the ring is 12 across, and the selected dot has radius 3.5 at its centre, 7.5.
    const QRectF ring(1.5, 1.5, s.width() - 3, s.height() - 3);
    p.setPen(QPen(selected ? Blue.darker(110) : QColor(0x9A, 0xA1, 0xA8), 1));
    p.setBrush(Qt::white);
    p.drawEllipse(ring);
    if (selected) {
        p.setPen(Qt::NoPen);
        p.setBrush(Blue);
        p.drawEllipse(ring.center(), 3.5, 3.5);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        QTextStream(stderr) << "usage: drawpictures <output folder>\n";
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    // If the folder cannot be made, this shows up as the first save failing.
    QDir().mkpath(dir);
    // The lambdas fix the state or angle for the shared painters. The scrollbar entries reuse the
    // arrow: add points down or right, sub points up or left.
    const struct {
        const char *name;
        QSize size;
        Drawing draw;
    } pictures[] = {
        {"info", {45, 45}, info},
        {"question", {45, 45}, question},
        {"error", {45, 45}, error},
        {"update", {20, 20}, update},
        {"close", {20, 20}, closeIcon},
        {"btncheckon", {87, 28}, [](QPainter &p, const QSizeF &s) { switchFace(p, s, true); }},
        {"btncheckoff", {87, 28}, [](QPainter &p, const QSizeF &s) { switchFace(p, s, false); }},
        {"array_down", {10, 10}, [](QPainter &p, const QSizeF &s) { arrow(p, s, 90); }},
        {"array_up", {10, 10}, [](QPainter &p, const QSizeF &s) { arrow(p, s, -90); }},
        {"checkbox_unchecked",
         {20, 20},
         [](QPainter &p, const QSizeF &s) { checkbox(p, s, false); }},
        {"checkbox_checked", {20, 20}, [](QPainter &p, const QSizeF &s) { checkbox(p, s, true); }},
        {"radio_normal", {15, 15}, [](QPainter &p, const QSizeF &s) { radio(p, s, false); }},
        {"radio_selected", {15, 15}, [](QPainter &p, const QSizeF &s) { radio(p, s, true); }},
        {"add-line_vertical", {10, 10}, [](QPainter &p, const QSizeF &s) { arrow(p, s, 90); }},
        {"sub-line_vertical", {10, 10}, [](QPainter &p, const QSizeF &s) { arrow(p, s, -90); }},
        {"add-line_horizontal", {10, 10}, [](QPainter &p, const QSizeF &s) { arrow(p, s, 0); }},
        {"sub-line_horizontal", {10, 10}, [](QPainter &p, const QSizeF &s) { arrow(p, s, 180); }},
    };
    // Stops at the first failure with exit 1, leaving the pictures already saved in place.
    for (const auto &picture : pictures) {
        if (!save(dir, QLatin1String(picture.name), picture.size, picture.draw)) {
            QTextStream(stderr) << "cannot write " << picture.name << ".png\n";
            return 1;
        }
    }
    return 0;
}

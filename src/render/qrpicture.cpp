#include "qrpicture.h"

#include <QPainter>
#include <QPainterPath>
#include <qrencode.h>

#include <algorithm>
#include <cmath>

namespace lingbo
{

namespace
{

const int kQuietZone = 4;

// A heart of the given width around `centre`, from two arcs and a point.
void heart(QPainter &p, const QPointF &centre, qreal w)
{
    const qreal r = w / 4;
    QPainterPath path;
    path.moveTo(centre.x(), centre.y() + w * 0.45);
    path.cubicTo(centre.x() - w * 0.65, centre.y(), centre.x() - w * 0.45, centre.y() - w * 0.5,
                 centre.x(), centre.y() - r * 0.6);
    path.cubicTo(centre.x() + w * 0.45, centre.y() - w * 0.5, centre.x() + w * 0.65, centre.y(),
                 centre.x(), centre.y() + w * 0.45);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xE5, 0x39, 0x35));
    p.drawPath(path);
}

} // namespace

QrCode encodeQr(const QString &text)
{
    QrCode code;
    const QByteArray bytes = text.toUtf8();
    QRcode *q = QRcode_encodeString8bit(bytes.constData(), 0, QR_ECLEVEL_H);
    if (!q)
        return code;
    code.size = q->width;
    code.dark.resize(size_t(q->width) * size_t(q->width));
    for (size_t i = 0; i < code.dark.size(); ++i)
        code.dark[i] = q->data[i] & 1; // the lowest bit of each byte: dark module
    QRcode_free(q);
    return code;
}

void drawSponsorPicture(QPainter &p, const QRectF &area, const QrCode &code)
{
    p.save();
    const qreal side = std::min(area.width(), area.height());
    const QRectF square(area.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(square);

    // Whole pixels per module keep the edges sharp for a camera.
    const int modules = code.size + 2 * kQuietZone;
    const int m = std::max(1, int(side) / modules);
    const QPointF origin = square.center() - QPointF(m * code.size / 2.0, m * code.size / 2.0);
    const QPointF start(std::round(origin.x()), std::round(origin.y()));
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(QColor(0x22, 0x2A, 0x35));
    for (int r = 0; r < code.size; ++r) {
        for (int c = 0; c < code.size; ++c) {
            if (code.at(r, c))
                p.drawRect(QRectF(start.x() + c * m, start.y() + r * m, m, m));
        }
    }

    // The badge covers about a twentieth of the modules, well within what the
    // highest error correction restores.
    const qreal badgeSide = code.isNull() ? side / 3 : std::max(5, code.size / 5) * m;
    const QRectF badge(square.center() - QPointF(badgeSide / 2, badgeSide / 2),
                       QSizeF(badgeSide, badgeSide));
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(Qt::white);
    p.setPen(QPen(QColor(0xE0, 0xE0, 0xE0), 1));
    p.drawRoundedRect(badge, badgeSide / 6, badgeSide / 6);
    heart(p, badge.center() + QPointF(0, badgeSide * 0.04), badgeSide * 0.7);
    p.restore();
}

} // namespace lingbo

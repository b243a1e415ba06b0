#pragma once

#include <QRectF>
#include <QString>

#include <vector>

class QPainter;

namespace lingbo
{

// A QR code's modules, row by row from the top left.
struct QrCode {
    int size = 0; // modules per side; 0 when the text could not be encoded
    std::vector<bool> dark;

    bool isNull() const { return size == 0; }
    bool at(int row, int column) const { return dark[size_t(row) * size_t(size) + column]; }
};

// The text as UTF-8 bytes in the smallest code of the highest error correction,
// which still reads with the badge drawSponsorPicture puts in its middle.
QrCode encodeQr(const QString &text);

// The code on white with the usual quiet zone of four modules, in whole pixels per
// module, centred in the largest square of `area`, with a heart on a badge in the
// middle. A null code leaves the white square with the heart alone.
void drawSponsorPicture(QPainter &painter, const QRectF &area, const QrCode &code);

} // namespace lingbo

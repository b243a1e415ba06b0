#pragma once

#include <QDialog>

#include "chrome/framelesswindow.h"
#include "render/qrpicture.h"

namespace Ui
{
class frmMessageBox3;
}

// The sponsor picture: a box without buttons that paints a QR code of the
// download page.
class frmMessageBox3 : public FramelessWindow<QDialog>
{
    Q_OBJECT
public:
    explicit frmMessageBox3(QWidget *parent = nullptr);
    ~frmMessageBox3() override;

    // Only Sponsor titles the box; any other kind keeps the form's title.
    enum Kind : int { Sponsor = 0 };

    void setContent(const QString &text, Kind kind);

    // Where the picture is drawn, in the box's coordinates, whatever its own size.
    static QRect pictureRect() { return QRect(40, 40, 248, 245); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Ui::frmMessageBox3 *ui;
    lingbo::QrCode m_code;
};

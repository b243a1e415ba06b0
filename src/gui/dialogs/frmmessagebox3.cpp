/*
 * Runs the sponsor box. The QR code of the download address is encoded once, at construction, and
 * every paint draws it over the dialog at the fixed pictureRect.
 */
#include "frmmessagebox3.h"

#include "ui_frmmessagebox3.h"

#include <QPainter>

#include "chrome/dialogchrome.h"
#include "mainwindow/helptexts.h"

frmMessageBox3::frmMessageBox3(QWidget *parent)
    : FramelessWindow<QDialog>(parent), ui(new Ui::frmMessageBox3)
{
    ui->setupUi(this);
    lingbo::applyDialogChrome(this, lingbo::DialogFrame::Plain);
    // Encoding here keeps each paint from encoding the address again.
    m_code = lingbo::encodeQr(lingbo::downloadUrl());
    connect(ui->btnMenu_Close, &QPushButton::clicked, this, &QWidget::close);
}

frmMessageBox3::~frmMessageBox3()
{
    delete ui;
}

void frmMessageBox3::setContent(const QString &text, Kind kind)
{
    if (kind == Sponsor)
        ui->lab_Title->setText(QStringLiteral("扫描二维码完成赞助(感谢支持！)"));
    ui->labInfo->setText(text);
    setWindowTitle(ui->lab_Title->text());
}

void frmMessageBox3::paintEvent(QPaintEvent *event)
{
    // The base paint comes first so that the picture lands on top of the form.
    FramelessWindow<QDialog>::paintEvent(event);
    QPainter painter(this);
    lingbo::drawSponsorPicture(painter, pictureRect(), m_code);
}

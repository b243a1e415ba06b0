/*
 * Runs the larger box. setContent sets the title and buttons for the kind, gives two kinds a fixed
 * size, and lets the text's links open outside the program. OK ends exec with 1, and the close and
 * cancel buttons reject the dialog.
 */
#include "frmmessagebox2.h"

#include "ui_frmmessagebox2.h"

#include "chrome/dialogchrome.h"

frmMessageBox2::frmMessageBox2(QWidget *parent)
    : FramelessWindow<QDialog>(parent), ui(new Ui::frmMessageBox2)
{
    ui->setupUi(this);
    lingbo::applyDialogChrome(this, lingbo::DialogFrame::Plain);
    connect(ui->btnMenu_Close, &QPushButton::clicked, this, &QWidget::close);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QWidget::close);
}

frmMessageBox2::~frmMessageBox2()
{
    delete ui;
}

void frmMessageBox2::setContent(const QString &text, Kind kind)
{
    // Kinds with a single button; the others ask yes or no.
    const auto okOnly = [this] { ui->btnCancel->setVisible(false); };
    switch (kind) {
    case Score:
        okOnly();
        ui->lab_Title->setText(QStringLiteral("成绩"));
        // Only Score and FrequencyResult get a fixed size; the other kinds keep the form's size.
        resize(500, 200);
        break;
    case FrequencyResult:
        ui->btnOk->setText(QStringLiteral("是(&O)"));
        ui->btnCancel->setText(QStringLiteral("否(&N)"));
        ui->lab_Title->setText(QStringLiteral("是否将字频结果放入剪切板？"));
        resize(400, 220);
        break;
    case Download:
        okOnly();
        ui->lab_Title->setText(QStringLiteral("下载地址"));
        break;
    case About:
        okOnly();
        ui->lab_Title->setText(QStringLiteral("关于凌波键台"));
        break;
    case Notice:
        okOnly();
        ui->lab_Title->setText(QStringLiteral("提示"));
        break;
    case Sponsor:
        ui->btnOk->setText(QStringLiteral("赞助(&O)"));
        ui->btnCancel->setText(QStringLiteral("取消(&C)"));
        ui->lab_Title->setText(QStringLiteral("您的鼓励是作者最大的动力"));
        break;
    default:
        break;
    }
    // Links open externally for every named kind, 0 to 5; a value outside that range leaves the
    // label as it is.
    if (kind >= Score && kind <= Sponsor)
        ui->labInfo->setOpenExternalLinks(true);
    ui->labInfo->setText(text);
    setWindowTitle(ui->lab_Title->text());
}

void frmMessageBox2::on_btnOk_clicked()
{
    // The result 1 is set before the window closes, so exec returns it.
    done(1);
    close();
}

#include "frmmessagebox.h"

#include "ui_frmmessagebox.h"

#include "chrome/dialogchrome.h"

frmMessageBox::frmMessageBox(QWidget *parent)
    : FramelessWindow<QDialog>(parent), ui(new Ui::frmMessageBox)
{
    ui->setupUi(this);
    lingbo::applyDialogChrome(this, lingbo::DialogFrame::Plain);
    connect(ui->btnMenu_Close, &QPushButton::clicked, this, &QWidget::close);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QWidget::close);
}

frmMessageBox::~frmMessageBox()
{
    delete ui;
}

void frmMessageBox::setContent(const QString &text, Kind kind)
{
    const auto picture = [this](const char *name) {
        ui->labIcoMain->setStyleSheet(
            QStringLiteral("border-image: url(:/image/%1.png);").arg(QLatin1String(name)));
    };
    switch (kind) {
    case Information:
        picture("info");
        ui->btnCancel->setVisible(false);
        ui->btnOk->setText(QStringLiteral("确定(&O)"));
        ui->lab_Title->setText(QStringLiteral("提示"));
        break;
    case Question:
        picture("question");
        ui->btnOk->setText(QStringLiteral("是(&Y)"));
        ui->btnCancel->setText(QStringLiteral("否(&N)"));
        ui->lab_Title->setText(QStringLiteral("询问"));
        break;
    case Error:
        picture("error");
        ui->btnCancel->setVisible(false);
        ui->lab_Title->setText(QStringLiteral("错误"));
        break;
    case RaceResult:
        picture("info");
        ui->btnOk->setText(QStringLiteral("是(&Y)"));
        ui->btnCancel->setText(QStringLiteral("否(&N)"));
        ui->lab_Title->setText(QStringLiteral("是否将比赛结果放入剪切板？"));
        break;
    default:
        break;
    }
    ui->labInfo->setText(text);
    setWindowTitle(ui->lab_Title->text());
}

void frmMessageBox::on_btnOk_clicked()
{
    done(1);
    close();
}

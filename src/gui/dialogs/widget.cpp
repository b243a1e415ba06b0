#include "widget.h"

#include "ui_widget.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSignalBlocker>

#include "chrome/dialogchrome.h"
#include "dialogs/frmmessagebox.h"
#include "formats/extlibs/anytable.h"
#include "settings/appsettings.h"
#include "settings/datafolders.h"
#include "text/filewrite.h"
#include "text/textdecode.h"
#include "tools/converter.h"

using lingbo::appSettings;

namespace
{

// Lets the event loop paint a new caption before a long step.
void paintPendingCaption()
{
    QElapsedTimer waited;
    waited.start();
    do {
        // Clicks wait until the conversion is done: closing the window from here
        // would delete it under the running slot.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 100);
    } while (waited.elapsed() < 1);
}

void storeOption(bool &option, bool checked)
{
    option = checked;
    lingbo::saveSettings();
}

} // namespace

Widget::Widget(QWidget *parent) : FramelessWindow<QWidget>(parent), ui(new Ui::Widget)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    lingbo::applyDialogChrome(this, lingbo::DialogFrame::SystemMenu);
    connect(ui->btnMenu_Close, &QPushButton::clicked, this, &QWidget::close);
    setWindowModality(Qt::ApplicationModal);
    loadFromSettings();
    ui->checkBox->setToolTip(QStringLiteral("按编码长度从短到长排序，确保简码优先处理"));
    ui->checkBox2->setToolTip(QStringLiteral("按汉字长度从长到短排序，确保长词优先处理"));
    ui->checkBox3->setToolTip(
        QStringLiteral("首选置于前面优先处理，确保不打到一简多重，二简多重等"));
    lingbo::centreOnDesktop(this);
}

Widget::~Widget()
{
    delete ui;
}

void Widget::loadFromSettings()
{
    const lingbo::AppSettings &s = appSettings();
    ui->checkBox->setChecked(s.Bpx);
    ui->checkBox2->setChecked(s.Hpx);
    ui->checkBox3->setChecked(s.Hx);
    ui->checkBox4->setChecked(s.Kq);
    ui->checkBox5->setChecked(s.Kq2);
    // Showing the stored lengths is not a change: the file is not rewritten for it.
    const QSignalBlocker block2(ui->lineEdit2);
    const QSignalBlocker block3(ui->lineEdit3);
    ui->lineEdit2->setText(s.Sp);
    ui->lineEdit3->setText(s.Dp);
}

void Widget::on_button_clicked()
{
    ui->lineEdit->setText(QFileDialog::getOpenFileName(
        this, QStringLiteral("打开"), QStringLiteral("/"),
        QStringLiteral("textfile(*.txt);;Rime dictionary(*.dict.yaml);;"
                       "Rime schema(*.schema.yaml);;fcitx table(*.mb *.main.dict);;"
                       "ibus-table(*.db);;C file(*.cpp);;All file(*.*)")));
}

void Widget::on_button2_clicked()
{
    QElapsedTimer elapsed;
    elapsed.start();
    const QString path = ui->lineEdit->text();
    if (path.isEmpty() || !QFile::exists(path)) {
        showInformation(QStringLiteral("码表不能为空！"));
        return;
    }
    ui->button2->setText(QStringLiteral("转换中……"));
    paintPendingCaption();
    QString tableName;
    const bool written = convertAndWrite(path, &tableName);
    // A conversion that stopped must not leave the window looking busy.
    ui->button2->setText(QStringLiteral("转换"));
    if (!written)
        return;
    qDebug().noquote() << "load codes takes(s):" << elapsed.elapsed();
    emit infoSend(tableName);
    showInformation(QStringLiteral("转换成功并已加入到参赛输入法中！"));
}

bool Widget::convertAndWrite(const QString &sourcePath, QString *tableName)
{
    lingbo::ConverterOptions options;
    options.Bpx = ui->checkBox->isChecked();
    options.Hpx = ui->checkBox2->isChecked();
    options.Hx = ui->checkBox3->isChecked();
    options.Kq = ui->checkBox4->isChecked();
    options.Sp = ui->lineEdit2->text();
    options.Kq2 = ui->checkBox5->isChecked();
    options.Dp = ui->lineEdit3->text();
    // A source that cannot be opened stops the conversion without a word.
    QFile readable(sourcePath);
    if (!QFileInfo(sourcePath).isFile() || !readable.open(QIODevice::ReadOnly))
        return false;
    readable.close();
    // Other input methods' tables are imported first, their candidates in order; a
    // plain text table is read as the converter always read it.
    const lingbo::ConvertedSource converted = lingbo::convertSource(sourcePath, options);
    if (!converted.ok()) {
        frmMessageBox box;
        box.setContent(converted.error, frmMessageBox::Error);
        box.exec();
        return false;
    }
    const QString &fileName = converted.fileName;
    const QString &table = converted.table;

    const QDir folder(lingbo::programDir());
    const QString &contestants = lingbo::kContestantFolder;
    // A fresh installation may not have the folder yet.
    if (!folder.mkpath(contestants))
        return false;
    const QString target = folder.filePath(contestants + QLatin1Char('/') + fileName);
    // Converting a contestant's own table would replace its source with the result.
    if (lingbo::sameFile(target, sourcePath)) {
        frmMessageBox box;
        box.setContent(QStringLiteral("转换结果会覆盖源码表本身：请把源码表移出参赛输入法再转换！"),
                       frmMessageBox::Error);
        box.exec();
        return false;
    }
    if (!lingbo::writeConvertedTable(target, table))
        return false;
    *tableName = lingbo::convertedTableName(fileName);
    return true;
}

void Widget::showInformation(const QString &text)
{
    frmMessageBox box;
    box.setContent(text, frmMessageBox::Information);
    box.exec();
}

void Widget::on_checkBox_clicked()
{
    storeOption(appSettings().Bpx, ui->checkBox->isChecked());
}

void Widget::on_checkBox2_clicked()
{
    storeOption(appSettings().Hpx, ui->checkBox2->isChecked());
}

void Widget::on_checkBox3_clicked()
{
    storeOption(appSettings().Hx, ui->checkBox3->isChecked());
}

void Widget::on_checkBox4_clicked()
{
    storeOption(appSettings().Kq, ui->checkBox4->isChecked());
}

void Widget::on_checkBox5_clicked()
{
    storeOption(appSettings().Kq2, ui->checkBox5->isChecked());
}

void Widget::on_lineEdit2_textChanged(const QString &text)
{
    appSettings().Sp = text;
    lingbo::saveSettings();
}

void Widget::on_lineEdit3_textChanged(const QString &text)
{
    appSettings().Dp = text;
    lingbo::saveSettings();
}

/*
 * Runs the race-options window. On construction it shows the stored values. OK copies every
 * control into the shared AppSettings, saves and closes, while the defaults button only shows the
 * values of a fresh AppSettings. The window deletes itself on close and blocks the other windows
 * while it is open.
 */
#include "setting.h"

#include "ui_setting.h"

#include "chrome/dialogchrome.h"
#include "settings/appsettings.h"

namespace
{

// Selects the item with exactly this text, or none when no item has it.
void selectExactly(QComboBox *box, const QString &text)
{
    // findText gives -1 when no item matches, which clears the selection. OK then stores an empty
    // text for that box.
    box->setCurrentIndex(box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

} // namespace

Setting::Setting(QWidget *parent) : FramelessWindow<QWidget>(parent), ui(new Ui::Setting)
{
    ui->setupUi(this);
    // The window deletes itself when closed, so a caller must not use its pointer afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    // The window stays modal to the whole application until it closes.
    setWindowModality(Qt::ApplicationModal);
    lingbo::applyDialogChrome(this, lingbo::DialogFrame::SystemMenu);
    connect(ui->btnMenu_Close, &QPushButton::clicked, this, &QWidget::close);
    connect(ui->btnClose, &QPushButton::clicked, this, &QWidget::close);
    loadFromSettings();
    lingbo::centreOnDesktop(this);
}

Setting::~Setting()
{
    delete ui;
}

void Setting::loadFromSettings()
{
    showValues(lingbo::appSettings());
}

void Setting::showValues(const lingbo::AppSettings &s)
{
    ui->sf->setOn(s.Sf);
    ui->zf->setOn(s.Zf);
    ui->zdz->setOn(s.Zdz);
    ui->zxc->setOn(s.Zxc);
    selectExactly(ui->zjf, s.Zjf);
    ui->kdz->setOn(s.Kdz);
    ui->kxc->setOn(s.Kxc);
    selectExactly(ui->kjf, s.Kjf);
}

void Setting::on_btnOk_clicked()
{
    // The shared object is changed in place, then written out by saveSettings.
    lingbo::AppSettings &s = lingbo::appSettings();
    s.Sf = ui->sf->isOn();
    s.Zf = ui->zf->isOn();
    s.Zdz = ui->zdz->isOn();
    s.Zxc = ui->zxc->isOn();
    s.Zjf = ui->zjf->currentText();
    s.Kdz = ui->kdz->isOn();
    s.Kxc = ui->kxc->isOn();
    s.Kjf = ui->kjf->currentText();
    lingbo::saveSettings();
    close();
}

// The compiled defaults, shown only: they are stored if the user then presses OK.
void Setting::on_btnMoren_clicked()
{
    showValues(lingbo::AppSettings());
}

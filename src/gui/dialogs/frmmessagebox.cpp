/*
 * Runs the small message box. setContent picks the picture, buttons and title for the kind, copies
 * the title to the window title, then has fitText enlarge the form until the text fits. OK ends
 * exec with 1, while the close and cancel buttons call close, which rejects the dialog.
 */
#include "frmmessagebox.h"

#include "ui_frmmessagebox.h"

#include <QTextLayout>

#include <algorithm>
#include <cmath>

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
    // border-image stretches the named picture from the resources over the icon label.
    const auto picture = [this](const char *name) {
        ui->labIcoMain->setStyleSheet(
            QStringLiteral("border-image: url(:/image/%1.png);").arg(QLatin1String(name)));
    };
    switch (kind) {
    case Information:
        picture("info");
        // Information and Error leave only OK; Error keeps the form's own OK text.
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
    // The window title follows lab_Title, so the platform shows the same words.
    setWindowTitle(ui->lab_Title->text());
    fitText();
}

void frmMessageBox::fitText()
{
    // The form leaves room for two short lines. A longer text, such as a verdict
    // naming a long table, first widens the box for what cannot wrap, then grows
    // it downwards, so that every word, and so who won, stays visible.
    QLabel *info = ui->labInfo;
    const QRect room = info->geometry();
    // The widest allowed text is the desktop width minus the form's margins around the label,
    // minus 40. For example, desktop 1366, window 420 and label 300 give 1366 − 120 − 40 = 1206.
    const int widest = lingbo::desktopSize().width() - (width() - room.width()) - 40;
    QString lines = info->text();
    // QTextLayout breaks at LineSeparator but not at '\n', so each newline is turned into one.
    lines.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(lines, info->font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    int textWidth = room.width();
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Each line is laid out at the label's width; a word that cannot wrap reports a natural
        // width beyond it.
        line.setLineWidth(room.width());
        textWidth = std::max(textWidth, int(std::ceil(line.naturalTextWidth())));
    }
    layout.endLayout();
    // The result is never narrower than the designed label and never wider than the widest allowed
    // text.
    textWidth = std::max(room.width(), std::min(textWidth, widest));
    // The height is the label's height at the new width, and never below the designed height.
    const int textHeight = std::max(room.height(), info->heightForWidth(textWidth));
    const QSize grow(textWidth - room.width(), textHeight - room.height());
    // When the text already fits, the form stays exactly as designed.
    if (grow.isNull())
        return;
    info->setGeometry(QRect(room.topLeft(), QSize(textWidth, textHeight)));
    QWidget *buttons = ui->layoutWidget;
    // The button row moves down by the added height and widens by the added width, so it stays
    // under the text.
    buttons->setGeometry(
        buttons->geometry().translated(0, grow.height()).adjusted(0, 0, grow.width(), 0));
    resize(size() + grow);
    // The form is centred again because it grew.
    lingbo::centreOnDesktop(this);
}

void frmMessageBox::on_btnOk_clicked()
{
    // done(1) records the result that exec returns before the window closes.
    done(1);
    close();
}

#pragma once

#include <QDialog>

#include "chrome/framelesswindow.h"

namespace Ui
{
class frmMessageBox;
}

// The program's own information, question and error box. exec() returns 1 for
// OK or yes, 0 when closed by 否/取消, the title bar or the platform.
class frmMessageBox : public FramelessWindow<QDialog>
{
    Q_OBJECT
public:
    // Kinds of setContent; any other value keeps the form's title and buttons.
    enum Kind : int { Information = 0, Question = 1, Error = 2, RaceResult = 3 };

    explicit frmMessageBox(QWidget *parent = nullptr);
    ~frmMessageBox() override;

    void setContent(const QString &text, Kind kind);

private slots:
    void on_btnOk_clicked();

private:
    void fitText();

    Ui::frmMessageBox *ui;
};

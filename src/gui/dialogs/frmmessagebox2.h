#pragma once

#include <QDialog>

#include "chrome/framelesswindow.h"

namespace Ui
{
class frmMessageBox2;
}

// The larger box whose text may be rich text with links that open in the browser:
// results, download link, about text, sponsor plea.
class frmMessageBox2 : public FramelessWindow<QDialog>
{
    Q_OBJECT
public:
    // Kinds of setContent; any other value keeps the form's title and buttons.
    enum Kind : int {
        Score = 0,
        FrequencyResult = 1,
        Download = 2,
        About = 3,
        Notice = 4,
        Sponsor = 5
    };

    explicit frmMessageBox2(QWidget *parent = nullptr);
    ~frmMessageBox2() override;

    void setContent(const QString &text, Kind kind);

private slots:
    void on_btnOk_clicked();

private:
    Ui::frmMessageBox2 *ui;
};

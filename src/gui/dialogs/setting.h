#pragma once

#include <QWidget>

#include "chrome/framelesswindow.h"

namespace lingbo
{
struct AppSettings;
}

namespace Ui
{
class Setting;
}

// The race options: verdict, fingering, and per contestant single characters, the
// ;' selection keys and the space-key rule. Written back only on OK.
class Setting : public FramelessWindow<QWidget>
{
    Q_OBJECT
public:
    explicit Setting(QWidget *parent = nullptr);
    ~Setting() override;

    void loadFromSettings();

private slots:
    void on_btnOk_clicked();
    void on_btnMoren_clicked();

private:
    void showValues(const lingbo::AppSettings &s);

    Ui::Setting *ui;
};

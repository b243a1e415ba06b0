#pragma once

#include <QWidget>

#include "chrome/framelesswindow.h"

namespace Ui
{
class Widget;
}

// The converter window: turns a plain word TAB code table into a race table in
// 参赛输入法 beside the program and announces it with infoSend.
class Widget : public FramelessWindow<QWidget>
{
    Q_OBJECT
public:
    explicit Widget(QWidget *parent = nullptr);
    ~Widget() override;

signals:
    // The name of the written table without ".txt".
    void infoSend(const QString &name);

private slots:
    void on_button_clicked();
    void on_button2_clicked();
    void on_checkBox_clicked();
    void on_checkBox2_clicked();
    void on_checkBox3_clicked();
    void on_checkBox4_clicked();
    void on_checkBox5_clicked();
    void on_lineEdit2_textChanged(const QString &text);
    void on_lineEdit3_textChanged(const QString &text);

private:
    void loadFromSettings();
    // Converts and writes; false when the source or the output could not be opened.
    bool convertAndWrite(const QString &sourcePath, QString *tableName);
    void showInformation(const QString &text);

    Ui::Widget *ui;
};

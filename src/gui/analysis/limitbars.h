#pragma once

#include <QImage>
#include <QWidget>

#include <array>

// Race against limit as a small bar chart of keys and 当量, in the window's skin.
class LimitBars : public QWidget
{
    Q_OBJECT

public:
    explicit LimitBars(QWidget *parent = nullptr);

    // Race, fewest keys, least 当量: their keys and their 当量 in tenths.
    void setFigures(const std::array<qint64, 3> &keys, const std::array<qint64, 3> &tenths);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_chart;
};

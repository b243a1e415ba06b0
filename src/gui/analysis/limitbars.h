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
    // Draws the chart again in the window's current skin.
    void restyle();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::array<qint64, 3> m_keys{};
    std::array<qint64, 3> m_tenths{};
    bool m_set = false;
    QImage m_chart;
};

#pragma once

#include <QWidget>

#include <array>

// Race against limit as bars: keys and 当量 side by side, each scaled to its largest bar.
class LimitBars : public QWidget
{
    Q_OBJECT

public:
    explicit LimitBars(QWidget *parent = nullptr);

    // Race, fewest keys, least 当量: their keys and their 当量 in tenths.
    void setFigures(const std::array<qint64, 3> &keys, const std::array<qint64, 3> &tenths);
    QSize sizeHint() const override { return minimumSizeHint(); }
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::array<qint64, 3> m_keys{};
    std::array<qint64, 3> m_tenths{};
};

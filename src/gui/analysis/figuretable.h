#pragma once

#include <QString>
#include <QTableWidgetItem>

class QTableWidget;

// A cell of a figures table that sorts by its value, not by its text; a cell
// without a figure (NaN) sorts below every figure.
class FigureItem : public QTableWidgetItem
{
public:
    FigureItem(const QString &text, double key);
    bool operator<(const QTableWidgetItem &other) const override;

private:
    double m_key;
};

// A figures table as the analysis windows show it: not editable, rows selected whole,
// sortable by a click on the header, Ctrl+C copying the selected rows.
QTableWidget *figuresTable(int columns, const QString &name, QWidget *parent);

// The header and the rows in their shown order (only the selected ones if asked),
// tab-separated, as spreadsheets paste them.
QString figuresTableText(const QTableWidget *table, bool selectedOnly = false);

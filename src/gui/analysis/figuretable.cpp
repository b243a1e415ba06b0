/*
 * Sets up the read-only figures tables used by the analysis windows. FigureItem cells sort by a
 * numeric key given at construction, not by their text. figuresTable creates the table and binds
 * Ctrl+C to copy the selected rows. figuresTableText writes the header and rows as tab-separated
 * text.
 */
#include "figuretable.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeySequence>
#include <QShortcut>
#include <QTableWidget>

#include <cmath>

FigureItem::FigureItem(const QString &text, double key) : QTableWidgetItem(text), m_key(key)
{
    // Leaving out ItemIsEditable keeps the cell read-only.
    setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

bool FigureItem::operator<(const QTableWidgetItem &other) const
{
    // Items of any other type fall back to Qt's text comparison.
    const auto *o = dynamic_cast<const FigureItem *>(&other);
    if (!o)
        return QTableWidgetItem::operator<(other);
    // NaN counts as smaller than any number: NaN < 3 is true, 3 < NaN is false, and NaN < NaN is
    // false. An ascending sort therefore puts empty figures first.
    if (std::isnan(m_key) || std::isnan(o->m_key))
        return std::isnan(m_key) && !std::isnan(o->m_key);
    return m_key < o->m_key;
}

QTableWidget *figuresTable(int columns, const QString &name, QWidget *parent)
{
    auto *table = new QTableWidget(0, columns, parent);
    table->setObjectName(name);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setToolTip(QStringLiteral("点表头排序；Ctrl+C 复制所选行"));
    auto *copy = new QShortcut(QKeySequence::Copy, table);
    // The shortcut fires only while this table has focus, so two tables in one window do not
    // compete for Ctrl+C.
    copy->setContext(Qt::WidgetShortcut);
    QObject::connect(copy, &QShortcut::activated, table, [table] {
        QApplication::clipboard()->setText(figuresTableText(table, true));
    });
    return table;
}

QString figuresTableText(const QTableWidget *table, bool selectedOnly)
{
    QStringList lines;
    QStringList header;
    for (int c = 0; c < table->columnCount(); ++c) {
        const QTableWidgetItem *item = table->horizontalHeaderItem(c);
        header << (item ? item->text() : QString());
    }
    lines << header.join(QLatin1Char('\t'));
    for (int r = 0; r < table->rowCount(); ++r) {
        // With selectedOnly, rows that are not selected as a whole row are skipped.
        if (selectedOnly && !table->selectionModel()->isRowSelected(r, QModelIndex()))
            continue;
        QStringList cells;
        for (int c = 0; c < table->columnCount(); ++c) {
            const QTableWidgetItem *item = table->item(r, c);
            cells << (item ? item->text() : QString());
        }
        lines << cells.join(QLatin1Char('\t'));
    }
    // The text ends with a newline, so the last row is complete when pasted.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

#pragma once

#include <QString>
#include <QStringView>
#include <QVector>

class QIODevice;

namespace lingbo
{

// A code table as the race reads it: lines of word TAB code [TAB ignored...].
// The decoded text is kept whole and rows point into it, so a table of hundreds of
// thousands of lines costs little more than its text.
class CodeTable
{
public:
    struct Row {
        int wordPos;
        int wordLen;
        int codePos;
        int codeLen;
    };

    CodeTable() = default;
    // Parses decoded text with LF line ends. Lines without a TAB are skipped.
    explicit CodeTable(QString text);

    int size() const { return m_rows.size(); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    QStringView word(int i) const;
    QStringView code(int i) const;
    const QString &text() const { return m_text; }

    // Reads the device from its start to its end, decoded like every table.
    static CodeTable read(QIODevice &device);
    // Returns false when the file cannot be opened.
    static bool load(const QString &path, CodeTable &out);

private:
    QString m_text;
    QVector<Row> m_rows;
};

// The contestant's name: the file name with every ".txt" removed.
QString contestantName(const QString &pathOrFileName);

} // namespace lingbo

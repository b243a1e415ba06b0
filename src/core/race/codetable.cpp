/*
 * Splits decoded table text into rows once, storing only offsets into the kept text, so word() and
 * code() hand out views into it; read and load decode through the shared text helpers before
 * parsing.
 */
#include "codetable.h"

#include <QFile>
#include <QFileInfo>

#include "text/textdecode.h"

namespace lingbo
{

CodeTable::CodeTable(QString text) : m_text(std::move(text))
{
    const QChar *d = m_text.constData();
    const int n = m_text.size();
    int lineStart = 0;
    while (lineStart < n) {
        int lineEnd = lineStart;
        while (lineEnd < n && d[lineEnd] != QLatin1Char('\n'))
            ++lineEnd;
        int tab = lineStart;
        while (tab < lineEnd && d[tab] != QLatin1Char('\t'))
            ++tab;
        if (tab < lineEnd) {
            int codeEnd = tab + 1;
            while (codeEnd < lineEnd && d[codeEnd] != QLatin1Char('\t'))
                ++codeEnd;
            // Example: the line "ab\tcd\tx" at 0 gives word (0, 2) and code (3, 2); text after a
            // second TAB is dropped.
            m_rows.append({lineStart, tab - lineStart, tab + 1, codeEnd - tab - 1});
        }
        lineStart = lineEnd + 1;
    }
}

QStringView CodeTable::word(int i) const
{
    const Row &r = m_rows.at(i);
    return QStringView(m_text).mid(r.wordPos, r.wordLen);
}

QStringView CodeTable::code(int i) const
{
    const Row &r = m_rows.at(i);
    return QStringView(m_text).mid(r.codePos, r.codeLen);
}

CodeTable CodeTable::read(QIODevice &device)
{
    return CodeTable(readText(device));
}

bool CodeTable::load(const QString &path, CodeTable &out)
{
    QString text;
    const bool read = readTextFile(path, text);
    // out is replaced whether or not the file opened, so only the returned flag tells failure
    // apart.
    out = CodeTable(std::move(text));
    return read;
}

QString contestantName(const QString &pathOrFileName)
{
    QString name = QFileInfo(pathOrFileName).fileName();
    name.remove(QStringLiteral(".txt"));
    return name;
}

} // namespace lingbo

#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QVector>

namespace lingbo::cli
{

// Prints a JSON object exactly as QJsonDocument::Indented writes it, but with its long
// strings (key sequences, routes) written from where they already are, a slice at a
// time, instead of being copied into the document and its text: a race's JSON then
// needs little more memory than the race.
class JsonOut
{
public:
    JsonOut();
    // The value to put into the document for `text`: the text itself when short,
    // otherwise a stand-in that print() replaces.
    QJsonValue text(const QString &text);
    // Writes the document to standard output.
    void print(const QJsonObject &o) const;

private:
    QString m_mark;      // begins every stand-in; unguessable, so no input forges one
    QByteArray m_quoted; // the mark as it appears in the document's text
    QVector<QString> m_texts;
};

// The text of one string in a JSON document, quotes left out, as Qt writes it.
QByteArray jsonEscaped(QStringView text);

} // namespace lingbo::cli

#pragma once

#include <QPair>
#include <QPointer>
#include <QTextEdit>
#include <QVector>

// The result box of a panel. A race's key sequence is one line of hundreds of
// thousands of characters, and QTextEdit lays a paragraph out whole, which took
// seconds. showText() gives such a line the same look at a fraction of the cost:
// it is cut at the box's width into one paragraph per visual line, where the box
// would wrap it, so only the paragraphs in view are laid out; it is cut again when
// the width changes, and copying gives the line without the cuts.
class LongLineBox : public QTextEdit
{
    Q_OBJECT
public:
    explicit LongLineBox(QWidget *parent = nullptr);

    // Shows `text` as setText() would; anything set otherwise ends the cut line.
    void showText(const QString &text);
    // The same for several boxes at once, measuring their lines side by side.
    static void showTexts(const QVector<QPair<LongLineBox *, QString>> &shown);
    // Texts this long without line ends take the cut path.
    static constexpr int kCutFrom = 2000;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    QMimeData *createMimeDataFromSelection() const override;

private:
    static bool isOneLongLine(const QString &text);
    int cutWidth() const;
    void cut();
    void cutLater(); // once the event that changed the look is done
    void applyCut(const QVector<int> &starts);
    void takeDocument(QTextDocument *cut);

    QString m_line; // the text shown cut, empty otherwise
    int m_cutWidth = -1;
    bool m_cutting = false;
    QPointer<QTextDocument> m_cutDocument; // the last document taken, owned here
};

#include "longlinebox.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHash>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace
{

// Where the box would break a line of `text` at `width`: at the last break
// opportunity (Unicode's line-breaking rules, as the box applies them) before
// what no longer fits, spaces hanging past the edge, or anywhere in a piece wider
// than the box. Pieces are measured whole, as the box shapes them (kerning
// included); a race's key sequence repeats its codes, so each is measured once.
// Returns the start of every line.
QVector<int> lineStarts(const QString &text, qreal width, const QFontMetricsF &metrics)
{
    // Keyed by views into `text`, which outlives them: no copy per piece.
    QHash<QStringView, qreal> widths;
    QHash<ushort, qreal> overhangs;
    const qreal space = metrics.horizontalAdvance(QLatin1Char(' '));
    QVector<int> starts{0};
    int lineStart = 0;
    qreal used = 0;
    const auto breakAt = [&](int position) {
        lineStart = position;
        starts << position;
        used = 0;
    };
    // The box may also break after any space, where the rules would not (before
    // a comma that follows a space, say).
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    int opportunity = breaks.toNextBoundary();
    const auto nextBreak = [&](int from) {
        int afterSpace = from;
        while (afterSpace < text.size() && text.at(afterSpace) != QLatin1Char(' '))
            ++afterSpace;
        while (afterSpace < text.size() && text.at(afterSpace) == QLatin1Char(' '))
            ++afterSpace;
        while (opportunity != -1 && opportunity <= from)
            opportunity = breaks.toNextBoundary();
        return opportunity == -1 ? afterSpace : std::min(afterSpace, opportunity);
    };
    for (int start = 0, end = nextBreak(0); end > start; start = end, end = nextBreak(end)) {
        int visible = end;
        while (visible > start && text.at(visible - 1) == QLatin1Char(' '))
            --visible;
        const QStringView piece = QStringView(text).mid(start, visible - start);
        auto it = widths.find(piece);
        if (it == widths.end())
            it = widths.insert(piece, metrics.horizontalAdvance(piece.toString()));
        // A glyph that reaches past its advance, as _ does in some fonts, must fit
        // too: the box counts its overhang.
        const QChar last = visible > start ? text.at(visible - 1) : QChar();
        auto over = overhangs.find(last.unicode());
        if (over == overhangs.end())
            over = overhangs.insert(
                last.unicode(),
                last.isSurrogate() ? 0.0 : std::max(0.0, -metrics.rightBearing(last)));
        if (start > lineStart && used + it.value() + over.value() > width)
            breakAt(start);
        if (it.value() <= width) {
            used += it.value();
        } else {
            for (int k = start; k < visible;) {
                const int n = k + 1 < visible && text.at(k).isHighSurrogate() ? 2 : 1;
                const qreal a = metrics.horizontalAdvance(text.mid(k, n));
                if (used + a > width && k > lineStart)
                    breakAt(k);
                used += a;
                k += n;
            }
        }
        used += (end - visible) * space;
    }
    return starts;
}

// The line with a paragraph end at every cut.
QString cutText(const QString &line, const QVector<int> &starts)
{
    QString text;
    text.reserve(line.size() + starts.size());
    for (int k = 0; k < starts.size(); ++k) {
        const int end = k + 1 < starts.size() ? starts.at(k + 1) : line.size();
        if (k > 0)
            text += QLatin1Char('\n');
        text += QStringView(line).mid(starts.at(k), end - starts.at(k));
    }
    return text;
}

} // namespace

LongLineBox::LongLineBox(QWidget *parent) : QTextEdit(parent)
{
    connect(this, &QTextEdit::textChanged, this, [this] {
        if (!m_cutting)
            m_line.clear();
    });
}

bool LongLineBox::isOneLongLine(const QString &text)
{
    return text.size() >= kCutFrom && !Qt::mightBeRichText(text) &&
           std::none_of(text.begin(), text.end(), [](QChar c) {
               return c == QLatin1Char('\n') || c == QLatin1Char('\r') ||
                      c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
           });
}

void LongLineBox::showText(const QString &text)
{
    showTexts({{this, text}});
}

void LongLineBox::showTexts(const QVector<QPair<LongLineBox *, QString>> &shown)
{
    QVector<LongLineBox *> cutting;
    for (const auto &boxText : shown) {
        LongLineBox *box = boxText.first;
        if (!isOneLongLine(boxText.second)) {
            box->setText(boxText.second);
            continue;
        }
        box->m_line = boxText.second;
        box->m_cutWidth = -1;
        cutting << box;
    }
    // The work, measuring the line and making a document of its pieces, runs for
    // each box on a thread of its own; the box then only takes the document.
    QThread *gui = QThread::currentThread();
    QVector<QFuture<QTextDocument *>> documents;
    for (LongLineBox *box : qAsConst(cutting)) {
        const int viewWidth = box->cutWidth();
        box->m_cutWidth = viewWidth;
        const QTextDocument *shown = box->document();
        documents << QtConcurrent::run(
            [line = box->m_line, viewWidth, gui, font = shown->defaultFont(),
             option = shown->defaultTextOption(), margin = shown->documentMargin()] {
                const QVector<int> starts =
                    lineStarts(line, viewWidth - 2 * margin, QFontMetricsF(font));
                auto *document = new QTextDocument;
                document->setUndoRedoEnabled(false);
                document->setDefaultFont(font);
                document->setDefaultTextOption(option);
                document->setDocumentMargin(margin);
                document->setPlainText(cutText(line, starts));
                document->moveToThread(gui);
                return document;
            });
    }
    for (int i = 0; i < cutting.size(); ++i)
        cutting.at(i)->takeDocument(documents[i].result());
}

int LongLineBox::cutWidth() const
{
    // The vertical scroll bar that so long a text needs is counted in from the
    // start, so that its arrival does not cut the line a second time.
    int viewWidth = viewport()->width();
    if (!verticalScrollBar()->isVisible() && verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        viewWidth -= verticalScrollBar()->sizeHint().width();
    return viewWidth;
}

void LongLineBox::cut()
{
    const int viewWidth = cutWidth();
    if (viewWidth == m_cutWidth)
        return;
    m_cutWidth = viewWidth;
    const qreal width = viewWidth - 2 * document()->documentMargin();
    applyCut(lineStarts(m_line, width, QFontMetricsF(document()->defaultFont())));
}

void LongLineBox::applyCut(const QVector<int> &starts)
{
    const int scrolled = verticalScrollBar()->value();
    m_cutting = true;
    setPlainText(cutText(m_line, starts));
    m_cutting = false;
    verticalScrollBar()->setValue(scrolled);
}

void LongLineBox::takeDocument(QTextDocument *cut)
{
    cut->setParent(this);
    m_cutting = true;
    setDocument(cut);
    m_cutting = false;
    delete m_cutDocument; // the one before, no longer shown
    m_cutDocument = cut;
}

void LongLineBox::resizeEvent(QResizeEvent *event)
{
    QTextEdit::resizeEvent(event);
    cutLater();
}

void LongLineBox::changeEvent(QEvent *event)
{
    QTextEdit::changeEvent(event);
    // Another skin may bring another font: the pieces measure differently.
    if (event->type() == QEvent::FontChange) {
        m_cutWidth = -1;
        cutLater();
    }
}

void LongLineBox::cutLater()
{
    if (!m_line.isEmpty())
        QTimer::singleShot(0, this, [this] {
            if (!m_line.isEmpty())
                cut();
        });
}

QMimeData *LongLineBox::createMimeDataFromSelection() const
{
    if (m_line.isEmpty())
        return QTextEdit::createMimeDataFromSelection();
    // The cuts are the only paragraph ends in the box.
    QString text = textCursor().selectedText();
    text.remove(QChar::ParagraphSeparator);
    auto *data = new QMimeData;
    data->setText(text);
    return data;
}

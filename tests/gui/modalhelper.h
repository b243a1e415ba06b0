#pragma once

// Answers the program's modal boxes in GUI tests without changing their behaviour:
// a timer waits for each next modal window, records what it shows and clicks one
// of its buttons.
//
//     ModalAnswer answer("btnOk");                        // before the box opens
//     window->findChild<QPushButton *>("run")->click();  // opens and runs the box
//     QCOMPARE(answer.text, QStringLiteral("赛文不能为空！"));
//
// One button name per expected box, in order. When the wanted button is missing or
// hidden (single-button boxes, the sponsor picture) the title bar's btnMenu_Close
// is clicked, or the box closed, which gives result 0. A box already answered is
// never answered twice.

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace lingbo::test
{

class ModalAnswer : public QObject
{
public:
    explicit ModalAnswer(const char *button) : ModalAnswer(QStringList{QLatin1String(button)}) {}
    explicit ModalAnswer(QStringList buttons)
        : m_buttons(std::move(buttons)), m_before(QApplication::activeModalWidget())
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start();
    }

    bool answered = false; // the first box was answered
    QString title;         // the first box's window title
    QString text;          // the first box's labInfo
    QString buttonText;    // caption of the button clicked on the first box
    QPointer<QWidget> box; // the first box
    QStringList titles;    // every box answered, in order
    QStringList texts;

private:
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        const char *const mark = "lingboTestAnswered";
        // A modal window already open (the converter) is where the box comes from,
        // not the box.
        if (!modal || modal == m_before || !modal->isVisible() || modal->property(mark).toBool())
            return;
        modal->setProperty(mark, true);
        auto *info = modal->findChild<QLabel *>(QStringLiteral("labInfo"));
        texts << (info ? info->text() : QString());
        titles << modal->windowTitle();
        const QString name = m_buttons.takeFirst();
        if (m_buttons.isEmpty())
            m_timer.stop();
        auto *button = modal->findChild<QAbstractButton *>(name);
        if (!button || !button->isVisible())
            button = modal->findChild<QAbstractButton *>(QStringLiteral("btnMenu_Close"));
        if (!answered) {
            answered = true;
            title = titles.first();
            text = texts.first();
            box = modal;
            buttonText = button ? button->text() : QString();
        }
        if (button)
            QTest::mouseClick(button, Qt::LeftButton);
        else
            modal->close();
    }

    QStringList m_buttons;
    QPointer<QWidget> m_before;
    QTimer m_timer;
};

// The next box answered yes (btnOk) or no (btnCancel); keep the result alive until
// the box has closed.
inline std::shared_ptr<ModalAnswer> answerNextModal(bool yes)
{
    return std::make_shared<ModalAnswer>(yes ? "btnOk" : "btnCancel");
}

} // namespace lingbo::test

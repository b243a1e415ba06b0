#pragma once

// Answers the program's modal boxes in GUI tests without changing their behaviour:
// a timer waits for the next modal window, records what it shows and clicks one
// of its buttons.
//
//     auto seen = lingbo::test::answerNextModal(true);   // before the box opens
//     window->findChild<QPushButton *>("run")->click();  // opens and runs the box
//     QCOMPARE(seen->text, QStringLiteral("赛文不能为空！"));
//
// yes clicks btnOk; no clicks btnCancel. When the wanted button is missing or
// hidden (single-button boxes, the sponsor picture) the title bar's btnMenu_Close
// is clicked, which closes the box with result 0. Call once per expected box, in
// order; a box already answered is never answered twice.

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace lingbo::test
{

struct ModalSeen {
    bool answered = false;
    QString title;      // window title of the box
    QString text;       // text of its labInfo
    QString buttonText; // caption of the button that was clicked
    QPointer<QWidget> box;
};

inline std::shared_ptr<ModalSeen> answerNextModal(bool yes, int timeoutMs = 10000)
{
    auto seen = std::make_shared<ModalSeen>();
    auto *timer = new QTimer(qApp);
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        QWidget *modal = QApplication::activeModalWidget();
        const char *const mark = "lingboTestAnswered";
        if (!modal || !modal->isVisible() || modal->property(mark).toBool()) {
            if (waited->elapsed() > timeoutMs)
                timer->deleteLater();
            return;
        }
        timer->stop();
        timer->deleteLater();
        modal->setProperty(mark, true);
        seen->box = modal;
        seen->title = modal->windowTitle();
        if (auto *info = modal->findChild<QLabel *>(QStringLiteral("labInfo")))
            seen->text = info->text();
        auto *button = modal->findChild<QAbstractButton *>(yes ? QStringLiteral("btnOk")
                                                               : QStringLiteral("btnCancel"));
        if (!button || !button->isVisible())
            button = modal->findChild<QAbstractButton *>(QStringLiteral("btnMenu_Close"));
        if (!button)
            return;
        seen->buttonText = button->text();
        seen->answered = true;
        QTest::mouseClick(button, Qt::LeftButton);
    });
    timer->start();
    return seen;
}

} // namespace lingbo::test

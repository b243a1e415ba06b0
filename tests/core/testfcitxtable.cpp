#include <QtTest>

class Testfcitxtable : public QObject
{
    Q_OBJECT
private slots:
    void placeholder() {}
};

QTEST_GUILESS_MAIN(Testfcitxtable)
#include "testfcitxtable.moc"

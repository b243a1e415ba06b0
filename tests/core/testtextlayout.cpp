#include <QtTest>

class Testtextlayout : public QObject
{
    Q_OBJECT
private slots:
    void placeholder() {}
};

QTEST_GUILESS_MAIN(Testtextlayout)
#include "testtextlayout.moc"

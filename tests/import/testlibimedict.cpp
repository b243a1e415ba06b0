#include <QtTest>

class Testlibimedict : public QObject
{
    Q_OBJECT
private slots:
    void placeholder() {}
};

QTEST_GUILESS_MAIN(Testlibimedict)
#include "testlibimedict.moc"

#include <QtTest>

class Testrimeschema : public QObject
{
    Q_OBJECT
private slots:
    void placeholder() {}
};

QTEST_GUILESS_MAIN(Testrimeschema)
#include "testrimeschema.moc"

// One test program for the test classes of this folder.
#include <QApplication>
#include <QTest>

#include "tests.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    int status = 0;
    {
        TestWynBase t;
        status |= QTest::qExec(&t, argc, argv);
    }
    {
        TestVerDisp t;
        status |= QTest::qExec(&t, argc, argv);
    }
    return status;
}

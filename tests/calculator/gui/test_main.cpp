// One test program for the test classes of this folder.
#include <QApplication>
#include <QTest>

#include "tests.h"

// EAR_TEST_CLASS=TestEarGraph runs one class only.
template <class T>
int Run(int argc, char* argv[]) {
    T t;
    const QByteArray only = qgetenv("EAR_TEST_CLASS");
    if (!only.isEmpty() && only != t.metaObject()->className()) return 0;
    return QTest::qExec(&t, argc, argv);
}

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    int status = 0;
    status |= Run<TestEarMain>(argc, argv);
    status |= Run<TestEarAMeDASGet>(argc, argv);
    status |= Run<TestEarGerm5mmGet>(argc, argv);
    status |= Run<TestEarGraph>(argc, argv);
    status |= Run<TestEarStart>(argc, argv);
    status |= Run<TestEarLayout>(argc, argv);
    return status;
}

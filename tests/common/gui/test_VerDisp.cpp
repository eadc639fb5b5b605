#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "VerDisp.h"
#include "tests.h"

// This test program carries a version block of its own.
WYN_VERSION_RESOURCE("9.8.7.6")

void TestVerDisp::ownVersionBlock() {
    TVerDisp reader;
    reader.FileName = QCoreApplication::applicationFilePath();
    QVERIFY(reader.Execute());
    QCOMPARE(reader.FileVersion, QStringLiteral("9.8.7.6"));
    QCOMPARE(GetFileVersionText(QCoreApplication::applicationFilePath()),
             QStringLiteral("9.8.7.6"));
}

void TestVerDisp::fileWithoutVersion() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plain.bin"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(
        "FileVersion\x02"
        "1.0\x03 no marker before it");
    f.close();
    TVerDisp reader;
    reader.FileName = path;
    QVERIFY(!reader.Execute());
    QVERIFY(reader.FileVersion.isEmpty());
    QCOMPARE(GetFileVersionText(path), QStringLiteral("Not Found"));
    QCOMPARE(GetFileVersionText(dir.filePath(QStringLiteral("missing"))),
             QStringLiteral("Not Found"));
    QCOMPARE(GetFileVersionText(QString()), QStringLiteral("Not Found"));
}

void TestVerDisp::blockInAnotherFile() {
    // A copy of this program's block inside another file is found there, also
    // after a marker that is not followed by the version key.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("other.bin"));
    QFile self(QCoreApplication::applicationFilePath());
    QVERIFY(self.open(QIODevice::ReadOnly));
    const QByteArray data = self.readAll();
    const QByteArray key = QByteArrayLiteral(
        "FileVersion\x02"
        "9.8.7.6\x03");
    // The key text also stands in this test's own constants; the block is the
    // occurrence right after the marker (which begins with 0x7f and ends with 0x01).
    qsizetype at = -1;
    for (qsizetype p = data.indexOf(key); p >= 0; p = data.indexOf(key, p + 1)) {
        if (p > 16 && data.at(p - 16) == '\x7f' && data.at(p - 1) == '\x01') {
            at = p;
            break;
        }
    }
    QVERIFY(at > 16);
    const QByteArray marker = data.mid(at - 16, 16);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("junk");
    f.write(marker);
    f.write("Other\x02x\x03");
    f.write(marker);
    f.write(
        "FileVersion\x02"
        "1.2.1.0\x03");
    f.close();
    QCOMPARE(GetFileVersionText(path), QStringLiteral("1.2.1.0"));
}

/*
 * Finds the version text stored in a program file. Execute reads the whole file, looks at each
 * occurrence of the marker that Marker rebuilds, and takes the bytes between the key and the next
 * end byte as Latin-1 text. GetFileVersionText wraps one reader and falls back to a fixed text.
 */
#include "VerDisp.h"

#include <QByteArray>
#include <QFile>

#include <memory>

namespace {

// The marker of the version block, stored scrambled so that this reader's own
// code never contains it.
QByteArray Marker() {
    // Each byte is XORed with one mask; XORing it again with the same mask in the loop below
    // restores it.
    static const unsigned char scrambled[] = {
        0x7f ^ 0x5a, 'W' ^ 0x5a, 'Y' ^ 0x5a, 'N' ^ 0x5a,  'V' ^ 0x5a, 'E' ^ 0x5a,
        'R' ^ 0x5a,  'S' ^ 0x5a, 'I' ^ 0x5a, 'O' ^ 0x5a,  'N' ^ 0x5a, 'I' ^ 0x5a,
        'N' ^ 0x5a,  'F' ^ 0x5a, 'O' ^ 0x5a, 0x01 ^ 0x5a,
    };
    QByteArray marker;
    for (unsigned char c : scrambled) marker.append(static_cast<char>(c ^ 0x5a));
    return marker;
}

}  // namespace

bool TVerDisp::Execute() {
    FileVersion.clear();
    QFile file(FileName);
    if (FileName.isEmpty() || !file.open(QIODevice::ReadOnly)) return false;
    const QByteArray data = file.readAll();
    const QByteArray marker = Marker();
    const QByteArray key = QByteArrayLiteral("FileVersion\x02");
    qsizetype pos = 0;
    // An occurrence not followed by the key is skipped, and the search resumes just after it.
    while ((pos = data.indexOf(marker, pos)) >= 0) {
        pos += marker.size();
        if (data.mid(pos, key.size()) == key) {
            const qsizetype start = pos + key.size();
            const qsizetype end = data.indexOf('\x03', start);
            // A missing end byte (-1) or an empty version fails this test, and the search goes on.
            if (end > start) {
                FileVersion = QString::fromLatin1(data.mid(start, end - start));
                return true;
            }
        }
    }
    return false;
}

QString GetFileVersionText(const QString& path) {
    auto reader = std::make_unique<TVerDisp>();
    reader->FileName = path;
    if (reader->Execute()) return reader->FileVersion;
    return QStringLiteral("Not Found");
}

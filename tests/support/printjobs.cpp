#include "printjobs.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTest>

#include <algorithm>

namespace uitest {

QString printOut()
{
    return qEnvironmentVariable("KORVANE_TEST_PRINT_OUT");
}

QStringList printedFiles()
{
    // By job number, which the names do not sort by ("10-..." before "9-...").
    QStringList files = QDir(printOut()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    std::sort(files.begin(), files.end(), [](const QString &a, const QString &b) {
        return a.section(QLatin1Char('-'), 0, 0).toInt() < b.section(QLatin1Char('-'), 0, 0).toInt();
    });
    return files;
}

QString waitForJob(int count)
{
    // A job is complete once the printer has written the whole file.
    QString newest;
    const bool arrived = QTest::qWaitFor(
        [&] {
            const QStringList files = printedFiles();
            if (files.size() < count)
                return false;
            newest = QDir(printOut()).filePath(files.last());
            QFile file(newest);
            return file.open(QIODevice::ReadOnly) && file.size() > 0
                   && QByteArray(file.readAll()).trimmed().endsWith("%%EOF");
        },
        10000);
    return arrived ? newest : QString();
}

} // namespace uitest

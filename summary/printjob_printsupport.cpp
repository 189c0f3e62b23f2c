// Print on Linux and Windows: through Qt's print support to the system's
// print service.

#include "summary/printjob.h"

#include "summary/pageprinter.h"

#include <QObject>
#include <QPointer>

void StartPrint(const QPicture &page, QSize size, QObject *context,
                const std::function<void(const PrintOutcome &)> &done)
{
    const QPointer<QObject> alive(context);
    const PrintOutcome outcome = PrintPage(page, size);
    if (alive)
        done(outcome);
}

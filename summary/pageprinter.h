#pragma once
// Puts a recorded page (pagepicture.h) on one page of the system's default
// printer, without a dialog, on the queue's default paper in its default
// orientation, after asking the print service whether the printer can take
// it; says what went wrong when it cannot.

#include "summary/printjob.h"

#include <QPageSize>
#include <QPicture>
#include <QSize>
#include <QString>

// The paper a print service's media name stands for ("iso_a4_210x297mm");
// invalid when the name gives no size.
QPageSize MediaPageSize(const QString &media);

// `picture` is the page recorded at `size`.
PrintOutcome PrintPage(const QPicture &picture, QSize size);

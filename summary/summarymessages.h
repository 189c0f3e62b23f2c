#pragma once
// What View Summary tells the user when it cannot show every figure.

#include "figures.h"

#include <QString>
#include <QStringList>

QString ZeroTotalWarning();

// Names the counter by its caption on the tally sheet, or the figure by its
// caption on the summary page, and says what is wrong with it.
QString FailureMessage(const summary::Failure &failure, const QStringList &counterTexts);

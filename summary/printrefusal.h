#pragma once
// What Print says when the print service took the page and then refused it:
// the service's own reason, quoted as one sentence of the message.

#include <QString>

QString PrintRefusalMessage(const QString &printerName, const QString &reason);

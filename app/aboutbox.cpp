#include "app/aboutbox.h"

#include "tally/mainform.h"
#include "ui/messagebox.h"
#include "ui/windowlifetime.h"

QString AboutText()
{
    return QStringLiteral(" Korvane Dediri Pro-  the courtside tally for a tennis player's serves "
                          "and points. This program is free.  More freeware and sharware programs "
                          "by the same author are on the web ")
           + QStringLiteral("https://korvane.example/programs");
}

void abst_Click()
{
    ui::ShowMessage(ui::loaded<Mainform>(), QStringLiteral("About Korvane"), AboutText());
}

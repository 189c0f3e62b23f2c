#include "app/exitcommand.h"

#include "tally/mainform.h"
#include "ui/windowlifetime.h"

void Exit_Click()
{
    ui::unload<Mainform>();
    ui::endProgramNow();
}

#include "summary/viewsummary.h"

void sum1_Click()
{
}

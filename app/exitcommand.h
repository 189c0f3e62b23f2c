#pragma once

// File, Exit: unloads the tally sheet and ends the program at once, closing
// a summary window with it. Nothing asks and nothing is saved.
void Exit_Click();

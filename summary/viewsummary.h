#pragma once

// File, View Summary on the tally sheet.
void sum1_Click();

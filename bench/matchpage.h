#pragma once

// The summary page as a match leaves it (long percentages and short counts),
// shown and filled in: what the Print measurements print.

#include "summary/form2.h"
#include "ui/windowlifetime.h"

#include <QApplication>
#include <QStringList>

inline Form2 &ShowMatchPage()
{
    Form2 &page = ui::show<Form2>();
    const QStringList figures = {"18",
                                 "14",
                                 "77.7777777777778",
                                 "4",
                                 "22.2222222222222",
                                 "0",
                                 "2",
                                 "11.1111111111111",
                                 "4",
                                 "22.2222222222222",
                                 "7",
                                 "5",
                                 "2",
                                 "2",
                                 "11.1111111111111",
                                 "5",
                                 "27.7777777777778"};
    for (int figure = 1; figure <= Form2::kFigureCount; ++figure)
        page.setFigure(figure, figures.at(figure - 1));
    QApplication::processEvents();
    return page;
}

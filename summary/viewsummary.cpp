#include "summary/viewsummary.h"

#include "figures.h"
#include "summary/form2.h"
#include "summary/summarymessages.h"
#include "tally/mainform.h"
#include "ui/messagebox.h"
#include "ui/windowlifetime.h"

#include <QLineEdit>

#include <array>
#include <string>

// The figures are computed all at once, but reach the page in the order a
// user can see: Text1 first (which creates Form2, hidden), then Text2, then
// the zero-total warning, then the rest, and Show last.
void sum1_Click()
{
    Mainform *tally = ui::loaded<Mainform>();
    if (!tally)
        return;
    const QStringList texts = tally->counterTexts();
    std::array<std::string, summary::kCounterCount> utf8;
    std::array<std::string_view, summary::kCounterCount> counterTexts;
    for (int i = 0; i < summary::kCounterCount; ++i) {
        utf8[i] = texts.value(i).toStdString();
        counterTexts[i] = utf8[i];
    }
    const summary::SummaryResult result = summary::ComputeSummary(counterTexts);

    const bool pageWasLoaded = ui::loaded<Form2>() != nullptr;
    for (int figure = 1; figure <= result.figuresDone; ++figure) {
        ui::touch<Form2>().setFigure(figure, QString::fromStdString(result.figures.Texts[figure - 1]));
        if (figure == 2 && result.figures.ZeroTotal)
            ui::ShowMessage(tally, QStringLiteral("Error"), ZeroTotalWarning());
    }

    if (result.failure) {
        if (Form2 *page = ui::loaded<Form2>()) {
            if (!pageWasLoaded) {
                // Never shown: it must not keep the program alive unseen.
                ui::unload<Form2>();
            } else {
                // No figure of an earlier run may stand beside this run's.
                for (int figure = result.figuresDone + 1; figure <= Form2::kFigureCount; ++figure)
                    page->figureBox(figure)->clear();
            }
        }
        ui::ShowMessage(tally, QStringLiteral("Error"), FailureMessage(*result.failure, texts));
        return;
    }
    ui::show<Form2>();
}

#include "summary/summarymessages.h"

#include "summary/form2.h"
#include "tally/counters.h"

namespace {

constexpr int kQuotedCharacters = 20;

// What the user typed, cut short: the box may hold a text of any length.
QString quoted(const QString &text)
{
    if (text.size() <= kQuotedCharacters)
        return QLatin1Char('"') + text + QLatin1Char('"');
    return QLatin1Char('"') + text.left(kQuotedCharacters) + QStringLiteral("...\"");
}

} // namespace

QString ZeroTotalWarning()
{
    return QStringLiteral(
        "Cannot occur. The total number in must be at least as great as the total number hit");
}

QString FailureMessage(const summary::Failure &failure, const QStringList &counterTexts)
{
    using summary::FailureKind;
    // One arg() call for all parts, so a "%1" typed into a box stays as typed.
    const QString largest = QString::number(summary::kMaxCount);
    if (failure.kind == FailureKind::SumOutOfRange) {
        return QStringLiteral("%1: the counts add up to more than %2, the largest total the "
                              "summary can show. Lower the counts, then choose View Summary again.")
            .arg(Form2::figureCaption(failure.figure).trimmed(), largest);
    }
    const QString caption = QString::fromLatin1(tally::kCounters.at(failure.counter).caption).trimmed();
    const QString text = counterTexts.value(failure.counter);
    if (failure.kind == FailureKind::CountOutOfRange) {
        return QStringLiteral("%1: %2 is more than %3, the largest count. Correct the count, then "
                              "choose View Summary again.")
            .arg(caption, quoted(text), largest);
    }
    if (text.trimmed().isEmpty()) {
        return QStringLiteral("%1: the box is empty. Type a count from 0 to %2, then choose View "
                              "Summary again.")
            .arg(caption, largest);
    }
    return QStringLiteral("%1: %2 is not a number. Type a count from 0 to %3, then choose View "
                          "Summary again.")
        .arg(caption, quoted(text), largest);
}

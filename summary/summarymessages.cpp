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

// Where a comma is the decimal separator, "2,5" is what a user types for
// two and a half. Only a text that would read as a count with points in
// place of its commas gets the hint; "2,5,1" or "a,5" are simply not numbers.
bool isNumberWithDecimalComma(const QString &text)
{
    if (!text.contains(QLatin1Char(',')))
        return false;
    QString withPoint = text;
    withPoint.replace(QLatin1Char(','), QLatin1Char('.'));
    const summary::CountReading reading = summary::ReadCount(withPoint.toStdString());
    return reading.count || reading.failure != summary::FailureKind::NotANumber;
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
    if (text.isEmpty()) {
        return QStringLiteral("%1: the box is empty. Type a count from 0 to %2, then choose View "
                              "Summary again.")
            .arg(caption, largest);
    }
    // Blanks look like an empty box, but deleting them is what it takes.
    if (text.trimmed().isEmpty()) {
        return QStringLiteral("%1: the box holds only blanks. Type a count from 0 to %2, then choose "
                              "View Summary again.")
            .arg(caption, largest);
    }
    if (isNumberWithDecimalComma(text)) {
        return QStringLiteral("%1: %2 is not a number. The decimal separator is \".\" (a point), not "
                              "\",\". Type a count from 0 to %3, then choose View Summary again.")
            .arg(caption, quoted(text), largest);
    }
    return QStringLiteral("%1: %2 is not a number. Type a count from 0 to %3, then choose View "
                          "Summary again.")
        .arg(caption, quoted(text), largest);
}

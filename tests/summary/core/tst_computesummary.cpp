// The whole summary: which figure adds which counters, the percentages of all
// serves, the zero total, and which failure stops the run when several are
// present.

#include "figures.h"

#include <QTest>

#include <array>
#include <initializer_list>
#include <string>
#include <utility>

using summary::ComputeSummary;
using summary::FailureKind;
using summary::SummaryResult;

namespace {

const QStringList kCounterNames = {"t1", "t2",  "t3",  "t4",  "t5", "t6", "t7",
                                   "T8", "TG1", "TG2", "TG3", "W1", "W2", "W3"};

// Every counter "0" except the ones named.
QStringList Counters(std::initializer_list<std::pair<QString, QString>> changed = {})
{
    QStringList texts(summary::kCounterCount, QStringLiteral("0"));
    for (const auto &[name, text] : changed) {
        const qsizetype at = kCounterNames.indexOf(name);
        Q_ASSERT(at >= 0);
        texts[at] = text;
    }
    return texts;
}

const QStringList kNoFigures(summary::kFigureCount, QString());

// Figures 11..17 left empty, as after a failure past figure 10.
QStringList FirstTen(QStringList tenTexts)
{
    Q_ASSERT(tenTexts.size() == 10);
    return tenTexts + QStringList(7, QString());
}

QString Describe(const std::optional<summary::Failure> &failure)
{
    if (!failure)
        return QStringLiteral("none");
    switch (failure->kind) {
    case FailureKind::NotANumber:
        return QStringLiteral("not a number in counter %1").arg(failure->counter);
    case FailureKind::CountOutOfRange:
        return QStringLiteral("count out of range in counter %1").arg(failure->counter);
    case FailureKind::SumOutOfRange:
        return QStringLiteral("sum out of range at figure %1").arg(failure->figure);
    }
    return QStringLiteral("unknown failure");
}

SummaryResult Compute(const QStringList &counterTexts)
{
    Q_ASSERT(counterTexts.size() == summary::kCounterCount);
    std::array<std::string, summary::kCounterCount> storage;
    std::array<std::string_view, summary::kCounterCount> views;
    for (std::size_t i = 0; i < storage.size(); ++i) {
        storage[i] = counterTexts[static_cast<qsizetype>(i)].toStdString();
        views[i] = storage[i];
    }
    return ComputeSummary(views);
}

} // namespace

class TestComputeSummary : public QObject
{
    Q_OBJECT

private slots:
    void testComputeSummary_data();
    void testComputeSummary();
    void testPercentageText_data();
    void testPercentageText();
};

void TestComputeSummary::testComputeSummary_data()
{
    QTest::addColumn<QStringList>("counters");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("zeroTotal");
    QTest::addColumn<int>("figuresDone");
    QTest::addColumn<QString>("failure");

    // Successful runs. Figures:    1        2      3                   4      5                   6    7 8 9
    // 10                  11       12       13   14   15                  16       17
    // clang-format off
    QTest::newRow("nothing served")
        << Counters({{"W3", " 0"}})
        << QStringList{"0", "0", "", "0", "", "0", "0", "", "0", "", "0", "0", "0", "0", "", "0", ""}
        << true << 17 << "none";
    QTest::newRow("one good first serve")
        << Counters({{"t2", "1"}})
        << QStringList{"1", "1", "100", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}
        << false << 17 << "none";
    QTest::newRow("one ace, one good serve, one fault")
        << Counters({{"t1", "1"}, {"t2", "1"}, {"t3", "1"}})
        << QStringList{"3", "2", "66.6666666666667", "1", "33.3333333333333", "0", "1", "33.3333333333333",
                       "1", "33.3333333333333", "1", "1", "0", "0", "0", "1", "33.3333333333333"}
        << false << 17 << "none";
    QTest::newRow("second-serve aces and double faults")
        << Counters({{"t5", "2"}, {"t7", "5"}})
        << QStringList{"7", "2", "28.5714285714286", "5", "71.4285714285714", "5", "2", "28.5714285714286",
                       "5", "71.4285714285714", "7", "2", "5", "5", "71.4285714285714", "2", "28.5714285714286"}
        << false << 17 << "none";
    QTest::newRow("enforced errors pass 100 percent")
        << Counters({{"t2", "1"}, {"TG1", "3"}})
        << QStringList{"1", "1", "100", "0", "0", "0", "0", "0", "0", "0", "3", "0", "3", "3", "300", "0", "0"}
        << false << 17 << "none";
    QTest::newRow("winners pass 100 percent, largest percentage")
        << Counters({{"t2", "1"}, {"W2", "32767"}})
        << QStringList{"1", "1", "100", "0", "0", "0", "0", "0", "0", "0", "32767", "32767", "0", "0", "0",
                       "32767", "3276700"}
        << false << 17 << "none";
    QTest::newRow("largest count in t1")
        << Counters({{"t1", "32767"}})
        << QStringList{"32767", "32767", "100", "0", "0", "0", "32767", "100", "0", "0", "32767", "32767", "0",
                       "0", "0", "32767", "100"}
        << false << 17 << "none";
    QTest::newRow("smallest percentage")
        << Counters({{"t2", "1"}, {"t4", "32766"}})
        << QStringList{"32767", "1", "0.00305185094759972", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0",
                       "0", "0", "0", "0"}
        << false << 17 << "none";
    QTest::newRow("lets count only in the total")
        << Counters({{"t2", "1"}, {"t4", "2"}, {"T8", "3"}})
        << QStringList{"6", "1", "16.6666666666667", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0",
                       "0", "0"}
        << false << 17 << "none";
    QTest::newRow("double faults are t7 rounded and written anew")
        << Counters({{"t2", "1"}, {"t7", "3.6"}})
        << QStringList{"5", "1", "20", "4", "80", "4", "0", "0", "4", "80", "4", "0", "4", "4", "80", "0", "0"}
        << false << 17 << "none";
    QTest::newRow("points played at the largest count")
        << Counters({{"t2", "1"}, {"W1", "32766"}, {"W2", "1"}})
        << QStringList{"1", "1", "100", "0", "0", "0", "0", "0", "0", "0", "32767", "32767", "0", "0", "0", "1",
                       "100"}
        << false << 17 << "none";
    QTest::newRow("a match with blanks, signs and fractions")
        << QStringList{"3", " 41", "17\t", "2", "1", "12", "4.4", "0", "6", "9", "1", "+5", "11", "2.5"}
        << QStringList{"80", "57", "71.25", "21", "26.25", "4", "4", "5", "21", "26.25", "42", "22", "20", "10",
                       "12.5", "15", "18.75"}
        << false << 17 << "none";

    // The total overflows: nothing is shown.
    QTest::newRow("t1 and t2 overflow the total")
        << Counters({{"t1", "32767"}, {"t2", "1"}})
        << kNoFigures << false << 0 << "sum out of range at figure 1";
    QTest::newRow("the last let overflows the total")
        << Counters({{"t1", "32767"}, {"T8", "1"}})
        << kNoFigures << false << 0 << "sum out of range at figure 1";
    QTest::newRow("every serve counter full")
        << Counters({{"t1", "32767"}, {"t2", "32767"}, {"t3", "32767"}, {"t4", "32767"},
                     {"t5", "32767"}, {"t6", "32767"}, {"t7", "32767"}, {"T8", "32767"}})
        << kNoFigures << false << 0 << "sum out of range at figure 1";

    // Points played overflow: the serve figures stay.
    QTest::newRow("points played overflow")
        << Counters({{"t2", "1"}, {"W1", "32767"}, {"W2", "1"}})
        << FirstTen({"1", "1", "100", "0", "0", "0", "0", "0", "0", "0"})
        << false << 10 << "sum out of range at figure 11";
    QTest::newRow("zero total, then points played overflow")
        << Counters({{"W1", "32767"}, {"W2", "1"}})
        << FirstTen({"0", "0", "", "0", "", "0", "0", "", "0", ""})
        << true << 10 << "sum out of range at figure 11";

    // A counter that cannot be read.
    QTest::newRow("empty serve counter")
        << Counters({{"t4", ""}})
        << kNoFigures << false << 0 << "not a number in counter 3";
    QTest::newRow("out of range serve counter")
        << Counters({{"t6", "32768"}})
        << kNoFigures << false << 0 << "count out of range in counter 5";
    QTest::newRow("empty point counter")
        << Counters({{"t2", "1"}, {"W3", ""}})
        << FirstTen({"1", "1", "100", "0", "0", "0", "0", "0", "0", "0"})
        << false << 10 << "not a number in counter 13";
    QTest::newRow("out of range point counter")
        << Counters({{"t2", "1"}, {"W3", "32768"}})
        << FirstTen({"1", "1", "100", "0", "0", "0", "0", "0", "0", "0"})
        << false << 10 << "count out of range in counter 13";
    QTest::newRow("zero total, then a point counter that is not a number")
        << Counters({{"W2", "abc"}})
        << FirstTen({"0", "0", "", "0", "", "0", "0", "", "0", ""})
        << true << 10 << "not a number in counter 12";

    // When several things are wrong, the first one met counts.
    QTest::newRow("bad serve counter before a bad point counter")
        << Counters({{"t3", "x"}, {"TG1", "y"}})
        << kNoFigures << false << 0 << "not a number in counter 2";
    QTest::newRow("earlier serve counter wins, not a number first")
        << Counters({{"t2", "x"}, {"t5", "40000"}})
        << kNoFigures << false << 0 << "not a number in counter 1";
    QTest::newRow("earlier serve counter wins, out of range first")
        << Counters({{"t2", "40000"}, {"t5", "x"}})
        << kNoFigures << false << 0 << "count out of range in counter 1";
    QTest::newRow("all serve counters are read before the total")
        << Counters({{"t1", "32767"}, {"t2", "1"}, {"T8", "32768"}})
        << kNoFigures << false << 0 << "count out of range in counter 7";
    QTest::newRow("total overflow before a bad point counter")
        << Counters({{"t1", "32767"}, {"t2", "1"}, {"TG1", "y"}})
        << kNoFigures << false << 0 << "sum out of range at figure 1";
    QTest::newRow("bad point counter before points played overflow")
        << Counters({{"t2", "1"}, {"TG1", "y"}, {"W1", "32767"}, {"W2", "1"}})
        << FirstTen({"1", "1", "100", "0", "0", "0", "0", "0", "0", "0"})
        << false << 10 << "not a number in counter 8";
    QTest::newRow("earlier point counter wins")
        << Counters({{"t2", "1"}, {"TG2", "99999"}, {"W1", "nope"}})
        << FirstTen({"1", "1", "100", "0", "0", "0", "0", "0", "0", "0"})
        << false << 10 << "count out of range in counter 9";
}

void TestComputeSummary::testComputeSummary()
{
    QFETCH(QStringList, counters);
    QFETCH(QStringList, texts);
    QFETCH(bool, zeroTotal);
    QFETCH(int, figuresDone);
    QFETCH(QString, failure);
    QCOMPARE(texts.size(), summary::kFigureCount); // guards the table itself

    const SummaryResult result = Compute(counters);

    QCOMPARE(Describe(result.failure), failure);
    QCOMPARE(result.figuresDone, figuresDone);
    QCOMPARE(result.figures.ZeroTotal, zeroTotal);
    for (int i = 0; i < summary::kFigureCount; ++i) {
        const QString actual = QString::fromStdString(result.figures.Texts[static_cast<std::size_t>(i)]);
        QVERIFY2(actual == texts[i], qPrintable(QStringLiteral("Text%1 is \"%2\", expected \"%3\"")
                                                    .arg(i + 1)
                                                    .arg(actual, texts[i])));
        // clang-format on
    }
}

// How a share of all serves is written, seen through figures 3 and 5:
// "in" serves are t2, "out" serves t3, and nothing else is served.
void TestComputeSummary::testPercentageText_data()
{
    QTest::addColumn<int>("in");
    QTest::addColumn<int>("out");
    QTest::addColumn<QString>("inText");
    QTest::addColumn<QString>("outText");

    QTest::newRow("1 of 3") << 1 << 2 << "33.3333333333333"
                            << "66.6666666666667";
    QTest::newRow("1 of 2") << 1 << 1 << "50"
                            << "50";
    QTest::newRow("1 of 8") << 1 << 7 << "12.5"
                            << "87.5";
    QTest::newRow("1 of 7") << 1 << 6 << "14.2857142857143"
                            << "85.7142857142857";
    QTest::newRow("7 of 100 shows no rounding noise") << 7 << 93 << "7"
                                                      << "93";
    QTest::newRow("1 of 300") << 1 << 299 << "0.333333333333333"
                              << "99.6666666666667";
    QTest::newRow("none of 5") << 0 << 5 << "0"
                               << "100";
    QTest::newRow("1 of the largest total") << 1 << 32766 << "0.00305185094759972"
                                            << "99.9969481490524";
    // Multiplying by 100 before dividing would give ...519, ...9459459 and ...571.
    QTest::newRow("divided before multiplied, 14 of 27") << 14 << 13 << "51.8518518518518"
                                                         << "48.1481481481481";
    QTest::newRow("divided before multiplied, 17 of 37") << 17 << 20 << "45.945945945946"
                                                         << "54.0540540540541";
    QTest::newRow("divided before multiplied, 27 of 35") << 27 << 8 << "77.1428571428572"
                                                         << "22.8571428571429";
}

void TestComputeSummary::testPercentageText()
{
    QFETCH(int, in);
    QFETCH(int, out);
    QFETCH(QString, inText);
    QFETCH(QString, outText);

    const SummaryResult result =
        Compute(Counters({{"t2", QString::number(in)}, {"t3", QString::number(out)}}));

    QCOMPARE(Describe(result.failure), QStringLiteral("none"));
    QCOMPARE(QString::fromStdString(result.figures.Texts[2]), inText);
    QCOMPARE(QString::fromStdString(result.figures.Texts[4]), outText);
}

QTEST_APPLESS_MAIN(TestComputeSummary)
#include "tst_computesummary.moc"

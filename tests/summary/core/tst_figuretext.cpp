// The written forms of the figures: counts in plain decimal, percentages to
// fifteen significant digits, never an exponent, always '.' as separator.

#include "figures.h"

#include <QTest>

#include <limits>

class TestFigureText : public QObject
{
    Q_OBJECT

private slots:
    void testCountText_data();
    void testCountText();
    void testPercentText_data();
    void testPercentText();
};

void TestFigureText::testCountText_data()
{
    QTest::addColumn<summary::Count>("count");
    QTest::addColumn<QString>("text");

    // clang-format off
    QTest::newRow("zero") << summary::Count{0} << "0";
    QTest::newRow("two digits") << summary::Count{17} << "17";
    QTest::newRow("a round number keeps its zeros") << summary::Count{1000} << "1000";
    QTest::newRow("largest count") << summary::kMaxCount << "32767";
}

void TestFigureText::testCountText()
{
    QFETCH(summary::Count, count);
    QFETCH(QString, text);

    QCOMPARE(QString::fromStdString(summary::CountText(count)), text);
}

void TestFigureText::testPercentText_data()
{
    QTest::addColumn<double>("percent");
    QTest::addColumn<QString>("text");

    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative zero shows no sign") << -0.0 << "0";
    QTest::newRow("whole number has no separator") << 100.0 << "100";
    QTest::newRow("one decimal") << 12.5 << "12.5";
    QTest::newRow("fifteen digits, last one cut") << 100.0 / 3.0 << "33.3333333333333";
    QTest::newRow("fifteen digits, last one rounded up") << 200.0 / 3.0 << "66.6666666666667";
    QTest::newRow("noise past fifteen digits is dropped with the zeros") << 0.1 + 0.2 << "0.3";
    QTest::newRow("just above a whole number shows the whole number") << 7.000000000000001 << "7";
    QTest::newRow("below one keeps the leading zero") << 0.5 << "0.5";
    QTest::newRow("below one counts digits from the first non-zero")
        << 1.0 / 3.0 << "0.333333333333333";
    QTest::newRow("smallest percentage of the summary") << 100.0 / 32767.0 << "0.00305185094759972";
    QTest::newRow("largest percentage of the summary") << 3276700.0 << "3276700";

    // Not reachable from the summary, but never written with an exponent.
    QTest::newRow("below 1e-4") << 1e-5 << "0.00001";
    QTest::newRow("below 1e-4 with digits") << 1.25e-7 << "0.000000125";
    QTest::newRow("fifteen whole digits") << 123456789012345.0 << "123456789012345";
    QTest::newRow("sixteen whole digits keep fifteen significant")
        << 1234567890123456.0 << "1234567890123460";
    QTest::newRow("rounding carries into a sixteenth digit") << 999999999999999.9 << "1000000000000000";
    QTest::newRow("very large") << 1.5e20 << "150000000000000000000";
    QTest::newRow("negative") << -12.5 << "-12.5";
    QTest::newRow("negative and tiny") << -1e-5 << "-0.00001";
    QTest::newRow("smallest positive double is spelt out in full")
        << std::numeric_limits<double>::denorm_min()
        << "0." + QString(323, '0') + "494065645841247";
}

void TestFigureText::testPercentText()
{
    QFETCH(double, percent);
    QFETCH(QString, text);

    QCOMPARE(QString::fromStdString(summary::PercentText(percent)), text);
}

QTEST_APPLESS_MAIN(TestFigureText)
#include "tst_figuretext.moc"

// clang-format on
// Qt calls setlocale(LC_ALL, "") at start-up, so under a German desktop the C
// library's numbers use a decimal comma. The figures must not notice.

#include "figures.h"

#include <QTest>

#include <clocale>
#include <cstdlib>

class TestFiguresLocale : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void testReadsWithPointOnly();
    void testWritesWithPoint();
};

void TestFiguresLocale::initTestCase()
{
#ifdef _WIN32
    // Windows has every locale; a German user's, by the name the C library
    // knows it by.
    if (!std::setlocale(LC_ALL, "German_Germany.1252"))
        QFAIL("the C library does not know the locale German_Germany.1252");
#else
    // What a German desktop session hands to the program.
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    if (!std::setlocale(LC_ALL, ""))
        QFAIL("locale de_DE.UTF-8 is not installed; run: localedef -i de_DE -f UTF-8 de_DE.UTF-8");
#endif
    // Without a comma here the checks below would prove nothing.
    QCOMPARE(QByteArray(std::localeconv()->decimal_point), QByteArray(","));
    QCOMPARE(std::strtod("2,5", nullptr), 2.5);
}

void TestFiguresLocale::cleanupTestCase()
{
    std::setlocale(LC_ALL, "C");
}

void TestFiguresLocale::testReadsWithPointOnly()
{
    QCOMPARE(summary::ReadCount("2.5").count, std::optional<summary::Count>(2));
    QCOMPARE(summary::ReadCount("3.5").count, std::optional<summary::Count>(4));

    const summary::CountReading comma = summary::ReadCount("2,5");
    QVERIFY(!comma.count);
    QCOMPARE(comma.failure, summary::FailureKind::NotANumber);
}

void TestFiguresLocale::testWritesWithPoint()
{
    QCOMPARE(summary::PercentText(12.5), std::string("12.5"));

    const std::array<std::string_view, summary::kCounterCount> counters = {"1", "1", "1", "0", "0", "0", "0",
                                                                           "0", "0", "0", "0", "0", "0", "0"};
    const summary::SummaryResult result = summary::ComputeSummary(counters);
    QVERIFY(!result.failure);
    QCOMPARE(result.figures.Texts[2], std::string("66.6666666666667"));
    QCOMPARE(result.figures.Texts[4], std::string("33.3333333333333"));
}

QTEST_APPLESS_MAIN(TestFiguresLocale)
#include "tst_figureslocale.moc"

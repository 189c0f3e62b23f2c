// Reading one counter text into a count: the accepted forms, the rounding,
// the range, everything that must be refused, and texts of a million
// characters.

#include "figures.h"

#include <QTest>

#include <string_view>

using summary::CountReading;
using summary::FailureKind;
using summary::ReadCount;

namespace {

const QString kNotANumber = QStringLiteral("not a number");
const QString kOutOfRange = QStringLiteral("count out of range");

// 2.5 + 2^-52, written out exactly.
const QByteArray kHalfwayAbove2_5("2.5000000000000002220446049250313080847263336181640625");

QString Outcome(const CountReading &reading)
{
    if (reading.count)
        return QString::number(*reading.count);
    switch (reading.failure) {
    case FailureKind::NotANumber:
        return kNotANumber;
    case FailureKind::CountOutOfRange:
        return kOutOfRange;
    case FailureKind::SumOutOfRange:
        break;
    }
    return QStringLiteral("sum out of range (never from one counter)");
}

std::string_view View(const QByteArray &bytes)
{
    return std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace

class TestReadCount : public QObject
{
    Q_OBJECT

private slots:
    void testReadCount_data();
    void testReadCount();
    void testLongText_data();
    void testLongText();
    void testEveryCountReadsBackFromItsText();
};

void TestReadCount::testReadCount_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("outcome");

    // Forms that are accepted.
    // clang-format off
    QTest::newRow("plain digits") << QByteArray("5") << "5";
    QTest::newRow("zero") << QByteArray("0") << "0";
    QTest::newRow("plus sign") << QByteArray("+5") << "5";
    QTest::newRow("minus sign reads as the absolute value") << QByteArray("-4") << "4";
    QTest::newRow("minus zero") << QByteArray("-0") << "0";
    QTest::newRow("leading zeros") << QByteArray("007") << "7";
    QTest::newRow("fraction") << QByteArray("5.25") << "5";
    QTest::newRow("zero fraction") << QByteArray("7.0") << "7";
    QTest::newRow("no whole part") << QByteArray(".5") << "0";
    QTest::newRow("no fraction digits") << QByteArray("5.") << "5";
    QTest::newRow("sign with no whole part") << QByteArray("-.75") << "1";
    QTest::newRow("sign with no fraction digits") << QByteArray("+6.") << "6";
    QTest::newRow("blank before") << QByteArray(" 7") << "7";
    QTest::newRow("blank after") << QByteArray("7 ") << "7";
    QTest::newRow("tabs around") << QByteArray("\t7\t") << "7";
    QTest::newRow("blanks around a signed fraction") << QByteArray(" \t -3.6 \t ") << "4";

    // Rounding to the nearest integer, halves to the even neighbour.
    QTest::newRow("half rounds to even below") << QByteArray("2.5") << "2";
    QTest::newRow("half rounds to even above") << QByteArray("3.5") << "4";
    QTest::newRow("half of one rounds to zero") << QByteArray("0.5") << "0";
    QTest::newRow("one and a half rounds to two") << QByteArray("1.5") << "2";
    QTest::newRow("negative half rounds to even below") << QByteArray("-2.5") << "2";
    QTest::newRow("negative half rounds to even above") << QByteArray("-3.5") << "4";
    QTest::newRow("just above half rounds up") << QByteArray("2.51") << "3";
    QTest::newRow("just below half rounds down") << QByteArray("2.49") << "2";
    QTest::newRow("below half rounds down") << QByteArray("5.25") << "5";
    QTest::newRow("above half rounds up") << QByteArray("0.6") << "1";
    // The text is taken as its nearest double before rounding; these lie
    // closer to a half than any other double, so they round as that half.
    QTest::newRow("nearest double is a half, rounds to even below")
        << QByteArray("2.50000000000000000001") << "2";
    QTest::newRow("nearest double is a half, rounds to even above")
        << QByteArray("1.49999999999999999999") << "2";
    // 2.5 + 2^-52 lies exactly halfway between 2.5 and the next double up; a
    // tie goes to 2.5, anything past it to the double above 2.5. Only digits
    // far down the fraction tell the two apart.
    QTest::newRow("halfway between 2.5 and the next double reads as 2.5")
        << kHalfwayAbove2_5 << "2";
    QTest::newRow("past halfway after seventy digits reads above 2.5")
        << QByteArray(kHalfwayAbove2_5 + QByteArray(70, '0') + "1") << "3";
    QTest::newRow("short of halfway after seventy digits reads as 2.5")
        << QByteArray(kHalfwayAbove2_5.chopped(1) + "49" + QByteArray(70, '9')) << "2";

    // Range edges.
    QTest::newRow("largest count") << QByteArray("32767") << "32767";
    QTest::newRow("largest count with a fraction below half") << QByteArray("32767.4") << "32767";
    QTest::newRow("largest count from below") << QByteArray("32766.5001") << "32767";
    QTest::newRow("half below the largest count rounds to even") << QByteArray("32766.5") << "32766";
    QTest::newRow("largest negative count") << QByteArray("-32767") << "32767";
    QTest::newRow("largest count behind leading zeros") << QByteArray("000032767") << "32767";
    QTest::newRow("half above the largest count rounds out of range") << QByteArray("32767.5") << kOutOfRange;
    QTest::newRow("one above the largest count") << QByteArray("32768") << kOutOfRange;
    QTest::newRow("one below the smallest int16") << QByteArray("-32768") << kOutOfRange;
    QTest::newRow("five digits rounding to six") << QByteArray("99999.5") << kOutOfRange;
    QTest::newRow("six digits") << QByteArray("100000") << kOutOfRange;
    QTest::newRow("eleven digits") << QByteArray("99999999999") << kOutOfRange;
    QTest::newRow("more digits than a 64-bit integer holds")
        << QByteArray("123456789012345678901234567890") << kOutOfRange;
    QTest::newRow("negative beyond int16 with a fraction") << QByteArray("-65536.0") << kOutOfRange;

    // Everything else is not a number.
    QTest::newRow("empty") << QByteArray("") << kNotANumber;
    QTest::newRow("one space") << QByteArray(" ") << kNotANumber;
    QTest::newRow("blanks only") << QByteArray(" \t \t") << kNotANumber;
    QTest::newRow("point alone") << QByteArray(".") << kNotANumber;
    QTest::newRow("sign alone") << QByteArray("-") << kNotANumber;
    QTest::newRow("sign and point") << QByteArray("+.") << kNotANumber;
    QTest::newRow("exponent") << QByteArray("1e3") << kNotANumber;
    QTest::newRow("capital exponent") << QByteArray("1E3") << kNotANumber;
    QTest::newRow("exponent after a fraction") << QByteArray("2.5e0") << kNotANumber;
    QTest::newRow("comma grouping") << QByteArray("1,000") << kNotANumber;
    QTest::newRow("blank grouping") << QByteArray("1 000") << kNotANumber;
    QTest::newRow("comma as separator") << QByteArray("2,5") << kNotANumber;
    QTest::newRow("two points") << QByteArray("1.2.3") << kNotANumber;
    QTest::newRow("two points in a row") << QByteArray("1..2") << kNotANumber;
    QTest::newRow("hexadecimal") << QByteArray("0x10") << kNotANumber;
    QTest::newRow("hexadecimal float") << QByteArray("0x1p3") << kNotANumber;
    QTest::newRow("inf") << QByteArray("inf") << kNotANumber;
    QTest::newRow("infinity") << QByteArray("infinity") << kNotANumber;
    QTest::newRow("signed infinity") << QByteArray("-INFINITY") << kNotANumber;
    QTest::newRow("nan") << QByteArray("nan") << kNotANumber;
    QTest::newRow("nan with payload") << QByteArray("NAN(1)") << kNotANumber;
    QTest::newRow("two signs") << QByteArray("+-1") << kNotANumber;
    QTest::newRow("two minus signs") << QByteArray("--1") << kNotANumber;
    QTest::newRow("sign after the number") << QByteArray("1-") << kNotANumber;
    QTest::newRow("blank after the sign") << QByteArray("- 1") << kNotANumber;
    QTest::newRow("blank inside the digits") << QByteArray("1 2") << kNotANumber;
    QTest::newRow("blank after the point") << QByteArray("1. 5") << kNotANumber;
    QTest::newRow("letters") << QByteArray("abc") << kNotANumber;
    QTest::newRow("trailing letter") << QByteArray("12x") << kNotANumber;
    QTest::newRow("percent sign") << QByteArray("50%") << kNotANumber;
    QTest::newRow("newline is not a blank") << QByteArray("7\n") << kNotANumber;
    QTest::newRow("carriage return is not a blank") << QByteArray("\r7") << kNotANumber;
    QTest::newRow("vertical tab is not a blank") << QByteArray("\v7") << kNotANumber;
    QTest::newRow("embedded NUL") << QByteArray("7\0" "1", 3) << kNotANumber;
    QTest::newRow("trailing NUL") << QByteArray("7\0", 2) << kNotANumber;
    QTest::newRow("arabic-indic digit three") << QByteArray("\xd9\xa3") << kNotANumber;
    QTest::newRow("fullwidth digit five") << QByteArray("\xef\xbc\x95") << kNotANumber;
    QTest::newRow("no-break space before") << QByteArray("\xc2\xa0" "7") << kNotANumber;
    QTest::newRow("em space after") << QByteArray("7\xe2\x80\x83") << kNotANumber;
    QTest::newRow("thin space grouping") << QByteArray("1\xe2\x80\x89" "000") << kNotANumber;
    QTest::newRow("unicode minus sign") << QByteArray("\xe2\x88\x92" "4") << kNotANumber;
    QTest::newRow("not a number wins over too many digits") << QByteArray("99999999999x") << kNotANumber;
}

void TestReadCount::testReadCount()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, outcome);

    QCOMPARE(Outcome(ReadCount(View(text))), outcome);
}

void TestReadCount::testLongText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("outcome");

    constexpr int kMillion = 1000000;
    const QByteArray digits9(kMillion, '9');
    const QByteArray zeros(kMillion, '0');
    const QByteArray blanks(kMillion, ' ');

    QTest::newRow("a million digits") << digits9 << kOutOfRange;
    QTest::newRow("one and a million zeros") << QByteArray("1" + zeros) << kOutOfRange;
    QTest::newRow("a million leading zeros before one") << QByteArray(zeros + "1") << "1";
    QTest::newRow("a million leading zeros before the largest count")
        << QByteArray("-" + zeros + "32767") << "32767";
    QTest::newRow("a million zeros") << zeros << "0";
    QTest::newRow("a million fraction digits rounding up") << QByteArray("2." + digits9) << "3";
    QTest::newRow("a million fraction zeros after a half, then a one")
        << QByteArray("2.5" + zeros + "1") << "2";
    QTest::newRow("a million fraction zeros before a nine") << QByteArray("4." + zeros + "9") << "4";
    QTest::newRow("a million fraction zeros past halfway above 2.5")
        << QByteArray(kHalfwayAbove2_5 + zeros + "1") << "3";
    QTest::newRow("a million fraction digits on the largest count")
        << QByteArray("32767." + QByteArray(kMillion, '4')) << "32767";
    QTest::newRow("a million blanks around a number") << QByteArray(blanks + "7" + blanks) << "7";
    QTest::newRow("a million blanks") << blanks << kNotANumber;
    QTest::newRow("a million digits, then a letter") << QByteArray(digits9 + "x") << kNotANumber;
    QTest::newRow("a million points") << QByteArray(kMillion, '.') << kNotANumber;
    QTest::newRow("a million signs") << QByteArray(kMillion, '-') << kNotANumber;
}

// A long text reads as any other. Its cost is the benchmark's business
// (bench/bench_compute_summary.cpp, BM_ReadCount_LongText): a scan that went
// quadratic on these million characters would not finish within the test's
// time limit, so it still fails here, while a busy machine cannot.
void TestReadCount::testLongText()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, outcome);

    QCOMPARE(Outcome(ReadCount(View(text))), outcome);
}

// What the summary page writes for a count must read back as that count.
void TestReadCount::testEveryCountReadsBackFromItsText()
{
    for (int value = 0; value <= summary::kMaxCount; ++value) {
        const auto count = static_cast<summary::Count>(value);
        const CountReading reading = ReadCount(summary::CountText(count));
        if (reading.count != count)
            QFAIL(qPrintable(QStringLiteral("%1 read back as %2").arg(value).arg(Outcome(reading))));
    }
}

QTEST_APPLESS_MAIN(TestReadCount)
#include "tst_readcount.moc"

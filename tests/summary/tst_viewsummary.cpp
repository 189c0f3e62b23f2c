// File, View Summary as a user meets it: the figures on the page, the order
// of events around the zero-total warning, every failure and what it leaves
// behind, reopening, typed text, and the ways the program ends while the
// summary page is loaded.

#include "uitest.h"

#include "summary/form2.h"
#include "tally/mainform.h"
#include "ui/windowlifetime.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {

const QStringList kBoxes = {"t1", "t2",  "t3",  "t4",  "t5", "t6", "t7",
                            "T8", "TG1", "TG2", "TG3", "W1", "W2", "W3"};

// The texts of Text1..Text17 of a loaded summary page, or "(not loaded)".
QStringList pageTexts()
{
    Form2 *page = ui::loaded<Form2>();
    if (!page)
        return {QStringLiteral("(not loaded)")};
    QStringList texts;
    for (int figure = 1; figure <= Form2::kFigureCount; ++figure)
        texts << page->figureBox(figure)->text();
    return texts;
}

QString pageState()
{
    Form2 *page = ui::loaded<Form2>();
    if (!page)
        return QStringLiteral("not loaded");
    return (page->isVisible() ? QStringLiteral("shown: ") : QStringLiteral("hidden: "))
           + pageTexts().join(QLatin1Char('|'));
}

} // namespace

class tst_ViewSummary : public QObject
{
    Q_OBJECT

    Mainform *tally = nullptr;
    uitest::UnexpectedModalWatchdog *watchdog = nullptr;

    QLineEdit *counter(const QString &name) { return tally->findChild<QLineEdit *>(name); }
    // Types into a counter box as a user does: select all, type over it.
    void type(const QString &box, const QString &text)
    {
        QLineEdit *edit = counter(box);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        QCOMPARE(edit->text(), text);
    }
    void typeAll(const QStringList &texts)
    {
        for (int i = 0; i < kBoxes.size(); ++i)
            type(kBoxes.at(i), texts.value(i, QStringLiteral("0")));
    }
    void viewSummary() { uitest::ChooseMenuEntry(tally, QStringLiteral("file"), QStringLiteral("sum1")); }

private slots:
    void initTestCase() { uitest::PrepareApplication(); }
    void init()
    {
        watchdog = new uitest::UnexpectedModalWatchdog;
        tally = &ui::show<Mainform>();
        QVERIFY(QTest::qWaitForWindowExposed(tally));
    }
    void cleanup()
    {
        QVERIFY2(watchdog->seen.isEmpty(), qPrintable(watchdog->seen.join(QLatin1Char('\n'))));
        delete watchdog;
        QVERIFY(uitest::UnloadEverything());
    }

    void shows_the_figures_of_the_counts_data()
    {
        QTest::addColumn<QStringList>("counts");  // t1 ... W3
        QTest::addColumn<QStringList>("figures"); // Text1 ... Text17
        // clang-format off
        QTest::newRow("a good serve is not a point")
            << QStringList{"0", "1"}
            << QStringList{"1", "1", "100", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"};
        QTest::newRow("an ace, a good serve and a fault")
            << QStringList{"1", "1", "1"}
            << QStringList{"3", "2", "66.6666666666667", "1", "33.3333333333333", "0", "1", "33.3333333333333",
                           "1", "33.3333333333333", "1", "1", "0", "0", "0", "1", "33.3333333333333"};
        QTest::newRow("second-serve aces and double faults")
            << QStringList{"0", "0", "0", "0", "2", "0", "5"}
            << QStringList{"7", "2", "28.5714285714286", "5", "71.4285714285714", "5", "2", "28.5714285714286",
                           "5", "71.4285714285714", "7", "2", "5", "5", "71.4285714285714", "2", "28.5714285714286"};
        QTest::newRow("points outside the serve over 100 percent")
            << QStringList{"0", "1", "0", "0", "0", "0", "0", "0", "3"}
            << QStringList{"1", "1", "100", "0", "0", "0", "0", "0", "0", "0", "3", "0", "3", "3", "300", "0", "0"};
        QTest::newRow("typed forms are read as counts")
            << QStringList{"2.5", " 7", "-4", "3.5", "7.0", "0", "3.6"}
            << QStringList{"28", "16", "57.1428571428571", "8", "28.5714285714286", "4", "9", "32.1428571428571",
                           "8", "28.5714285714286", "13", "9", "4", "4", "14.2857142857143", "9", "32.1428571428571"};
        QTest::newRow("the largest count")
            << QStringList{"32767"}
            << QStringList{"32767", "32767", "100", "0", "0", "0", "32767", "100", "0", "0", "32767", "32767", "0",
                           "0", "0", "32767", "100"};
        // clang-format on
    }
    void shows_the_figures_of_the_counts()
    {
        QFETCH(QStringList, counts);
        QFETCH(QStringList, figures);
        typeAll(counts);
        const QStringList before = tally->counterTexts();
        viewSummary();
        QCOMPARE(pageTexts(), figures);
        Form2 *page = ui::loaded<Form2>();
        QVERIFY(page->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), page->figureBox(1),
                                  uitest::kWindowSystemWaitMs);
        QCOMPARE(tally->counterTexts(), before); // read, never changed
    }

    void the_zero_total_warning_comes_after_Text2_while_the_page_is_hidden()
    {
        uitest::MessageBoxAnswerer answerer(pageState);
        // Right after start-up: all "0", W3 " 0".
        viewSummary();
        QCOMPARE(answerer.seen.size(), 1);
        const uitest::SeenMessage &warning = answerer.seen.front();
        QCOMPARE(warning.title, QStringLiteral("Error"));
        QCOMPARE(warning.text,
                 QStringLiteral(
                     "Cannot occur. The total number in must be at least as great as the total number hit"));
        QCOMPARE(warning.buttons, QStringList{QStringLiteral("OK")});
        QVERIFY(!warning.hasIcon);
        QCOMPARE(warning.noteWhileOpen, QStringLiteral("hidden: 0|0|||||||||||||||"));
        // Then the counts are written, the percentages stay empty, and the
        // page is shown.
        QCOMPARE(pageState(), QStringLiteral("shown: 0|0||0||0|0||0||0|0|0|0||0|"));
    }

    void zero_serves_still_shows_the_points_outside_the_serve()
    {
        typeAll({"0", "0", "0", "0", "0", "0", "0", "0", "2", "1", "0", "4", "3", "1"});
        uitest::MessageBoxAnswerer answerer;
        viewSummary();
        QCOMPARE(answerer.seen.size(), 1);
        QCOMPARE(pageState(), QStringLiteral("shown: 0|0||0||0|0||0||11|8|3|2||3|"));
    }

    void a_shown_page_gets_the_warning_over_its_earlier_figures()
    {
        typeAll({"1", "1", "1"});
        viewSummary();
        typeAll({});
        uitest::MessageBoxAnswerer answerer(pageState);
        viewSummary();
        QCOMPARE(answerer.seen.size(), 1);
        // Boxes change one by one: figures 3 on are still the earlier run's.
        QVERIFY(
            answerer.seen.front().noteWhileOpen.startsWith(QStringLiteral("shown: 0|0|66.6666666666667|1|")));
        QCOMPARE(pageState(), QStringLiteral("shown: 0|0||0||0|0||0||0|0|0|0||0|"));
    }

    void a_failure_names_the_counter_or_figure_and_changes_no_counter_data()
    {
        QTest::addColumn<QStringList>("counts");
        QTest::addColumn<QString>("message");
        // clang-format off
        QTest::newRow("letter O for zero")
            << QStringList{"1O"}
            << "1st Serve Aces: \"1O\" is not a number. Type a count from 0 to 32767, then choose View Summary again.";
        QTest::newRow("empty box")
            << QStringList{"0", "0", ""}
            << "1st Serve Faults: the box is empty. Type a count from 0 to 32767, then choose View Summary again.";
        QTest::newRow("a long text is quoted short")
            << QStringList{"0", "1", "0", "0", "0", "0", "0", "0", "0", "0", "twelve points or so, I think"}
            << "Misc. (touched net): \"twelve points or so,...\" is not a number. Type a count from 0 to 32767, then "
               "choose View Summary again.";
        QTest::newRow("percent signs are shown as typed")
            << QStringList{"%1%2"}
            << "1st Serve Aces: \"%1%2\" is not a number. Type a count from 0 to 32767, then choose View Summary again.";
        QTest::newRow("a count above the largest")
            << QStringList{"0", "0", "0", "0", "0", "0", "0", "32767.5"}
            << "2nd Serve Lets: \"32767.5\" is more than 32767, the largest count. Correct the count, then choose View "
               "Summary again.";
        QTest::newRow("serves add up past the largest")
            << QStringList{"32767", "1"}
            << "Total # of Serves: the counts add up to more than 32767, the largest total the summary can show. Lower "
               "the counts, then choose View Summary again.";
        QTest::newRow("points add up past the largest")
            << QStringList{"0", "1", "0", "0", "0", "0", "0", "0", "0", "0", "0", "32767", "1"}
            << "Total Points Played: the counts add up to more than 32767, the largest total the summary can show. "
               "Lower the counts, then choose View Summary again.";
        QTest::newRow("the first failure counts")
            << QStringList{"0", "0", "x", "0", "0", "0", "0", "0", "y"}
            << "1st Serve Faults: \"x\" is not a number. Type a count from 0 to 32767, then choose View Summary again.";
        QTest::newRow("a sum at figure 1 comes before a later counter")
            << QStringList{"32767", "1", "0", "0", "0", "0", "0", "0", "y"}
            << "Total # of Serves: the counts add up to more than 32767, the largest total the summary can show. Lower "
               "the counts, then choose View Summary again.";
        // clang-format on
    }
    void a_failure_names_the_counter_or_figure_and_changes_no_counter()
    {
        QFETCH(QStringList, counts);
        QFETCH(QString, message);
        typeAll(counts);
        const QStringList before = tally->counterTexts();
        uitest::MessageBoxAnswerer answerer(pageState);
        viewSummary();
        QCOMPARE(answerer.seen.size(), 1);
        QCOMPARE(answerer.seen.front().title, QStringLiteral("Error"));
        QCOMPARE(answerer.seen.front().text, message);
        QCOMPARE(answerer.seen.front().buttons, QStringList{QStringLiteral("OK")});
        QCOMPARE(tally->counterTexts(), before);
        // A page this run created and never showed is gone: it must not keep
        // the program alive unseen.
        QCOMPARE(pageState(), QStringLiteral("not loaded"));
    }

    // A German desk types "2,5": the message says what the separator is, but
    // only where the text would be a number with a point in place of the
    // comma. A box of blanks looks empty, and is named for what it holds.
    void a_comma_or_blanks_are_named_for_what_they_are_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const QString notANumber =
            QStringLiteral("1st Serve Aces: \"%1\" is not a number. Type a count from 0 to "
                           "32767, then choose View Summary again.");
        const QString comma =
            QStringLiteral("1st Serve Aces: \"%1\" is not a number. The decimal separator is "
                           "\".\" (a point), not \",\". Type a count from 0 to 32767, then "
                           "choose View Summary again.");
        const QString blanks =
            QStringLiteral("1st Serve Aces: the box holds only blanks. Type a count from 0 to "
                           "32767, then choose View Summary again.");
        // clang-format off
        QTest::newRow("a decimal comma")                   << "2,5"        << comma.arg("2,5");
        QTest::newRow("a decimal comma with a sign")       << "-2,5"       << comma.arg("-2,5");
        QTest::newRow("a decimal comma among blanks")      << " 3,0 "      << comma.arg(" 3,0 ");
        QTest::newRow("a comma before the fraction only")  << ",5"         << comma.arg(",5");
        QTest::newRow("a comma after the whole part only") << "7,"         << comma.arg("7,");
        QTest::newRow("a comma grouping thousands")        << "1,000"      << comma.arg("1,000");
        QTest::newRow("a comma in a count out of range")   << "99999,5"    << comma.arg("99999,5");
        QTest::newRow("a percent sign after a comma")      << "2,%1"       << notANumber.arg("2,%1");
        QTest::newRow("two commas")                        << "2,5,1"      << notANumber.arg("2,5,1");
        QTest::newRow("a comma and a point")               << "1,000.5"    << notANumber.arg("1,000.5");
        QTest::newRow("a comma alone")                     << ","          << notANumber.arg(",");
        QTest::newRow("a comma with letters")              << "a,5"        << notANumber.arg("a,5");
        QTest::newRow("a semicolon")                       << "2;5"        << notANumber.arg("2;5");
        QTest::newRow("one blank")                         << " "          << blanks;
        QTest::newRow("several blanks")                    << "    "       << blanks;
        QTest::newRow("a no-break space")                  << "\u00a0"     << blanks;
        QTest::newRow("nothing at all")                    << ""           << "1st Serve Aces: the box is empty. Type a count from 0 to 32767, then choose View Summary again.";
        // clang-format on
    }
    void a_comma_or_blanks_are_named_for_what_they_are()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        typeAll({typed});
        uitest::MessageBoxAnswerer answerer;
        viewSummary();
        QCOMPARE(answerer.seen.size(), 1);
        QCOMPARE(answerer.seen.front().title, QStringLiteral("Error"));
        QCOMPARE(answerer.seen.front().text, message);
        QCOMPARE(pageState(), QStringLiteral("not loaded"));
    }

    void a_failure_leaves_no_earlier_figure_beside_this_runs()
    {
        typeAll({"1", "1", "1"});
        viewSummary();
        Form2 *page = ui::loaded<Form2>();
        const QRect placed = page->geometry();
        // Counter 9 fails after figures 1..10 of this run are written.
        typeAll({"0", "2", "0", "0", "0", "0", "0", "0", "lots"});
        uitest::MessageBoxAnswerer answerer;
        viewSummary();
        QCOMPARE(answerer.seen.size(), 1);
        QCOMPARE(ui::loaded<Form2>(), page);
        QVERIFY(page->isVisible());
        QCOMPARE(page->geometry(), placed);
        QCOMPARE(pageTexts(), QStringList({"2", "2", "100", "0", "0", "0", "0", "0", "0", "0", "", "", "", "",
                                           "", "", ""}));
    }

    void a_failed_first_run_then_closing_the_tally_sheet_ends_the_program()
    {
        QSignalSpy ended(&ui::WindowLifetime::instance(), &ui::WindowLifetime::programEnded);
        typeAll({"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "many"});
        uitest::MessageBoxAnswerer answerer;
        viewSummary();                     // figures 1..10 written to a hidden page, then the failure
        QCOMPARE(answerer.seen.size(), 2); // the zero-total warning, then the failure
        QVERIFY(tally->close());
        QTRY_COMPARE(ended.count(), 1);
    }

    void view_summary_replaces_typed_text()
    {
        typeAll({"2", "2"});
        viewSummary();
        Form2 *page = ui::loaded<Form2>();
        QLineEdit *text7 = page->figureBox(7);
        text7->setFocus();
        text7->selectAll();
        QTest::keyClicks(text7, QStringLiteral("typed"));
        QCOMPARE(text7->text(), QStringLiteral("typed"));
        viewSummary();
        QCOMPARE(text7->text(), QStringLiteral("2"));
    }

    void reopening_after_closing_starts_a_new_page()
    {
        typeAll({"1", "1"});
        viewSummary();
        Form2 *first = ui::loaded<Form2>();
        first->figureBox(4)->setText(QStringLiteral("typed"));
        QPointer<Form2> old(first);
        QVERIFY(first->close());
        QTRY_VERIFY(old.isNull());
        uitest::ClickArrow(tally->findChild<QScrollBar *>(QStringLiteral("S3")), uitest::Arrow::Lower);
        viewSummary();
        QCOMPARE(pageTexts(), QStringList({"3", "2", "66.6666666666667", "1", "33.3333333333333", "0", "1",
                                           "33.3333333333333", "1", "33.3333333333333", "1", "1", "0", "0",
                                           "0", "1", "33.3333333333333"}));
    }

    void a_page_behind_the_tally_sheet_comes_to_the_front_where_it_was()
    {
        typeAll({"1"});
        viewSummary();
        Form2 *page = ui::loaded<Form2>();
        page->setGeometry(QRect(300, 200, 500, 460));
        QTest::qWait(20);
        const QRect placed = page->geometry();
        tally->activateWindow();
        tally->raise();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), tally, uitest::kWindowSystemWaitMs);
        viewSummary();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), page, uitest::kWindowSystemWaitMs);
        QCOMPARE(page->geometry(), placed);
    }

    void the_page_is_not_refreshed_by_the_spinners()
    {
        typeAll({"1"});
        viewSummary();
        uitest::ClickArrow(tally->findChild<QScrollBar *>(QStringLiteral("S2")), uitest::Arrow::Lower);
        QCOMPARE(ui::loaded<Form2>()->figureBox(1)->text(), QStringLiteral("1"));
    }

    void closing_the_tally_sheet_leaves_the_page_running_until_it_closes()
    {
        QSignalSpy ended(&ui::WindowLifetime::instance(), &ui::WindowLifetime::programEnded);
        typeAll({"1"});
        viewSummary();
        Form2 *page = ui::loaded<Form2>();
        QVERIFY(tally->close());
        QTest::qWait(50);
        QCOMPARE(ended.count(), 0);
        QCOMPARE(ui::loaded<Form2>(), page);
        QVERIFY(page->isVisible());
        QVERIFY(page->close());
        QTRY_COMPARE(ended.count(), 1);
    }

    void exit_with_the_page_open_closes_both_at_once()
    {
        QSignalSpy ended(&ui::WindowLifetime::instance(), &ui::WindowLifetime::programEnded);
        typeAll({"1"});
        viewSummary();
        QPointer<Form2> page(ui::loaded<Form2>());
        uitest::ChooseMenuEntry(tally, QStringLiteral("file"), QStringLiteral("Exit"));
        QCOMPARE(ended.count(), 1);
        QVERIFY(!ui::loaded<Form2>());
        QVERIFY(!ui::loaded<Mainform>());
        QTRY_VERIFY(page.isNull());
    }
};

QTEST_MAIN(tst_ViewSummary)
#include "tst_viewsummary.moc"

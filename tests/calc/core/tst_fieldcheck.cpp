#include "core/calculators/plates/BuriedDisc.h"
#include "core/calculators/rods/RodAtSurface.h"
#include "core/session/FieldCheck.h"

#include <QSignalSpy>
#include <QTest>
#include <cmath>

using namespace Qt::StringLiterals;
using namespace kz;

namespace {

// A rod at the surface, radius 8 mm, in 100 Ом·м: Dwight's ρ/(2πL)·(ln(4L/a) − 1) gives 33,49 Ом
// for L = 3 m and 18,59 Ом for L = 6 m.
CalcInputs surfaceRod(const QString& length) {
    CalcInputs in;
    in.texts = {{u"EditRo0"_s, u"100"_s}, {u"EditPKV"_s, u"1"_s}, {u"EditDlina"_s, length}};
    in.diameter = 0.016L;
    return in;
}

FieldCheckResult solved(double r, std::optional<double> deviation, int elements = 40) {
    FieldCheckResult out;
    out.applies = true;
    out.r = r;
    out.elements = elements;
    out.deviation = deviation;
    return out;
}

} // namespace

class TestFieldCheck : public QObject {
    Q_OBJECT
private slots:
    // The calculator's device solved in its soil lands on the closed form.
    void surfaceRodAgainstDwight_data() {
        QTest::addColumn<QString>("length");
        QTest::addColumn<double>("dwight");
        QTest::newRow("3 m") << u"3"_s << 33.49;
        QTest::newRow("6 m") << u"6"_s << 18.585;
    }
    void surfaceRodAgainstDwight() {
        QFETCH(QString, length);
        QFETCH(double, dwight);
        const FieldCheckResult r = runFieldCheck(rodatsurface::calculator(), surfaceRod(length), dwight);
        QVERIFY2(r.ok(), qPrintable(r.failure));
        QVERIFY2(std::abs(*r.deviation) < 3, qPrintable(QString::number(r.r)));
        QVERIFY(r.elements > 0);
    }

    void notApplicable() {
        CalcInputs in;
        in.texts = {{u"EditRo0"_s, u"100"_s}, {u"EditPKV"_s, u"1"_s}};
        const FieldCheckResult r = runFieldCheck(burieddisc::calculator(), in, 10.0);
        QVERIFY(!r.applies);
        QCOMPARE(fieldCheckJson(r), (QJsonObject{{u"applies"_s, false}}));
        QVERIFY(fieldCheckText(r).contains(u"не применяется"_s));
    }

    // What the window, the order and the batch show, and where the warning starts: the deviation
    // as shown, to a tenth, is judged against −6 … +15 %.
    void texts_data() {
        QTest::addColumn<FieldCheckResult>("result");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("deviation");
        QTest::addColumn<bool>("warned");
        QTest::newRow("below")
            << solved(21.34, -2.31, 120)
            << u"Численный расчет: 21,3 Ом (на 2,3 % меньше, чем по формуле), 120 элементов."_s << u"-2,3"_s
            << false;
        QTest::newRow("above, one element")
            << solved(0.8456, 12.04, 1)
            << u"Численный расчет: 0,846 Ом (на 12 % больше, чем по формуле), 1 элемент."_s << u"12"_s
            << false;
        QTest::newRow("the same")
            << solved(150.4, 0.04, 22)
            << u"Численный расчет: 150 Ом (совпадает с расчетом по формуле), 22 элемента."_s << u"0"_s
            << false;
        QTest::newRow("at the lower edge")
            << solved(10, -6.04, 11) << u"(на 6 % меньше"_s << u"-6"_s << false;
        QTest::newRow("beyond the lower edge")
            << solved(10, -6.06, 11) << u"(на 6,1 % меньше"_s << u"-6,1"_s << true;
        QTest::newRow("at the upper edge")
            << solved(10, 15.04, 11) << u"(на 15 % больше"_s << u"15"_s << false;
        QTest::newRow("beyond the upper edge")
            << solved(10, 15.06, 11) << u"(на 15,1 % больше"_s << u"15,1"_s << true;
    }
    void texts() {
        QFETCH(FieldCheckResult, result);
        QFETCH(QString, text);
        QFETCH(QString, deviation);
        QFETCH(bool, warned);
        QVERIFY2(fieldCheckText(result).contains(text), qPrintable(fieldCheckText(result)));
        QCOMPARE(fieldCheckJson(result).value(u"deviation"_s).toString(), deviation);
        QCOMPARE(fieldCheckJson(result).value(u"elements"_s).toInt(), result.elements);
        QCOMPARE(fieldCheckWarning(result).has_value(), warned);
    }

    // Only the answer to the latest request arrives: an earlier one still running, or one whose
    // inputs changed since, says nothing.
    void onlyTheLatestAnswers() {
        FieldCheckRunner runner;
        QSignalSpy spy(&runner, &FieldCheckRunner::finished);
        runner.start(rodatsurface::calculator(), surfaceRod(u"3"_s), 33.49);
        runner.start(rodatsurface::calculator(), surfaceRod(u"6"_s), 18.585);
        runner.wait();
        QCOMPARE(spy.size(), 1);
        const auto r = spy.first().first().value<FieldCheckResult>();
        QVERIFY2(std::abs(r.r - 18.585) < 0.03 * 18.585, qPrintable(QString::number(r.r)));
        QVERIFY(!runner.running());

        runner.start(rodatsurface::calculator(), surfaceRod(u"3"_s), 33.49);
        runner.invalidate();
        runner.wait();
        QCOMPARE(spy.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestFieldCheck)
#include "tst_fieldcheck.moc"

// Soil models fitted from resistivity soundings. The soundings are computed here from the surface
// potential of a point source over two-layer earth, V(r) = ρ1·I/(2π)·[1/r + 2·Σ kⁿ/√(r² + (2nh)²)],
// summed over the four electrodes: an independent road to ρa, not the program's sounding formulas.
#include "CalcTestFolder.h"
#include "core/batch/CaseRunner.h"
#include "core/calculators/CalculatorList.h"
#include "core/common/NumberText.h"
#include "core/soil/SurveyApply.h"
#include "core/soil/SurveyFit.h"
#include "store/StoredFrameData.h"
#include "store/SurveyStore.h"
#include "widgets/calculator/CalculatorWindow.h"
#include "widgets/common/DialogService.h"
#include "widgets/reference/EquivalentResistivityDialog.h"
#include "widgets/survey/SurveyDialog.h"

#include <QChart>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <QTest>
#include <cmath>
#include <numbers>
#include <random>

using namespace Qt::StringLiterals;
using namespace kz::soil;

namespace {

// Potential at the surface, distance r from a unit source, without the factor I/(2π).
double surfacePotential(double rho1, double rho2, double h, double r) {
    const double k = (rho2 - rho1) / (rho2 + rho1);
    double v = 1 / r;
    double kn = 1;
    for (int n = 1; n < 2000000; ++n) {
        kn *= k;
        const double term = 2 * kn / std::hypot(r, 2 * n * h);
        v += term;
        if (std::abs(term) < 1e-16 * v)
            break;
    }
    return rho1 * v;
}

// ρa = K·ΔV/I for current electrodes A, B and potential electrodes M, N on a line (positions in m).
double apparentFromPositions(double rho1, double rho2, double h, double a, double m, double n, double b) {
    const auto at = [&](double x) {
        return surfacePotential(rho1, rho2, h, std::abs(x - a)) -
               surfacePotential(rho1, rho2, h, std::abs(x - b));
    };
    const double dv = (at(m) - at(n)) / (2 * std::numbers::pi);
    // The same electrodes over uniform earth of 1 Ом·м give the geometric factor.
    const double uniform =
        (1 / std::abs(m - a) - 1 / std::abs(m - b) - 1 / std::abs(n - a) + 1 / std::abs(n - b)) /
        (2 * std::numbers::pi);
    return dv / uniform;
}

double wennerReference(double rho1, double rho2, double h, double s) {
    return apparentFromPositions(rho1, rho2, h, 0, s, 2 * s, 3 * s);
}
double schlumbergerReference(double rho1, double rho2, double h, double L, double l) {
    return apparentFromPositions(rho1, rho2, h, -L, -l, l, L);
}

QString text(double v) {
    return kz::formatGeneral(v);
}

// Spacings from first to last in equal steps of the logarithm; Schlumberger takes l = L/10
// rounded to 0,5 m (at least 0,25 m), as a surveyor moves MN now and then.
Survey sounding(Array array, double rho1, double rho2, double h, int count, double first, double last,
                double noise, unsigned seed) {
    Survey s;
    s.array = array;
    std::mt19937 random(seed);
    const auto gauss = [&random] {
        // Box–Muller over the generator's raw output, the same on every standard library.
        const double u1 = (random() + 1.0) / 4294967297.0;
        const double u2 = (random() + 1.0) / 4294967297.0;
        return std::sqrt(-2 * std::log(u1)) * std::cos(2 * std::numbers::pi * u2);
    };
    for (int i = 0; i < count; ++i) {
        const double spacing = first * std::pow(last / first, double(i) / (count - 1));
        const double rounded = std::round(spacing * 100) / 100;
        SurveyRow row;
        row.spacing = text(rounded);
        double rho = 0;
        if (array == Array::Wenner) {
            rho = wennerReference(rho1, rho2, h, rounded);
        } else {
            const double l = std::max(0.25, std::round(rounded / 10 * 2) / 2);
            row.potential = text(l);
            rho = schlumbergerReference(rho1, rho2, h, rounded, l);
        }
        if (noise > 0)
            rho *= std::exp(noise * gauss());
        row.value = text(kz::roundTo(rho, 6));
        s.rows.append(row);
    }
    return s;
}

} // namespace

class TestSoilSurvey : public QObject {
    Q_OBJECT

private slots:
    void forwardAgainstPointSources_data();
    void forwardAgainstPointSources();
    void handArithmetic();
    void seriesBound();
    void fitsBack_data();
    void fitsBack();
    void noisyFitsWithinBands();
    void uniformSounding_data();
    void uniformSounding();
    void badInput_data();
    void badInput();
    void insulatingBasement();
    void duplicateSpacingKeepsBoth();
    void outlierFlaggedExcludedAndRefitted();
    void sameReadingsSameModel();
    void rangeOverTheBands();
    void pastedRows_data();
    void pastedRows();
    void soilForAResistivity_data();
    void soilForAResistivity();
    void batchSurveyAlone();
    void batchSurveyInTwoLayerCase();
    void batchSurveyRefused_data();
    void batchSurveyRefused();
    void storedByName();
    void dialogFitsWhatIsPasted();
    void dialogAsksBeforeReplacing();
    void windowTakesTheFitThroughItsSession();
    void twoLayerSoilDialogTakesTheFit();
};

void TestSoilSurvey::forwardAgainstPointSources_data() {
    QTest::addColumn<bool>("wenner");
    QTest::addColumn<double>("rho1");
    QTest::addColumn<double>("rho2");
    QTest::addColumn<double>("h");
    QTest::addColumn<double>("spacing");
    QTest::addColumn<double>("potential");
    QTest::newRow("wenner, conductive below") << true << 300.0 << 30.0 << 2.0 << 5.0 << 0.0;
    QTest::newRow("wenner, resistive below") << true << 50.0 << 500.0 << 0.5 << 0.7 << 0.0;
    QTest::newRow("wenner, deep boundary") << true << 120.0 << 40.0 << 20.0 << 100.0 << 0.0;
    QTest::newRow("wenner, ρ2/ρ1 = 10⁴ (k → 1)") << true << 1.0 << 1e4 << 1.0 << 50.0 << 0.0;
    QTest::newRow("wenner, ρ2/ρ1 = 10⁻⁴ (k → −1)") << true << 1e4 << 1.0 << 1.0 << 50.0 << 0.0;
    QTest::newRow("schlumberger, conductive below") << false << 200.0 << 50.0 << 2.0 << 6.0 << 1.0;
    QTest::newRow("schlumberger, resistive below") << false << 20.0 << 400.0 << 5.0 << 100.0 << 5.0;
    QTest::newRow("schlumberger, k → 1") << false << 2.0 << 2e4 << 0.5 << 30.0 << 1.0;
}

void TestSoilSurvey::forwardAgainstPointSources() {
    QFETCH(bool, wenner);
    QFETCH(double, rho1);
    QFETCH(double, rho2);
    QFETCH(double, h);
    QFETCH(double, spacing);
    QFETCH(double, potential);
    const TwoLayerModel m{rho1, rho2, h};
    const Apparent a = wenner ? wennerApparent(m, spacing) : schlumbergerApparent(m, spacing, potential);
    const double expected = wenner ? wennerReference(rho1, rho2, h, spacing)
                                   : schlumbergerReference(rho1, rho2, h, spacing, potential);
    QVERIFY(a.converged);
    QVERIFY2(std::abs(a.value / expected - 1) < 1e-8,
             qPrintable(QString::number(a.value) + u" / "_s + QString::number(expected)));
    // Limits: a boundary far below gives ρ1; one at the surface gives ρ2; k = 0 gives the soil.
    const auto at = [&](TwoLayerModel x) {
        return (wenner ? wennerApparent(x, spacing) : schlumbergerApparent(x, spacing, potential)).value;
    };
    QVERIFY(std::abs(at({rho1, rho2, spacing * 1e4}) / rho1 - 1) < 1e-6);
    // (Against a contrast of 10⁴ a layer this thin still shows: the limit needs h/a well below ρ1/ρ2.)
    if (std::max(rho1 / rho2, rho2 / rho1) <= 100)
        QVERIFY(std::abs(at({rho1, rho2, spacing * 1e-7}) / rho2 - 1) < 1e-3);
    QCOMPARE(at({rho1, rho1, h}), rho1);
}

void TestSoilSurvey::handArithmetic() {
    // Wenner from R: a = 2 м, R = 10 Ом: ρa = 2π·a·R = 2·3,14159265·2·10 = 125,663706 Ом·м.
    // Schlumberger from R: L = 10, l = 1, R = 2: ρa = π·(100 − 1)/(2·1)·2 = 99π = 311,017673 Ом·м.
    Survey w;
    w.kind = ReadingKind::Resistance;
    w.rows = {{u"2"_s, {}, u"10"_s}};
    const ReadReadings rw = readReadings(w);
    QCOMPARE(rw.readings.size(), 1);
    QVERIFY(std::abs(rw.readings[0].apparent - 125.663706) < 1e-6);
    Survey s;
    s.array = Array::Schlumberger;
    s.kind = ReadingKind::Resistance;
    s.rows = {{u"10"_s, u"1"_s, u"2"_s}};
    const ReadReadings rs = readReadings(s);
    QCOMPARE(rs.readings.size(), 1);
    QVERIFY(std::abs(rs.readings[0].apparent - 311.017673) < 1e-6);

    // Wenner over two layers, ρ1 = 90, ρ2 = 110 (k = 20/200 = 0,1), h = 1, a = 2: 2nh/a = n, so
    // the terms kⁿ·(1/√(1 + n²) − 1/√(4 + n²)) are
    //   n = 1: 0,1·(0,7071068 − 0,4472136)     = 0,02598932
    //   n = 2: 0,01·(0,4472136 − 0,3535534)    = 0,00093660
    //   n = 3: 0,001·(0,3162278 − 0,2773501)   = 0,00003888
    //   n = 4: 0,0001·(0,2425356 − 0,2236068)  = 0,00000189
    //   n = 5: 0,00001·(0,1961161 − 0,1856953) = 0,00000010
    // sum 0,02696680, ρa = 90·(1 + 4·0,02696680) = 90·1,1078672 = 99,70805 Ом·м (the rest < 1e-8).
    const Apparent a = wennerApparent({90, 110, 1}, 2);
    QVERIFY(std::abs(a.value - 99.70805) < 1e-4);
}

void TestSoilSurvey::seriesBound() {
    // A bound too small for k = 0,9 is reached and said; the fit never uses such a value.
    const Apparent a = wennerApparent({10, 190, 0.1}, 10, 20);
    QVERIFY(!a.converged);
    QCOMPARE(a.terms, 20);
    QVERIFY(wennerApparent({10, 190, 0.1}, 10).converged);
}

namespace {
struct Known {
    const char* name;
    Array array;
    double rho1, rho2, h;
    int count;
    double first, last;
};
const Known knownModels[] = {
    {"wenner 100/20, h 2, 12 spacings", Array::Wenner, 100, 20, 2, 12, 0.5, 50},
    {"wenner 30/300, h 0,5, 8 spacings", Array::Wenner, 30, 300, 0.5, 8, 0.3, 20},
    {"wenner 500/50, h 20, 20 spacings", Array::Wenner, 500, 50, 20, 20, 2, 400},
    {"wenner 10/1000, h 3, 16 spacings", Array::Wenner, 10, 1000, 3, 16, 0.5, 200},
    {"schlumberger 50/400, h 5, 15 spacings", Array::Schlumberger, 50, 400, 5, 15, 1.5, 300},
    {"schlumberger 200/40, h 10, 10 spacings", Array::Schlumberger, 200, 40, 10, 10, 2, 300},
    {"schlumberger 80/20, h 1, 12 spacings", Array::Schlumberger, 80, 20, 1, 12, 1, 60},
};
} // namespace

void TestSoilSurvey::fitsBack_data() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(knownModels)); ++i)
        QTest::newRow(knownModels[i].name) << i;
}

void TestSoilSurvey::fitsBack() {
    QFETCH(int, index);
    const Known& k = knownModels[index];
    const SurveyFit exact = fitSurvey(sounding(k.array, k.rho1, k.rho2, k.h, k.count, k.first, k.last, 0, 0));
    QVERIFY2(exact.fitted() && exact.twoLayer, qPrintable(exact.notes.join(u' ')));
    QVERIFY(std::abs(exact.model.rho1 / k.rho1 - 1) < 0.01);
    QVERIFY(std::abs(exact.model.rho2 / k.rho2 - 1) < 0.01);
    QVERIFY(std::abs(exact.model.h / k.h - 1) < 0.01);
    QVERIFY(exact.rms < 0.01);
    QCOMPARE(exact.outlierCount(), 0);
}

// 5 % noise (log-normal, σ = 0,05) from a fixed seed. A ±1σ band holds the true value about two
// times in three, so the bands are held to that: every true value within ±2σ, and at least 12 of
// the 21 within ±1σ (binomial, 68 %: 14 ± 2).
void TestSoilSurvey::noisyFitsWithinBands() {
    int withinOneSigma = 0;
    int checks = 0;
    for (const Known& k : knownModels) {
        const SurveyFit fit =
            fitSurvey(sounding(k.array, k.rho1, k.rho2, k.h, k.count, k.first, k.last, 0.05, 34));
        QVERIFY2(fit.fitted() && fit.twoLayer, k.name);
        QVERIFY2(fit.rms > 2 && fit.rms < 8, k.name);
        const double truth[3] = {k.rho1, k.rho2, k.h};
        const double fitted[3] = {fit.model.rho1, fit.model.rho2, fit.model.h};
        const Band bands[3] = {fit.rho1Band, fit.rho2Band, fit.hBand};
        for (int i = 0; i < 3; ++i) {
            const double sigma = std::sqrt(fit.covariance[i][i]);
            // The band is the fitted value times e^(±σ) of the logarithm.
            QVERIFY(std::abs(bands[i].low - fitted[i] * std::exp(-sigma)) < 1e-9 * fitted[i]);
            QVERIFY(std::abs(bands[i].high - fitted[i] * std::exp(sigma)) < 1e-9 * fitted[i]);
            const double z = std::abs(std::log(truth[i] / fitted[i])) / sigma;
            QVERIFY2(z <= 2, qPrintable(QString::fromLatin1(k.name) + u" parameter "_s + QString::number(i) +
                                        u" off by "_s + QString::number(z) + u" σ"_s));
            withinOneSigma += z <= 1;
            ++checks;
        }
    }
    QCOMPARE(checks, 21);
    QVERIFY2(withinOneSigma >= 12, qPrintable(QString::number(withinOneSigma)));
}

void TestSoilSurvey::uniformSounding_data() {
    QTest::addColumn<bool>("wenner");
    QTest::addColumn<double>("noise");
    QTest::newRow("wenner, exact") << true << 0.0;
    QTest::newRow("wenner, 5 % noise") << true << 0.05;
    QTest::newRow("schlumberger, exact") << false << 0.0;
    QTest::newRow("schlumberger, 5 % noise") << false << 0.05;
}

void TestSoilSurvey::uniformSounding() {
    QFETCH(bool, wenner);
    QFETCH(double, noise);
    const Survey s =
        sounding(wenner ? Array::Wenner : Array::Schlumberger, 150, 150, 3, 12, 1, 100, noise, 34);
    const SurveyFit fit = fitSurvey(s);
    QVERIFY(fit.fitted());
    QVERIFY(!fit.twoLayer);
    QVERIFY(fit.notes.join(u' ').contains(u"Данные не показывают двухслойного строения грунта: "_s));
    // The geometric mean of the readings: 150 exactly, or within what 5 % noise over 12 readings
    // leaves (σ/√12 ≈ 1,5 %, three of them).
    QVERIFY(std::abs(fit.rho / 150 - 1) < (noise > 0 ? 0.045 : 1e-6));
}

void TestSoilSurvey::badInput_data() {
    QTest::addColumn<bool>("wenner");
    QTest::addColumn<QStringList>("rows"); // "spacing|potential|value"
    QTest::addColumn<bool>("fitted");
    QTest::addColumn<QString>("said");
    QTest::newRow("no readings") << true << QStringList{} << false << u"Нет ни одного измерения"_s;
    QTest::newRow("only empty rows") << true << QStringList{u"||"_s, u"| |"_s} << false
                                     << u"Нет ни одного измерения"_s;
    QTest::newRow("spacing not a number") << true << QStringList{u"1||100"_s, u"abc||120"_s} << false
                                          << u"Строка 2: \"abc\" - не число (значение разноса a)."_s;
    QTest::newRow("decimal point") << true << QStringList{u"1.5||100"_s} << false << u"Строка 1: \"1.5\""_s;
    QTest::newRow("negative reading") << true << QStringList{u"1||100"_s, u"2||110"_s, u"4||-5"_s} << false
                                      << u"Строка 3: значение кажущегося сопротивления ρк должно быть "
                                         u"положительным числом, а не -5."_s;
    QTest::newRow("zero spacing") << true << QStringList{u"0||100"_s} << false
                                  << u"Строка 1: значение разноса a должно быть положительным"_s;
    QTest::newRow("missing reading") << true << QStringList{u"1||100"_s, u"2||"_s} << false
                                     << u"Строка 2: не задано значение кажущегося сопротивления ρк."_s;
    QTest::newRow("schlumberger l = L") << false << QStringList{u"5|1|100"_s, u"2|2|100"_s} << false
                                        << u"Строка 2: MN/2 = 2 не меньше AB/2 = 2"_s;
    QTest::newRow("schlumberger l > L")
        << false << QStringList{u"1|3|100"_s} << false << u"Строка 1: MN/2 = 3"_s;
    QTest::newRow("schlumberger without l")
        << false << QStringList{u"5||100"_s} << false << u"Строка 1: не задано значение MN/2."_s;
    QTest::newRow("three readings: uniform only")
        << true << QStringList{u"1||100"_s, u"2||80"_s, u"4||60"_s} << true
        << u"Для двухслойной модели нужно не менее четырех измерений, учтено 3."_s;
    QTest::newRow("one reading: uniform")
        << true << QStringList{u"1||100"_s} << true << u"Принята однородная модель: ρ = 100 Ом·м."_s;
}

void TestSoilSurvey::badInput() {
    QFETCH(bool, wenner);
    QFETCH(QStringList, rows);
    QFETCH(bool, fitted);
    QFETCH(QString, said);
    Survey s;
    s.array = wenner ? Array::Wenner : Array::Schlumberger;
    for (const QString& r : rows) {
        const QStringList cells = r.split(u'|');
        s.rows.append({cells[0], cells[1], cells[2]});
    }
    const SurveyFit fit = fitSurvey(s);
    QCOMPARE(fit.fitted(), fitted);
    const QString all = (fit.errors + fit.notes).join(u'\n');
    QVERIFY2(all.contains(said), qPrintable(all));
    if (!fitted)
        QVERIFY(!fit.twoLayer && !fit.uniformFitted);
}

// Readings that grow as the spacing (ρa = 10·a) ask for a thin layer over an insulator: the fit
// goes to |k| close to 1, where the series must still converge, and the model explains them.
void TestSoilSurvey::insulatingBasement() {
    Survey s;
    for (int a = 1; a <= 32; a *= 2)
        s.rows.append({QString::number(a), {}, QString::number(10 * a)});
    const SurveyFit fit = fitSurvey(s);
    QVERIFY(fit.twoLayer);
    QVERIFY(fit.model.rho2 / fit.model.rho1 > 1000);
    QVERIFY(fit.rms < 3);
    QVERIFY(fit.rho2Band.high > fit.rho2Band.low && std::isfinite(fit.rho2Band.high));
    for (const ReadingFit& r : fit.readings)
        QVERIFY(apparentResistivity(Array::Wenner, fit.model, r.reading).converged);
}

void TestSoilSurvey::duplicateSpacingKeepsBoth() {
    Survey s = sounding(Array::Wenner, 100, 20, 2, 10, 0.5, 50, 0, 0);
    const SurveyRow extra{s.rows[3].spacing, {}, text(kz::parseNumber(s.rows[3].value).value() * 1.04)};
    s.rows.append(extra);
    const SurveyFit fit = fitSurvey(s);
    QVERIFY(fit.fitted());
    QCOMPARE(fit.readings.size(), 11);
    QVERIFY2(fit.notes.join(u' ').contains(u"Строки 4 и 11: два измерения при одном разносе"_s),
             qPrintable(fit.notes.join(u' ')));
}

void TestSoilSurvey::outlierFlaggedExcludedAndRefitted() {
    Survey s = sounding(Array::Wenner, 100, 20, 2, 14, 0.5, 60, 0.01, 7);
    s.rows[6].value = text(kz::parseNumber(s.rows[6].value).value() * 1.4);
    const SurveyFit first = fitSurvey(s);
    QVERIFY(first.fitted());
    QCOMPARE(first.outlierCount(), 1);
    QVERIFY(first.readings[6].outlier);
    s.rows[6].excluded = true;
    const SurveyFit refit = fitSurvey(s);
    QVERIFY(refit.twoLayer);
    QCOMPARE(refit.outlierCount(), 0);
    QVERIFY(refit.readings[6].reading.excluded);
    QVERIFY(std::abs(refit.model.rho1 / 100 - 1) < 0.03);
    QVERIFY(std::abs(refit.model.rho2 / 20 - 1) < 0.03);
    QVERIFY(std::abs(refit.model.h / 2 - 1) < 0.05);
}

void TestSoilSurvey::sameReadingsSameModel() {
    const Survey s = sounding(Array::Schlumberger, 60, 600, 4, 14, 1.5, 200, 0.05, 3);
    const SurveyFit a = fitSurvey(s);
    const SurveyFit b = fitSurvey(s);
    QVERIFY(a.twoLayer);
    QCOMPARE(a.model.rho1, b.model.rho1);
    QCOMPARE(a.model.rho2, b.model.rho2);
    QCOMPARE(a.model.h, b.model.h);
    QCOMPARE(a.rho1Band.low, b.rho1Band.low);
}

void TestSoilSurvey::rangeOverTheBands() {
    SurveyFit fit = fitSurvey(sounding(Array::Wenner, 100, 20, 2, 12, 0.5, 50, 0.05, 34));
    QVERIFY(fit.twoLayer);
    // A value increasing in ρ1 and h and decreasing in ρ2 has its extremes at two opposite corners.
    const auto range = rangeOverBands(fit, [](const TwoLayerModel& m) { return m.rho1 - m.rho2 + m.h; });
    QVERIFY(range);
    QCOMPARE(range->low, fit.rho1Band.low - fit.rho2Band.high + fit.hBand.low);
    QCOMPARE(range->high, fit.rho1Band.high - fit.rho2Band.low + fit.hBand.high);
    // A value with none anywhere gives no range; nor does a uniform answer.
    QVERIFY(!rangeOverBands(fit, [](const TwoLayerModel&) { return std::optional<double>(); }));
    fit.twoLayer = false;
    QVERIFY(!rangeOverBands(fit, [](const TwoLayerModel& m) { return m.rho1; }));
}

namespace {

// A batch survey of readings as texts: [a, ρa] or [L, l, ρa].
QJsonObject surveyJson(const Survey& s) {
    QJsonArray readings;
    for (const SurveyRow& r : s.rows)
        readings.append(s.array == Array::Wenner ? QJsonArray{r.spacing, r.value}
                                                 : QJsonArray{r.spacing, r.potential, r.value});
    return {{u"array"_s, s.array == Array::Wenner ? u"wenner"_s : u"schlumberger"_s},
            {u"reading"_s, u"rho"_s},
            {u"readings"_s, readings}};
}

class Quiet : public kz::Messenger {
public:
    void showMessage(const QString&) override {}
};

CalcTestFolder& testFolder() {
    static Quiet quiet;
    static CalcTestFolder folder(quiet);
    return folder;
}

// The shipped tables, opened once for the test program.
const kz::StoredFrameData& shippedFrames() {
    CalcTestFolder& folder = testFolder();
    static const kz::StoredFrameData frames(*folder.data);
    return frames;
}

QJsonArray runCases(const QJsonArray& cases) {
    kz::CaseRunner runner(shippedFrames());
    bool allRan = false;
    return runner.run(QJsonDocument(cases).toJson(), &allRan);
}

double number(const QJsonValue& v) {
    return kz::parseNumber(v.toString()).value_or(-1);
}

} // namespace

void TestSoilSurvey::pastedRows_data() {
    QTest::addColumn<bool>("wenner");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("rows"); // "spacing|l|value"
    QTest::newRow("spreadsheet, two columns")
        << true << u"1\t423,4\r\n2\t380\r\n"_s << QStringList{u"1||423,4"_s, u"2||380"_s};
    QTest::newRow("heading skipped, decimal point")
        << true << u"a, m\tрк\n0.5\t12.25\n"_s << QStringList{u"0,5||12,25"_s};
    QTest::newRow("csv with semicolons, three columns")
        << false << u"L;l;rho\n10;1;311,5\n\n20;\"2\";400\n"_s << QStringList{u"10|1|311,5"_s, u"20|2|400"_s};
    QTest::newRow("csv with commas and points")
        << false << u"1.5,0.5,80.1\n"_s << QStringList{u"1,5|0,5|80,1"_s};
    QTest::newRow("blanks between cells") << true << u"  4    120,5  \n"_s << QStringList{u"4||120,5"_s};
    QTest::newRow("a cell missing stays missing") << false << u"10\t100\n"_s << QStringList{u"10|100|"_s};
}

void TestSoilSurvey::pastedRows() {
    QFETCH(bool, wenner);
    QFETCH(QString, text);
    QFETCH(QStringList, rows);
    QStringList got;
    for (const SurveyRow& r : rowsFromText(text, wenner ? Array::Wenner : Array::Schlumberger))
        got << r.spacing + u'|' + r.potential + u'|' + r.value;
    QCOMPARE(got, rows);
}

void TestSoilSurvey::soilForAResistivity_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<double>("p0");
    QTest::addColumn<QString>("soil");
    QTest::addColumn<bool>("held");
    // From the shipped soils: суглинок 40 .. 150, супесь 150 .. 400 (default 300), чернозем
    // 9 .. 530 (200), песок 400 .. 1000 (700), скалистые грунты 10⁴ .. 10⁷.
    QTest::newRow("within the chosen soil") << u"суглинок"_s << 120.0 << u"суглинок"_s << true;
    QTest::newRow("on its bound") << u"суглинок"_s << 150.0 << u"суглинок"_s << true;
    QTest::newRow("the nearest default among those that hold it")
        << u"суглинок"_s << 300.0 << u"супесь"_s << true;
    QTest::newRow("above every soil but rock") << u"суглинок"_s << 1e5 << u"скалистые грунты"_s << true;
    QTest::newRow("no soil holds it") << u"суглинок"_s << 5e7 << u"суглинок"_s << false;
}

void TestSoilSurvey::soilForAResistivity() {
    QFETCH(QString, chosen);
    QFETCH(double, p0);
    QFETCH(QString, soil);
    QFETCH(bool, held);
    const kz::StoredFrameData& frames = shippedFrames();
    kz::SoilState state;
    state.chooseType(chosen, frames);
    const SoilChoice choice = soilForResistivity(p0, state, frames.soilNames(), frames);
    QCOMPARE(choice.soil, soil);
    QCOMPARE(choice.held, held);
    QCOMPARE(choice.changed, soil != chosen);
}

void TestSoilSurvey::batchSurveyAlone() {
    const Survey s = sounding(Array::Schlumberger, 50, 400, 5, 15, 1.5, 300, 0, 0);
    const QJsonArray results = runCases(
        {QJsonObject{{u"calculator"_s, u"survey"_s}, {u"name"_s, u"vez"_s}, {u"survey"_s, surveyJson(s)}}});
    const QJsonObject r = results[0].toObject();
    QVERIFY2(!r.contains(u"error"_s), qPrintable(r.value(u"error"_s).toString()));
    const QJsonObject fit = r.value(u"survey"_s).toObject();
    QCOMPARE(fit.value(u"model"_s).toString(), u"two-layer"_s);
    QVERIFY(std::abs(fit.value(u"rho1"_s).toDouble() / 50 - 1) < 0.01);
    QVERIFY(std::abs(fit.value(u"rho2"_s).toDouble() / 400 - 1) < 0.01);
    QVERIFY(std::abs(fit.value(u"h"_s).toDouble() / 5 - 1) < 0.01);
    QVERIFY(fit.value(u"rms"_s).toDouble() < 0.01);
    QCOMPARE(fit.value(u"rho1Band"_s).toArray().size(), 2);
    QCOMPARE(fit.value(u"readings"_s).toArray().size(), 15);
}

void TestSoilSurvey::batchSurveyInTwoLayerCase() {
    // The rod across the boundary of its worked case (p1 100, p2 50, H 3: R = 14,16 by hand), its
    // layers now from a Wenner sounding over that earth; the typed p0 and H give way to the survey.
    const Survey exact = sounding(Array::Wenner, 100, 50, 3, 12, 0.5, 60, 0, 0);
    const QJsonObject inputs{{u"pFrame.EditRo0"_s, u"60"_s},     {u"pFrame1.EditRo0"_s, u"140"_s},
                             {u"cmbSech"_s, u"сталь круглая"_s}, {u"cmbDiam"_s, u"0,016"_s},
                             {u"EditDlina"_s, u"5"_s},           {u"EditH"_s, u"1"_s},
                             {u"EditGlub"_s, u"0,7"_s}};
    // The same earth with 300 Ом·м on top: outside суглинок, the frame takes супесь and says so.
    const Survey sandy = sounding(Array::Wenner, 300, 50, 3, 12, 0.5, 60, 0, 0);
    const QJsonArray results = runCases(
        {QJsonObject{
             {u"calculator"_s, u"TVert2_1F"_s}, {u"inputs"_s, inputs}, {u"survey"_s, surveyJson(exact)}},
         QJsonObject{
             {u"calculator"_s, u"TVert2_1F"_s}, {u"inputs"_s, inputs}, {u"survey"_s, surveyJson(sandy)}}});
    const QJsonObject first = results[0].toObject();
    QVERIFY2(!first.contains(u"error"_s), qPrintable(first.value(u"error"_s).toString()));
    const QJsonObject out = first.value(u"outputs"_s).toObject();
    QCOMPARE(out.value(u"EditH"_s).toString(), u"3"_s);
    QCOMPARE(out.value(u"EditPekv"_s).toString(), u"64,94"_s);
    QCOMPARE(out.value(u"EditVS1"_s).toString(), u"14,16"_s);
    QCOMPARE(first.value(u"messages"_s).toArray(), QJsonArray());
    // Noise-free readings leave bands of nothing: R's range is R.
    const QJsonArray rBand = first.value(u"survey"_s).toObject().value(u"rBand"_s).toArray();
    QCOMPARE(rBand.size(), 2);
    QVERIFY(std::abs(rBand[0].toDouble() - 14.16) < 0.011 && std::abs(rBand[1].toDouble() - 14.16) < 0.011);

    const QJsonObject second = results[1].toObject();
    QVERIFY2(!second.contains(u"error"_s), qPrintable(second.value(u"error"_s).toString()));
    QCOMPARE(second.value(u"outputs"_s).toObject().value(u"EditRo"_s).toString(), u"300"_s);
    QCOMPARE(
        second.value(u"messages"_s).toArray(),
        QJsonArray{
            u"ρ1 = 300 Ом·м вне пределов грунта «суглинок» (40 - 150): выбран грунт «супесь» (150 - 400)."_s});
    QVERIFY(number(second.value(u"outputs"_s).toObject().value(u"EditVS1"_s)) > 14.16);
}

void TestSoilSurvey::batchSurveyRefused_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("error");
    QTest::newRow("a row that is no number")
        << QByteArray(
               R"({"calculator": "survey", "survey": {"array": "wenner", "readings": [["1", "100"], ["2", "x"]]}})")
        << u"survey: Строка 2: \"x\" - не число"_s;
    QTest::newRow("unknown array")
        << QByteArray(R"({"calculator": "survey", "survey": {"array": "dipole", "readings": []}})")
        << u"survey: установка"_s;
    QTest::newRow("numbers, not texts")
        << QByteArray(R"({"calculator": "survey", "survey": {"array": "wenner", "readings": [[1, 100]]}})")
        << u"survey: измерение 1 должно быть списком из двух текстов"_s;
    QTest::newRow("schlumberger needs l")
        << QByteArray(
               R"({"calculator": "survey", "survey": {"array": "schlumberger", "readings": [["10", "100"]]}})")
        << u"трех текстов"_s;
    QTest::newRow("inputs beside a survey alone")
        << QByteArray(
               R"({"calculator": "survey", "inputs": {}, "survey": {"array": "wenner", "readings": [["1", "100"]]}})")
        << u"только ключ survey"_s;
    QTest::newRow("a calculator without a soil frame")
        << QByteArray(
               R"({"calculator": "TGBFundFm", "survey": {"array": "wenner", "readings": [["1", "100"]]}})")
        << u"нет рамки грунта"_s;
}

void TestSoilSurvey::batchSurveyRefused() {
    QFETCH(QByteArray, json);
    QFETCH(QString, error);
    const QJsonArray results = runCases({QJsonDocument::fromJson(json).object()});
    const QString said = results[0].toObject().value(u"error"_s).toString();
    QVERIFY2(said.contains(error), qPrintable(said));
    QVERIFY(!results[0].toObject().contains(u"survey"_s));
}

void TestSoilSurvey::storedByName() {
    testFolder();
    const QString dir = kz::dataDir();
    Survey s;
    s.name = u"Участок 1"_s;
    s.place = u"ПС 110 кВ"_s;
    s.date = u"12.05.2026"_s;
    s.notes = u"после дождя"_s;
    s.array = Array::Schlumberger;
    s.kind = ReadingKind::Resistance;
    s.rows = {
        {u"1,5"_s, u"0,5"_s, u"12,3"_s}, {u"3"_s, u"0,5"_s, u"4,1"_s, true}, {u"6"_s, u"1"_s, u"abc"_s}};
    QString error;
    QVERIFY2(kz::saveSurvey(dir, s, &error), qPrintable(error));
    auto back = kz::loadSurvey(dir, u"участок 1"_s, &error);
    QVERIFY2(back, qPrintable(error));
    QCOMPARE(back->place, s.place);
    QCOMPARE(back->date, s.date);
    QCOMPARE(back->notes, s.notes);
    QCOMPARE(back->array, Array::Schlumberger);
    QCOMPARE(back->kind, ReadingKind::Resistance);
    QCOMPARE(back->rows.size(), 3);
    QCOMPARE(back->rows[1].excluded, true);
    QCOMPARE(back->rows[2].value, u"abc"_s); // kept as typed
    // The same name in another letter case replaces it (the dialog has asked); another name adds one.
    s.name = u"УЧАСТОК 1"_s;
    s.rows.removeLast();
    QVERIFY(kz::saveSurvey(dir, s, &error));
    s.name = u"Участок 2"_s;
    QVERIFY(kz::saveSurvey(dir, s, &error));
    QCOMPARE(kz::storedSurveyNames(dir, &error).value(), (QStringList{u"УЧАСТОК 1"_s, u"Участок 2"_s}));
    QCOMPARE(kz::loadSurvey(dir, u"Участок 1"_s, &error)->rows.size(), 2);
    QVERIFY(kz::deleteSurvey(dir, u"участок 2"_s, &error));
    QCOMPARE(kz::storedSurveyNames(dir, &error).value(), QStringList{u"УЧАСТОК 1"_s});
    error.clear();
    QVERIFY(!kz::loadSurvey(dir, u"нет такого"_s, &error));
    QVERIFY(error.isEmpty());
    s.name = u"  "_s;
    QVERIFY(!kz::saveSurvey(dir, s, &error));
}

namespace {
// The sounding as a spreadsheet copies it: a heading, then a tab between the cells.
QString spreadsheetText(const Survey& s) {
    QString text = u"a\tрк\n"_s;
    for (const SurveyRow& r : s.rows)
        text += r.spacing + u'\t' + r.value + u'\n';
    return text;
}
} // namespace

void TestSoilSurvey::dialogFitsWhatIsPasted() {
    kz::ScopedRecordingDialogs dialogs;
    testFolder();
    kz::SurveyDialog dialog;
    QVERIFY(!dialog.btnApply()->isVisibleTo(&dialog)); // from the menu: nothing to apply to
    Survey s = sounding(Array::Wenner, 100, 20, 2, 12, 0.5, 50, 0, 0);
    s.rows[5].value = text(kz::parseNumber(s.rows[5].value).value() * 1.5);
    dialog.takeRows(spreadsheetText(s));
    QTableWidget* grid = dialog.gridReadings();
    QCOMPARE(grid->rowCount(), 13); // and a blank one for the next reading
    QCOMPARE(grid->item(5, 1)->text(), s.rows[5].value);
    QVERIFY(dialog.fit().twoLayer);
    QVERIFY(dialog.fit().readings[5].outlier);
    QVERIFY(dialog.lblResult()->text().contains(u"Вероятных выбросов: 1"_s));
    // Readings, both models and the outlier on the chart; nothing excluded yet.
    QCOMPARE(dialog.chart()->series().size(), 5);
    // Excluded by its box: the fit follows without it.
    grid->item(5, 3)->setCheckState(Qt::Checked);
    QVERIFY(dialog.survey().rows[5].excluded);
    QCOMPARE(dialog.fit().outlierCount(), 0);
    QVERIFY(std::abs(dialog.fit().model.rho1 / 100 - 1) < 0.01);
    QVERIFY(std::abs(dialog.fit().model.h / 2 - 1) < 0.01);
    // A typed reading that is no number names its row, and no model is offered.
    grid->item(2, 1)->setText(u"12,5,1"_s);
    QVERIFY(!dialog.fit().fitted());
    QVERIFY(dialog.lblResult()->text().contains(u"Строка 3"_s));
    QCOMPARE(dialog.chart()->series().size(), 0);
}

void TestSoilSurvey::dialogAsksBeforeReplacing() {
    kz::ScopedRecordingDialogs dialogs;
    testFolder();
    kz::SurveyDialog dialog;
    dialog.takeRows(u"1\t100\n2\t90\n"_s);
    const auto typeName = [&dialog](const QString& name) {
        dialog.EditName()->setText(name);
        emit dialog.EditName()->textEdited(name); // as typed
    };
    typeName(u"Площадка А"_s);
    dialog.saveSurvey();
    QVERIFY(dialogs.questions.isEmpty());
    dialog.takeRows(u"4\t80\n"_s);
    dialogs.answers << QMessageBox::No;
    typeName(u"площадка а"_s);
    dialog.saveSurvey();
    QCOMPARE(dialogs.questions.size(), 1);
    QString error;
    QCOMPARE(kz::loadSurvey(kz::dataDir(), u"Площадка А"_s, &error)->rows.size(), 2); // not replaced
    dialogs.answers << QMessageBox::Yes;
    dialog.saveSurvey();
    QCOMPARE(kz::loadSurvey(kz::dataDir(), u"Площадка А"_s, &error)->rows.size(), 3);
    QVERIFY(dialog.cmbStored()->findText(u"площадка а"_s) >= 0);
    QVERIFY(kz::deleteSurvey(kz::dataDir(), u"площадка а"_s, &error));
}

void TestSoilSurvey::windowTakesTheFitThroughItsSession() {
    kz::ScopedRecordingDialogs dialogs;
    testFolder();
    const kz::Calculator* rod = kz::findCalculator(u"TVert2_1F"_s);
    QVERIFY(rod);
    kz::CalculatorWindow window(*rod, *testFolder().data);
    window.show();
    QVERIFY(window.findChild<QPushButton*>(u"btnSurvey"_s));
    // The rod across the boundary of its worked case: p1 100, p2 50, H 3 give R = 14,16 by hand.
    const Survey s = sounding(Array::Wenner, 100, 50, 3, 12, 0.5, 60, 0, 0);
    QString range;
    dialogs.onModal = [&](QDialog* d) {
        auto* survey = qobject_cast<kz::SurveyDialog*>(d);
        if (!survey)
            return int(QDialog::Rejected);
        survey->takeRows(spreadsheetText(s));
        range = survey->resistanceRangeText();
        return survey->btnApply()->isEnabled() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    window.openSurvey();
    const kz::CalculatorSession& session = window.session();
    QCOMPARE(session.soil(0).measured, u"100"_s);
    QCOMPARE(session.soil(1).measured, u"50"_s);
    QCOMPARE(session.text(u"EditH"_s), u"3"_s);
    QCOMPARE(session.result(), u"14,16"_s);
    QVERIFY(window.appliedSurvey().has_value());
    // Noise-free readings: the bands are the model, and so is R's range.
    QVERIFY2(range.contains(u"14,16 … 14,16 Ом"_s), qPrintable(range));
    QVERIFY(dialogs.messages.isEmpty());

    // The report ends with the survey: its readings, the model and the chart.
    const auto surveySection = [&window] {
        kz::ReportBuilder report(kz::dialogs());
        window.writeSurveyReport(report);
        QString all;
        int pictures = 0;
        for (const kz::ReportParagraph& p : report.paragraphs()) {
            all += p.text() + u'\n';
            for (const kz::ReportRun& r : p.runs)
                pictures += r.isPicture() && QFileInfo(r.picture).size() > 1000;
        }
        return std::pair{all, pictures};
    };
    const auto [section, pictures] = surveySection();
    QVERIFY2(section.contains(u"Грунт по результатам измерений"_s), qPrintable(section));
    QVERIFY(section.contains(u"установка Веннера"_s));
    QVERIFY(section.contains(u"a = 0,5 м: ρк = "_s));
    QVERIFY(section.contains(u"Двухслойный грунт: ρ1 = 100 Ом·м"_s));
    QVERIFY(section.contains(u"В расчете принята двухслойная модель."_s));
    QCOMPARE(pictures, 1);
    // H typed afresh: the soil no longer comes from the survey, and the report says nothing of it.
    QVERIFY(window.setInputText(u"EditH"_s, u"2"_s));
    QVERIFY(surveySection().first.isEmpty());

    // A window of one soil takes the uniform model's ρ and says that the readings show two layers.
    const kz::Calculator* single = kz::findCalculator(u"TDVertFm"_s);
    kz::CalculatorWindow one(*single, *testFolder().data);
    one.show();
    QVERIFY(one.findChild<QPushButton*>(u"btnSurvey"_s));
    one.applySoilSurvey(fitSurvey(s));
    QCOMPARE(one.session().soil(0).measured, kz::soil::modelText(fitSurvey(s).rho));
    QCOMPARE(dialogs.messages.size(), 1);
    QVERIFY(dialogs.messages[0].startsWith(u"Измерения показывают двухслойный грунт"_s));
}

void TestSoilSurvey::twoLayerSoilDialogTakesTheFit() {
    kz::ScopedRecordingDialogs dialogs;
    kz::EquivalentResistivityDialog dialog(*testFolder().data);
    dialog.activate();
    QVERIFY(dialog.findChild<QPushButton*>(u"btnSurvey"_s));
    const SurveyFit fit = fitSurvey(sounding(Array::Wenner, 300, 50, 3, 12, 0.5, 60, 0, 0));
    QVERIFY(fit.twoLayer);
    dialog.takeSurvey(fit);
    QCOMPARE(dialog.layer(0).name, u"супесь"_s);
    QCOMPARE(dialog.layer(0).measured, u"300"_s);
    QCOMPARE(dialog.layer(0).calculated, u"300"_s);
    QCOMPARE(dialog.layer(1).name, u"суглинок"_s);
    QCOMPARE(dialog.layer(1).measured, u"50"_s);
    QCOMPARE(dialog.EditH()->text(), u"3"_s);
    QCOMPARE(
        dialogs.messages,
        QStringList{
            u"ρ1 = 300 Ом·м вне пределов грунта «суглинок» (40 - 150): выбран грунт «супесь» (150 - 400)."_s});
}

QTEST_MAIN(TestSoilSurvey)
#include "tst_soilsurvey.moc"

#include "core/field/FieldSession.h"
#include "core/field/ConductorGroups.h"
#include "core/batch/FieldCase.h"
#include "core/field/FieldKernel.h"
#include "core/field/FieldSolver.h"
#include "core/field/SurfaceField.h"

#include <QJsonDocument>
#include <QtTest>
#include <cmath>

using namespace Qt::StringLiterals;
using namespace kz::field;

Q_DECLARE_METATYPE(QList<kz::field::Conductor>)
Q_DECLARE_METATYPE(kz::field::FieldSoil)

namespace {

Conductor wire(double x1, double y1, double z1, double x2, double y2, double z2, double radius) {
    return {{x1, y1, z1}, {x2, y2, z2}, radius};
}

// A ring of diameter D as a polygon of n sides at depth t.
QList<Conductor> ring(double diameter, double t, double radius, int sides) {
    QList<Conductor> out;
    for (int i = 0; i < sides; ++i) {
        const double a0 = 2 * M_PI * i / sides, a1 = 2 * M_PI * (i + 1) / sides;
        out << wire(diameter / 2 * std::cos(a0), diameter / 2 * std::sin(a0), t, diameter / 2 * std::cos(a1),
                    diameter / 2 * std::sin(a1), t, radius);
    }
    return out;
}

// A square grid side × side with n lines each way at depth t.
QList<Conductor> grid(double side, int lines, double t, double radius) {
    QList<Conductor> out;
    for (int i = 0; i < lines; ++i) {
        const double c = side * i / (lines - 1);
        out << wire(0, c, t, side, c, t, radius) << wire(c, 0, t, c, side, t, radius);
    }
    return out;
}

double relative(double value, double reference) {
    return std::fabs(value - reference) / std::fabs(reference);
}

} // namespace

class TestFieldSolver : public QObject {
    Q_OBJECT

private slots:
    void closedForms_data();
    void closedForms();
    void twoLayerLimits_data();
    void twoLayerLimits();
    void pointSourceSeries_data();
    void pointSourceSeries();
    void symmetricDevice();
    void surfaceNearRod();
    void badInput_data();
    void badInput();
    void memoryGuard();
    void batchCase_data();
    void batchCase();
    void groupEdits_data();
    void groupEdits();
};

void TestFieldSolver::closedForms_data() {
    QTest::addColumn<QList<Conductor>>("conductors");
    QTest::addColumn<double>("reference");
    QTest::addColumn<double>("tolerance");
    // ρ = 100 Ом·м throughout.
    // Dwight, rod at the surface, L = 3, a = 0,008 (L/a = 375): 100/(2π·3)·(ln(4·3/0,008) − 1)
    // = 5,3052·(7,3132 − 1) = 33,49 Ом; within 2 %.
    QTest::newRow("rod at surface") << QList<Conductor>{wire(0, 0, 0, 0, 0, 3, 0.008)} << 33.49 << 0.02;
    // Dwight, a longer rod L = 10, a = 0,01 (L/a = 1000): 100/(2π·10)·(ln(4000) − 1) = 1,59155·7,29405
    // = 11,609 Ом; within 2 %.
    QTest::newRow("long rod at surface") << QList<Conductor>{wire(0, 0, 0, 0, 0, 10, 0.01)} << 11.609 << 0.02;
    // Sunde, horizontal wire L = 20, a = 0,005, t = 0,5: 100/(π·20)·(ln(40/√(2·0,005·0,5)) − 1)
    // = 1,59155·(ln(565,69) − 1) = 1,59155·5,3381 = 8,496 Ом; within 3 %.
    QTest::newRow("buried wire") << QList<Conductor>{wire(-10, 0, 0.5, 10, 0, 0.5, 0.005)} << 8.496 << 0.03;
    // Dwight, ring D = 20, d = 0,01, t = 0,5 (a polygon of 48 sides): 100/(2π²·20)·(ln(8·20/0,01)
    // + ln(4·20/(2·0,5))) = 0,25330·(9,6803 + 4,3820) = 3,562 Ом; within 3 %.
    QTest::newRow("buried ring") << ring(20, 0.5, 0.005, 48) << 3.562 << 0.03;
    // Dwight, two rods at the surface L = 3, a = 0,008, s = 6: 100/(4π·3)·6,3132
    // + 100/(4π·6)·(1 − 9/108 + 2·81/(5·1296)) = 16,746 + 1,3263·0,94167 = 17,995 Ом; within 3 %.
    QTest::newRow("two rods") << QList<Conductor>{wire(0, 0, 0, 0, 0, 3, 0.008),
                                                  wire(6, 0, 0, 6, 0, 3, 0.008)}
                              << 17.995 << 0.03;
}

void TestFieldSolver::closedForms() {
    QFETCH(QList<Conductor>, conductors);
    QFETCH(double, reference);
    QFETCH(double, tolerance);
    const FieldSolution s = solveField(conductors, FieldSoil::uniform(100));
    QVERIFY2(s.ok(), qPrintable(s.failure));
    qInfo("R = %.4f (reference %.4f, %+.2f %%), %d elements, change %.3f %%", s.R, reference,
          100 * (s.R / reference - 1), s.elementCount, 100 * s.change);
    QVERIFY(relative(s.R, reference) < tolerance);
    // Converged as reported: the last refinement moved R by less than the tolerance.
    QVERIFY(s.change < FieldOptions{}.tolerance);
    QVERIFY(s.refinements >= 1);
}

void TestFieldSolver::twoLayerLimits_data() {
    QTest::addColumn<FieldSoil>("layered");
    QTest::addColumn<FieldSoil>("uniform");
    QTest::addColumn<double>("tolerance");
    // k = 0: the series has no image beyond the surface's.
    QTest::newRow("equal layers") << FieldSoil::twoLayer(100, 100, 1.5) << FieldSoil::uniform(100) << 1e-6;
    // Boundary 10 km down: its images lie 20 km away; R moves by about ρ1/(4π)·(2/h)·ln 2 relative
    // to R ≈ 3 Ом, 4e-4.
    QTest::newRow("boundary far below")
        << FieldSoil::twoLayer(100, 300, 1e4) << FieldSoil::uniform(100) << 1e-3;
    // Upper layer 10 µm thick above a device at 0,5 m: uniform ρ2.
    QTest::newRow("thin upper layer")
        << FieldSoil::twoLayer(300, 100, 1e-5) << FieldSoil::uniform(100) << 1e-3;
}

void TestFieldSolver::twoLayerLimits() {
    QFETCH(FieldSoil, layered);
    QFETCH(FieldSoil, uniform);
    QFETCH(double, tolerance);
    // A 10 × 10 m grid of 3 × 3 lines at 0,5 m with a rod of 2 m at a corner.
    QList<Conductor> device = grid(10, 3, 0.5, 0.006);
    device << wire(0, 0, 0.5, 0, 0, 2.5, 0.008);
    const FieldSolution a = solveField(device, layered);
    const FieldSolution b = solveField(device, uniform);
    QVERIFY2(a.ok() && b.ok(), qPrintable(a.failure + b.failure));
    qInfo("R = %.6f against %.6f", a.R, b.R);
    QVERIFY(relative(a.R, b.R) < tolerance);
}

void TestFieldSolver::pointSourceSeries_data() {
    QTest::addColumn<double>("k");
    QTest::addRow("k = 0,5") << 0.5;
    QTest::addRow("k = -0,5") << -0.5;
    QTest::addRow("k = 0,98") << 0.98;
}

void TestFieldSolver::pointSourceSeries() {
    // The surface potential of a current entering at the surface of two-layer soil:
    // V(r) = ρ1/(2π)·[1/r + 2·Σ kⁿ/√(r² + (2nh)²)], the sounding formula, summed here on its own to
    // 1e-12. A 1 mm element at the surface stands for the point.
    QFETCH(double, k);
    const double rho1 = 100, rho2 = rho1 * (1 + k) / (1 - k), h = 2, r = 3;
    double reference = 1 / r;
    for (int n = 1; n < 100000 && std::pow(std::fabs(k), n) > 1e-13; ++n)
        reference += 2 * std::pow(k, n) / std::hypot(r, 2 * n * h);
    reference *= rho1 / (2 * M_PI);
    const kernel::Green green(FieldSoil::twoLayer(rho1, rho2, h));
    const kernel::Element source = kernel::makeElement({-0.0005, 0, 0}, {0.0005, 0, 0}, 1e-6, 0, 0);
    const double v = kernel::pointPotential({r, 0, 0}, source, green.series(0, 0));
    QVERIFY2(relative(v, reference) < 1e-6, qPrintable(u"%1 against %2"_s.arg(v).arg(reference)));

    // Continuity across the boundary and reciprocity: a source just above h seen from below and the
    // other way round.
    const kernel::Element upper = kernel::makeElement({0, 0, 1.0}, {0, 0, 1.001}, 1e-6, 0, 0);
    const kernel::Element lower = kernel::makeElement({4, 0, 3.0}, {4, 0, 3.001}, 1e-6, 0, 1);
    const double down = kernel::pointPotential({4, 0, 3.0005}, upper, green.series(1, 0));
    const double up = kernel::pointPotential({0, 0, 1.0005}, lower, green.series(0, 1));
    QVERIFY(relative(down, up) < 1e-5);
    const kernel::Element nearAbove = kernel::makeElement({0, 0, 0.5}, {0, 0, 0.501}, 1e-6, 0, 0);
    const double justAbove = kernel::pointPotential({3, 0, h - 1e-7}, nearAbove, green.series(0, 0));
    const double justBelow = kernel::pointPotential({3, 0, h + 1e-7}, nearAbove, green.series(1, 0));
    QVERIFY(relative(justAbove, justBelow) < 1e-5);
}

void TestFieldSolver::symmetricDevice() {
    // A square grid with rods at its corners, centred on the origin: the surface potential is the
    // same under x -> -x, y -> -y and x <-> y.
    QList<Conductor> device;
    for (const Conductor& c : grid(20, 5, 0.6, 0.006))
        device << wire(c.a.x - 10, c.a.y - 10, c.a.z, c.b.x - 10, c.b.y - 10, c.b.z, c.radius);
    for (double x : {-10.0, 10.0})
        for (double y : {-10.0, 10.0})
            device << wire(x, y, 0.6, x, y, 3.6, 0.008);
    const FieldSolution s = solveField(device, FieldSoil::twoLayer(200, 50, 2));
    QVERIFY2(s.ok(), qPrintable(s.failure));
    const SurfaceField field(s);
    for (QPointF p : {QPointF(3.1, 7.3), QPointF(12.4, -2.2), QPointF(-7.5, 7.5)}) {
        const double v = field.potentialPerAmpere(p);
        for (QPointF q : {QPointF(-p.x(), p.y()), QPointF(p.x(), -p.y()), QPointF(p.y(), p.x())})
            QVERIFY2(relative(field.potentialPerAmpere(q), v) < 1e-4,
                     qPrintable(u"%1 %2"_s.arg(p.x()).arg(q.x())));
    }
    const SafetyMaxima m = field.maxima(1000);
    // The largest touch voltage lies in a corner mesh, the largest step beyond a corner.
    QVERIFY(std::fabs(m.touchAt.x()) > 5 && std::fabs(m.touchAt.y()) > 5);
    QVERIFY(m.touchMax > 0 && m.touchMax < m.gpr);
    QVERIFY(m.touchMaxOutside > m.touchMax);
    QVERIFY(m.stepMax > 0 && m.stepMax < m.gpr);
}

void TestFieldSolver::surfaceNearRod() {
    // A rod at the surface with a uniform current: V(x) = ρI/(2πL)·asinh(L/x) at a distance x on
    // the surface. L = 3, x = 2: 100/(6π)·asinh(1,5) = 5,3052·1,1948 = 6,339 В/А. The solved current
    // grows towards the rod's ends, so within 3 %.
    const FieldSolution s = solveField({wire(0, 0, 0, 0, 0, 3, 0.008)}, FieldSoil::uniform(100));
    QVERIFY(s.ok());
    const double v = surfacePotentialPerAmpere(s, 2, 0);
    QVERIFY2(relative(v, 6.339) < 0.03, qPrintable(QString::number(v)));
    // Right above it the surface stands at the device's potential.
    QVERIFY(relative(surfacePotentialPerAmpere(s, 0, 0), s.R) < 0.02);
}

void TestFieldSolver::badInput_data() {
    QTest::addColumn<QList<Conductor>>("conductors");
    QTest::addColumn<FieldSoil>("soil");
    QTest::addColumn<QString>("message");
    const Conductor rod = wire(0, 0, 0.5, 0, 0, 3.5, 0.008);
    QTest::newRow("overlap") << QList<Conductor>{rod, wire(5, 0, 1, 0, 0, 1, 0.006),
                                                 wire(2, 0, 1, 8, 0, 1, 0.006)}
                             << FieldSoil::uniform(100) << u"Проводники 2 и 3 лежат один вдоль другого"_s;
    QTest::newRow("above surface") << QList<Conductor>{rod, wire(0, 0, -0.2, 5, 0, 0.5, 0.006)}
                                   << FieldSoil::uniform(100) << u"Проводник 2: конец выше поверхности"_s;
    QTest::newRow("zero length") << QList<Conductor>{wire(1, 1, 1, 1, 1, 1, 0.006)} << FieldSoil::uniform(100)
                                 << u"Проводник 1: длина равна нулю"_s;
    QTest::newRow("radius 0") << QList<Conductor>{rod, wire(0, 0, 1, 5, 0, 1, 0)} << FieldSoil::uniform(100)
                              << u"Проводник 2: радиус должен быть больше нуля"_s;
    QTest::newRow("thick") << QList<Conductor>{wire(0, 0, 1, 0.5, 0, 1, 0.06)} << FieldSoil::uniform(100)
                           << u"Проводник 1: радиус 0,06 м не меньше десятой части длины 0,5 м"_s;
    QTest::newRow("on the boundary") << QList<Conductor>{rod, wire(0, 0, 2, 5, 0, 2, 0.006)}
                                     << FieldSoil::twoLayer(300, 100, 2)
                                     << u"Проводник 2: лежит на границе слоев грунта (глубина 2 м)"_s;
    QTest::newRow("not a number") << QList<Conductor>{wire(0, 0, 1, qQNaN(), 0, 1, 0.006)}
                                  << FieldSoil::uniform(100) << u"Проводник 1: координаты"_s;
    QTest::newRow("no soil") << QList<Conductor>{rod} << FieldSoil::uniform(0) << u"Удельное сопротивление"_s;
    QList<Conductor> many;
    for (int i = 0; i <= maxConductorCount; ++i)
        many << wire(i, 0, 0.5, i, 0, 2.5, 0.008);
    QTest::newRow("thousands") << many << FieldSoil::uniform(100) << u"Проводников 3001"_s;
}

void TestFieldSolver::badInput() {
    QFETCH(QList<Conductor>, conductors);
    QFETCH(FieldSoil, soil);
    QFETCH(QString, message);
    const FieldSolution s = solveField(conductors, soil);
    QVERIFY(!s.ok());
    QVERIFY2(s.failure.startsWith(message), qPrintable(s.failure));
    QCOMPARE(s.R, 0.0);
}

void TestFieldSolver::memoryGuard() {
    // 20 rods of 2 elements need 40² · 8 = 12 800 bytes: a limit of 10 000 refuses with the size.
    QList<Conductor> rods;
    for (int i = 0; i < 20; ++i)
        rods << wire(3 * i, 0, 0.5, 3 * i, 0, 2.5, 0.008);
    FieldOptions options;
    options.memoryLimitBytes = 10000;
    options.maxElementLength = 2;
    const FieldSolution s = solveField(rods, FieldSoil::uniform(100), options);
    QVERIFY(!s.ok());
    QVERIFY2(s.failure.contains(u"Система из 40 элементов"_s) &&
                 s.failure.contains(u"увеличьте длину элемента"_s),
             qPrintable(s.failure));
}

void TestFieldSolver::batchCase_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<double>("reference"); // R, Ом; 0: the case is refused
    QTest::addColumn<QString>("error");
    // Sunde's buried wire again, typed as a user would: 100/(π·20)·(ln(40/√(2·0,005·0,5)) − 1)
    // = 8,496 Ом; d = 0,01 is the diameter.
    const QByteArray wire = R"("conductors": [["-10", "0", "0,5", "10", "0", "0,5", "0,01"]])";
    QTest::newRow("buried wire") << R"({"calculator": "field", "soil": {"rho": "100"}, )" + wire +
                                        R"(, "current": "1000", "touchLimit": "400", "stepLimit": "600"})"
                                 << 8.496 << QString();
    QTest::newRow("text in a number cell")
        << QByteArray(
               R"({"calculator": "field", "soil": {"rho": "100"}, "conductors": [["0", "0", "0,5", "десять", "0", "0,5", "0,01"]]})")
        << 0.0 << u"Проводник 1, x2: «десять» — не число."_s;
    QTest::newRow("no current") << R"({"calculator": "field", "soil": {"rho": "100"}, )" + wire +
                                       R"(, "current": "0"})"
                                << 0.0
                                << u"Ток замыкания на землю Iз (current): нужно значение больше нуля."_s;
    QTest::newRow("negative limit")
        << R"({"calculator": "field", "soil": {"rho": "100"}, )" + wire +
               R"(, "current": "10", "stepLimit": "-5"})"
        << 0.0 << u"Допустимое напряжение шага (stepLimit): нужно значение больше нуля."_s;
    QTest::newRow("soil layer text")
        << R"({"calculator": "field", "soil": {"rho1": "300", "rho2": "1OO", "h": "2"}, )" + wire + "}" << 0.0
        << u"Удельное сопротивление нижнего слоя (rho2): «1OO» — не число."_s;
    QTest::newRow("short row")
        << QByteArray(R"({"calculator": "field", "soil": {"rho": "100"}, "conductors": [["0", "0", "0,5"]]})")
        << 0.0 << u"Проводник 1: нужно 7 чисел x1, y1, z1, x2, y2, z2, d."_s;
    // Dwight's surface rod as a group: L = 3, d = 0,016: 33,49 Ом (see closedForms).
    QTest::newRow("rod group")
        << QByteArray(R"({"calculator": "field", "soil": {"rho": "100"}, "current": "1000", )"
                      R"("groups": [{"kind": "rod", "x": "0", "y": "0", "z": "0", "L": "3", "d": "0,016"}]})")
        << 33.49 << QString();
    QTest::newRow("group without a kind")
        << QByteArray(R"({"calculator": "field", "soil": {"rho": "100"}, "groups": [{"x": "0"}]})") << 0.0
        << u"Группа 1: не задан вид группы (kind)."_s;
    // A strip group lying along the loose wire: the message names the group of conductor 2.
    QTest::newRow("conductor of a group named")
        << R"({"calculator": "field", "soil": {"rho": "100"}, )" + wire +
               R"(, "groups": [{"kind": "strip", "x1": "-5", "y1": "0", "x2": "5", "y2": "0", "z": "0,5", "d": "0,01"}]})"
        << 0.0 << u"Проводники 1 и 2 (группа 1, "_s;
    QTest::newRow("engine's check")
        << QByteArray(
               R"({"calculator": "field", "soil": {"rho": "100"}, "conductors": [["0", "0", "0,5", "0", "0", "0,5", "0,01"]]})")
        << 0.0 << u"Проводник 1: длина равна нулю (начало и конец совпадают)."_s;
}

void TestFieldSolver::batchCase() {
    QFETCH(QByteArray, json);
    QFETCH(double, reference);
    QFETCH(QString, error);
    kz::CaseResult result;
    kz::runFieldCase(QJsonDocument::fromJson(json).object(), result);
    if (error.endsWith(u", "_s))
        QVERIFY2(result.error.startsWith(error), qPrintable(result.error));
    else
        QCOMPARE(result.error, error);
    QCOMPARE(result.ran, reference > 0);
    if (reference == 0)
        return;
    const QJsonObject field = result.toJson().value(u"field"_s).toObject();
    QVERIFY(relative(field.value(u"R"_s).toDouble(), reference) < 0.03);
    QCOMPARE(field.value(u"GPR"_s).toDouble(), 1000 * field.value(u"R"_s).toDouble());
    for (const QString& key : {u"touchMax"_s, u"touchMaxOutside"_s, u"stepMax"_s})
        QVERIFY(field.value(key).toDouble() > 0 &&
                field.value(key).toDouble() < field.value(u"GPR"_s).toDouble());
    QCOMPARE(field.value(u"touchAt"_s).toArray().size(), 2);
    QVERIFY(field.value(u"elements"_s).toInt() > 0);
    QVERIFY(field.value(u"change"_s).toDouble() < 0.005);
    // The verdicts against the permissible values close the messages.
    if (json.contains("stepLimit"))
        QVERIFY(result.messages.last().startsWith(u"Напряжение шага"_s));
}

void TestFieldSolver::groupEdits_data() {
    QTest::addColumn<QString>("edit"); // "move dx dy", "set key text" or "copy"
    QTest::addColumn<QString>("fault");
    QTest::addColumn<double>("dx"); // how the drawn conductors move
    QTest::addColumn<int>("groups");
    QTest::newRow("move") << u"move 2,5 -1"_s << QString() << 2.5 << 1;
    QTest::newRow("move by text") << u"move два 0"_s << u"Сдвиг группы 1 по x: «два» — не число."_s << 0.0 << 1;
    QTest::newRow("set x") << u"set x 4"_s << QString() << 4.0 << 1;
    QTest::newRow("set a text") << u"set L три"_s << u"three"_s << 0.0 << 1;
    QTest::newRow("copy") << u"copy"_s << QString() << 0.0 << 2;
}

void TestFieldSolver::groupEdits() {
    QFETCH(QString, edit);
    QFETCH(QString, fault);
    QFETCH(double, dx);
    QFETCH(int, groups);
    kz::field::FieldSession session;
    session.removeGroup(0);
    session.addGroup(kz::field::rodGroup(0, 0, 0.5, 3, 0.016));
    session.calculate();
    QVERIFY(session.hasResult());
    const QStringList words = edit.split(u' ');
    QString said;
    if (words[0] == u"move"_s)
        said = session.moveGroup(0, words[1], words[2]);
    else if (words[0] == u"set"_s)
        said = session.setGroupParameter(0, words[1], words[2]);
    else
        session.copyGroup(0);
    if (fault == u"three"_s) // the reading's own message names the group and the key
        QVERIFY2(said.contains(u"Группа 1"_s) && said.contains(u"L"_s), qPrintable(said));
    else
        QCOMPARE(said, fault);
    QCOMPARE(session.inputs().groups.size(), groups);
    const QList<kz::field::Conductor> drawn = session.drawnConductors();
    QCOMPARE(drawn.size(), groups);
    QCOMPARE(drawn.last().a.x, dx);
    // Any edit that was taken drops the result; a refused one changes nothing but is still no result shown.
    QCOMPARE(session.hasResult(), !fault.isEmpty());
}

QTEST_GUILESS_MAIN(TestFieldSolver)
#include "tst_fieldsolver.moc"

#include "CalcTestFolder.h"
#include "core/calculators/CalculatorList.h"
#include "core/field/ConductorGroups.h"
#include "core/session/CalculatorSession.h"
#include "store/StoredFrameData.h"

#include <QTest>
#include <algorithm>
#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;
using namespace kz;

namespace {

struct Quiet : Messenger {
    void showMessage(const QString&) override {}
};

using Inputs = QMap<QString, QString>;

} // namespace

// The device each wire-type calculator describes from its defaults, against its picture: the
// counts and lengths follow from the default texts of the window (a rod 5 m long with its top at
// 0,7 m, a ring of 2 m as 24 sides, ...), a ring's sides being D·sin(7,5°) long.
class TestFieldModels : public QObject {
    Q_OBJECT
    Quiet quiet_;
    std::unique_ptr<CalcTestFolder> folder_;
    std::unique_ptr<StoredFrameData> frames_;

private slots:
    void initTestCase() {
        folder_ = std::make_unique<CalcTestFolder>(quiet_);
        frames_ = std::make_unique<StoredFrameData>(*folder_->data);
    }

    void defaultDevice_data() {
        QTest::addColumn<QString>("calculator");
        QTest::addColumn<Inputs>("inputs");
        QTest::addColumn<int>("count"); // -1: no wire model
        QTest::addColumn<double>("length");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("bottom");
        QTest::addColumn<double>("layer"); // the upper layer's thickness; 0 uniform, -1 not compared
        const double ring = 24 * std::sin(std::numbers::pi / 24); // perimeter of a 1 m ring
        QTest::newRow("rod in the ground") << u"TDVertFm"_s << Inputs{} << 1 << 5.0 << 0.7 << 5.7 << 0.0;
        QTest::newRow("rod at the surface") << u"TUVertFm"_s << Inputs{} << 1 << 5.0 << 0.0 << 5.0 << 0.0;
        QTest::newRow("strip in the ground") << u"TGorizFm"_s << Inputs{} << 1 << 5.0 << 0.7 << 0.7 << 0.0;
        QTest::newRow("strip at the surface") << u"TUGorizFm"_s << Inputs{} << 1 << 5.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("rod across two layers") << u"TVert2_1F"_s << Inputs{} << 1 << 5.0 << 0.7 << 5.7 << 3.0;
        QTest::newRow("rod at the surface of two layers")
            << u"TUVert2Fm"_s << Inputs{} << 1 << 5.0 << 0.0 << 5.0 << 3.0;
        QTest::newRow("rod in two layers, table")
            << u"TVert2Fm"_s << Inputs{} << 1 << 5.0 << 0.5 << 5.5 << 3.0;
        QTest::newRow("strip in two layers, table")
            << u"TGoriz2Fm"_s << Inputs{} << 1 << 5.0 << 0.5 << 0.5 << 3.0;
        QTest::newRow("radial, 2 rays") << u"TLuchForm"_s << Inputs{} << 2 << 20.0 << 0.7 << 0.7 << 0.0;
        QTest::newRow("radial, half fan")
            << u"TLuchForm"_s << Inputs{{u"Tip"_s, u"7"_s}} << 4 << 40.0 << 0.7 << 0.7 << 0.0;
        QTest::newRow("parallel strips") << u"TParalFm"_s << Inputs{} << 2 << 30.0 << 0.7 << 0.7 << 0.0;
        QTest::newRow("ring in the ground")
            << u"TDKolForm"_s << Inputs{} << 24 << 2 * ring << 0.7 << 0.7 << 0.0;
        QTest::newRow("ring at the surface") << u"TKolForm"_s << Inputs{} << 24 << ring << 0.0 << 0.0 << 0.0;
        // 5 rods of 3 m, S = 3 m, and 4 pieces of strip between them.
        QTest::newRow("standard device, row")
            << u"TStandFrm"_s << Inputs{} << 9 << 27.0 << 0.7 << 3.7 << -1.0;
        // 6 rods on a contour of 6·3 m: a 6 × 3 m rectangle, the strip in 6 pieces of 3 m.
        QTest::newRow("standard device, contour")
            << u"TStandFrm"_s << Inputs{{u"ComboRazm"_s, u"контур"_s}, {u"SpinNV"_s, u"6"_s}} << 12 << 36.0
            << 0.7 << 3.7 << -1.0;
        // 4 × 3 cells of 3 × 2 m: L = 3·4·4 + 2·3·5 = 78 m in 4 + 5 lines.
        QTest::newRow("surface grid") << u"TSet1_Frm"_s << Inputs{} << 9 << 78.0 << 0.0 << 0.0 << 0.0;
        // 5 × 5 cells of 2 m: 12 lines of 10 m, and 8 rods of 3 m from To = 2 m.
        QTest::newRow("square grid with rods")
            << u"TSet2_Frm"_s << Inputs{} << 20 << 144.0 << 2.0 << 5.0 << 0.0;
        // Type 1, one 2 × 2 m cell: its four sides.
        QTest::newRow("buried lattice") << u"TSet3_Frm"_s << Inputs{} << 4 << 8.0 << 0.7 << 0.7 << 0.0;
        // Type 5, 3 × 3 cells of 2 × 2 m: 4 + 4 lines of 6 m.
        QTest::newRow("buried lattice 3x3")
            << u"TSet3_Frm"_s << Inputs{{u"Tip"_s, u"5"_s}} << 8 << 48.0 << 0.7 << 0.7 << 0.0;
        QTest::newRow("pipeline") << u"TTruboFm"_s << Inputs{} << 1 << 5.0 << 0.7 << 0.7 << 0.0;
        QTest::newRow("disc: no wires") << u"TDKrugFrm"_s << Inputs{} << -1 << 0.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("sphere: no wires") << u"TSferaFrm"_s << Inputs{} << -1 << 0.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("building foundation: no wires")
            << u"TGBFundFm"_s << Inputs{} << -1 << 0.0 << 0.0 << 0.0 << 0.0;
    }
    void defaultDevice() {
        QFETCH(QString, calculator);
        QFETCH(Inputs, inputs);
        QFETCH(int, count);
        QFETCH(double, length);
        QFETCH(double, top);
        QFETCH(double, bottom);
        QFETCH(double, layer);
        const Calculator* c = findCalculator(calculator);
        QVERIFY(c);
        CalculatorSession s(*c, *frames_);
        s.open();
        for (auto it = inputs.cbegin(); it != inputs.cend(); ++it) {
            QString error;
            QVERIFY2(s.set(it.key(), it.value(), &error), qPrintable(error));
        }
        s.calculate();
        QVERIFY2(s.hasResult(), qPrintable(s.messages().join(u'\n')));
        const auto model = c->fieldModel(s.values());
        QCOMPARE(model.has_value(), count >= 0);
        if (!model)
            return;
        QCOMPARE(field::checkDevice(model->device), std::nullopt);
        const QList<field::Conductor> cs = field::expandDevice(model->device);
        QCOMPARE(cs.size(), count);
        QVERIFY2(std::abs(field::totalLength(cs) - length) < 1e-6,
                 qPrintable(QString::number(field::totalLength(cs))));
        double shallowest = 1e9, deepest = -1e9;
        for (const field::Conductor& k : cs) {
            shallowest = std::min({shallowest, k.a.z, k.b.z});
            deepest = std::max({deepest, k.a.z, k.b.z});
            QVERIFY(k.radius > 0);
        }
        QCOMPARE(shallowest, top);
        QVERIFY(std::abs(deepest - bottom) < 1e-12);
        if (layer >= 0)
            QCOMPARE(model->soil.h, layer);
        if (layer == 0)
            QCOMPARE(model->soil.rho2, model->soil.rho1);
        QVERIFY(model->soil.rho1 > 0 && model->soil.rho2 > 0);
    }
};

QTEST_GUILESS_MAIN(TestFieldModels)
#include "tst_fieldmodels.moc"

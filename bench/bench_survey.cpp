// Fitting a soil model to a 20-reading sounding (goal: under 20 ms).
#include "core/common/NumberText.h"
#include "core/soil/SurveyFit.h"

#include <QTest>
#include <cmath>

using namespace kz::soil;

class BenchSurvey : public QObject {
    Q_OBJECT
private slots:
    void fitTwentyReadings_data() {
        QTest::addColumn<int>("array");
        QTest::addColumn<double>("rho1");
        QTest::addColumn<double>("rho2");
        QTest::addColumn<double>("h");
        QTest::newRow("wenner 100/20, h 2") << int(Array::Wenner) << 100.0 << 20.0 << 2.0;
        QTest::newRow("wenner 10/1000, h 3") << int(Array::Wenner) << 10.0 << 1000.0 << 3.0;
        QTest::newRow("schlumberger 50/400, h 5") << int(Array::Schlumberger) << 50.0 << 400.0 << 5.0;
    }
    void fitTwentyReadings() {
        QFETCH(int, array);
        QFETCH(double, rho1);
        QFETCH(double, rho2);
        QFETCH(double, h);
        // The readings from the program's own forward model with a ±3 % pattern on top: what is
        // measured here is the time, not the accuracy.
        Survey s;
        s.array = Array(array);
        const TwoLayerModel truth{rho1, rho2, h};
        for (int i = 0; i < 20; ++i) {
            const double spacing = 0.5 * std::pow(400.0, i / 19.0);
            Reading r;
            r.spacing = spacing;
            r.potential = std::max(0.25, spacing / 10);
            const double rho =
                apparentResistivity(s.array, truth, r).value * (1 + 0.03 * ((i * 7) % 5 - 2) / 2);
            s.rows.append({kz::formatGeneral(spacing),
                           s.array == Array::Wenner ? QString() : kz::formatGeneral(r.potential),
                           kz::formatGeneral(rho)});
        }
        SurveyFit fit;
        QBENCHMARK {
            fit = fitSurvey(s);
        }
        QVERIFY(fit.twoLayer);
    }
};

QTEST_GUILESS_MAIN(BenchSurvey)
#include "bench_survey.moc"

#include "CalcWindowFixture.h"
#include "CalculatorWindowOf.h"

#include "core/common/NumberText.h"
#include "widgets/field/FieldWindow.h"

#include <QCheckBox>
#include <QLabel>
#include <cmath>

using namespace Qt::StringLiterals;
using namespace kz;

// The field check in a calculator window. The rod's defaults (5 m of round 0,016 with its top at
// 0,7 m in 100 Ом·м) give 20,82 Ом in an independent solution of the same device
// (tools/fieldref/fieldref.py), 4,6 % below the formula's 21,81.
class TestFieldCheckWindow : public QObject, CalcWindowFixture<TDVertFm> {
    Q_OBJECT
    QLabel* label() { return find<QLabel>("lblFieldCheck"); }

private slots:
    void init() { open(); }
    void cleanup() { close(); }

    void buttonRunsTheCheckOfTheResultShown() {
        QVERIFY(!tool("btnField")->isEnabled()); // no result yet
        score();
        QCOMPARE(edit("EditVS1")->text(), u"21,81"_s);
        QVERIFY(label()->text().isEmpty());
        QVERIFY(tool("btnField")->isEnabled());
        QTest::mouseClick(tool("btnField"), Qt::LeftButton);
        QTRY_VERIFY(
            label()->text().startsWith(u"Численный расчет: 20,8 Ом (на 4,6 % меньше, чем по формуле)"_s));
        QVERIFY(edit("EditRaschet")->text().endsWith(label()->text()));
        QVERIFY(win_->reportSource().fieldCheck == label()->text());
    }

    // A new result takes the check off at once, and an answer for the old one never shows.
    void aNewResultDropsTheCheck() {
        autoOn();
        QTest::mouseClick(tool("btnField"), Qt::LeftButton);
        type(edit("EditDlina"), u"3"_s);
        QVERIFY(edit("EditVS1")->text() != u"21,81"_s);
        QTest::qWait(300);
        QVERIFY2(!label()->text().contains(u"20,8"_s), qPrintable(label()->text()));
        QVERIFY(!win_->reportSource().fieldCheck.contains(u"20,8"_s));
    }

    // Checked, the box runs the check after every calculation, and the next window opens with it.
    void automaticCheckIsRemembered() {
        autoOn();
        auto* box = find<QCheckBox>("chkFieldCheck");
        QVERIFY(!box->isChecked());
        box->click();
        QTRY_VERIFY(label()->text().contains(u"20,8 Ом"_s));
        type(edit("EditDlina"), u"3"_s);
        QTRY_VERIFY(label()->text().startsWith(u"Численный расчет: "_s) &&
                    !label()->text().contains(u"20,8"_s));
        win_ = std::make_unique<TDVertFm>(*folder_->data);
        QVERIFY(find<QCheckBox>("chkFieldCheck")->isChecked());
    }

    // The same rod and soil open in the field window as a rod group, to be added to there.
    void opensAsFieldModel() {
        QVERIFY(!tool("btnFieldModel")->isEnabled());
        score();
        QTest::mouseClick(tool("btnFieldModel"), Qt::LeftButton);
        FieldWindow* field = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<FieldWindow*>(w); f && f->isVisible())
                field = f;
        QVERIFY(field);
        const field::FieldInputs& in = field->session().inputs();
        QCOMPARE(in.groups.size(), 1);
        QCOMPARE(in.groups.first().kind, u"rod"_s);
        QCOMPARE(in.groups.first().value(u"L"_s), 5.0);
        QCOMPARE(in.groups.first().value(u"z"_s), 0.7);
        QCOMPARE(in.groups.first().value(u"d"_s), 0.016);
        QCOMPARE(in.twoLayer, false);
        QCOMPARE(in.rho, u"100"_s);
        field->session().calculate();
        const auto r = parseNumber(field->session().resultText());
        QVERIFY2(r && std::abs(double(*r) - 20.82) < 0.005 * 20.82,
                 qPrintable(field->session().messages().join(u'\n')));
        field->close();
    }
};

QTEST_MAIN(TestFieldCheckWindow)
#include "tst_fieldcheckwindow.moc"

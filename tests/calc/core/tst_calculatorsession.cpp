// The calculator session as the windows drive it: an edit says what it changed, only the user's
// edit moves a linked input, and what the session says goes to its listener.
#include "CalcTestFolder.h"
#include "core/calculators/plates/BuriedRing.h"
#include "core/calculators/rods/BuriedRod.h"
#include "core/calculators/rods/ParallelStrips.h"
#include "core/rules/PermissibleResistance.h"
#include "core/session/CalculatorSession.h"
#include "store/StoredFrameData.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace kz;

namespace {

struct Quiet : Messenger {
    void showMessage(const QString&) override {}
};

struct Heard : SessionListener {
    QStringList said_;
    QList<std::pair<CheckFailure, bool>> failed_;
    void said(const QString& message) override { said_ << message; }
    void failed(const CheckFailure& failure, bool shown) override { failed_.append({failure, shown}); }
};

QString shown(const CalculatorSession& s, const QString& name) {
    for (const auto& [n, text] : s.outputs())
        if (n == name)
            return text;
    return u"<none>"_s;
}

} // namespace

class TestCalculatorSession : public QObject {
    Q_OBJECT
    Quiet quiet_;
    std::unique_ptr<CalcTestFolder> folder_;
    std::unique_ptr<StoredFrameData> frames_;

    CalculatorSession opened() {
        CalculatorSession s(buriedring::calculator(), *frames_);
        s.open();
        return s;
    }

private slots:
    void initTestCase() {
        folder_ = std::make_unique<CalcTestFolder>(quiet_);
        frames_ = std::make_unique<StoredFrameData>(*folder_->data);
    }

    // The ring D = 1 m with T = 0,7 m breaks D > 2T: with linking on, the user's D moves T to
    // D/2 - 0,1 = 0,4 m; the program's D moves nothing.
    void onlyTheUsersEditMovesTheLinkedInput_data() {
        QTest::addColumn<bool>("byUser");
        QTest::addColumn<QString>("depth");
        QTest::newRow("user") << true << u"0,4"_s;
        QTest::newRow("program") << false << u"0,7"_s;
    }
    void onlyTheUsersEditMovesTheLinkedInput() {
        QFETCH(bool, byUser);
        QFETCH(QString, depth);
        CalculatorSession s = opened();
        QString error;
        QVERIFY(s.set(u"btnLinkParam"_s, true, &error));
        const CalculatorSession::ShownTexts before = s.outputs();
        const CalculatorSession::Edit done = s.edit(u"EditDiam"_s, u"1"_s, byUser);
        QVERIFY2(done.taken, qPrintable(done.error));
        QCOMPARE(shown(s, u"EditGlub"_s), depth);
        QCOMPARE(s.changedSince(before).contains(u"EditGlub"_s), byUser);
    }

    // T = 0,5 m: the range of D becomes ( D > 2T = 1 ); the range of T follows D alone.
    void anEditNamesWhatItChanged() {
        CalculatorSession s = opened();
        CalculatorSession::ShownTexts before = s.outputs();
        QVERIFY(s.edit(u"EditGlub"_s, u"0,5"_s, true).taken);
        const QStringList changed = s.changedSince(before);
        QVERIFY(changed.contains(u"EditGlub"_s));
        QVERIFY(changed.contains(u"lblRangeD"_s));
        QCOMPARE(shown(s, u"lblRangeD"_s), u"( D > 1 )"_s);
        QVERIFY(!changed.contains(u"lblRangeT"_s));
        before = s.outputs();
        const CalculatorSession::Edit refused = s.edit(u"EditGlub"_s, u"0.5"_s, true);
        QVERIFY(!refused.taken);
        QVERIFY(!refused.error.isEmpty());
        QVERIFY(s.changedSince(before).isEmpty());
    }

    // With automatic calculation a failed check reaches the listener, with its input to focus;
    // nothing is collected beside it.
    void aListenerHearsTheFailedCheck() {
        CalculatorSession s = opened();
        Heard heard;
        s.setListener(&heard);
        QString error;
        QVERIFY(s.set(u"btnAutoScore"_s, true, &error));
        QVERIFY(s.edit(u"EditGlub"_s, u"0"_s, true).taken);
        QCOMPARE(heard.failed_.size(), 1);
        QCOMPARE(heard.failed_.first().first.focus, u"EditGlub"_s);
        QVERIFY(heard.failed_.first().second);
        QVERIFY(s.messages().isEmpty());
        QVERIFY(!s.hasResult());
    }

    // Opened again, the session keeps the user's soil, p0 and inputs; the lists are read again.
    void reopeningKeepsTheUsersValues() {
        CalculatorSession s = opened();
        const QString soil = frames_->soilNames().value(1);
        QVERIFY(!soil.isEmpty() && soil != s.text(u"ComboGrunt"_s));
        for (const auto& [name, text] : {std::pair{u"ComboGrunt"_s, soil}, std::pair{u"EditRo0"_s, u"555"_s},
                                         std::pair{u"EditGlub"_s, u"0,9"_s}})
            QVERIFY(s.edit(name, text, true).taken);
        s.reopen();
        QCOMPARE(s.text(u"ComboGrunt"_s), soil);
        QCOMPARE(s.text(u"EditRo0"_s), u"555"_s);
        QCOMPARE(s.text(u"EditRo"_s), u"555"_s); // p = p0·Kп, Kп = 1
        QCOMPARE(s.text(u"EditGlub"_s), u"0,9"_s);
    }

    // A case names an item of a list; a window's list may have nothing chosen (a stored size no
    // longer offered), which its check then names. A radio list always has an item.
    void aWindowsListMayHaveNothingChosen() {
        CalculatorSession s = opened();
        QVERIFY(!s.edit(u"cmbDiam"_s, u"0,777"_s, false).taken);
        QCOMPARE(s.text(u"cmbDiam"_s), u"0,016"_s);
        s.setDriver(CalculatorSession::Driver::Window);
        QVERIFY(s.edit(u"cmbDiam"_s, u"0,777"_s, false).taken);
        QCOMPARE(s.text(u"cmbDiam"_s), QString());
        const auto failure = s.check();
        QVERIFY(failure);
        QCOMPARE(failure->focus, u"cmbDiam"_s);
    }

    // A run's last combination written back: D = 4 m, T = 0,7 m, d = 0,016 m gives
    // R = 100/(2π²·4)·ln(4π·4·4/(0,016·0,7)) = 1,266515·9,795530 = 12,41 Ом (the run hands on the
    // formula's rounded result); an inadmissible one leaves no result.
    void aSelectionRunsResultIsShown_data() {
        QTest::addColumn<bool>("inadmissible");
        QTest::addColumn<QString>("result");
        QTest::newRow("found") << false << u"12,41"_s;
        QTest::newRow("inadmissible") << true << QString();
    }
    void aSelectionRunsResultIsShown() {
        QFETCH(bool, inadmissible);
        QFETCH(QString, result);
        CalculatorSession s = opened();
        s.takeSelectionResult({{u"EditDiam"_s, 4.0L}}, 3, inadmissible, 12.41L);
        QCOMPARE(s.text(u"EditDiam"_s), u"4"_s);
        QCOMPARE(s.result(), result);
        QCOMPARE(s.order().isEmpty(), result.isEmpty());
    }

    // With the resistivity link the installation takes the soil's calculated resistivity and its
    // Rдоп follows: up to 1 kV with earthed neutral, p = 600 > 100: Rдоп = 4·600/100 = 24 Ом. Above
    // 1 kV with isolated neutral needs Iзо: without it Rдоп stays; with Iзо = 10 A and
    // 500 < p = 700 <= 5000: Rдоп = 0,5·700/10 = 35 Ом.
    void theInstallationFollowsTheLinkedResistivity() {
        CalculatorSession s = opened();
        s.setToggle(u"btnLinkRo"_s, true);
        QVERIFY(s.edit(u"EditRo0"_s, u"600"_s, true).taken);
        QCOMPARE(s.installation().resistivity, u"600"_s);
        QCOMPARE(s.installation().permissible, u"24,00"_s);
        InstallationValues v = s.installation();
        v.type = installationTypeNames().at(1);
        v.current.clear();
        s.setInstallation(v);
        QVERIFY(s.edit(u"EditRo0"_s, u"700"_s, true).taken);
        QCOMPARE(s.installation().resistivity, u"700"_s);
        QCOMPARE(s.installation().permissible, u"24,00"_s);
        v = s.installation();
        v.current = u"10"_s;
        s.setInstallation(v);
        s.linkInstallation();
        QCOMPARE(s.installation().permissible, u"35,00"_s);
    }

    // D = 4 m, T = 0,7 m: R = 12,41 Ом (12,4064 before rounding), judged against Rдоп while the
    // installation is shown.
    void theVerdictIsTheResultAgainstRdop_data() {
        QTest::addColumn<QString>("permissible");
        QTest::addColumn<bool>("installationShown");
        QTest::addColumn<int>("verdict"); // -1: none, 0: R > Rдоп, 1: R <= Rдоп
        QTest::newRow("R <= Rдоп") << u"12,41"_s << true << 1;
        QTest::newRow("R > Rдоп") << u"12,4"_s << true << 0;
        QTest::newRow("Rдоп 0") << u"0"_s << true << -1;
        QTest::newRow("Rдоп empty") << QString() << true << -1;
        QTest::newRow("installation hidden") << u"100"_s << false << -1;
    }
    void theVerdictIsTheResultAgainstRdop() {
        QFETCH(QString, permissible);
        QFETCH(bool, installationShown);
        QFETCH(int, verdict);
        CalculatorSession s = opened();
        s.setDriver(CalculatorSession::Driver::Window);
        QVERIFY(s.edit(u"EditDiam"_s, u"4"_s, false).taken);
        QVERIFY(!s.verdict()); // no result yet
        s.calculate();
        QCOMPARE(s.result(), u"12,41"_s);
        QVERIFY(s.edit(u"EditRmax"_s, permissible, true).taken);
        s.setToggle(u"btnEU"_s, installationShown);
        QCOMPARE(s.verdict() ? int(*s.verdict()) : -1, verdict);
    }

    // Calculating, saving, copying and a selection run need every required input; the report a
    // result.
    void theCommandsFollowTheRequiredInputsAndTheResult() {
        CalculatorSession s = opened();
        s.setDriver(CalculatorSession::Driver::Window);
        CalculatorSession::Allowed a = s.allowed();
        QVERIFY(a.calculate && a.save && a.copy && a.select && a.load);
        QVERIFY(!a.report);
        QVERIFY(s.edit(u"EditGlub"_s, QString(), true).taken);
        a = s.allowed();
        QVERIFY(!a.calculate && !a.save && !a.copy && !a.select);
        QVERIFY(s.edit(u"EditGlub"_s, u"0,7"_s, true).taken);
        s.calculate();
        QVERIFY(s.hasResult());
        QVERIFY(s.allowed().report);
    }

    // History and paste write a count kept as a number rounded into its limits, and a size-list
    // mode by its number; what is no number, or no mode, changes nothing.
    void assignedTextsAsHistoryKeepsThem_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("shown"); // "max": the count's upper limit; empty: as it was
        QTest::newRow("count 4,6") << u"SpinKol"_s << u"4,6"_s << true << u"5"_s;
        QTest::newRow("count beyond its limit") << u"SpinKol"_s << u"1000"_s << true << u"max"_s;
        QTest::newRow("count no number") << u"SpinKol"_s << u"abc"_s << false << QString();
        QTest::newRow("recommended sizes") << u"SizeSetMode"_s << u"1"_s << true << u"1"_s;
        QTest::newRow("no such mode") << u"SizeSetMode"_s << u"7"_s << true << QString();
    }
    void assignedTextsAsHistoryKeepsThem() {
        QFETCH(QString, input);
        QFETCH(QString, text);
        QFETCH(bool, taken);
        QFETCH(QString, shown);
        const Calculator& c = input == u"SpinKol"_s ? parallelstrips::calculator() : buriedrod::calculator();
        CalculatorSession s(c, *frames_);
        s.setDriver(CalculatorSession::Driver::Window);
        s.open();
        const QString before = s.text(input);
        QCOMPARE(s.assign(input, text).taken, taken);
        if (shown == u"max"_s)
            shown = QString::number(s.spinRange(input).second);
        QCOMPARE(s.text(input), shown.isEmpty() ? before : shown);
    }

    // History, the copy buffer and the way back from a run keep the session's texts by the names of
    // the calculator's lists; the program's fields are no inputs.
    void keptTextsAreTheSessionsByTheListsNames() {
        CalculatorSession s = opened();
        QVERIFY(s.edit(u"EditDiam"_s, u"4"_s, false).taken);
        QVERIFY(s.press(u"btnRecMat"_s, true).taken);
        s.calculate();
        const InputTexts kept =
            s.keptTexts({u"EditDiam"_s, u"EditRo0"_s, u"SizeSetMode"_s, u"EditVS1"_s, u"EditRo"_s});
        QCOMPARE(kept.value(u"EditDiam"_s), u"4"_s);
        QCOMPARE(kept.value(u"EditRo0"_s), s.soil(0).measured);
        QCOMPARE(kept.value(u"SizeSetMode"_s), u"1"_s);
        QCOMPARE(kept.value(u"EditVS1"_s), s.result());
        QCOMPARE(kept.value(u"EditRo"_s), s.soil(0).calculated);
        QVERIFY(s.isInput(u"EditDiam"_s) && s.isInput(u"EditRo0"_s));
        QVERIFY(!s.isInput(u"EditRo"_s) && !s.isInput(u"EditVS1"_s) && !s.isInput(u"EditNothing"_s));
    }
};

QTEST_GUILESS_MAIN(TestCalculatorSession)
#include "tst_calculatorsession.moc"

#include "core/field/ConductorGroups.h"
#include "widgets/field/FieldPlanView.h"
#include "widgets/field/FieldWindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace kz;

// The field window shows its session: edits go to the session, results come from it.
class TestFieldWindow : public QObject {
    Q_OBJECT
private slots:
    void calculatesTheStartingDevice();
    void editsReachTheSession();
};

void TestFieldWindow::calculatesTheStartingDevice() {
    FieldWindow w;
    w.show();
    QVERIFY(w.findChild<QLineEdit*>(u"EditVS1"_s)->text().isEmpty());
    QTest::mouseClick(w.findChild<QPushButton*>(u"btnCalculate"_s), Qt::LeftButton);
    // The same device solved directly: the window adds nothing of its own.
    const field::FieldSolution direct = field::solveField(
        field::expandDevice({{}, w.session().inputs().groups}), field::FieldSoil::uniform(100));
    QVERIFY(direct.ok());
    QCOMPARE(w.findChild<QLineEdit*>(u"EditVS1"_s)->text(), w.session().resultText());
    QVERIFY(std::fabs(w.session().outcome().solution.R - direct.R) < 1e-12);
    QVERIFY(w.session().map());
    QVERIFY(w.findChild<QPlainTextEdit*>(u"Memo1"_s)->toPlainText().contains(u"Uз = Iз·R"_s));
    // Each map kind draws.
    auto* kind = w.findChild<QComboBox*>(u"cmbMapKind"_s);
    for (int i = 0; i < kind->count(); ++i) {
        kind->setCurrentIndex(i);
        emit kind->activated(i);
        QCOMPARE(int(w.session().mapKind()), kind->itemData(i).toInt());
        const QImage shot = w.findChild<FieldPlanView*>(u"FieldPlan"_s)->grab().toImage();
        QVERIFY(!shot.isNull());
        if (const QByteArray dir = qgetenv("KELVOR_FIELD_SHOTS"); !dir.isEmpty())
            w.grab().save(QString::fromLocal8Bit(dir) + u"/field-%1.png"_s.arg(i));
    }
}

void TestFieldWindow::editsReachTheSession() {
    FieldWindow w;
    QTest::mouseClick(w.findChild<QPushButton*>(u"btnAddConductor"_s), Qt::LeftButton);
    auto* table = w.findChild<QTableWidget*>(u"gridConductors"_s);
    QCOMPARE(table->rowCount(), 1);
    table->item(0, 3)->setText(u"пять"_s);
    QCOMPARE(w.session().inputs().conductors[0][3], u"пять"_s);
    QTest::mouseClick(w.findChild<QPushButton*>(u"btnCalculate"_s), Qt::LeftButton);
    QCOMPARE(w.findChild<QPlainTextEdit*>(u"Memo1"_s)->toPlainText(),
             u"Проводник 1, x2: «пять» — не число."_s);
    QVERIFY(w.findChild<QLineEdit*>(u"EditVS1"_s)->text().isEmpty());
    // A fault current of 0 is refused by name.
    table->item(0, 3)->setText(u"5"_s);
    auto* current = w.findChild<QLineEdit*>(u"Edit_current"_s);
    current->setText(u"0"_s);
    emit current->textEdited(u"0"_s);
    QTest::mouseClick(w.findChild<QPushButton*>(u"btnCalculate"_s), Qt::LeftButton);
    QCOMPARE(w.findChild<QPlainTextEdit*>(u"Memo1"_s)->toPlainText(),
             u"Ток замыкания на землю Iз (current): нужно значение больше нуля."_s);
    table->setCurrentCell(0, 0);
    QTest::mouseClick(w.findChild<QPushButton*>(u"btnRemoveConductor"_s), Qt::LeftButton);
    QCOMPARE(table->rowCount(), 0);
}

QTEST_MAIN(TestFieldWindow)
#include "tst_fieldwindow.moc"

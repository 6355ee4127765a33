#include "../calc/core/DocxReader.h"
#include "core/field/ConductorGroups.h"
#include "widgets/common/DialogService.h"
#include "widgets/field/FieldPlanView.h"
#include "widgets/field/FieldWindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace kz;

// The field window shows its session: edits go to the session, results come from it.
class TestFieldWindow : public QObject {
    Q_OBJECT
private slots:
    void calculatesTheStartingDevice();
    void editsReachTheSession();
    void verdictAgainstPermissible_data();
    void verdictAgainstPermissible();
    void reportHoldsTheOrderAndPictures();
    void groupEditedMovedCopied();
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

void TestFieldWindow::verdictAgainstPermissible_data() {
    QTest::addColumn<QString>("permissible");
    QTest::addColumn<QString>("expected"); // the line in the order; empty: none
    // The starting 20 × 20 m grid in 100 Ом·м: Laurent–Niemann ρ/(4r) + ρ/L with r = √(400/π) = 11,3 m
    // and L = 200 m of strip gives 2,7 Ом, well between the two limits below.
    QTest::newRow("usable") << u"100"_s
                            << u"Так как R <= Rдоп., то заземлитель можно использовать в качестве заземляющего устройства."_s;
    QTest::newRow("not usable") << u"0,1"_s
                                << u"Так как R > Rдоп., то заземлитель нельзя использовать в качестве заземляющего устройства."_s;
    QTest::newRow("not given") << QString() << QString();
    QTest::newRow("text") << u"четыре"_s << u"Допустимое сопротивление Rдоп (permissible): «четыре» — не число."_s;
}

void TestFieldWindow::verdictAgainstPermissible() {
    QFETCH(QString, permissible);
    QFETCH(QString, expected);
    FieldWindow w;
    auto* edit = w.findChild<QLineEdit*>(u"Edit_permissible"_s);
    QCOMPARE(edit->text(), u"4"_s);
    edit->setText(permissible);
    emit edit->textEdited(permissible);
    QTest::mouseClick(w.findChild<QPushButton*>(u"btnCalculate"_s), Qt::LeftButton);
    const QStringList order = w.findChild<QPlainTextEdit*>(u"Memo1"_s)->toPlainText().split(u'\n');
    auto* result = w.findChild<QLineEdit*>(u"EditVS1"_s);
    if (expected.isEmpty()) {
        QVERIFY(!w.session().verdict());
        QVERIFY(result->styleSheet().isEmpty());
        QVERIFY(!order.join(u'\n').contains(u"Rдоп"_s));
        return;
    }
    QVERIFY2(order.contains(expected), qPrintable(order.join(u'\n')));
    if (w.session().verdict())
        QCOMPARE(result->toolTip().startsWith(u"R <= Rдоп."_s), expected.contains(u"можно"_s));
    else
        QVERIFY(result->text().isEmpty());
}

void TestFieldWindow::reportHoldsTheOrderAndPictures() {
    ScopedRecordingDialogs dialogs;
    QTemporaryDir dir;
    const QString path = dir.filePath(u"отчет.docx"_s);
    dialogs.fileNames << path;
    FieldWindow w;
    auto* report = w.findChild<QPushButton*>(u"btnReport"_s);
    QVERIFY(!report->isEnabled()); // nothing computed yet
    QTest::mouseClick(w.findChild<QPushButton*>(u"btnCalculate"_s), Qt::LeftButton);
    QVERIFY(report->isEnabled());
    QTest::mouseClick(report, Qt::LeftButton);
    QCOMPARE(dialogs.openedDocuments, QStringList{path});
    const DocxContents docx = DocxContents::read(path);
    QVERIFY(docx.opened);
    // The plan, the touch map and the step map.
    QCOMPARE(std::count_if(docx.entries.keyBegin(), docx.entries.keyEnd(),
                           [](const QString& name) { return name.startsWith(u"word/media/"_s); }),
             3);
    const QStringList paragraphs = docx.paragraphs();
    for (const QString& line : w.session().outcome().order)
        QVERIFY2(paragraphs.contains(line), qPrintable(line));
    QVERIFY(paragraphs.contains(u"Группа 1. "_s + field::describeGroup(w.session().inputs().groups[0]) + u'.'));
}

void TestFieldWindow::groupEditedMovedCopied() {
    FieldWindow w;
    auto* list = w.findChild<QListWidget*>(u"listGroups"_s);
    auto* parameters = w.findChild<QTableWidget*>(u"gridGroupParameters"_s);
    list->setCurrentRow(0);
    QVERIFY(parameters->rowCount() > 0);
    QCOMPARE(parameters->item(0, 0)->text(), u"x"_s);
    parameters->item(0, 1)->setText(u"3"_s);
    QCOMPARE(w.session().inputs().groups[0].value(u"x"_s), 3.0);
    QTest::mouseClick(w.findChild<QPushButton*>(u"btnCopyGroup"_s), Qt::LeftButton);
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->currentRow(), 1);
    w.findChild<QLineEdit*>(u"Edit_groupDx"_s)->setText(u"30"_s);
    QTest::mouseClick(w.findChild<QPushButton*>(u"btnMoveGroup"_s), Qt::LeftButton);
    QCOMPARE(w.session().inputs().groups[1].value(u"x"_s), 33.0);
    QCOMPARE(parameters->item(0, 1)->text(), u"33"_s);
    // A refused text is said and the table shows the model's value again.
    parameters->item(0, 1)->setText(u"тридцать"_s);
    QCOMPARE(parameters->item(0, 1)->text(), u"33"_s);
    QVERIFY(!w.findChild<QPlainTextEdit*>(u"Memo1"_s)->toPlainText().isEmpty());
}

QTEST_MAIN(TestFieldWindow)
#include "tst_fieldwindow.moc"

#include "widgets/survey/SurveyDialog.h"

#include "core/common/NumberText.h"
#include "core/common/Paths.h"
#include "core/common/ScopedCount.h"
#include "store/SurveyStore.h"
#include "widgets/common/DialogService.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QPushButton>
#include <QScatterSeries>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace kz {

namespace {

QString shown(double v, int decimals = 2) {
    return formatGeneral(roundTo(v, decimals));
}

QString bandText(const soil::Band& b, int decimals) {
    return u"("_s + shown(b.low, decimals) + u" … "_s + shown(b.high, decimals) + u")"_s;
}

bool blankRow(const soil::SurveyRow& r) {
    return r.spacing.trimmed().isEmpty() && r.potential.trimmed().isEmpty() && r.value.trimmed().isEmpty();
}

QScatterSeries* points(const QString& name, const QColor& color, double size, bool hollow = false) {
    auto* s = new QScatterSeries;
    s->setName(name);
    s->setMarkerSize(size);
    s->setColor(hollow ? QColor(Qt::white) : color);
    s->setBorderColor(color);
    return s;
}

} // namespace

SurveyDialog::SurveyDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TSurveyForm"));
    setWindowTitle(u"Грунт по результатам измерений"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMaximizeButtonHint);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* about = new QFormLayout;
    const auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    name_ = edit("EditName");
    place_ = edit("EditPlace");
    date_ = edit("EditDate");
    notes_ = edit("EditNotes");
    about->addRow(u"Название:"_s, name_);
    about->addRow(u"Место:"_s, place_);
    about->addRow(u"Дата:"_s, date_);
    about->addRow(u"Примечания:"_s, notes_);
    top->addLayout(about, 2);
    connect(name_, &QLineEdit::textEdited, this, [this](const QString& t) { survey_.name = t; });
    connect(place_, &QLineEdit::textEdited, this, [this](const QString& t) { survey_.place = t; });
    connect(date_, &QLineEdit::textEdited, this, [this](const QString& t) { survey_.date = t; });
    connect(notes_, &QLineEdit::textEdited, this, [this](const QString& t) { survey_.notes = t; });

    auto* setup = new QFormLayout;
    array_ = new QComboBox(this);
    array_->setObjectName(QStringLiteral("cmbArray"));
    array_->addItems({u"Веннера (a)"_s, u"Шлюмберже (AB/2, MN/2)"_s});
    reading_ = new QComboBox(this);
    reading_->setObjectName(QStringLiteral("cmbReading"));
    reading_->addItems({u"кажущееся сопротивление ρк, Ом·м"_s, u"сопротивление R, Ом"_s});
    setup->addRow(u"Установка:"_s, array_);
    setup->addRow(u"Измерено:"_s, reading_);
    auto* storedRow = new QHBoxLayout;
    stored_ = new QComboBox(this);
    stored_->setObjectName(QStringLiteral("cmbStored"));
    stored_->setMinimumWidth(160);
    auto* load = new QPushButton(u"Загрузить"_s, this);
    load->setObjectName(QStringLiteral("btnLoad"));
    auto* remove = new QPushButton(u"Удалить"_s, this);
    remove->setObjectName(QStringLiteral("btnDeleteStored"));
    storedRow->addWidget(stored_, 1);
    storedRow->addWidget(load);
    storedRow->addWidget(remove);
    setup->addRow(u"Сохраненные:"_s, storedRow);
    top->addLayout(setup, 3);
    layout->addLayout(top);
    connect(array_, &QComboBox::activated, this, [this](int i) {
        survey_.array = i == 0 ? soil::Array::Wenner : soil::Array::Schlumberger;
        refit();
    });
    connect(reading_, &QComboBox::activated, this, [this](int i) {
        survey_.kind = i == 0 ? soil::ReadingKind::Apparent : soil::ReadingKind::Resistance;
        refit();
    });
    connect(load, &QPushButton::clicked, this, &SurveyDialog::loadSurvey);
    connect(remove, &QPushButton::clicked, this, &SurveyDialog::deleteStoredSurvey);

    auto* split = new QSplitter(Qt::Horizontal, this);
    auto* left = new QWidget(split);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    grid_ = new QTableWidget(left);
    grid_->setObjectName(QStringLiteral("gridReadings"));
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 6);
    leftLayout->addWidget(grid_, 1);
    auto* tableButtons = new QHBoxLayout;
    auto* paste = new QPushButton(u"Вставить"_s, left);
    paste->setObjectName(QStringLiteral("btnPaste"));
    paste->setToolTip(u"Вставить строки, скопированные из электронной таблицы (два или три столбца)"_s);
    auto* csv = new QPushButton(u"Из файла .csv..."_s, left);
    csv->setObjectName(QStringLiteral("btnOpenCsv"));
    auto* deleteRow = new QPushButton(u"Удалить строку"_s, left);
    deleteRow->setObjectName(QStringLiteral("btnDeleteRow"));
    tableButtons->addWidget(paste);
    tableButtons->addWidget(csv);
    tableButtons->addWidget(deleteRow);
    tableButtons->addStretch(1);
    leftLayout->addLayout(tableButtons);
    connect(paste, &QPushButton::clicked, this, &SurveyDialog::pasteFromClipboard);
    connect(csv, &QPushButton::clicked, this, &SurveyDialog::openCsv);
    connect(deleteRow, &QPushButton::clicked, this, &SurveyDialog::deleteRow);
    connect(grid_, &QTableWidget::cellChanged, this, &SurveyDialog::cellEdited);

    chart_ = new QChart;
    chart_->legend()->setAlignment(Qt::AlignBottom);
    axisX_ = new QLogValueAxis;
    axisX_->setLabelFormat(u"%g"_s);
    axisX_->setMinorTickCount(8);
    axisY_ = new QLogValueAxis;
    axisY_->setLabelFormat(u"%g"_s);
    axisY_->setMinorTickCount(8);
    chart_->addAxis(axisX_, Qt::AlignBottom);
    chart_->addAxis(axisY_, Qt::AlignLeft);
    chartView_ = new QChartView(chart_, split);
    chartView_->setObjectName(QStringLiteral("chartSurvey"));
    chartView_->setRenderHint(QPainter::Antialiasing);
    chartView_->setMinimumSize(420, 320);
    split->addWidget(left);
    split->addWidget(chartView_);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);
    layout->addWidget(split, 1);

    result_ = new QLabel(this);
    result_->setObjectName(QStringLiteral("lblResult"));
    result_->setWordWrap(true);
    result_->setTextFormat(Qt::RichText);
    result_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    result_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Room for every line it may hold: the table and the chart keep their place as the fit changes.
    result_->setMinimumHeight(result_->fontMetrics().lineSpacing() * 7);
    layout->addWidget(result_);

    auto* buttons = new QHBoxLayout;
    auto* save = new QPushButton(u"Сохранить..."_s, this);
    save->setObjectName(QStringLiteral("btnSave"));
    buttons->addWidget(save);
    buttons->addStretch(1);
    apply_ = new QPushButton(u"Применить"_s, this);
    apply_->setObjectName(QStringLiteral("btnApply"));
    apply_->setDefault(true);
    apply_->setVisible(false);
    auto* close = new QPushButton(u"Закрыть"_s, this);
    close->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(apply_);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(save, &QPushButton::clicked, this, &SurveyDialog::saveSurvey);
    connect(apply_, &QPushButton::clicked, this, &QDialog::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    resize(1100, 700);
    fillStored();
    refit();
}

SurveyDialog::~SurveyDialog() = default;

void SurveyDialog::setTarget(const QString& window, Resistance resistance) {
    resistance_ = std::move(resistance);
    apply_->setVisible(true);
    apply_->setToolTip(u"Записать подобранный грунт в окно «"_s + window + u"»"_s);
    redrawResult();
}

void SurveyDialog::setSurvey(const soil::Survey& survey) {
    survey_ = survey;
    refit();
}

int SurveyDialog::valueColumn() const {
    return survey_.array == soil::Array::Wenner ? 1 : 2;
}

void SurveyDialog::cellEdited(int row, int column) {
    if (redrawing_ > 0)
        return;
    while (survey_.rows.size() <= row)
        survey_.rows.append(soil::SurveyRow{});
    soil::SurveyRow& r = survey_.rows[row];
    QTableWidgetItem* item = grid_->item(row, column);
    if (column == excludedColumn()) {
        r.excluded = item && item->checkState() == Qt::Checked;
    } else if (column < deviationColumn()) {
        const QString text = item ? item->text() : QString();
        if (column == 0)
            r.spacing = text;
        else if (column == valueColumn())
            r.value = text;
        else
            r.potential = text;
    }
    refit();
}

void SurveyDialog::deleteRow() {
    const int row = grid_->currentRow();
    if (row < 0 || row >= survey_.rows.size())
        return;
    survey_.rows.removeAt(row);
    refit();
}

void SurveyDialog::takeRows(const QString& text) {
    const QList<soil::SurveyRow> rows = soil::rowsFromText(text, survey_.array);
    if (rows.isEmpty())
        return;
    if (std::all_of(survey_.rows.begin(), survey_.rows.end(), blankRow))
        survey_.rows = rows;
    else
        survey_.rows << rows;
    refit();
}

void SurveyDialog::pasteFromClipboard() {
    takeRows(QApplication::clipboard()->text());
}

void SurveyDialog::openCsv() {
    const QString path =
        dialogs().openFileName(this, u"Открыть результаты измерений"_s,
                               u"Файлы CSV (*.csv);;Текстовые файлы (*.txt);;Все файлы (*)"_s);
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        dialogs().showMessage(u"Ошибка. Не удалось прочитать файл "_s + path + u'.');
        return;
    }
    survey_.rows.clear();
    takeRows(QString::fromUtf8(file.readAll()));
}

void SurveyDialog::fillStored() {
    QString error;
    const auto names = storedSurveyNames(dataDir(), &error);
    stored_->clear();
    if (names)
        stored_->addItems(*names);
}

void SurveyDialog::saveSurvey() {
    const QString name = survey_.name.trimmed();
    if (name.isEmpty()) {
        dialogs().showMessage(u"Ошибка. Введите название измерений."_s);
        name_->setFocus();
        return;
    }
    QString error;
    const auto names = storedSurveyNames(dataDir(), &error);
    if (!names) {
        dialogs().showMessage(error);
        return;
    }
    const bool taken = std::any_of(names->begin(), names->end(), [&name](const QString& n) {
        return n.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (taken &&
        dialogs().question(u"Измерения с названием \""_s + name + u"\" уже сохранены. Заменить их?"_s,
                           QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    if (!kz::saveSurvey(dataDir(), survey_, &error)) {
        dialogs().showMessage(error);
        return;
    }
    fillStored();
    stored_->setCurrentText(name);
}

void SurveyDialog::loadSurvey() {
    const QString name = stored_->currentText();
    if (name.isEmpty())
        return;
    QString error;
    const auto loaded = kz::loadSurvey(dataDir(), name, &error);
    if (!loaded) {
        if (!error.isEmpty())
            dialogs().showMessage(error);
        return;
    }
    setSurvey(*loaded);
}

void SurveyDialog::deleteStoredSurvey() {
    const QString name = stored_->currentText();
    if (name.isEmpty() || !confirmDeletion(name))
        return;
    QString error;
    if (!kz::deleteSurvey(dataDir(), name, &error))
        dialogs().showMessage(error);
    fillStored();
}

void SurveyDialog::refit() {
    fit_ = soil::fitSurvey(survey_);
    redraw();
}

void SurveyDialog::redraw() {
    const ScopedCount quiet(redrawing_);
    name_->setText(survey_.name);
    place_->setText(survey_.place);
    date_->setText(survey_.date);
    notes_->setText(survey_.notes);
    array_->setCurrentIndex(survey_.array == soil::Array::Wenner ? 0 : 1);
    reading_->setCurrentIndex(survey_.kind == soil::ReadingKind::Apparent ? 0 : 1);
    redrawTable();
    redrawChart();
    redrawResult();
    apply_->setEnabled(fit_.fitted());
}

void SurveyDialog::redrawTable() {
    const bool wenner = survey_.array == soil::Array::Wenner;
    QStringList headers{soil::spacingCaption(survey_.array)};
    if (!wenner)
        headers << u"MN/2, м"_s;
    headers << (survey_.kind == soil::ReadingKind::Apparent ? u"ρк, Ом·м"_s : u"R, Ом"_s) << u"Откл., %"_s
            << u"Искл."_s;
    grid_->setColumnCount(int(headers.size()));
    grid_->setHorizontalHeaderLabels(headers);
    // A blank row at the end takes the next reading.
    grid_->setRowCount(int(survey_.rows.size()) + 1);
    QMap<int, const soil::ReadingFit*> byRow;
    for (const soil::ReadingFit& r : fit_.readings)
        byRow.insert(r.reading.row, &r);
    for (int row = 0; row < grid_->rowCount(); ++row) {
        const soil::SurveyRow r = survey_.rows.value(row);
        const auto set = [&](int column, const QString& text, bool editable) {
            auto* item = new QTableWidgetItem(text);
            if (!editable)
                item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            grid_->setItem(row, column, item);
            return item;
        };
        set(0, r.spacing, true);
        if (!wenner)
            set(1, r.potential, true);
        set(valueColumn(), r.value, true);
        const soil::ReadingFit* fit = byRow.value(row);
        QTableWidgetItem* deviation =
            set(deviationColumn(), fit && fit_.fitted() ? shown(fit->deviation, 1) : QString(), false);
        if (fit && fit->outlier) {
            deviation->setBackground(QColor(255, 200, 200));
            deviation->setToolTip(u"Вероятный выброс: отклонение больше трех СКО остальных измерений"_s);
        }
        auto* excluded = set(excludedColumn(), QString(), false);
        excluded->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        excluded->setCheckState(r.excluded ? Qt::Checked : Qt::Unchecked);
        if (r.excluded)
            for (int c = 0; c < deviationColumn(); ++c)
                grid_->item(row, c)->setForeground(QColor(Qt::gray));
    }
    grid_->resizeColumnsToContents();
}

void drawSurveyChart(QChart* chart, QLogValueAxis* x, QLogValueAxis* y, const soil::SurveyFit& fit) {
    chart->removeAllSeries();
    if (fit.readings.isEmpty() || !fit.fitted()) {
        chart->setTitle(u"Нет измерений для графика"_s);
        return;
    }
    chart->setTitle(u"Кажущееся сопротивление ρк, Ом·м, по разносу "_s + soil::spacingCaption(fit.array));
    auto* measured = points(u"Измерения"_s, QColor(20, 90, 200), 9);
    auto* outliers = points(u"Выбросы"_s, QColor(220, 30, 30), 13);
    auto* excluded = points(u"Исключенные"_s, QColor(Qt::gray), 9, true);
    double sMin = 1e300, sMax = 0, yMin = 1e300, yMax = 0;
    for (const soil::ReadingFit& r : fit.readings) {
        const QPointF p(r.reading.spacing, r.reading.apparent);
        (r.reading.excluded ? excluded : r.outlier ? outliers : measured)->append(p);
        sMin = std::min(sMin, p.x());
        sMax = std::max(sMax, p.x());
        yMin = std::min(yMin, p.y());
        yMax = std::max(yMax, p.y());
    }
    auto* uniform = new QLineSeries;
    uniform->setName(u"Однородный"_s);
    uniform->setPen(QPen(QColor(120, 120, 120), 2, Qt::DashLine));
    uniform->append(sMin / 1.3, fit.rho);
    uniform->append(sMax * 1.3, fit.rho);
    QList<QAbstractSeries*> series{uniform};
    if (fit.twoLayerFitted) {
        auto* layered = new QLineSeries;
        layered->setName(u"Двухслойный"_s);
        layered->setPen(
            QPen(QColor(0, 140, 60), fit.twoLayer ? 2.5 : 1.5, fit.twoLayer ? Qt::SolidLine : Qt::DotLine));
        // Schlumberger curves follow the MN/2 of the nearest reading, as the survey moved it.
        QList<soil::Reading> sorted;
        for (const soil::ReadingFit& r : fit.readings)
            sorted.append(r.reading);
        std::sort(sorted.begin(), sorted.end(),
                  [](const soil::Reading& a, const soil::Reading& b) { return a.spacing < b.spacing; });
        const int steps = 80;
        for (int i = 0; i <= steps; ++i) {
            soil::Reading at;
            at.spacing = sMin / 1.3 * std::pow(sMax / sMin * 1.69, double(i) / steps);
            const auto nearest =
                std::min_element(sorted.begin(), sorted.end(), [&](const auto& a, const auto& b) {
                    return std::abs(std::log(a.spacing / at.spacing)) <
                           std::abs(std::log(b.spacing / at.spacing));
                });
            at.potential = std::min(nearest->potential, at.spacing * 0.9);
            const soil::Apparent a = soil::apparentResistivity(fit.array, fit.model, at);
            if (a.converged) {
                layered->append(at.spacing, a.value);
                yMin = std::min(yMin, a.value);
                yMax = std::max(yMax, a.value);
            }
        }
        series << layered;
    }
    series << measured << outliers << excluded;
    for (QAbstractSeries* s : series) {
        chart->addSeries(s);
        s->attachAxis(x);
        s->attachAxis(y);
    }
    for (QScatterSeries* s : {outliers, excluded})
        if (s->count() == 0)
            chart->legend()->markers(s).value(0)->setVisible(false);
    yMin = std::min(yMin, fit.rho);
    yMax = std::max(yMax, fit.rho);
    x->setTitleText(soil::spacingCaption(fit.array));
    y->setTitleText(u"ρк, Ом·м"_s);
    // Within two decades the powers of ten leave an axis almost without labels: powers of two then.
    x->setBase(sMax / sMin > 100 ? 10 : 2);
    y->setBase(yMax / yMin > 100 ? 10 : 2);
    x->setRange(sMin / 1.5, sMax * 1.5);
    y->setRange(yMin / 1.5, yMax * 1.5);
}

void SurveyDialog::redrawChart() {
    drawSurveyChart(chart_, axisX_, axisY_, fit_);
}

bool saveSurveyChart(const soil::SurveyFit& fit, const QString& path) {
    auto* chart = new QChart;
    chart->legend()->setAlignment(Qt::AlignBottom);
    auto* x = new QLogValueAxis;
    auto* y = new QLogValueAxis;
    for (QLogValueAxis* a : {x, y}) {
        a->setLabelFormat(u"%g"_s);
        a->setMinorTickCount(8);
    }
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    drawSurveyChart(chart, x, y, fit);
    QChartView view(chart);
    view.setRenderHint(QPainter::Antialiasing);
    view.resize(640, 420);
    return view.grab().save(path, "PNG");
}

QString SurveyDialog::resistanceRangeText() const {
    if (!resistance_ || !fit_.twoLayer)
        return {};
    const auto range = soil::rangeOverBands(fit_, resistance_);
    if (!range)
        return u"Сопротивление заземлителя в пределах ±1σ не определено: окно не рассчитывает его при этих значениях."_s;
    return u"Сопротивление заземлителя при ρ1, ρ2 и h в пределах ±1σ: "_s + shown(range->low) + u" … "_s +
           shown(range->high) + u" Ом."_s;
}

void SurveyDialog::redrawResult() {
    QStringList lines;
    if (std::all_of(survey_.rows.begin(), survey_.rows.end(), blankRow)) {
        result_->setText(
            u"Введите измерения в таблицу, вставьте их из электронной таблицы (два столбца для установки "
            u"Веннера: a и ρк; три для установки Шлюмберже: AB/2, MN/2 и ρк) или откройте файл .csv."_s);
        return;
    }
    if (!fit_.errors.isEmpty()) {
        for (const QString& e : fit_.errors)
            lines << u"<span style='color:#c00000'>"_s + e.toHtmlEscaped() + u"</span>"_s;
        result_->setText(lines.join(u"<br>"_s));
        return;
    }
    lines << u"<b>Однородный грунт:</b> ρ = "_s + shown(fit_.rho) + u" Ом·м; СКО "_s +
                 shown(fit_.uniformRms) + u" %, наибольшее отклонение "_s + shown(fit_.uniformMax) + u" %."_s;
    if (fit_.twoLayerFitted) {
        QString line = u"<b>Двухслойный грунт:</b> ρ1 = "_s + shown(fit_.model.rho1) + u" Ом·м "_s;
        if (fit_.twoLayer)
            line += bandText(fit_.rho1Band, 2);
        line += u", ρ2 = "_s + shown(fit_.model.rho2) + u" Ом·м "_s;
        if (fit_.twoLayer)
            line += bandText(fit_.rho2Band, 2);
        line += u", h = "_s + shown(fit_.model.h) + u" м "_s;
        if (fit_.twoLayer)
            line += bandText(fit_.hBand, 2);
        line += u"; СКО "_s + shown(fit_.rms) + u" %, наибольшее отклонение "_s + shown(fit_.maxDeviation) +
                u" %."_s;
        if (fit_.twoLayer)
            line += u" В скобках — пределы ±1σ."_s;
        lines << line;
    }
    lines << (fit_.twoLayer ? u"Принята двухслойная модель."_s : u"Принята однородная модель."_s);
    if (const int outliers = fit_.outlierCount())
        lines << u"<span style='color:#c00000'>Вероятных выбросов: "_s + QString::number(outliers) +
                     u" (отмечены в таблице и на графике); их можно исключить.</span>"_s;
    for (const QString& note : fit_.notes)
        lines << note.toHtmlEscaped();
    if (const QString range = resistanceRangeText(); !range.isEmpty())
        lines << u"<b>"_s + range.toHtmlEscaped() + u"</b>"_s;
    result_->setText(lines.join(u"<br>"_s));
}

} // namespace kz

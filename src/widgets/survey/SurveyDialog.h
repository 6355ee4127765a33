#pragma once

#include "core/soil/SurveyFit.h"

#include <QDialog>
#include <functional>
#include <optional>

class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QLineEdit;
class QLogValueAxis;
class QPushButton;
class QTableWidget;

namespace kz {

// "Грунт по результатам измерений": a sounding typed, pasted from a spreadsheet or read from a .csv
// file, the uniform and two-layer models fitted to it as it changes, the readings and both models on
// a log–log chart with the probable outliers marked, readings excluded and the models refitted,
// surveys kept by name. "Применить" hands the fit to whoever opened the dialog. The dialog holds the
// survey and its fit; the table and the chart show them.
class SurveyDialog : public QDialog {
    Q_OBJECT
public:
    explicit SurveyDialog(QWidget* parent = nullptr);
    ~SurveyDialog() override;

    // Opened from a window: its name for the apply button's hint, and the window's resistance for a
    // two-layer model (empty: a window without one), whose range over the ±1σ bands is shown.
    using Resistance = std::function<std::optional<double>(const soil::TwoLayerModel&)>;
    void setTarget(const QString& window, Resistance resistance);

    void setSurvey(const soil::Survey& survey);
    const soil::Survey& survey() const { return survey_; }
    const soil::SurveyFit& fit() const { return fit_; }

    // Rows from a spreadsheet's or a file's text: they replace the readings when there are none,
    // else follow them.
    void takeRows(const QString& text);
    void pasteFromClipboard();
    void openCsv();
    void saveSurvey();
    void loadSurvey();
    void deleteStoredSurvey();
    // The resistance range the dialog shows, empty without one.
    QString resistanceRangeText() const;

    QComboBox* cmbArray() const { return array_; }
    QComboBox* cmbReading() const { return reading_; }
    QTableWidget* gridReadings() const { return grid_; }
    QChart* chart() const { return chart_; }
    QLabel* lblResult() const { return result_; }
    QPushButton* btnApply() const { return apply_; }
    QComboBox* cmbStored() const { return stored_; }
    QLineEdit* EditName() const { return name_; }

private:
    // The table's columns: spacing, (l), value, deviation, excluded.
    int valueColumn() const;
    int deviationColumn() const { return valueColumn() + 1; }
    int excludedColumn() const { return valueColumn() + 2; }
    void cellEdited(int row, int column);
    void deleteRow();
    void refit();
    void redraw();
    void redrawTable();
    void redrawChart();
    void redrawResult();
    void fillStored();

    soil::Survey survey_;
    soil::SurveyFit fit_;
    Resistance resistance_;
    int redrawing_ = 0;
    QLineEdit* name_;
    QLineEdit* place_;
    QLineEdit* date_;
    QLineEdit* notes_;
    QComboBox* array_;
    QComboBox* reading_;
    QTableWidget* grid_;
    QChart* chart_;
    QChartView* chartView_;
    QLogValueAxis* axisX_;
    QLogValueAxis* axisY_;
    QLabel* result_;
    QComboBox* stored_;
    QPushButton* apply_;
};

// The readings of the fit (measured, probable outliers, excluded) and both models on a log–log chart.
void drawSurveyChart(QChart* chart, QLogValueAxis* x, QLogValueAxis* y, const soil::SurveyFit& fit);
// The same chart as a picture for a report; false when it could not be written.
bool saveSurveyChart(const soil::SurveyFit& fit, const QString& path);

} // namespace kz

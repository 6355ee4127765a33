#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A resistivity sounding as the surveyor hands it over: the electrode array and the readings at a
// series of spacings, and what a two-layer earth gives at each spacing. The fit (SurveyFit.h) turns
// the readings into a soil model.
namespace kz::soil {

enum class Array { Wenner, Schlumberger };
// What the readings column holds: the apparent resistivity ρa (Ом·м) or the measured resistance R (Ом).
enum class ReadingKind { Apparent, Resistance };

// One row of the readings table as typed. Wenner: the spacing a and the value; Schlumberger: half
// the current-electrode distance L = AB/2, half the potential-electrode distance l = MN/2, the value.
struct SurveyRow {
    QString spacing;
    QString potential; // Schlumberger only
    QString value;
    bool excluded = false; // left out of the fit by the user
};

struct Survey {
    QString name;
    QString place;
    QString date;
    QString notes;
    Array array = Array::Wenner;
    ReadingKind kind = ReadingKind::Apparent;
    QList<SurveyRow> rows;
};

// A row read as numbers, with its apparent resistivity.
struct Reading {
    int row = 0;          // index in Survey::rows
    double spacing = 0;   // a, or L
    double potential = 0; // l (Schlumberger)
    double apparent = 0;  // ρa, Ом·м
    bool excluded = false;
};

// The readings of a survey, or why it cannot be fitted (each message names its row). Rows left
// wholly empty are skipped; notes say what the fit keeps but the user should know (two readings
// at one spacing that differ).
struct ReadReadings {
    QList<Reading> readings;
    QStringList errors;
    QStringList notes;
};
ReadReadings readReadings(const Survey& survey);

// ρa = factor·R: Wenner 2π·a, Schlumberger π·(L² − l²)/(2l).
double wennerFactor(double a);
double schlumbergerFactor(double L, double l);

// Two-layer earth: ρ1 down to the depth h, ρ2 below.
struct TwoLayerModel {
    double rho1 = 0;
    double rho2 = 0;
    double h = 0;
};
// k = (ρ2 − ρ1)/(ρ2 + ρ1).
double reflection(double rho1, double rho2);

// ρa over two-layer earth, ρa = ρ1·F(k, h), with F's derivatives by k and h for the fit. The
// image series is summed until a term (of F's derivative by k, which decays slowest) falls below
// 1e-10 of F; converged is false when the bound on the count is reached first.
struct Apparent {
    double value = 0; // ρa
    double f = 1;     // ρa/ρ1
    double fk = 0;    // ∂F/∂k
    double fh = 0;    // ∂F/∂h
    int terms = 0;
    bool converged = true;
};
constexpr int maxSeriesTerms = 300000;
// The fit's own bound: a model whose series runs longer is not tried (the contrast and h it needs
// lie far outside what a sounding resolves), which keeps every fit fast.
constexpr int fitSeriesTerms = 20000;
Apparent wennerApparent(const TwoLayerModel& model, double a, int maxTerms = maxSeriesTerms);
Apparent schlumbergerApparent(const TwoLayerModel& model, double L, double l, int maxTerms = maxSeriesTerms);
Apparent apparentResistivity(Array array, const TwoLayerModel& model, const Reading& reading,
                             int maxTerms = maxSeriesTerms);

// Rows pasted from a spreadsheet or read from a .csv file: a line per row, its cells separated by tabs,
// semicolons or blanks (or, in a line with a decimal point and no other separator, commas); a
// decimal point becomes the comma. Wenner takes the first two cells (a, value), Schlumberger the
// first three (L, l, value); a first line whose first cell is no number is a heading and skipped.
QList<SurveyRow> rowsFromText(const QString& text, Array array);

// "a, м" or "AB/2, м": the spacing's caption in tables and messages.
QString spacingCaption(Array array);

} // namespace kz::soil

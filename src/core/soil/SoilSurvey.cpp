#include "core/soil/SoilSurvey.h"

#include "core/common/NumberText.h"

#include <cmath>
#include <numbers>
#include <optional>

using namespace Qt::StringLiterals;

namespace kz::soil {

namespace {

QString rowName(int index) {
    return u"Строка "_s + QString::number(index + 1) + u": "_s;
}

// A cell that must hold a positive number; the error names the row and the cell.
std::optional<double> positiveCell(const QString& text, int row, const QString& what, QStringList& errors) {
    const QString typed = text.trimmed();
    if (typed.isEmpty()) {
        errors << rowName(row) + u"не задано значение "_s + what + u'.';
        return std::nullopt;
    }
    const auto v = parseNumber(typed);
    if (!v) {
        errors << rowName(row) + u"\""_s + echoedText(typed) + u"\" - не число (значение "_s + what + u")."_s;
        return std::nullopt;
    }
    const double d = double(*v);
    if (!(d > 0) || !std::isfinite(d)) {
        errors << rowName(row) + u"значение "_s + what + u" должно быть положительным числом, а не "_s +
                      echoedText(typed) + u'.';
        return std::nullopt;
    }
    return d;
}

bool blank(const SurveyRow& r) {
    return r.spacing.trimmed().isEmpty() && r.potential.trimmed().isEmpty() && r.value.trimmed().isEmpty();
}

// F = 1 + c·Σ kⁿ·(1/√(p² + (2nh)²) − 1/√(q² + (2nh)²)): both arrays in one form, with p and q the
// distances of the potential electrodes to the nearer and the farther current electrode.
Apparent imageSeries(const TwoLayerModel& m, double c, double p, double q, int maxTerms) {
    Apparent out;
    const double k = reflection(m.rho1, m.rho2);
    const double p2 = p * p;
    const double q2 = q * q;
    double sum = 0, sumK = 0, sumH = 0;
    double kPrev = 1; // k^(n−1)
    out.converged = false;
    for (int n = 1; n <= maxTerms; ++n) {
        const double u = 2.0 * n * m.h;
        const double u2 = u * u;
        const double ip = 1.0 / std::sqrt(p2 + u2);
        const double iq = 1.0 / std::sqrt(q2 + u2);
        const double g = ip - iq;
        // d/dh of g: u = 2nh.
        const double gh = 2.0 * n * u * (iq * iq * iq - ip * ip * ip);
        const double kn = kPrev * k;
        sum += kn * g;
        sumK += n * kPrev * g;
        sumH += kn * gh;
        out.terms = n;
        const double f = 1 + c * sum;
        if (std::abs(c * n * kPrev * g) <= 1e-10 * std::abs(f)) {
            out.converged = true;
            break;
        }
        kPrev = kn;
    }
    out.f = 1 + c * sum;
    out.fk = c * sumK;
    out.fh = c * sumH;
    out.value = m.rho1 * out.f;
    return out;
}

} // namespace

double wennerFactor(double a) {
    return 2 * std::numbers::pi * a;
}

double schlumbergerFactor(double L, double l) {
    return std::numbers::pi * (L * L - l * l) / (2 * l);
}

double reflection(double rho1, double rho2) {
    return (rho2 - rho1) / (rho2 + rho1);
}

Apparent wennerApparent(const TwoLayerModel& model, double a, int maxTerms) {
    return imageSeries(model, 4 * a, a, 2 * a, maxTerms);
}

Apparent schlumbergerApparent(const TwoLayerModel& model, double L, double l, int maxTerms) {
    return imageSeries(model, (L * L - l * l) / l, L - l, L + l, maxTerms);
}

Apparent apparentResistivity(Array array, const TwoLayerModel& model, const Reading& reading, int maxTerms) {
    return array == Array::Wenner ? wennerApparent(model, reading.spacing, maxTerms)
                                  : schlumbergerApparent(model, reading.spacing, reading.potential, maxTerms);
}

QList<SurveyRow> rowsFromText(const QString& text, Array array) {
    QList<SurveyRow> rows;
    const QStringList lines = text.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty())
            continue;
        QStringList cells;
        if (line.contains(u'\t'))
            cells = line.split(u'\t');
        else if (line.contains(u';'))
            cells = line.split(u';');
        else if (line.contains(u' '))
            cells = line.split(u' ', Qt::SkipEmptyParts);
        else if (line.contains(u'.'))
            cells = line.split(u',');
        else
            cells = {line};
        for (QString& c : cells) {
            c = c.trimmed();
            if (c.size() >= 2 && c.startsWith(u'"') && c.endsWith(u'"'))
                c = c.mid(1, c.size() - 2).trimmed();
            c.replace(u'.', u',');
        }
        if (rows.isEmpty() && !parseNumber(cells.value(0)))
            continue; // a heading
        rows.append(array == Array::Wenner ? SurveyRow{cells.value(0), {}, cells.value(1)}
                                           : SurveyRow{cells.value(0), cells.value(1), cells.value(2)});
    }
    return rows;
}

QString spacingCaption(Array array) {
    return array == Array::Wenner ? u"a, м"_s : u"AB/2, м"_s;
}

ReadReadings readReadings(const Survey& survey) {
    ReadReadings out;
    const bool wenner = survey.array == Array::Wenner;
    const QString spacingName = wenner ? u"разноса a"_s : u"AB/2"_s;
    const QString valueName =
        survey.kind == ReadingKind::Resistance ? u"сопротивления R"_s : u"кажущегося сопротивления ρк"_s;
    for (int i = 0; i < survey.rows.size(); ++i) {
        const SurveyRow& row = survey.rows[i];
        if (blank(row))
            continue;
        const auto spacing = positiveCell(row.spacing, i, spacingName, out.errors);
        std::optional<double> potential = 0.0;
        if (!wenner)
            potential = positiveCell(row.potential, i, u"MN/2"_s, out.errors);
        const auto value = positiveCell(row.value, i, valueName, out.errors);
        if (!spacing || !potential || !value)
            continue;
        if (!wenner && !(*potential < *spacing)) {
            out.errors << rowName(i) + u"MN/2 = "_s + formatGeneral(*potential) + u" не меньше AB/2 = "_s +
                              formatGeneral(*spacing) +
                              u": питающие электроды должны стоять дальше приемных (l < L)."_s;
            continue;
        }
        double apparent = *value;
        if (survey.kind == ReadingKind::Resistance)
            apparent *= wenner ? wennerFactor(*spacing) : schlumbergerFactor(*spacing, *potential);
        if (!(apparent > 0) || !std::isfinite(apparent)) {
            out.errors << rowName(i) + u"кажущееся сопротивление выходит за пределы представимых чисел."_s;
            continue;
        }
        out.readings.append({i, *spacing, *potential, apparent, row.excluded});
    }
    // Two readings at one spacing are both kept; when they differ the user should know.
    for (int a = 0; a < out.readings.size(); ++a) {
        for (int b = a + 1; b < out.readings.size(); ++b) {
            const Reading& x = out.readings[a];
            const Reading& y = out.readings[b];
            if (x.spacing != y.spacing || x.potential != y.potential || x.apparent == y.apparent)
                continue;
            out.notes << u"Строки "_s + QString::number(x.row + 1) + u" и "_s + QString::number(y.row + 1) +
                             u": два измерения при одном разносе ("_s + (wenner ? u"a = "_s : u"AB/2 = "_s) +
                             formatGeneral(x.spacing) + u" м) с разными значениями ρк "_s +
                             formatGeneral(roundTo(x.apparent, 2)) + u" и "_s +
                             formatGeneral(roundTo(y.apparent, 2)) + u" Ом·м: в подборе учтены оба."_s;
        }
    }
    return out;
}

} // namespace kz::soil

#pragma once

#include "core/field/FieldSolver.h"
#include "core/field/SurfaceField.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// A field calculation as the user states it — texts with the decimal comma, as typed in the window
// or written in a batch case — and what it gives: the checks with their messages, the solution, the
// safety maxima, the messages and the calculation order. The window and the batch both go through it.
namespace kz::field {

struct FieldInputs {
    static constexpr int conductorColumns = 7; // x1, y1, z1, x2, y2, z2, d
    QList<QStringList> conductors;
    QList<ConductorGroup> groups;
    bool twoLayer = false;
    QString rho = QStringLiteral("100");
    QString rho1 = QStringLiteral("100"), rho2 = QStringLiteral("100"), h = QStringLiteral("2");
    QString current;    // А; empty: R only
    QString touchLimit; // В; empty: no verdict
    QString stepLimit;
    QString permissible; // Rдоп, Ом; empty: no verdict on R
};

// The names of the conductor columns, as messages name them.
QStringList conductorColumnNames();

struct FieldOutcome {
    QString error; // the first fault, naming the row or the field; empty: computed
    FieldSoil soil;
    QList<Conductor> conductors; // loose ones, then the groups'
    FieldSolution solution;
    std::optional<double> current, touchLimit, stepLimit, permissible;
    std::optional<bool> usable; // R <= Rдоп, when Rдоп is given
    std::optional<SafetyMaxima> maxima;
    QStringList messages; // results and verdicts
    QStringList order;    // the calculation order, line by line
    QStringList warnings;
    bool ok() const { return error.isEmpty(); }
};

FieldOutcome calculateField(const FieldInputs& inputs, const FieldOptions& options = {});

} // namespace kz::field

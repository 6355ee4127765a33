#pragma once

#include "core/field/FieldCalculation.h"

#include <memory>

// The state of the window "Заземлитель произвольной конфигурации (численный расчет)": what the user
// typed, the last outcome and the map shown. The window passes every edit here and redraws from it.
namespace kz::field {

enum class MapKind { Potential, Touch, Step };

class FieldSession {
public:
    FieldSession();

    const FieldInputs& inputs() const { return inputs_; }
    // "rho", "rho1", "rho2", "h", "current", "touchLimit", "stepLimit", "permissible" (Rдоп).
    void setText(const QString& key, const QString& text);
    QString text(const QString& key) const;
    void setTwoLayer(bool twoLayer);

    void setConductorCell(int row, int column, const QString& text);
    void addConductor();
    void removeConductor(int row);
    void addGroup(const ConductorGroup& group);
    void removeGroup(int index);
    // A parameter of a group typed in place, read and checked as a batch case's group is; the
    // group stays as it was when the text is refused. Returns the message, empty when taken.
    QString setGroupParameter(int index, const QString& key, const QString& text);
    // Shifts a group on the plan by dx, dy (texts, м); the message when one is no number.
    QString moveGroup(int index, const QString& dx, const QString& dy);
    // A copy of the group after the last one (the user then moves it).
    void copyGroup(int index);
    // A group's parameters as texts with the decimal comma, in the kind's order (key, text).
    QList<std::pair<QString, QString>> groupParameters(int index) const;
    // A group of the kind at the origin with parameters a designer starts from.
    static ConductorGroup startingGroup(const QString& kind);
    // The conductors as the plan draws them: the loose rows that read as numbers and every group's.
    QList<Conductor> drawnConductors() const;

    // Computes; with a fault current also the maxima and the map of the surface.
    void calculate();
    bool hasResult() const { return computed_ && outcome_.ok(); }
    const FieldOutcome& outcome() const { return outcome_; }
    // The result field's text: R, or empty before a calculation and after an edit.
    QString resultText() const;
    // The message line: the fault, or the results and verdicts.
    QStringList messages() const;
    // R against Rдоп after a calculation with Rдоп typed: true when usable.
    std::optional<bool> verdict() const;

    void setMapKind(MapKind kind) { mapKind_ = kind; }
    MapKind mapKind() const { return mapKind_; }
    // The map of the last calculation (with a current), nullptr otherwise.
    const FieldMap* map() const { return map_.get(); }
    const std::vector<double>* mapValues() const;
    // The permissible value of the map shown, when typed (touch and step maps).
    std::optional<double> mapLimit() const;

    static constexpr int mapNodes = 100;

private:
    void edited();

    FieldInputs inputs_;
    FieldOutcome outcome_;
    bool computed_ = false;
    MapKind mapKind_ = MapKind::Touch;
    std::shared_ptr<const FieldMap> map_;
};

} // namespace kz::field

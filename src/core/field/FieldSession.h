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

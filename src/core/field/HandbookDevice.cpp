#include "core/field/HandbookDevice.h"

#include "core/common/NumberText.h"

using namespace Qt::StringLiterals;

namespace kz::field {

void loadHandbookDevice(FieldSession& session, const FieldModel& model) {
    while (!session.inputs().groups.isEmpty())
        session.removeGroup(0);
    while (!session.inputs().conductors.isEmpty())
        session.removeConductor(0);
    for (const Conductor& c : model.device.conductors) {
        session.addConductor();
        const int row = int(session.inputs().conductors.size()) - 1;
        const double cells[] = {c.a.x, c.a.y, c.a.z, c.b.x, c.b.y, c.b.z, 2 * c.radius};
        for (int column = 0; column < FieldInputs::conductorColumns; ++column)
            session.setConductorCell(row, column, formatGeneral(cells[column]));
    }
    for (const ConductorGroup& g : model.device.groups)
        session.addGroup(g);
    const FieldSoil& soil = model.soil;
    session.setTwoLayer(soil.isTwoLayer());
    if (soil.isTwoLayer()) {
        session.setText(u"rho1"_s, formatGeneral(soil.rho1));
        session.setText(u"rho2"_s, formatGeneral(soil.rho2));
        session.setText(u"h"_s, formatGeneral(soil.h));
    } else {
        session.setText(u"rho"_s, formatGeneral(soil.rho1));
    }
}

} // namespace kz::field

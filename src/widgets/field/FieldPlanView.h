#pragma once

#include "core/field/FieldSession.h"

#include <QWidget>

namespace kz {

// The plan of the device (strips as lines, rods as dots, the outline's dimensions) and, after a
// calculation with a fault current, the colour map of the session's map kind under it: contour
// lines, a legend, the maxima marked and the area beyond the permissible value hatched.
class FieldPlanView : public QWidget {
    Q_OBJECT
public:
    explicit FieldPlanView(const field::FieldSession& session, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {520, 480}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    const field::FieldSession& session_;
};

} // namespace kz

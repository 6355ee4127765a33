#include "widgets/field/FieldPlanView.h"

#include "report/FieldReport.h"

#include <QPainter>

using namespace Qt::StringLiterals;

namespace kz {

FieldPlanView::FieldPlanView(const field::FieldSession& session, QWidget* parent)
    : QWidget(parent), session_(session) {
    setObjectName(u"FieldPlan"_s);
    setMinimumSize(360, 320);
    setAutoFillBackground(true);
}

void FieldPlanView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    std::optional<field::SafetyMaxima> maxima;
    if (session_.hasResult())
        maxima = session_.outcome().maxima;
    paintFieldPlan(p, rect(),
                   {session_.drawnConductors(), session_.map(), session_.mapValues(), session_.mapKind(),
                    session_.mapLimit(), maxima});
}

} // namespace kz

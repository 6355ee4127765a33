#include "core/session/FieldCheck.h"

#include "core/common/NumberText.h"
#include "core/field/ConductorGroups.h"
#include "core/field/FieldSolver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QThreadPool>
#include <cmath>

using namespace Qt::StringLiterals;

namespace kz {

namespace {

// "1 элемент", "3 элемента", "12 элементов".
QString elementsText(int n) {
    const int last = n % 10, lastTwo = n % 100;
    const QString word = lastTwo >= 11 && lastTwo <= 14 ? u"элементов"_s
                         : last == 1                    ? u"элемент"_s
                         : last >= 2 && last <= 4       ? u"элемента"_s
                                                        : u"элементов"_s;
    return QString::number(n) + u' ' + word;
}

} // namespace

FieldCheckResult runFieldCheck(const Calculator& calculator, const CalcInputs& in,
                               std::optional<double> handbookR) {
    FieldCheckResult out;
    const auto model = calculator.fieldModel(in);
    if (!model)
        return out;
    out.applies = true;
    if (const auto error = field::checkDevice(model->device)) {
        out.failure = *error;
        return out;
    }
    QElapsedTimer clock;
    clock.start();
    const field::FieldSolution solution = field::solveField(field::expandDevice(model->device), model->soil);
    out.milliseconds = clock.nsecsElapsed() / 1e6;
    if (!solution.ok()) {
        out.failure = solution.failure;
        return out;
    }
    out.r = solution.R;
    out.elements = solution.elementCount;
    out.change = solution.change;
    if (handbookR && *handbookR > 0)
        out.deviation = (solution.R - *handbookR) / *handbookR * 100;
    return out;
}

FieldCheckResult runFieldCheck(const CalculatorSession& session) {
    const auto handbookR = parseNumber(session.result());
    return runFieldCheck(session.calculator(), session.values(),
                         handbookR ? std::optional<double>(double(*handbookR)) : std::nullopt);
}

QString fieldResistanceText(double r) {
    if (!(r > 0) || !std::isfinite(r))
        return formatGeneral(r);
    // Three significant digits: the engine converges to 0,5 %.
    const int decimals = std::max(0, 2 - int(std::floor(std::log10(r))));
    return formatGeneral(roundTo(r, decimals));
}

QString fieldDeviationText(double deviation) {
    return formatGeneral(roundTo(deviation, 1));
}

QString fieldCheckText(const FieldCheckResult& result) {
    if (!result.applies)
        return u"Численный расчет к этому заземлителю не применяется: он не состоит из стержней и полос."_s;
    if (!result.failure.isEmpty())
        return u"Численный расчет невозможен: "_s + result.failure;
    QString text = u"Численный расчет: "_s + fieldResistanceText(result.r) + u" Ом"_s;
    if (result.deviation) {
        const double d = roundTo(*result.deviation, 1);
        if (d == 0)
            text += u" (совпадает с расчетом по формуле)"_s;
        else
            text += u" (на "_s + formatGeneral(std::abs(d)) + (d < 0 ? u" % меньше"_s : u" % больше"_s) +
                    u", чем по формуле)"_s;
    }
    return text + u", "_s + elementsText(result.elements) + u'.';
}

std::optional<QString> fieldCheckWarning(const FieldCheckResult& result) {
    if (!result.ok() || !result.deviation)
        return std::nullopt;
    const double d = roundTo(*result.deviation, 1);
    if (d >= fieldSpreadBelow && d <= fieldSpreadAbove)
        return std::nullopt;
    return u"Численный расчет отличается от расчета по формуле на "_s + (d > 0 ? u"+"_s : QString()) +
           fieldDeviationText(d) +
           u" %, больше обычного разброса справочных формул (−6 … +15 %): "_s
           u"условия применения формулы стоит проверить."_s;
}

QJsonObject fieldCheckJson(const FieldCheckResult& result) {
    if (!result.applies)
        return {{u"applies"_s, false}};
    if (!result.failure.isEmpty())
        return {{u"failure"_s, result.failure}};
    QJsonObject o{{u"R"_s, fieldResistanceText(result.r)}, {u"elements"_s, result.elements}};
    if (result.deviation)
        o.insert(u"deviation"_s, fieldDeviationText(*result.deviation));
    return o;
}

FieldCheckRunner::FieldCheckRunner(QObject* parent) : QObject(parent) {
    qRegisterMetaType<FieldCheckResult>();
}

FieldCheckRunner::~FieldCheckRunner() {
    invalidate();
    wait();
}

void FieldCheckRunner::start(const Calculator& calculator, const CalcInputs& in,
                             std::optional<double> handbookR) {
    const int generation = ++generation_;
    ++running_;
    // The copy owns its texts; a selection run's values are never checked.
    CalcInputs copy = in;
    copy.run = nullptr;
    QThreadPool::globalInstance()->start([this, &calculator, copy, handbookR, generation] {
        const FieldCheckResult result = runFieldCheck(calculator, copy, handbookR);
        QMetaObject::invokeMethod(
            this,
            [this, result, generation] {
                --running_;
                if (generation == generation_)
                    emit finished(result);
            },
            Qt::QueuedConnection);
    });
}

void FieldCheckRunner::invalidate() {
    ++generation_;
}

void FieldCheckRunner::wait() {
    while (running_ > 0) {
        QThreadPool::globalInstance()->waitForDone(50);
        QCoreApplication::sendPostedEvents(this);
    }
}

} // namespace kz

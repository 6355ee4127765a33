#pragma once

#include "core/model/Calculator.h"
#include "core/session/CalculatorSession.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <atomic>
#include <optional>

// The field check of a handbook result: the calculator's device, described as conductors from its
// own inputs, solved by the field engine in the same soil, and how far the formula lies from it.
namespace kz {

struct FieldCheckResult {
    bool applies = false; // the calculator's device is made of wires
    QString failure;      // why there is no field result (the device, the engine)
    double r = 0;         // the field solution's resistance, Ом
    int elements = 0;
    double change = 0; // R's relative change at the last refinement
    double milliseconds = 0;
    // Per cent of the handbook R: (field − formula)/formula·100; none without a handbook R.
    std::optional<double> deviation;

    bool ok() const { return applies && failure.isEmpty(); }
};

// The usual spread between handbook formulas: a deviation outside it is said in the message line.
constexpr double fieldSpreadBelow = -6;
constexpr double fieldSpreadAbove = 15;

// Solves the calculator's device for these inputs; handbookR is the formula's result shown beside it.
FieldCheckResult runFieldCheck(const Calculator& calculator, const CalcInputs& in,
                               std::optional<double> handbookR);

// The same for the inputs a session holds and the result it shows.
FieldCheckResult runFieldCheck(const CalculatorSession& session);

// The result's text: "Численный расчет: 21,3 Ом (на 2,3 % меньше, чем по формуле), 120 элементов.",
// or why there is none.
QString fieldCheckText(const FieldCheckResult& result);
// The message-line warning when the deviation leaves the usual spread; nullopt within it.
std::optional<QString> fieldCheckWarning(const FieldCheckResult& result);
// What the batch adds to a case: {"R": "21,3", "deviation": "-2,3", "elements": 120}, or
// {"failure": …} and {"applies": false} where there is no field result.
QJsonObject fieldCheckJson(const FieldCheckResult& result);
// R with three significant digits and the deviation with one decimal, as the texts show them.
QString fieldResistanceText(double r);
QString fieldDeviationText(double deviation);

// Runs checks away from the thread that asks, so that typing is never held up. Every request and
// every invalidation (a new handbook result) takes a new generation; a result arrives only when no
// newer request or invalidation came after the one it answers, so a stale field result is never
// shown beside a new handbook result.
class FieldCheckRunner : public QObject {
    Q_OBJECT
public:
    explicit FieldCheckRunner(QObject* parent = nullptr);
    ~FieldCheckRunner() override;

    // Starts a check of a copy of the inputs (their tables must outlive it).
    void start(const Calculator& calculator, const CalcInputs& in, std::optional<double> handbookR);
    // The inputs changed: whatever is running answers nothing any more.
    void invalidate();
    bool running() const { return running_ > 0; }
    // Waits for the checks started so far (tests, closing).
    void wait();

signals:
    void finished(const kz::FieldCheckResult& result);

private:
    std::atomic<int> generation_{0};
    int running_ = 0;
};

} // namespace kz

Q_DECLARE_METATYPE(kz::FieldCheckResult)

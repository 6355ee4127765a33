#pragma once

#include "core/session/FieldCheck.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

class QCheckBox;
class QLabel;
class QToolButton;
class QWidget;

namespace kz {

class CalculatorSession;

// The field check beside a calculator window's result: the toolbar's button runs it, the check box
// (remembered between sessions) runs it after every calculation while one takes under 50 ms. It
// runs away from the window's thread; a result answers only the calculation it was asked for, and
// any newer calculation or an emptied result takes it off the window.
class FieldCheckView : public QObject {
    Q_OBJECT
public:
    // The label and the check box are made in parent; the button is the toolbar's.
    FieldCheckView(const CalculatorSession& session, QToolButton* button, QWidget* parent);

    QLabel* label() const { return label_; }
    QCheckBox* automatic() const { return automatic_; }
    QToolButton* openButton() const { return open_; }

    // The window redrew its result: calculation counts the evaluations so far.
    void sync(int calculation);
    // Runs the check of the result shown now.
    void run();
    // The line the calculation order and the report add while the result shown is checked.
    QStringList orderLines() const;
    // The warning for the message line, while the result shown is checked and lies outside the spread.
    std::optional<QString> warning() const;
    // Opens the field solution's window on the same device and soil; nullptr where the device is
    // no set of wires or the inputs do not describe one.
    QWidget* openAsFieldModel();
    // Waits for a check that is running (tests, closing).
    void wait() { runner_.wait(); }

    // A check takes longer than this: it no longer runs after every calculation.
    static constexpr double automaticLimitMs = 50;

signals:
    // A check's result is shown: the order and the message line take it.
    void shown();

private:
    void finished(const FieldCheckResult& result);
    void clear();
    void rememberAutomatic(bool on);

    const CalculatorSession& session_;
    QToolButton* button_;
    QLabel* label_;
    QCheckBox* automatic_;
    QToolButton* open_;
    FieldCheckRunner runner_;
    int calculation_ = -1;                   // the evaluation the window shows
    int asked_ = -1;                         // the one a running check answers
    std::optional<FieldCheckResult> result_; // of calculation_
    double lastMs_ = 0; // the last check's time: above the limit, no more automatic checks
    bool automaticOn_ = false;
};

} // namespace kz

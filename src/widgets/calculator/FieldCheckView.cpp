#include "widgets/calculator/FieldCheckView.h"

#include "core/common/NumberText.h"
#include "core/common/Paths.h"
#include "core/field/HandbookDevice.h"
#include "core/session/CalculatorSession.h"
#include "widgets/calculator/CalculatorWindow.h"
#include "widgets/field/FieldWindow.h"

#include <QCheckBox>
#include <QLabel>
#include <QSettings>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace kz {

namespace {

const QString automaticKey = u"fieldCheck/automatic"_s;

// Kept beside the tables: a copied program folder takes it along, a test's folder keeps its own.
QSettings settings() {
    return QSettings(dataDir() + u"/kelvorzu2.ini"_s, QSettings::IniFormat);
}

} // namespace

FieldCheckView::FieldCheckView(const CalculatorSession& session, QToolButton* button, QWidget* parent)
    : QObject(parent), session_(session), button_(button) {
    label_ = new QLabel(parent);
    label_->setObjectName(u"lblFieldCheck"_s);
    label_->setWordWrap(true);
    automatic_ = new QCheckBox(u"Численный расчет при каждом изменении (если он быстрее 50 мс)"_s, parent);
    automatic_->setObjectName(u"chkFieldCheck"_s);
    automatic_->setFocusPolicy(Qt::NoFocus);
    automaticOn_ = settings().value(automaticKey, false).toBool();
    automatic_->setChecked(automaticOn_);
    connect(automatic_, &QCheckBox::toggled, this, &FieldCheckView::rememberAutomatic);
    open_ = new QToolButton(parent);
    open_->setObjectName(u"btnFieldModel"_s);
    open_->setText(u"Открыть как модель поля..."_s);
    open_->setToolTip(u"Открыть заземлитель с его грунтом в окне численного расчета, чтобы дополнить его"_s);
    open_->setFocusPolicy(Qt::NoFocus);
    open_->setEnabled(false);
    connect(open_, &QToolButton::clicked, this, &FieldCheckView::openAsFieldModel);
    connect(button_, &QToolButton::clicked, this, &FieldCheckView::run);
    connect(&runner_, &FieldCheckRunner::finished, this, &FieldCheckView::finished);
    button_->setEnabled(false);
}

void FieldCheckView::rememberAutomatic(bool on) {
    automaticOn_ = on;
    settings().setValue(automaticKey, on);
    if (on)
        lastMs_ = 0;
    sync(calculation_);
}

void FieldCheckView::sync(int calculation) {
    // A calculator without a wire model answers so at once: the check says it does not apply.
    const bool shown = session_.hasResult();
    button_->setEnabled(shown && !runner_.running());
    open_->setEnabled(shown && session_.calculator().fieldModel(session_.values()).has_value());
    if (calculation != calculation_ || !shown) {
        runner_.invalidate();
        asked_ = -1;
        clear();
        calculation_ = calculation;
    }
    if (shown && automaticOn_ && lastMs_ < automaticLimitMs && asked_ != calculation_ && !result_)
        run();
}

void FieldCheckView::run() {
    if (!session_.hasResult())
        return;
    const auto handbookR = parseNumber(session_.result());
    asked_ = calculation_;
    label_->setText(u"Численный расчет…"_s);
    button_->setEnabled(false);
    runner_.start(session_.calculator(), session_.values(),
                  handbookR ? std::optional<double>(double(*handbookR)) : std::nullopt);
}

QWidget* FieldCheckView::openAsFieldModel() {
    const auto model = session_.calculator().fieldModel(session_.values());
    if (!model)
        return nullptr;
    auto* window = new FieldWindow(sharedWindowOwner(label_->window()));
    window->setAttribute(Qt::WA_DeleteOnClose);
    field::loadHandbookDevice(window->session(), *model);
    window->showSession();
    window->show();
    return window;
}

void FieldCheckView::finished(const FieldCheckResult& result) {
    button_->setEnabled(session_.hasResult());
    if (asked_ != calculation_)
        return;
    asked_ = -1;
    lastMs_ = result.milliseconds;
    result_ = result;
    QString text = fieldCheckText(result);
    if (automaticOn_ && lastMs_ >= automaticLimitMs)
        text += u" Расчет занял "_s + formatGeneral(roundTo(lastMs_, 0)) +
                u" мс: при каждом изменении он не выполняется, запускайте его кнопкой."_s;
    label_->setText(text);
    emit shown();
}

void FieldCheckView::clear() {
    result_.reset();
    label_->clear();
}

QStringList FieldCheckView::orderLines() const {
    if (!result_ || !result_->applies)
        return {};
    return {fieldCheckText(*result_)};
}

std::optional<QString> FieldCheckView::warning() const {
    return result_ ? fieldCheckWarning(*result_) : std::nullopt;
}

} // namespace kz

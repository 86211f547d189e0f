// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/spin_edit.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QLocale>

#include <algorithm>

#include "text/number_format.h"
#include "viewer/spin_text.h"

namespace cie {

SpinEdit::SpinEdit(SpinRange range, QWidget* parent) : QAbstractSpinBox(parent), range_(range) {
    lineEdit()->setText(QString::number(range.Start));
    // Connected after the start value is in, so that giving it is no change.
    connect(lineEdit(), &QLineEdit::textChanged, this, [this](const QString& text) {
        update();  // the buttons' enabled state follows the value
        // "-", "+" or "" would read as the minimum: a text that is not a
        // number yet runs nothing until it is one.
        const std::string typed = text.toStdString();
        const bool number = centres_.empty()
                                ? SpinTextNumber(typed).has_value()
                                : SpinTextDegrees(typed, QLocale().decimalPoint().toStdString()).has_value();
        if (number) emit Changed();
    });
}

int SpinEdit::Value() const {
    const std::string text = lineEdit()->text().toStdString();
    if (centres_.empty()) return SpinTextValue(text, range_.Minimum);
    return CentreIndexOfText(text, QLocale().decimalPoint().toStdString(), centres_);
}

QString SpinEdit::TextOf(int value) const {
    if (centres_.empty()) return QString::number(value);
    const auto last = static_cast<int>(centres_.size()) - 1;
    return QString::fromStdString(DegreesText(centres_[static_cast<std::size_t>(std::clamp(value, 0, last))]));
}

void SpinEdit::SetCentres(std::vector<double> centres) {
    const int value = Value();
    centres_ = std::move(centres);
    lineEdit()->setText(TextOf(value));
}

void SpinEdit::SetRange(SpinRange range) {
    range_ = range;
    update();  // the buttons' enabled state follows the range
    emit RangeChanged();
}

void SpinEdit::stepBy(int steps) {
    const int stepped = SteppedSpinValue(Value(), steps, range_);
    const QString text = TextOf(stepped);
    if (text != lineEdit()->text()) lineEdit()->setText(text);
    selectAll();  // as a stock spin box does, so typing replaces the stepped value
}

QValidator::State SpinEdit::validate(QString& input, int&) const {
    const std::string separator = QLocale().decimalPoint().toStdString();
    return IsSpinTypingText(input.toStdString(), separator) ? QValidator::Acceptable : QValidator::Invalid;
}

void SpinEdit::fixup(QString& input) const {
    if (!centres_.empty()) {
        if (const auto centre =
                CorrectedCentreText(input.toStdString(), QLocale().decimalPoint().toStdString(), centres_))
            input = QString::fromStdString(*centre);
        return;
    }
    if (const auto bound = CorrectedSpinValue(SpinTextValue(input.toStdString(), range_.Minimum), range_))
        input = QString::number(*bound);
}

QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const {
    if (isReadOnly()) return StepNone;
    const int value = Value();
    StepEnabled enabled = StepNone;
    // A step is offered when it would change the value.
    if (SteppedSpinValue(value, +1, range_) != value) enabled |= StepUpEnabled;
    if (SteppedSpinValue(value, -1, range_) != value) enabled |= StepDownEnabled;
    return enabled;
}

void SpinEdit::focusOutEvent(QFocusEvent* event) {
    // Only leaving for another control corrects the value: switching to
    // another window or opening the edit field's context menu does not.
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
        QString text = lineEdit()->text();
        fixup(text);
        if (text != lineEdit()->text()) lineEdit()->setText(text);
    }
    QAbstractSpinBox::focusOutEvent(event);
}

void SpinEdit::SetValue(int value) { lineEdit()->setText(TextOf(value)); }

}  // namespace cie

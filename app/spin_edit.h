// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A whole-number edit field with up and down buttons whose edit text is the
// only truth: the value is what the text reads as (viewer/spin_text.h), the
// user may type values outside the range, and Changed() fires on every
// change of the text to a whole number. A stock QSpinBox keeps a clamped copy of the value and
// rewrites the text from it, which would hide typed values and skip events.
#include <QAbstractSpinBox>

#include <vector>

#include "viewer/spin_controls.h"

namespace cie {

class SpinEdit : public QAbstractSpinBox {
    Q_OBJECT
    // What assistive tools read of a spin box (Qt's accessible spin box
    // asks for these properties; without them every field reports 0).
    Q_PROPERTY(int value READ Value NOTIFY Changed)
    Q_PROPERTY(int minimum READ Minimum NOTIFY RangeChanged)
    Q_PROPERTY(int maximum READ Maximum NOTIFY RangeChanged)
public:
    // Shows range.Start; giving it fires no Changed().
    SpinEdit(SpinRange range, QWidget* parent);

    // The text's whole number; empty or malformed text reads as the minimum.
    int Value() const;
    SpinRange Range() const { return range_; }
    int Minimum() const { return range_.Minimum; }
    int Maximum() const { return range_.Maximum; }
    // Writes the value as the text, as typing it would (Changed() fires).
    void SetValue(int value);
    // Another range (a data set of other years); the text stays as it is.
    void SetRange(SpinRange range);
    // A latitude or longitude field on a grid of its own: the value is the
    // index of a centre (ascending), the text that centre's degrees, and a
    // typed text names the nearest centre (viewer/spin_text.h). Empty: a
    // whole-number field again. The text is rewritten as the value's.
    void SetCentres(std::vector<double> centres);

    // One step of 1 whatever `steps` is (Ctrl and the wheel's speed do not
    // multiply it), held within the range.
    void stepBy(int steps) override;
    // Digits, "+", "-" and the decimal separator; the range is not checked.
    QValidator::State validate(QString& input, int& pos) const override;
    // A value outside the range becomes the nearer bound; any other text,
    // malformed ones included, stays as it is.
    void fixup(QString& input) const override;

signals:
    // Each key typed, each step, the correction on losing the focus, that
    // leaves a whole number in the text ("-", "+", "" and "1." do not).
    void Changed();
    void RangeChanged();

protected:
    StepEnabled stepEnabled() const override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString TextOf(int value) const;

    SpinRange range_;
    std::vector<double> centres_;
};

}  // namespace cie

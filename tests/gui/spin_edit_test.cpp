// SPDX-License-Identifier: GPL-3.0-or-later
// The spin control on its own: what typing, stepping and leaving do to its
// text, and when it reports a change.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "app/spin_edit.h"

namespace cie {
namespace {

struct Field {
    QWidget Window;
    SpinEdit* Box;
    QLineEdit* Other;  // somewhere for the focus to go
    explicit Field(Spin which) {
        Box = new SpinEdit(RangeOf(which), &Window);
        Other = new QLineEdit(&Window);
        Other->move(0, 40);
        Window.show();
        Window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&Window));
        Box->setFocus(Qt::TabFocusReason);
    }
    QString Text() const { return Box->text(); }
    QLineEdit* Edit() const { return Box->findChild<QLineEdit*>(); }
    void Type(const char* keys) const {
        Box->selectAll();
        QTest::keyClicks(Box, QString::fromLatin1(keys));
    }
    void Leave() const { Other->setFocus(Qt::TabFocusReason); }
};

TEST(SpinEdit, TypingIsNotHeldToTheRangeAndEveryNumberTypedIsAChange) {
    struct Case {
        cie::Spin Spin;
        const char* Keys;
        const char* Text;
        int Value;
        int Changes;  // texts that are numbers; a refused key changes nothing
    };
    const Case cases[] = {
        {Spin::StartDay, "99", "99", 99, 2},  {Spin::Longitude, "40", "40", 40, 2},
        {Spin::Longitude, "-5", "-5", -5, 1},  // a lone "-" is no number yet
        {Spin::Latitude, "+7", "+7", 7, 1},    // nor a lone "+"
        {Spin::Longitude, "-", "-", -25, 0},   // reads as the minimum, runs nothing
        {Spin::StartDay, "1.5", "1.5", 1, 1},  // the decimal separator may be typed; malformed reads as minimum
        {Spin::Latitude, "4a", "4", 4, 1},     // letters are refused
        {Spin::Longitude, "x 3", "3", 3, 1},   // so are blanks
    };
    for (const Case& c : cases) {
        Field field(c.Spin);
        QSignalSpy changes(field.Box, &SpinEdit::Changed);
        field.Type(c.Keys);
        EXPECT_EQ(field.Text(), c.Text) << c.Keys;
        EXPECT_EQ(field.Box->Value(), c.Value) << c.Keys;
        EXPECT_EQ(changes.count(), c.Changes) << c.Keys;
    }
}

TEST(SpinEdit, EmptyTextReadsAsTheMinimumAndStaysEmptyOnLeaving) {
    Field field(Spin::Latitude);
    field.Edit()->clear();
    EXPECT_EQ(field.Box->Value(), 31);
    field.Leave();
    EXPECT_EQ(field.Text(), "");
}

TEST(SpinEdit, LeavingSetsAValueOutsideTheRangeToTheNearerBound) {
    struct Case {
        cie::Spin Spin;
        const char* Keys;
        const char* After;
    };
    const Case cases[] = {
        {Spin::StartDay, "99", "31"}, {Spin::Longitude, "-99", "-25"},
        {Spin::Latitude, "4", "31"},  {Spin::Longitude, "+5", "+5"},  // inside the range: left as typed
        {Spin::StartDay, "0", "1"},
    };
    for (const Case& c : cases) {
        Field field(c.Spin);
        field.Type(c.Keys);
        QSignalSpy changes(field.Box, &SpinEdit::Changed);
        field.Leave();
        EXPECT_EQ(field.Text(), c.After) << c.Keys;
        EXPECT_EQ(changes.count(), std::string(c.Keys) == c.After ? 0 : 1) << c.Keys;
    }
}

TEST(SpinEdit, SwitchingWindowsLeavesTheTypedValue) {
    Field field(Spin::StartDay);
    field.Type("99");
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(field.Box, &away);
    EXPECT_EQ(field.Text(), "99");
}

TEST(SpinEdit, KeysAndButtonsStepByOneWithinTheRange) {
    struct Case {
        const char* Start;
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        const char* After;
    };
    const Case cases[] = {
        {"5", Qt::Key_Up, Qt::NoModifier, "6"},      {"5", Qt::Key_Down, Qt::NoModifier, "4"},
        {"5", Qt::Key_Up, Qt::ControlModifier, "6"},  // no step of 10
        {"5", Qt::Key_PageUp, Qt::NoModifier, "6"},  {"31", Qt::Key_Up, Qt::NoModifier, "31"},
        {"1", Qt::Key_Down, Qt::NoModifier, "1"},    {"99", Qt::Key_Down, Qt::NoModifier, "31"},
        {"", Qt::Key_Up, Qt::NoModifier, "2"},  // empty is the minimum
    };
    for (const Case& c : cases) {
        Field field(Spin::StartDay);
        field.Edit()->setText(QString::fromLatin1(c.Start));
        QTest::keyClick(field.Box, c.Key, c.Modifiers);
        EXPECT_EQ(field.Text(), c.After) << c.Start << " key " << c.Key;
    }

    // The buttons step through the same stepBy as the keys.
    Field field(Spin::StartMonth);
    QSignalSpy changes(field.Box, &SpinEdit::Changed);
    field.Box->stepUp();
    field.Box->stepUp();
    field.Box->stepDown();
    EXPECT_EQ(field.Text(), "2");
    EXPECT_EQ(changes.count(), 3);
}

}  // namespace
}  // namespace cie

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
    QWidget window;
    SpinEdit* spin;
    QLineEdit* other;  // somewhere for the focus to go
    explicit Field(Spin which) {
        spin = new SpinEdit(RangeOf(which), &window);
        other = new QLineEdit(&window);
        other->move(0, 40);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        spin->setFocus(Qt::TabFocusReason);
    }
    QString Text() const { return spin->text(); }
    QLineEdit* Edit() const { return spin->findChild<QLineEdit*>(); }
    void Type(const char* keys) const {
        spin->selectAll();
        QTest::keyClicks(spin, QString::fromLatin1(keys));
    }
    void Leave() const { other->setFocus(Qt::TabFocusReason); }
};

TEST(SpinEdit, TypingIsNotHeldToTheRangeAndEveryNumberTypedIsAChange) {
    struct Case {
        Spin spin;
        const char* keys;
        const char* text;
        int value;
        int changes;  // texts that are numbers; a refused key changes nothing
    };
    const Case cases[] = {
        {Spin::StartDay, "99", "99", 99, 2},
        {Spin::Longitude, "40", "40", 40, 2},
        {Spin::Longitude, "-5", "-5", -5, 1},   // a lone "-" is no number yet
        {Spin::Latitude, "+7", "+7", 7, 1},     // nor a lone "+"
        {Spin::Longitude, "-", "-", -25, 0},    // reads as the minimum, runs nothing
        {Spin::StartDay, "1.5", "1.5", 1, 1},  // the decimal separator may be typed; malformed reads as minimum
        {Spin::Latitude, "4a", "4", 4, 1},       // letters are refused
        {Spin::Longitude, "x 3", "3", 3, 1},      // so are blanks
    };
    for (const Case& c : cases) {
        Field field(c.spin);
        QSignalSpy changes(field.spin, &SpinEdit::Changed);
        field.Type(c.keys);
        EXPECT_EQ(field.Text(), c.text) << c.keys;
        EXPECT_EQ(field.spin->Value(), c.value) << c.keys;
        EXPECT_EQ(changes.count(), c.changes) << c.keys;
    }
}

TEST(SpinEdit, EmptyTextReadsAsTheMinimumAndStaysEmptyOnLeaving) {
    Field field(Spin::Latitude);
    field.Edit()->clear();
    EXPECT_EQ(field.spin->Value(), 31);
    field.Leave();
    EXPECT_EQ(field.Text(), "");
}

TEST(SpinEdit, LeavingSetsAValueOutsideTheRangeToTheNearerBound) {
    struct Case {
        Spin spin;
        const char* keys;
        const char* after;
    };
    const Case cases[] = {
        {Spin::StartDay, "99", "31"}, {Spin::Longitude, "-99", "-25"}, {Spin::Latitude, "4", "31"},
        {Spin::Longitude, "+5", "+5"},  // inside the range: left as typed
        {Spin::StartDay, "0", "1"},
    };
    for (const Case& c : cases) {
        Field field(c.spin);
        field.Type(c.keys);
        QSignalSpy changes(field.spin, &SpinEdit::Changed);
        field.Leave();
        EXPECT_EQ(field.Text(), c.after) << c.keys;
        EXPECT_EQ(changes.count(), std::string(c.keys) == c.after ? 0 : 1) << c.keys;
    }
}

TEST(SpinEdit, SwitchingWindowsLeavesTheTypedValue) {
    Field field(Spin::StartDay);
    field.Type("99");
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(field.spin, &away);
    EXPECT_EQ(field.Text(), "99");
}

TEST(SpinEdit, KeysAndButtonsStepByOneWithinTheRange) {
    struct Case {
        const char* start;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* after;
    };
    const Case cases[] = {
        {"5", Qt::Key_Up, Qt::NoModifier, "6"},
        {"5", Qt::Key_Down, Qt::NoModifier, "4"},
        {"5", Qt::Key_Up, Qt::ControlModifier, "6"},  // no step of 10
        {"5", Qt::Key_PageUp, Qt::NoModifier, "6"},
        {"31", Qt::Key_Up, Qt::NoModifier, "31"},
        {"1", Qt::Key_Down, Qt::NoModifier, "1"},
        {"99", Qt::Key_Down, Qt::NoModifier, "31"},
        {"", Qt::Key_Up, Qt::NoModifier, "2"},  // empty is the minimum
    };
    for (const Case& c : cases) {
        Field field(Spin::StartDay);
        field.Edit()->setText(QString::fromLatin1(c.start));
        QTest::keyClick(field.spin, c.key, c.modifiers);
        EXPECT_EQ(field.Text(), c.after) << c.start << " key " << c.key;
    }

    // The buttons step through the same stepBy as the keys.
    Field field(Spin::StartMonth);
    QSignalSpy changes(field.spin, &SpinEdit::Changed);
    field.spin->stepUp();
    field.spin->stepUp();
    field.spin->stepDown();
    EXPECT_EQ(field.Text(), "2");
    EXPECT_EQ(changes.count(), 3);
}

}  // namespace
}  // namespace cie

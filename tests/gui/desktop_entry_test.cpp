// SPDX-License-Identifier: GPL-3.0-or-later
// A desktop entry's Exec line becomes a program and an argument list, by
// the Desktop Entry rules; the file's name is always one argument.
#include "app/desktop_entry.h"

#include <gtest/gtest.h>

namespace cie {
namespace {

// Feeds whole desktop-entry texts to DesktopEntryCall and compares the program and argument list
// it returns, or checks that it returns nothing. Entry wraps one Exec value in an otherwise valid
// application entry, so most cases differ from a working entry in one point. The file name holds
// blanks, a semicolon and $(x): a name split at its blanks would show up as extra arguments. The
// URL is the same path with its blanks percent-encoded.
const QString kFile = QStringLiteral("/tmp/a b; rm -rf ~ $(x).csv");
const QString kUrl = QStringLiteral("file:///tmp/a%20b;%20rm%20-rf%20~%20$(x).csv");

// exec goes in unescaped, so a case spells it as it stands in the file; more has to be whole
// lines, since it follows Exec in the same group.
QString Entry(const QString& exec, const QString& more = {}) {
    return "[Desktop Entry]\nType=Application\nName=Editor\nExec=" + exec + "\n" + more;
}

TEST(DesktopEntryCall, ExecBecomesAProgramAndArguments) {
    struct Case {
        const char* Rule;
        QString Exec;
        QString Program;
        QStringList Arguments;
    };
    const Case cases[] = {
        {"%F gives the path", "gedit %F", "gedit", {kFile}},
        {"%U gives the file URL", "gnome-text-editor %U", "gnome-text-editor", {kUrl}},
        {"%u after an option", "kate -b %u", "kate", {"-b", kUrl}},
        {"no file code: the path comes last", "mousepad --new", "mousepad", {"--new", kFile}},
        {"%f within a word", "ed --file=%f", "ed", {"--file=" + kFile}},
        {"a quoted program with blanks", "\"/opt/my editor/ed\" %f", "/opt/my editor/ed", {kFile}},
        {"%% is a percent sign", "ed 100%% %f", "ed", {"100%", kFile}},
        {"%i %c %k are dropped", "ed %i %c %k %f", "ed", {kFile}},
        {"deprecated codes are dropped", "ed %d %m %f", "ed", {kFile}},
        {"a backslash escapes a quote inside quotes", "ed \"say \\\"hi\\\"\" %f", "ed", {"say \"hi\"", kFile}},
        {"tabs and runs of blanks separate", "ed\t  -x   %f", "ed", {"-x", kFile}},
    };
    for (const Case& c : cases) {
        const auto call = DesktopEntryCall(Entry(c.Exec), kFile);
        // Ends the test at the first case without a call, since the next lines dereference it.
        ASSERT_TRUE(call) << c.Rule;
        EXPECT_EQ(call->Program, c.Program) << c.Rule;
        EXPECT_EQ(call->Arguments, c.Arguments) << c.Rule;
    }
}

TEST(DesktopEntryCall, EntriesThatBreakTheRulesStartNothing) {
    struct Case {
        const char* Rule;
        QString Entry;
    };
    // Entry(...) is the function above: the member of that name hides it only inside Case. %F must
    // be a word of its own, while %f within a word is accepted.
    const Case cases[] = {
        {"a code inside quotes", Entry("sh -c \"cat %f\"")},
        {"%F within a longer word", Entry("ed --files=%F")},
        {"an unknown code", Entry("ed %z")},
        {"a lone % at the end", Entry("ed %")},
        {"an open quote", Entry("ed \"unterminated %f")},
        {"an empty Exec", Entry("")},
        {"only codes", Entry("%f")},
        {"a terminal program", Entry("vim %F", "Terminal=true\n")},
        {"not an application", "[Desktop Entry]\nType=Link\nExec=ed %f\n"},
        {"Exec in another group", "[Desktop Entry]\nType=Application\n[Desktop Action new]\nExec=ed %f\n"},
        {"no group", "Type=Application\nExec=ed %f\n"},
    };
    for (const Case& c : cases) EXPECT_FALSE(DesktopEntryCall(c.Entry, kFile)) << c.Rule;
}

TEST(DesktopEntryCall, ReadsOnlyItsGroupAndUnescapesValues) {
    // The localized Exec stands before the right one and the other group's after it, so taking
    // simply the first or the last would give falsch or other.
    const QString entry =
        "# comment\n[Desktop Entry]\nName=Editor\nExec[de]=falsch %f\nExec=my\\sed %f\nType=Application\n"
        "[Desktop Action window]\nExec=other %f\n";
    const auto call = DesktopEntryCall(entry, kFile);
    ASSERT_TRUE(call);
    // \s is a blank, which then separates words as any blank does.
    EXPECT_EQ(call->Program, "my");
    EXPECT_EQ(call->Arguments, (QStringList{"ed", kFile}));
}

}  // namespace
}  // namespace cie

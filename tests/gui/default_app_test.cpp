// SPDX-License-Identifier: GPL-3.0-or-later
// The default application for a file's type as GIO finds and starts it, in
// a desktop of the test's own (XDG folders under a scratch folder): the
// user's mimeapps.list decides, an entry whose TryExec program is missing
// or that is Hidden is no default, and the file reaches the program as one
// argument, never through a shell.
#include "app/default_app.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace cie {
namespace {

namespace fs = std::filesystem;

void Put(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// The arguments the recording program got, one per line; empty after 10 s without them.
std::vector<std::string> RecordedArguments(const fs::path& record) {
    for (int waited = 0; waited < 200 && !fs::exists(record); ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::vector<std::string> arguments;
    std::ifstream in(record);
    for (std::string line; std::getline(in, line);) arguments.push_back(line);
    return arguments;
}

TEST(DefaultApplication, TheUsersChoiceStartsWithTheFileAsOneArgument) {
    const fs::path root = fs::path(::testing::TempDir()) / "cie_default_app";
    fs::remove_all(root);
    // GIO reads these once per process: this is the only test that lets it.
    for (const auto& [name, folder] : {std::pair{"XDG_DATA_HOME", "share"}, std::pair{"XDG_CONFIG_HOME", "config"},
                                       std::pair{"XDG_DATA_DIRS", "none"}, std::pair{"XDG_CONFIG_DIRS", "none"}}) {
        fs::create_directories(root / folder);
        ::setenv(name, (root / folder).c_str(), 1);
    }
    ::unsetenv("XDG_CURRENT_DESKTOP");
    const fs::path recorder = root / "bin" / "record";
    Put(recorder,
        "#!/bin/sh\nout=\"$1\"; shift\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >\"$out.part\"\n"
        "mv \"$out.part\" \"$out\"\n");
    fs::permissions(recorder, fs::perms::owner_all);
    const fs::path apps = root / "share" / "applications";
    auto entry = [&](const std::string& id, const std::string& exec, const std::string& more = {}) {
        Put(apps / (id + ".desktop"), "[Desktop Entry]\nType=Application\nName=" + id + "\nExec=\"" +
                                          recorder.string() + "\" " + exec + "\n" + more);
    };
    entry("by-path", (root / "path.txt").string() + " %f");
    entry("by-uri", (root / "uri.txt").string() + " --new %U");
    entry("missing-tryexec", (root / "tryexec.txt").string() + " %f", "TryExec=" + (root / "nowhere").string() + "\n");
    entry("hidden", (root / "hidden.txt").string() + " %f", "Hidden=true\n");
    Put(root / "config" / "mimeapps.list",
        "[Default Applications]\ntext/x-cie-path=by-path.desktop\ntext/x-cie-uri=by-uri.desktop\n"
        "text/x-cie-tryexec=missing-tryexec.desktop\ntext/x-cie-hidden=hidden.desktop\n");

    const fs::path file = root / "a b; rm -rf ~ $(x) `y`.csv";
    Put(file, "x");
    EXPECT_EQ(OpenWithDefaultApplication(file.string(), "text/x-cie-path"), "by-path.desktop");
    EXPECT_EQ(RecordedArguments(root / "path.txt"), std::vector<std::string>{file.string()});
    EXPECT_EQ(OpenWithDefaultApplication(file.string(), "text/x-cie-uri"), "by-uri.desktop");
    // GIO gives a local file as its path even where the entry takes URIs.
    EXPECT_EQ(RecordedArguments(root / "uri.txt"), (std::vector<std::string>{"--new", file.string()}));

    struct Case {
        const char* Rule;
        const char* Type;
        const char* Record;
    };
    const Case none[] = {
        {"its TryExec program is missing", "text/x-cie-tryexec", "tryexec.txt"},
        {"it is hidden", "text/x-cie-hidden", "hidden.txt"},
        {"no default at all", "text/x-cie-nothing", nullptr},
    };
    for (const Case& c : none) EXPECT_EQ(OpenWithDefaultApplication(file.string(), c.Type), "") << c.Rule;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    for (const Case& c : none) {
        if (c.Record) {
            EXPECT_FALSE(fs::exists(root / c.Record)) << c.Rule;
        }
    }
    EXPECT_TRUE(fs::exists(root / "a b; rm -rf ~ $(x) `y`.csv")) << "no shell ran the name";
}

}  // namespace
}  // namespace cie

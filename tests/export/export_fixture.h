// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A data folder, a folder for the export files and a recording view.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/recording_view.h"
#include "support/year_data.h"
#include "viewer/commands.h"
#include "viewer/export_commands.h"
#include "viewer/viewer_state.h"

namespace cie::test {

class ExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        data_ = FreshFolder(name + "_data");
        out_ = FreshFolder(name + "_out");
        state_.Reader.DataDir = data_.string();
        PrepareShownWindow(state_, view_);
        view_.Forget();
    }
    void Dates(int d1, int m1, int y1, int d2, int m2, int y2) {
        view_.Set(Spin::StartDay, d1);
        view_.Set(Spin::StartMonth, m1);
        view_.Set(Spin::StartYear, y1);
        view_.Set(Spin::EndDay, d2);
        view_.Set(Spin::EndMonth, m2);
        view_.Set(Spin::EndYear, y2);
    }
    // Runs an export command into out/NAME and gives the file's bytes.
    std::string Export(void (*command)(ViewerState&, View&), const std::string& name = "export.csv") {
        const std::filesystem::path file = out_ / name;
        view_.SaveAnswer = file.string();
        command(state_, view_);
        return ReadBytes(file);
    }
    std::vector<std::string> ExportLines(void (*command)(ViewerState&, View&)) { return CrLfLines(Export(command)); }
    // Files in the export folder, to see that nothing was left behind.
    std::vector<std::string> OutFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(out_))
            names.push_back(entry.path().filename().string());
        return names;
    }

    std::filesystem::path data_;
    std::filesystem::path out_;
    ViewerState state_;
    RecordingView view_;
};

}  // namespace cie::test

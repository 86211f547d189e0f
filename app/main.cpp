// SPDX-License-Identifier: GPL-3.0-or-later
// cie-viewer: the window of the daily UV dose climatology.
#include <QApplication>
#include <QIcon>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/mainform.h"
#include "app/viewer_command_line.h"
#include "cie_version.h"
#include "io/standard_descriptors.h"
#include "io/temp_file_registry.h"
#include "viewer/open_source.h"

int main(int argc, char* argv[]) {
    if (!cie::OpenClosedStandardDescriptors()) return 1;
    const cie::ViewerCommandLine line = cie::ParseViewerCommandLine(std::vector<std::string>(argv, argv + argc));
    if (line.Error) {
        std::fprintf(stderr, "cie-viewer: %s\nTry 'cie-viewer --help' for more information.\n", line.Error->c_str());
        return 2;
    }
    if (line.Help) {
        std::fputs(cie::ViewerUsage().c_str(), stdout);
        return 0;
    }
    if (line.Version) {
        std::printf("cie-viewer %s\n", cie::kVersion);
        return 0;
    }
    // Opened before the start folder changes, so a relative path is where it was typed.
    std::optional<cie::DoseSource> data;
    if (line.Data) {
        try {
            std::error_code ignored;
            const std::string path =
                cie::IsFilePattern(*line.Data) ? *line.Data : std::filesystem::absolute(*line.Data, ignored).string();
            data = cie::OpenAnyData(path.empty() ? *line.Data : path, line.Variable.value_or("")).Data;
        } catch (const cie::CfSourceError& e) {
            std::fprintf(stderr, "cie-viewer: %s\n", e.what());
            return 1;
        }
    }
    // Before anything else: the window then takes this folder as its start folder.
    if (line.Folder) {
        if (const auto error = cie::EnterStartFolder(*line.Folder)) {
            std::fprintf(stderr, "cie-viewer: %s\n", error->c_str());
            return 2;
        }
    }
    // A file-size limit then fails the write with an error the window
    // reports, instead of killing the process.
    std::signal(SIGXFSZ, SIG_IGN);
    // Ctrl-C, SIGTERM and SIGHUP leave no temporary file behind.
    cie::InstallTempFileCleanup();
    std::vector<char*> qtArgs;
    for (const std::string& arg : line.QtArguments) qtArgs.push_back(const_cast<char*>(arg.c_str()));
    int qtArgc = static_cast<int>(qtArgs.size());
    qtArgs.push_back(nullptr);
    QApplication application(qtArgc, qtArgs.data());
    // Lets the desktop match the window to its menu entry and icon (Wayland
    // app id); the icon is found once installed.
    QGuiApplication::setDesktopFileName(QStringLiteral(CIE_APP_ID));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral(CIE_APP_ID)));
    cie::MainformOptions options;
    options.FoldersGiven = line.Folder.has_value();
    options.Data = std::move(data);
    cie::Tmainform mainform(std::move(options));
    mainform.show();
    return application.exec();
}

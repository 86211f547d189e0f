// cie-viewer: the window of the daily UV dose climatology.
#include <QApplication>

#include <csignal>

#include "app/mainform.h"
#include "io/temp_file_registry.h"

int main(int argc, char* argv[]) {
    // A file-size limit then fails the write with an error the window
    // reports, instead of killing the process.
    std::signal(SIGXFSZ, SIG_IGN);
    // Ctrl-C, SIGTERM and SIGHUP leave no temporary file behind.
    cie::InstallTempFileCleanup();
    QApplication application(argc, argv);
    cie::Tmainform mainform;
    mainform.show();
    return application.exec();
}

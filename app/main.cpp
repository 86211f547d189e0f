// cie-viewer: the window of the daily UV dose climatology.
#include <QApplication>

#include "app/mainform.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    cie::Tmainform mainform;
    mainform.show();
    return application.exec();
}

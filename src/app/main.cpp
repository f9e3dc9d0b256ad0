#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include "JXVersion.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(JXVersion::productName());
    QApplication::setOrganizationName("Halvex");
    QMainWindow window;
    window.setWindowTitle(JXVersion::productName());
    window.setCentralWidget(new QLabel(QObject::tr("Ramiflow %1").arg(JXVersion::versionText()), &window));
    window.resize(1200, 800);
    window.show();
    return app.exec();
}

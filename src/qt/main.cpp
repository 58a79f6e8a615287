#include "qt/QtApplication.h"
#include "qt/QtFormSalSendCheck.h"

int main(int, char** argv) {
    QtApplication app(argv[0]);
    QtFormSalSendCheck form;
    form.showCentred();
    return app.exec();
}

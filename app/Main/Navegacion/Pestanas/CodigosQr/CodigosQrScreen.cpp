#include "CodigosQrScreen.h"

using namespace Qt::StringLiterals;

CodigosQrScreen::CodigosQrScreen(QWidget* padre) : PantallaPestana(u"Códigos QR"_s, padre)
{
    escuchar(false, true, false);
}

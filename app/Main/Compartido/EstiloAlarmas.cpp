#include "EstiloAlarmas.h"

#include "Kit/Tokens.h"

QColor colorSeveridad(SeveridadAlarma severidad)
{
    switch (SeveridadAlarma::Valor(severidad)) {
    case SeveridadAlarma::critica:
        return QColor::fromRgba(Tokens::Alarmas::critica);
    case SeveridadAlarma::alta:
        return QColor::fromRgba(Tokens::Alarmas::alta);
    case SeveridadAlarma::media:
        return QColor::fromRgba(Tokens::Alarmas::media);
    case SeveridadAlarma::baja:
        return QColor::fromRgba(Tokens::Alarmas::baja);
    case SeveridadAlarma::ninguna:
        break;
    }
    return QColor::fromRgba(Tokens::Alarmas::ninguna);
}

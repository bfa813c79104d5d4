/*
 * Maps a severity to a fixed palette colour; `ninguna` and a value outside the listed cases both
 * reach the last return, so there is a colour for every input.
 */
#include "EstiloAlarmas.h"

#include "TokensAlarmas.h"

QColor colorSeveridad(SeveridadAlarma severidad)
{
    switch (SeveridadAlarma::Valor(severidad)) {
    case SeveridadAlarma::critica:
        return QColor::fromRgba(TokensAlarmas::critica);
    case SeveridadAlarma::alta:
        return QColor::fromRgba(TokensAlarmas::alta);
    case SeveridadAlarma::media:
        return QColor::fromRgba(TokensAlarmas::media);
    case SeveridadAlarma::baja:
        return QColor::fromRgba(TokensAlarmas::baja);
    case SeveridadAlarma::ninguna:
        break;
    }
    return QColor::fromRgba(TokensAlarmas::ninguna);
}

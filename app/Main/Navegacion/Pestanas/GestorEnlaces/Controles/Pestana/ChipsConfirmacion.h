#pragma once

#include "Vivo/Controles/ConfirmacionEscritura.h"

#include "Dravium/ParametroControl.h"
#include "Main/Compartido/ClaveParametro.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <utility>

class Animacion;
class QWidget;

// Los chips de confirmación de las escrituras de la pestaña: "Enviado · esperando...", "Confirmado por el
// equipo" o lo que no se aplicó (con su aspa para descartarlo). Cada fase nueva entra deslizándose; el
// primer chip de un parámetro abre su hueco. Lleva las animaciones entre reconstrucciones.
class ChipsConfirmacion : public QObject
{
public:
    explicit ChipsConfirmacion(QObject* padre) : QObject(padre) {}

    // El texto del chip de esta confirmación; con `prefijo` (el título de un comando), delante.
    static QString textoDe(const ConfirmacionEscritura& registro, const ParametroControl& parametro,
                           const QString& prefijo);

    // El hueco del chip del parámetro `clave`; nada sin confirmación (el siguiente entrará animado).
    // `alDescartar` lo lleva el aspa de las fases que se cierran.
    QWidget* construir(const ConfirmacionEscritura* registro, const ClaveParametro& clave,
                       const ParametroControl& parametro, const QString& prefijo,
                       std::function<void()> alDescartar, QWidget* padre);

private:
    QHash<ClaveParametro, std::pair<int, Animacion*>> _anim;
    QSet<ClaveParametro> _nacientes;
};

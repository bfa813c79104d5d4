#pragma once

#include "app_export.h"

#include "Alarma.h"
#include "PoliticaAlarmas.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>

#include <QCoroTask>

class DraviumCliente;

// Resúmenes de alarmas abiertas con la política del usuario aplicada.
namespace AlarmasResumen {

// Las alarmas que la política deja ver, abiertas y no silenciadas, en su orden.
APP_EXPORT QList<Alarma> alarmasEnCurso(const QList<Alarma>& alarmas, const PoliticaAlarmas& politica);

// Lee a la vez las alarmas abiertas ("1,2") de cada dispositivo y devuelve, por cada lectura correcta,
// sus alarmas en curso. Añade a `desconectadas` (del que llama, vivo hasta que acabe) los dispositivos
// con una alarma de instalación desconectada, antes de aplicar la política. Las lecturas fallidas no
// tienen entrada. No cierra el cliente.
APP_EXPORT QCoro::Task<QHash<QString, QList<Alarma>>>
alarmasEnCursoPorInstalacion(DraviumCliente* cliente, QSet<QString>* desconectadas, PoliticaAlarmas politica,
                             QStringList uuids);

} // namespace AlarmasResumen

using AlarmasResumen::alarmasEnCurso;
using AlarmasResumen::alarmasEnCursoPorInstalacion;

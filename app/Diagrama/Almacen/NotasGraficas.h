#pragma once

#include "app_export.h"

#include "Diagrama/Documento/ElementoGrafica.h"
#include "Plataforma/Backend/RespuestaBackend.h"

#include <QSet>

#include <QCoroTask>

#include <nlohmann/json.hpp>

class ClienteBackend;
class Diagrama;

namespace NotasGraficas {

// El número tal como se leyó: sin decimales si era entero; un real con su punto ("2.0", "2.5").
APP_EXPORT QString textoNumero(const Numero& numero);
// Claves de las porciones de una gráfica ("estado:<valor>" y "otros", o "serie:<clave>"); vacío si no es
// un anillo. Son las que archivan las notas de cada porción.
APP_EXPORT QSet<QString> clavesPorciones(const ElementoGrafica& grafica);
// Ids de las filas (con "id", "elemento_id" y "porcion") cuya porción ya no está en el documento.
APP_EXPORT QList<qint64> notasSinPorcion(const nlohmann::ordered_json& filas, const Diagrama& documento);

} // namespace NotasGraficas

// Borra las notas de porciones de un enlace cuya gráfica o porción ya no está en el documento; las notas
// de instantes se quedan.
APP_EXPORT QCoro::Task<ResultadoBackend<Nada>>
borrarNotasDePorcionesPerdidas(ClienteBackend* cliente, qint64 enlaceId, Diagrama documento);

#pragma once

#include "app_export.h"

#include "Plataforma/Backend/RespuestaBackend.h"

#include <QString>
#include <QStringList>

#include <QCoroTask>

class ClienteBackend;

// Logos de clientes y socios por pantalla ("login", "inicio", "inicio_clientes"), leídos una vez
// por ejecución de `carousel_imagenes`, con cinco logos de la aplicación si no hay o la consulta
// falla; y la variante de la caja de logos de la pestaña de inicio.
class APP_EXPORT CarruselService
{
public:
    CarruselService() = delete;

    // Las referencias (URL o activo de la aplicación) de la pantalla; nunca vacía ni falla.
    static QCoro::Task<QStringList> getImages(QString pantalla);
    // La variante ("clasico" si no hay); nunca falla.
    static QCoro::Task<QString> getVarianteCarruselInicio();
    // Escribe la variante con el cliente dado; el fallo pasa a quien llama.
    static QCoro::Task<ResultadoBackend<Nada>> setVarianteCarruselInicio(ClienteBackend* cliente,
                                                                         QString variante);
    // Olvida la lista de esa pantalla: el siguiente `getImages` vuelve a leer la tabla.
    static void clearCache(const QString& pantalla);

    static const QStringList& imagenesPorDefecto();
};

#pragma once

#include "app_export.h"

#include "PuntoGrafica.h"

#include "Plataforma/Cajas/ErrorCaja.h"
#include "Plataforma/Resultado.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <QCoroTask>

class AlmacenCajas;

// Resultado de una operación del histórico local (construible sin valor, como pide `QCoro::waitFor`).
template <typename T> class [[nodiscard]] ResultadoHistorico : public Resultado<T, ErrorCaja>
{
public:
    using Resultado<T, ErrorCaja>::Resultado;
    ResultadoHistorico()
        : Resultado<T, ErrorCaja>(ErrorCaja{ErrorCaja::Tipo::Cerrada, QStringLiteral("Sin resultado"), {}})
    {}
};

// Clave de una serie local: instalación, control y parámetro ("12|<control uuid>|305").
struct APP_EXPORT ClaveHistorico
{
    qint64 instalacionId = 0;
    QString controlUuid;
    qint64 parametroId = 0;

    QString texto() const;
};

// Valores que el propio sistema ha observado, en la caja "graficas_historico": por clave, una lista de
// {"t": milisegundos UTC, "v": valor} en el orden en que se registraron, con 90 días de retención.
// Se puede crear una instancia para cada uso.
class APP_EXPORT HistoricoLocalRepositorio
{
public:
    static constexpr qint64 retencionMs = 7776000LL * 1000;
    static inline const QString nombreCaja = QStringLiteral("graficas_historico");

    // Sin almacén, el de la aplicación (la carpeta de documentos).
    explicit HistoricoLocalRepositorio(AlmacenCajas* almacen = nullptr);

    // Añade el valor con la hora actual (reloj del proyecto) y poda lo anterior a 90 días. El coste no
    // depende del largo de la lista: se anexa un elemento y la poda se hace por tandas (véase el .cpp).
    QCoro::Task<ResultadoHistorico<Nada>> registrar(ClaveHistorico clave, double valor);
    // Los valores desde `desde`, en orden ascendente de fecha. No poda.
    QCoro::Task<ResultadoHistorico<QList<PuntoGrafica>>> leer(ClaveHistorico clave, QDateTime desde);

private:
    AlmacenCajas* _almacen;
};

#pragma once

#include "app_export.h"

#include "DiagnosticosRepositorio.h"

#include "Diagrama/Diagnostico/EvaluacionDiagnostico.h"
#include "Plataforma/Resultado.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QLoggingCategory>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <chrono>
#include <optional>

class DraviumCliente;

APP_EXPORT Q_DECLARE_LOGGING_CATEGORY(registroDiagnostico)

    // El histórico que leen las pasadas, para toda la aplicación: por instalación, control, parámetro y
    // ventana, se reutiliza mientras tiene menos de 5 minutos. Guarda como mucho las dos últimas entradas de
    // cada parámetro de cada instalación (las de las dos últimas pasadas) y 500 series en total; al pasarse,
    // se va la más vieja.
    class APP_EXPORT CacheHistoricosDiagnostico
{
public:
    static constexpr std::chrono::seconds vigencia{300};
    static constexpr int porParametro = 2;
    static constexpr int maximo = 500;

    static CacheHistoricosDiagnostico& instancia();

    // "<cloud>|<control>|<parámetro>|<minutos>".
    static QString clave(const QString& cloudUuid, const QString& controlUuid, qint64 parametroId,
                         qint64 minutos);

    // Los puntos guardados hace menos de 5 minutos.
    std::optional<QList<PuntoGrafica>> buscar(const QString& clave, const QDateTime& ahora) const;
    void guardar(const QString& clave, const QDateTime& ahora, QList<PuntoGrafica> puntos);
    qsizetype tamano() const { return _entradas.size(); }
    bool contiene(const QString& clave) const { return _entradas.contains(clave); }
    void vaciar();

private:
    struct Entrada
    {
        QDateTime guardada;
        quint64 orden = 0;
        QList<PuntoGrafica> puntos;
    };
    void _quitarMasVieja(const QString& prefijo);

    QHash<QString, Entrada> _entradas;
    quint64 _siguiente = 0;
};

// La pasada de diagnóstico por una instalación: sus equipos del cloud, la ficha de cada modelo, lo que piden
// sus reglas activas (valores, alarmas abiertas y recientes, histórico de los parámetros vigilados, a 60 s) y
// la evaluación. Todo en el bucle de la interfaz; solo se solapan las esperas.
namespace ComprobacionDiagnostico {

// Nada dentro: la lista de equipos no se pudo leer. Error: la lectura de fichas del backend falló.
using ResultadoPasada = Resultado<std::optional<ResultadoDiagnostico>, QString>;

// `cliente`: el del cloud con el token del usuario; `repo`: el de las fichas (su cliente del backend pide
// también el histórico). Con `controlUuid`, solo ese equipo. Reanuda en el hilo de la interfaz; si el
// cliente o el repositorio se van a mitad, lo que falte se lee como fallido.
APP_EXPORT QCoro::Task<ResultadoPasada>
comprobarDiagnosticos(QPointer<DraviumCliente> cliente, QString cloudUuid, std::optional<QString> controlUuid,
                      QPointer<DiagnosticosRepositorio> repo, bool verAlarmas);

// El histórico de un parámetro de `desde` a `hasta`, de la caché o del backend ("historico-graficas" a 60 s);
// nada si falla (y no se guarda).
APP_EXPORT QCoro::Task<std::optional<QList<PuntoGrafica>>>
historicoParaDiagnostico(QPointer<DiagnosticosRepositorio> repo, QString cloudUuid, QString controlUuid,
                         qint64 parametroId, QDateTime desde, QDateTime hasta);

} // namespace ComprobacionDiagnostico

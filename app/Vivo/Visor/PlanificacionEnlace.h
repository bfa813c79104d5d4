#pragma once

#include "app_export.h"

#include "Main/Compartido/Tarjeta.h"

#include "Plataforma/Backend/RespuestaBackend.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

class Temporizador;

// Lee la ficha de la instalación de un enlace (nada si no tiene); la da el gestor de enlaces.
using LectorInstalacion =
    std::function<QCoro::Task<ResultadoBackend<std::optional<Tarjeta>>>(qint64 enlaceId)>;

// La ficha de la instalación de un enlace para los elementos que la piden (vencimientos): no lee nada
// hasta el primer `asegurar`; luego relee cada 900 s y con `refrescar`. Avisa con `cambiado` tras cada
// lectura, nunca una vez liberado.
class APP_EXPORT PlanificacionEnlace : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::seconds periodo{900};

    // Sin `leer`, cada lectura falla.
    PlanificacionEnlace(qint64 enlaceId, LectorInstalacion leer, QObject* padre = nullptr);
    ~PlanificacionEnlace() override;

    qint64 enlaceId() const { return _enlaceId; }
    const std::optional<Tarjeta>& tarjeta() const { return _tarjeta; }
    bool cargando() const { return _cargando; }
    bool fallo() const { return _fallo; }
    bool asegurado() const { return _asegurado; }

    void asegurar();
    // Relee si ya se aseguró; acaba con la lectura.
    QCoro::Task<> refrescar();
    void dispose();

signals:
    void cambiado();

private:
    // Una lectura; tras la espera solo toca el estado si el objeto vive y no se ha liberado.
    QCoro::Task<> _cargar();

    qint64 _enlaceId;
    LectorInstalacion _leer;
    std::optional<Tarjeta> _tarjeta;
    bool _cargando = false;
    bool _fallo = false;
    bool _asegurado = false;
    bool _liberado = false;
    Temporizador* _temporizador;
};

// Lo que ofrece la ficha de la instalación a los elementos de debajo: un contenedor que lleva su
// `PlanificacionEnlace`; los de dentro la buscan con `de` y escuchan su `cambiado`.
class APP_EXPORT PlanificacionDiagrama : public QWidget
{
    Q_OBJECT
public:
    PlanificacionDiagrama(PlanificacionEnlace* planificacion, QWidget* padre = nullptr);
    PlanificacionEnlace* planificacion() const { return _planificacion; }

    // La del `PlanificacionDiagrama` más cercano por encima de `widget`, o nullptr.
    static PlanificacionEnlace* de(const QWidget* widget);

private:
    QPointer<PlanificacionEnlace> _planificacion;
};

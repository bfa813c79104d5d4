#pragma once

#include "app_export.h"

#include "Kit/Marco/FabricaPrincipal.h"

#include "Plataforma/Conectividad/Conectividad.h"

#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoroTask>

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <optional>

class ClienteBackend;
class Navegador;

// Búsqueda de nombres con límite de tiempo (la del sistema por defecto).
using BusquedaNombres =
    std::function<QCoro::Task<Resultado<QList<QHostAddress>, Conectividad::ErrorBusqueda>>(
        QString host, std::chrono::milliseconds limite)>;

// ¿Hay red de verdad? El host de conectividad del entorno resuelve en 6 s y su primera dirección no
// está vacía. Nunca falla: cualquier error (también un entorno sin cargar) es que no.
APP_EXPORT QCoro::Task<bool> hayConexionReal(BusquedaNombres buscar = {});

// Componente raíz: un marco de aplicación (con su navegador) cuya pantalla de inicio es la de carga
// mientras se comprueba la red y se inicia el backend, y después, una sola vez por instancia, la de
// sin conexión, la de inicio de sesión o la principal. No sigue los cambios de sesión posteriores:
// de eso se ocupan las propias pantallas.
class APP_EXPORT OrvaneApp : public QWidget, public FabricaPrincipal
{
    Q_OBJECT
public:
    enum class Pantalla
    {
        Ninguna,
        Carga,
        SinConexion,
        InicioSesion,
        Principal
    };

    struct Dependencias
    {
        BusquedaNombres buscar;
        // Cliente único del backend, con la sesión guardada ya restaurada.
        std::function<QCoro::Task<ClienteBackend*>(QString url, QString claveAnon)> iniciarBackend;
        std::function<QWidget*()> sinConexion;
        std::function<QWidget*()> inicioSesion;
        std::function<QWidget*()> principal;
    };

    static Dependencias dependenciasPorDefecto();

    explicit OrvaneApp(QWidget* padre = nullptr);
    OrvaneApp(Dependencias dependencias, QWidget* padre = nullptr);
    ~OrvaneApp() override;

    Pantalla pantalla() const { return _pantalla; }
    bool cargando() const { return _cargando; }
    bool sinConexion() const { return _sinConexion; }
    const std::optional<nlohmann::ordered_json>& usuario() const { return _usuario; }
    Navegador* navegador() const { return _navegador; }
    // Una pantalla principal nueva de la fábrica de esta raíz (la pide el inicio de sesión al entrar).
    QWidget* crearPrincipal() const override { return _dependencias.principal(); }

    // Límite de la captura de la aplicación: el marco de inicio de sesión o el principal; ninguno
    // mientras se muestran la carga o la pantalla sin conexión.
    static QWidget* limiteCaptura();

signals:
    void pantallaCambiada(OrvaneApp::Pantalla pantalla);

private:
    QCoro::Task<> iniciarApp();
    void construir();

    Dependencias _dependencias;
    Navegador* _navegador;
    bool _cargando = true;
    bool _sinConexion = false;
    std::optional<nlohmann::ordered_json> _usuario;
    Pantalla _pantalla = Pantalla::Ninguna;
};

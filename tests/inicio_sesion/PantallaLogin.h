#pragma once

// Apoyo de las pruebas de las cajas de inicio de sesión: la raíz real de la aplicación con el
// cliente único apuntando al servidor local, el reloj simulado y lectura de los mensajes cortos.

#include "ApoyoLogin.h"
#include "ImpresionQt.h"
#include "RelojFalso.h"
#include "UtilWidgets.h"

#include "Kit/Marco/SnackBarUtils.h"
#include "Main/Arranque/Entorno.h"
#include "OrvaneApp.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Overlay.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <atomic>
#include <functional>
#include <memory>

namespace PantallaLogin {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// Correo distinto en cada llamada y en cada proceso.
inline std::string correoNuevo(const char* prefijo)
{
    static std::atomic<int> n{0};
    return std::string(prefijo) + "-" + std::to_string(QCoreApplication::applicationPid()) + "-" +
           std::to_string(++n) + "@velmora.test";
}

// Entorno de la aplicación apuntando al servidor local.
inline void cargarEntorno(QTemporaryDir& dir)
{
    auto& servidor = ServidorBackendPrueba::instancia();
    Entorno::olvidarParaPruebas();
    const QString ruta = dir.filePath(u"entorno.json"_s);
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    nlohmann::ordered_json j;
    j["activo"] = "pruebas";
    j["entornos"]["pruebas"] = {{"supabaseUrl", servidor.url().toStdString()},
                                {"supabaseAnonKey", servidor.claveAnon().toStdString()},
                                {"hostConectividad", "localhost"},
                                {"actualizacionesHabilitadas", false}};
    f.write(QByteArray::fromStdString(j.dump()));
    f.close();
    ASSERT_TRUE(Entorno::cargarDesde(ruta).ok());
}

inline QCoro::Task<Resultado<QList<QHostAddress>, Conectividad::ErrorBusqueda>>
buscarLocal(QString, std::chrono::milliseconds)
{
    co_return QList<QHostAddress>{QHostAddress(QHostAddress::LocalHost)};
}

inline QCoro::Task<ClienteBackend*> clienteDeLaApp(QString, QString)
{
    co_return ApoyoLogin::clienteUnico();
}

// Textos de los mensajes cortos que se ven en el overlay del navegador.
inline QStringList mensajes(Navegador* navegador)
{
    QStringList textos;
    for (QWidget* w : navegador->overlay()->entradas()) {
        if (w->objectName() != QLatin1String(SnackBarUtils::nombreTarjeta))
            continue;
        for (QLabel* etiqueta : w->findChildren<QLabel*>()) {
            if (etiqueta->text().size() > 1)
                textos << etiqueta->text();
        }
    }
    return textos;
}

// Procesa eventos (sin mover el reloj simulado) hasta que se cumple `hecho` o pasan 20 s reales.
inline bool esperarQue(RelojFalso& reloj, const std::function<bool()>& hecho)
{
    QElapsedTimer t;
    t.start();
    while (!hecho()) {
        if (t.elapsed() > 20000)
            return false;
        UtilWidgets::procesar(5);
        reloj.avanzar(0ms);
    }
    return true;
}

// La raíz de la aplicación sin sesión: muestra el inicio de sesión; la pantalla principal es una
// página de prueba con el nombre "principal".
class RaizSinSesion
{
public:
    RaizSinSesion()
    {
        cargarEntorno(_dir);
        ClienteBackend* cliente = ApoyoLogin::clienteUnico();
        if (cliente && cliente->auth()->sesionActual())
            (void)esperar(cliente->auth()->cerrarSesion(AlcanceCierre::Local));
        OrvaneApp::Dependencias d;
        d.buscar = &buscarLocal;
        d.iniciarBackend = &clienteDeLaApp;
        d.principal = [] {
            auto* pagina = new QLabel(u"principal"_s);
            pagina->setObjectName(u"principal"_s);
            return pagina;
        };
        raiz = std::make_unique<OrvaneApp>(d);
        UtilWidgets::mostrar(raiz.get(), QSize(1200, 900));
    }
    ~RaizSinSesion()
    {
        raiz.reset();
        Entorno::olvidarParaPruebas();
    }

    QWidget* paginaSuperior() const
    {
        Ruta* ruta = raiz->navegador()->rutaSuperior();
        return ruta ? ruta->pagina() : nullptr;
    }

    std::unique_ptr<OrvaneApp> raiz;

private:
    QTemporaryDir _dir;
};

} // namespace PantallaLogin

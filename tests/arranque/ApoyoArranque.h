#pragma once

// Apoyo de las pruebas de arranque contra el servidor local del backend.

#include "AlmacenSesionMemoria.h"
#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "ServidorBackendPrueba.h"

#include "Main/Arranque/Entorno.h"
#include "Plataforma/Backend/AlmacenSesion.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <QCoroTask>

#include <atomic>
#include <memory>
#include <optional>

namespace ApoyoArranque {

using namespace Qt::StringLiterals;

using AlmacenMemoria = AlmacenSesionMemoria;

inline std::unique_ptr<ClienteBackend> nuevoCliente(std::shared_ptr<AlmacenSesion> almacen, QString url = {})
{
    auto& servidor = ServidorBackendPrueba::instancia();
    ClienteBackend::Opciones opciones;
    opciones.almacen = std::move(almacen);
    opciones.tiempoLimiteMs = 10000;
    return std::make_unique<ClienteBackend>(url.isEmpty() ? servidor.url() : url, servidor.claveAnon(),
                                            opciones);
}

// Correo distinto en cada llamada y en cada proceso.
inline std::string correoNuevo(const char* prefijo)
{
    static std::atomic<int> n{0};
    return std::string(prefijo) + "-" + std::to_string(QCoreApplication::applicationPid()) + "-" +
           std::to_string(++n) + "@velmora.test";
}

// Entorno apuntando al servidor local (o a `url`), con el host de conectividad dado.
inline void cargarEntorno(QTemporaryDir& dir, const QString& host = QStringLiteral("localhost"),
                          QString url = {})
{
    auto& servidor = ServidorBackendPrueba::instancia();
    Entorno::olvidarParaPruebas();
    const QString ruta = dir.filePath(QStringLiteral("entorno.json"));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    nlohmann::ordered_json j;
    j["activo"] = "pruebas";
    j["entornos"]["pruebas"] = {{"supabaseUrl", (url.isEmpty() ? servidor.url() : url).toStdString()},
                                {"supabaseAnonKey", servidor.claveAnon().toStdString()},
                                {"hostConectividad", host.toStdString()},
                                {"actualizacionesHabilitadas", false}};
    f.write(QByteArray::fromStdString(j.dump()));
    f.close();
    const auto r = Entorno::cargarDesde(ruta);
    ASSERT_TRUE(r.ok()) << r.error().mensaje.toStdString();
}

// Recoge las líneas de depuración (con el prefijo de su componente) mientras vive; cada una sigue después al
// manejador que había (el del main de las pruebas, que comprueba los avisos de Qt).
class CapturaRegistro
{
public:
    CapturaRegistro()
    {
        actual() = this;
        _anterior = qInstallMessageHandler(&CapturaRegistro::recibir);
    }
    ~CapturaRegistro()
    {
        qInstallMessageHandler(_anterior);
        actual() = nullptr;
    }
    bool contiene(const QString& texto) const
    {
        for (const QString& l : _lineas)
            if (l.contains(texto))
                return true;
        return false;
    }
    QString todo() const { return _lineas.join(u'\n'); }

private:
    static CapturaRegistro*& actual()
    {
        static CapturaRegistro* c = nullptr;
        return c;
    }
    static void recibir(QtMsgType tipo, const QMessageLogContext& contexto, const QString& mensaje)
    {
        CapturaRegistro* c = actual();
        if (!c)
            return;
        c->_lineas << u"["_s + QString::fromUtf8(contexto.category ? contexto.category : "default") +
                          u"] "_s + mensaje;
        if (c->_anterior)
            c->_anterior(tipo, contexto, mensaje);
    }
    QtMessageHandler _anterior = nullptr;
    QStringList _lineas;
};

} // namespace ApoyoArranque

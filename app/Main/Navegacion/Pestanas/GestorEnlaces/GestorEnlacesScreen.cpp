#include "GestorEnlacesScreen.h"

#include "Diagrama/Almacen/DiagramaRepositorio.h"
#include "Diagrama/Visor/DiagramaEnlaceControlador.h"
#include "Diagrama/Visor/DiagramaEnlaceVista.h"

#include "Plataforma/Backend/ClienteBackend.h"

#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

GestorEnlacesScreen::GestorEnlacesScreen(QString usuarioId, bool esAdmin, std::optional<qint64> enlaceAAbrir,
                                         std::function<void()> alAbrirEnlace, QWidget* padre)
    : PantallaPestana(u"Mis Instalaciones"_s, padre), _usuarioId(std::move(usuarioId)), _esAdmin(esAdmin),
      _enlaceAAbrir(enlaceAAbrir), _alAbrirEnlace(std::move(alAbrirEnlace))
{
    escuchar(true, true, true);
    if (const auto enlace = enlaceDepuracion())
        _abrirDiagrama(*enlace);
}

std::optional<qint64> GestorEnlacesScreen::enlaceDepuracion()
{
    bool ok = false;
    const qint64 id = qEnvironmentVariable("VELMORA_DEPURAR_ENLACE").toLongLong(&ok);
    return ok && id > 0 ? std::optional<qint64>(id) : std::nullopt;
}

QCoro::Task<> GestorEnlacesScreen::_abrirDiagrama(qint64 enlaceId)
{
    QPointer<GestorEnlacesScreen> vivo(this);
    if (!ClienteBackend::instancia())
        co_return;
    auto* repo = new DiagramaRepositorio(ClienteBackend::instancia(), this);
    const auto acceso = co_await repo->accesoCloud(enlaceId);
    if (!vivo)
        co_return;
    const auto instalacion = co_await repo->instalacionDeEnlace(enlaceId);
    if (!vivo)
        co_return;
    repo->deleteLater();
    DiagramaEnlaceVista::Parametros p;
    _asa = new DiagramaEnlaceControlador(this);
    p.controlador = _asa;
    p.enlaceId = enlaceId;
    if (acceso.ok()) {
        p.cloudUuid = acceso.valor().cloudUuid;
        p.token = acceso.valor().token;
    }
    if (instalacion.ok() && instalacion.valor())
        p.instalacionId = instalacion.valor()->id();
    // Sin las tarjetas no se conocen los permisos por instalación: solo un administrador escribe.
    p.puedeVerAlarmas = _esAdmin;
    p.puedeEscribir = _esAdmin;
    p.esAdmin = _esAdmin;
    p.activo = true;
    cuerpo()->addWidget(new DiagramaEnlaceVista(std::move(p), this), 1);
}

void GestorEnlacesScreen::actualizar(std::optional<qint64> enlaceAAbrir, std::function<void()> alAbrirEnlace)
{
    _enlaceAAbrir = enlaceAAbrir;
    _alAbrirEnlace = std::move(alAbrirEnlace);
}

void GestorEnlacesScreen::enlaceAbierto()
{
    if (_alAbrirEnlace)
        _alAbrirEnlace();
}

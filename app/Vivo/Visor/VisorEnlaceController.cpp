/*
 * Gives the link view its access to the backend. The document repository, the button file reader
 * and the HTML library are created on first use and reused afterwards, while note stores are made
 * anew for each request.
 */
#include "VisorEnlaceController.h"

#include "ArchivoBotonVisor.h"

#include "Diagrama/Almacen/ArchivosDiagramaRepositorio.h"
#include "Diagrama/Almacen/DiagramaRepositorio.h"
#include "Diagrama/Iconos/IconosRepositorio.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Registro.h"
#include "Vivo/Bibliotecas/BibliotecaHtmlRepositorio.h"
#include "Vivo/GraficasVivas/NotasGraficasRepositorio.h"

using namespace Qt::StringLiterals;

// The client is held through a QPointer, so it reads as null once destroyed elsewhere.
VisorEnlaceController::VisorEnlaceController(ClienteBackend* cliente, QObject* padre)
    : QObject(padre), _cliente(cliente ? cliente : ClienteBackend::instancia())
{}

VisorEnlaceController::~VisorEnlaceController() = default;

ClienteBackend* VisorEnlaceController::cliente() const
{
    return _cliente;
}

QCoro::Task<Resultado<std::optional<Diagrama>, QString>> VisorEnlaceController::cargar(qint64 enlaceId)
{
    // Logs the text and hands it back, so one expression both records and returns the error. It
    // copies enlaceId and does not capture this, which keeps it usable after the wait.
    const auto fallo = [enlaceId](const QString& texto) {
        Registro::depurar(registroDiagrama,
                          u"Error cargando enlace "_s + QString::number(enlaceId) + u": "_s + texto);
        return texto;
    };
    if (!_cliente)
        co_return fallo(u"sin cliente del backend"_s);
    if (!_documentos)
        _documentos = new DiagramaRepositorio(_cliente, this);
    auto leido = co_await _documentos->cargar(enlaceId);
    if (!leido.ok())
        co_return fallo(leido.error().texto());
    co_return std::move(leido).valor();
}

LectorArchivosBotonBackend* VisorEnlaceController::lectorArchivos()
{
    // The reader is a member and its repository a child: on destruction the reader goes first,
    // before QObject deletes the children.
    if (!_lectorArchivos)
        _lectorArchivos =
            std::make_unique<LectorArchivosBotonBackend>(new ArchivosDiagramaRepositorio(_cliente, this));
    return _lectorArchivos.get();
}

BibliotecaHtmlRepositorio* VisorEnlaceController::bibliotecaHtml()
{
    // Without a client nothing is stored, so a later call tries again.
    if (!_bibliotecaHtml && _cliente)
        _bibliotecaHtml = new BibliotecaHtmlRepositorio(_cliente, this);
    return _bibliotecaHtml;
}

NotasGraficasRepositorio* VisorEnlaceController::crearNotas() const
{
    return new NotasGraficasRepositorio(_cliente);
}

void VisorEnlaceController::sincronizarIconos()
{
    IconosRepositorio::instancia().sincronizar();
}

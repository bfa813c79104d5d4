// Las subidas de medios de la página del editor: la marca de subida, los avisos y los elementos de los
// archivos soltados.
#include "DiagramaEditorScreen.h"

#include "BotonesPagina.h"
#include "Editor/Insercion/ColocacionInsercion.h"
#include "Editor/Sesion/SesionEdicionDiagrama.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "TokensPaginaEditor.h"
#include "Vivo/Visor/ArchivoBotonVisor.h"

#include "Diagrama/Almacen/ArchivosDiagramaRepositorio.h"
#include "Diagrama/Documento/ElementoImagen.h"
#include "Diagrama/Documento/IdDiagrama.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Plataforma/Backend/ClienteBackend.h"

#include <QDebug>

using namespace Qt::StringLiterals;

namespace SubidasPaginaInterno {

// Un elemento de imagen nuevo con el medio subido: ajuste "contener", sin reglas ni vínculos, los efectos y
// la caja por defecto, sin bloquear, sin estados y sin nombre de capa.
PunteroElemento elementoDeSubida(const ImagenSubida& subida, const Marco& marco)
{
    ElementoImagen::Cambios c;
    c.comunes.id = nuevoIdDiagrama();
    c.comunes.marco = marco;
    c.url = subida.url;
    c.ajuste = AjusteImagen::contener;
    return ElementoImagen().copyWith(c);
}

// El nombre de un archivo soltado: el último trozo de su ruta, con "\\" o "/".
QString nombreDeRuta(const QString& ruta)
{
    const qsizetype barra = std::max(ruta.lastIndexOf(u'/'), ruta.lastIndexOf(u'\\'));
    return ruta.mid(barra + 1);
}

} // namespace SubidasPaginaInterno

ArchivosDiagramaRepositorio* DiagramaEditorScreen::archivos()
{
    return _archivos;
}

LectorArchivosBoton* DiagramaEditorScreen::lectorArchivos()
{
    if (!_lectorArchivos)
        _lectorArchivos = std::make_shared<LectorArchivosBotonBackend>(archivos());
    return _lectorArchivos.get();
}

Marco DiagramaEditorScreen::_marcoImagen(QSizeF medio, QPointF centro) const
{
    const EditorDiagramaController* c = controlador();
    return marcoImagen(medio, centro, c ? c->pantalla().tamano() : pantallaPorDefecto);
}

namespace SubidasPaginaInterno {

void avisar(DiagramaEditorScreen* pagina, const QString& texto)
{
    SnackBarUtils::mostrar(pagina, texto, QString(QChar(EditorPagina::error.codigo())),
                           QColor::fromRgba(TokensPaginaEditor::error));
}

} // namespace SubidasPaginaInterno

// Reanuda en el hilo de la interfaz tras el selector y la subida; si la página ya no está, solo devuelve.
QCoro::Task<std::optional<ImagenSubida>> DiagramaEditorScreen::_subirImagen()
{
    if (_subiendo)
        co_return std::nullopt;
    QPointer<DiagramaEditorScreen> yo(this);
    fijarSubiendo(true);
    auto subida = elegirYSubirImagen(this, _sesion->enlaceId(), archivos());
    auto r = co_await std::move(subida);
    if (!yo)
        co_return r.ok() ? r.valor() : std::nullopt;
    yo->fijarSubiendo(false);
    if (r.ok())
        co_return r.valor();
    const ErrorSubidaMedio& e = r.error();
    qDebug().noquote() << u"[DiagramaEditor] Error subiendo imagen: "_s + e.mensaje;
    if (yo->_enVista())
        SubidasPaginaInterno::avisar(yo,
                                     e.clase == ErrorSubidaMedio::Clase::demasiadoGrande
                                         ? u"El archivo pasa de "_s + QString::number(e.limiteMb) + u" MB"_s
                                         : u"No se pudo subir el archivo"_s);
    co_return std::nullopt;
}

// Reanuda en el hilo de la interfaz tras el selector y las subidas; si la página ya no está, solo devuelve.
QCoro::Task<std::optional<QList<ImagenSubida>>> DiagramaEditorScreen::_subirImagenes()
{
    if (_subiendo)
        co_return std::nullopt;
    QPointer<DiagramaEditorScreen> yo(this);
    fijarSubiendo(true);
    auto subida = elegirYSubirImagenes(this, _sesion->enlaceId(), archivos());
    const std::optional<SubidaVarias> r = co_await std::move(subida);
    if (!yo)
        co_return r ? std::optional(r->subidas) : std::nullopt;
    yo->fijarSubiendo(false);
    if (!r)
        co_return std::nullopt;
    if (r->fallos > 0 && yo->_enVista())
        SubidasPaginaInterno::avisar(yo, mensajeSubidaVarias(r->fallos, r->motivo));
    co_return r->subidas;
}

// Reanuda en el hilo de la interfaz tras cada subida; si la página se cerró, no sigue ni añade nada.
QCoro::Task<> DiagramaEditorScreen::_soltarArchivos(QStringList rutas, QPointF punto)
{
    namespace S = SubidasPaginaInterno;
    QStringList aceptadas;
    for (const QString& r : rutas)
        if (esArchivoDeImagen(r))
            aceptadas << r;
    if (aceptadas.isEmpty()) {
        if (_enVista())
            S::avisar(this, u"Solo se pueden soltar imágenes, GIF, SVG o vídeos"_s);
        co_return;
    }
    if (_subiendo)
        co_return;
    QPointer<DiagramaEditorScreen> yo(this);
    QPointer<EditorDiagramaController> ctl(controlador());
    fijarSubiendo(true);
    const qint64 enlace = _sesion->enlaceId();
    QPointer<ArchivosDiagramaRepositorio> repositorio(archivos());
    QList<PunteroElemento> creados;
    int fallos = 0;
    std::optional<QString> motivo;
    for (qsizetype i = 0; i < aceptadas.size(); ++i) {
        const QString& ruta = aceptadas[i];
        auto subida = subirArchivoImagen(enlace, S::nombreDeRuta(ruta), repositorio, ruta);
        auto r = co_await std::move(subida);
        if (!yo)
            co_return;
        if (r.ok()) {
            const QPointF centro = punto + QPointF(40.0 * double(i), 40.0 * double(i));
            creados.append(S::elementoDeSubida(r.valor(), yo->_marcoImagen(r.valor().tamano, centro)));
            continue;
        }
        qDebug().noquote() << u"[DiagramaEditor] Error subiendo "_s + ruta + u": "_s + r.error().mensaje;
        ++fallos;
        if (r.error().clase == ErrorSubidaMedio::Clase::demasiadoGrande)
            motivo = motivoDeFallo(r.error());
    }
    yo->fijarSubiendo(false);
    if (!yo->_enVista() || !ctl || yo->controlador() != ctl)
        co_return;
    if (!creados.isEmpty())
        ctl->anadirElementos(creados);
    const int rechazados = int(rutas.size() - aceptadas.size());
    if (fallos > 0 || rechazados > 0)
        S::avisar(yo, mensajeSoltados(fallos, motivo, rechazados));
}

// Reanuda en el hilo de la interfaz tras el selector y la subida.
QCoro::Task<std::optional<ArchivoBoton>> DiagramaEditorScreen::_subirArchivoBoton()
{
    QPointer<DiagramaEditorScreen> yo(this);
    auto subida = elegirYSubirArchivoBoton(this, _sesion->enlaceId(), archivos());
    auto r = co_await std::move(subida);
    if (r.ok())
        co_return r.valor();
    const ErrorSubidaArchivoBoton& e = r.error();
    qDebug().noquote() << u"[DiagramaEditor] Error subiendo archivo de botón: "_s + e.mensaje;
    if (!yo || !yo->_enVista())
        co_return std::nullopt;
    using Clase = ErrorSubidaArchivoBoton::Clase;
    SubidasPaginaInterno::avisar(yo, e.clase == Clase::demasiadoGrande
                                         ? u"El archivo pasa de "_s + QString::number(e.limiteMb) + u" MB"_s
                                     : e.clase == Clase::formato ? u"Ese tipo de archivo no se puede abrir"_s
                                                                 : u"No se pudo subir el archivo"_s);
    co_return std::nullopt;
}

// Reanuda en el hilo de la interfaz tras la subida; sin página, controlador o documento, nada.
QCoro::Task<> DiagramaEditorScreen::_anadirImagen()
{
    QPointer<DiagramaEditorScreen> yo(this);
    QPointer<EditorDiagramaController> ctl(controlador());
    auto pedida = _subirImagen();
    const std::optional<ImagenSubida> subida = co_await std::move(pedida);
    if (!subida || !yo || !ctl)
        co_return;
    yo->_anadir(ctl, {Insercion::imagen(*subida, ctl->pantalla().tamano())});
}

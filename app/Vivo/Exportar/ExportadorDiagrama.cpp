#include "ExportadorDiagrama.h"

#include "AvisoExportar.h"
#include "DialogoExportar.h"

#include "Diagrama/Escena/PantallaDiagramaWidget.h"
#include "Diagrama/Exportar/CodificadorPng.h"
#include "Diagrama/Exportar/GeneradorSvg.h"
#include "Diagrama/Exportar/NombresExportar.h"
#include "VisorExportable.h"

#include "Diagrama/Documento/Diagrama.h"
#include "Diagrama/Escena/ContextoDiagrama.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Plataforma/Registro.h"
#include "Plataforma/Sistema/DialogoArchivos.h"
#include "Plataforma/Toolkit/EsperaSenal.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "TokensExportar.h"

#include <QFileDialog>
#include <QSaveFile>
#include <QtConcurrentRun>

#include <QCoroFuture>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcExportadorDiagrama, "ExportadorDiagrama")

namespace ExportadorDiagramaInterno {

QString etiquetaTipo(const QString& extension)
{
    if (extension == u"png"_s)
        return u"Imagen PNG"_s;
    if (extension == u"svg"_s)
        return u"Imagen vectorial SVG"_s;
    return u"Vídeo MP4"_s;
}

// Escribe el fichero entero, en su sitio solo al acabar (sustituye al que hubiera). Fuera del hilo de la
// interfaz; devuelve el error o nada.
std::optional<QString> escribir(const QString& ruta, const QByteArray& bytes)
{
    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly))
        return f.errorString();
    if (f.write(bytes) != bytes.size()) {
        const QString e = f.errorString();
        f.cancelWriting();
        return e;
    }
    if (!f.commit())
        return f.errorString();
    return std::nullopt;
}

// El diálogo de ficheros de la plataforma, abierto sin bucle propio; reanuda cuando se cierra.
QCoro::Task<std::optional<QStringList>> pedir(QFileDialog* dialogo)
{
    QPointer<QFileDialog> vivo(dialogo);
    dialogo->open();
    const int resultado = (co_await esperarSenal(dialogo, &QDialog::finished)).value_or(QDialog::Rejected);
    if (!vivo)
        co_return std::nullopt;
    const QStringList elegidos = dialogo->selectedFiles();
    dialogo->deleteLater();
    if (resultado != QDialog::Accepted || elegidos.isEmpty() || elegidos.first().isEmpty())
        co_return std::nullopt;
    co_return elegidos;
}

QByteArray codificarYSoltar(QImage imagen)
{
    return CodificadorPng::codificar(imagen);
}

} // namespace ExportadorDiagramaInterno

ExportadorDiagrama::ExportadorDiagrama(bool todasLasPantallas, QObject* padre)
    : Notificador(padre), _todasLasPantallas(todasLasPantallas)
{}

ExportadorDiagrama::~ExportadorDiagrama()
{
    _desechado = true;
    if (_aviso) {
        disconnect(_aviso, nullptr, this, nullptr);
        _aviso->detener();
        if (_aviso->estado() == EstadoGrabacion::grabando || _aviso->estado() == EstadoGrabacion::cerrando) {
            // Un vídeo a medias se acaba sin el exportador: el aviso vive hasta que `_grabar` lo cierra.
            _aviso->setParent(nullptr);
            _aviso->fijarAlCerrar([](AvisoExportar* a) { a->deleteLater(); });
        } else {
            _aviso->fijarAlCerrar({});
        }
    }
}

VisorExportable* ExportadorDiagrama::visor() const
{
    return _objetoVisor ? _visorCrudo : nullptr;
}

void ExportadorDiagrama::adjuntar(quint64 clave, VisorExportable* visor)
{
    _clave = clave;
    _visorCrudo = visor;
    _objetoVisor = visor ? visor->objetoVisor() : nullptr;
}

void ExportadorDiagrama::soltar(quint64 clave)
{
    if (clave != _clave)
        return;
    _clave = 0;
    _visorCrudo = nullptr;
    _objetoVisor = nullptr;
    if (_aviso)
        _aviso->_cancelar();
}

AvisoExportar* ExportadorDiagrama::aviso() const
{
    return _aviso;
}

bool ExportadorDiagrama::disponible() const
{
    return _clave != 0 && visor() && visor()->lienzo();
}

bool ExportadorDiagrama::ocupado() const
{
    if (!_aviso)
        return false;
    const EstadoGrabacion e = _aviso->estado();
    return e == EstadoGrabacion::grabando || e == EstadoGrabacion::exportando ||
           e == EstadoGrabacion::cerrando;
}

PantallaDiagramaWidget* ExportadorDiagrama::_limite() const
{
    return visor() && _clave != 0 ? visor()->lienzo() : nullptr;
}

QString ExportadorDiagrama::_fecha() const
{
    return NombresExportar::fecha(Reloj::actual().ahora().toLocalTime());
}

QString ExportadorDiagrama::_limpio(const QString& nombre)
{
    return NombresExportar::limpio(nombre);
}

QStringList ExportadorDiagrama::_nombres(const QList<PantallaDiagrama>& pantallas)
{
    QStringList nombres;
    for (const PantallaDiagrama& p : pantallas)
        nombres.append(p.nombre());
    return NombresExportar::nombres(nombres, _fecha());
}

// Reanuda tras el diálogo solo con el exportador vivo; sigue solo con el contexto y el visor ahí.
QCoro::Task<> ExportadorDiagrama::exportar(QWidget* contextoCrudo)
{
    if (!disponible() || ocupado() || _enCurso)
        co_return;
    QPointer<QWidget> contexto(contextoCrudo);
    QPointer<ExportadorDiagrama> vivo(this);
    QList<PantallaDiagrama> ofrecidas;
    for (const QString& id : visor()->pantallasExportables(_todasLasPantallas))
        if (const PantallaDiagrama* p = visor()->diagrama().pantalla(id))
            ofrecidas.append(*p);
    const QString actual = visor()->pantallaActualId();
    _enCurso = true;
    auto pedido = pedirOpcionesExportar(contextoCrudo, actual, ofrecidas);
    std::optional<OpcionesExportar> opciones = co_await std::move(pedido);
    if (!vivo)
        co_return;
    _enCurso = false;
    if (!opciones || !contexto || !disponible())
        co_return;
    co_await exportarCon(contexto, std::move(*opciones));
}

// Reanuda tras cada paso solo con el exportador vivo; el mensaje, solo con el contexto vivo.
QCoro::Task<> ExportadorDiagrama::exportarCon(QWidget* contextoCrudo, OpcionesExportar opciones)
{
    if (!disponible() || ocupado() || _enCurso)
        co_return;
    QPointer<QWidget> contexto(contextoCrudo);
    QPointer<ExportadorDiagrama> vivo(this);
    // Las elegidas, en el orden del diagrama.
    QList<PantallaDiagrama> pantallas;
    const QStringList ofrecidas = visor()->pantallasExportables(_todasLasPantallas);
    for (const QString& id : ofrecidas)
        if (opciones.elegidas().contains(id))
            if (const PantallaDiagrama* p = visor()->diagrama().pantalla(id))
                pantallas.append(*p);
    if (pantallas.isEmpty())
        co_return;
    _enCurso = true;
    std::optional<QString> error;
    if (opciones.formato() == FormatoExportar::mp4)
        error = co_await _grabarVideos(contexto, opciones, pantallas);
    else
        error = co_await _exportarImagenes(contexto, opciones, pantallas);
    if (!vivo)
        co_return;
    _enCurso = false;
    if (error && contexto)
        _error(contexto, *error);
}

QCoro::Task<std::optional<QString>> ExportadorDiagrama::_exportarImagenes(QPointer<QWidget> contexto,
                                                                          OpcionesExportar opciones,
                                                                          QList<PantallaDiagrama> pantallas)
{
    using namespace ExportadorDiagramaInterno;
    QPointer<ExportadorDiagrama> vivo(this);
    QStringList nombres = _nombres(pantallas);
    const bool svg = opciones.formato() == FormatoExportar::svg;
    const QString extension = extensionExportar(opciones.formato());
    _sinIncrustar.clear();
    // Lo que no se pudo bajar en otra exportación se vuelve a intentar en esta.
    if (svg)
        DescargasSvg::instancia().empezarExportacion();

    // Solo la actual: se captura tal como se ve antes de preguntar dónde guardarla.
    if (pantallas.size() == 1 && visor() && pantallas.first().id() == visor()->pantallaActualId()) {
        const auto bytes = co_await _capturar(opciones, pantallas.first());
        if (!vivo || !bytes)
            co_return std::nullopt;
        _destello();
        const auto ruta = co_await _destino(contexto, nombres.first(), extension);
        if (!vivo || !ruta)
            co_return std::nullopt;
        // El futuro con nombre: un temporal que vive a través de una espera se destruye dos veces con
        // GCC 12.
        auto escritura = QtConcurrent::run(escribir, *ruta, *bytes);
        const std::optional<QString> fallo = co_await escritura;
        if (!vivo)
            co_return std::nullopt;
        if (fallo)
            co_return u"No se pudo guardar la imagen: "_s + *fallo;
        _nuevoAviso(AvisoExportar::_guardado({*ruta}, _sinIncrustar, svg, this));
        co_return std::nullopt;
    }

    std::optional<QString> carpeta;
    if (pantallas.size() == 1) {
        const auto ruta = co_await _destino(contexto, nombres.first(), extension);
        if (!vivo || !ruta)
            co_return std::nullopt;
        nombres[0] = *ruta;
    } else {
        carpeta = co_await _carpeta(contexto);
        if (!vivo || !carpeta)
            co_return std::nullopt;
    }
    if (!visor())
        co_return std::nullopt;
    const QStringList historial = visor()->historial();
    QPointer<AvisoExportar> aviso =
        _nuevoAviso(AvisoExportar::_exportando(static_cast<int>(pantallas.size()), svg, this));
    // Durante la tanda el lienzo pinta a la escala de la exportación: cada pantalla rehace sus cachés
    // una vez y se ve lo mismo que se guarda.
    QPointer<PantallaDiagramaWidget> lienzo = svg ? nullptr : _limite();
    const bool capturaPropia = lienzo && !lienzo->capturando();
    if (capturaPropia)
        lienzo->empezarCaptura(opciones.escala());
    const auto acabar = [&] {
        if (capturaPropia && lienzo)
            lienzo->acabarCaptura();
        if (vivo && visor())
            visor()->volverA(historial);
    };
    QStringList rutas;
    for (qsizetype i = 0; i < pantallas.size(); ++i) {
        if (!aviso || aviso->pararTodo() || !visor())
            break;
        const PantallaDiagrama& pantalla = pantallas[i];
        aviso->_paso(static_cast<int>(i), pantalla.nombre());
        co_await visor()->irA(pantalla.id(), false);
        if (!vivo) {
            acabar();
            co_return std::nullopt;
        }
        if (!aviso || aviso->pararTodo() || !visor())
            break;
        const auto bytes = co_await _capturar(opciones, pantalla);
        if (!vivo) {
            acabar();
            co_return std::nullopt;
        }
        if (!bytes)
            break;
        _destello();
        const QString ruta =
            carpeta ? NombresExportar::enCarpeta(*carpeta, nombres[i], extension) : nombres.first();
        auto escritura = QtConcurrent::run(escribir, ruta, *bytes);
        const std::optional<QString> fallo = co_await escritura;
        if (!vivo) {
            acabar();
            co_return std::nullopt;
        }
        if (fallo) {
            if (aviso)
                aviso->_fallo();
            acabar();
            co_return u"No se pudo guardar la imagen: "_s + *fallo;
        }
        rutas.append(ruta);
    }
    acabar();
    if (!aviso)
        co_return std::nullopt;
    if (!rutas.isEmpty())
        aviso->_guardadas(rutas, carpeta, _sinIncrustar);
    else
        aviso->_cerrar();
    co_return std::nullopt;
}

QCoro::Task<std::optional<QByteArray>> ExportadorDiagrama::_capturar(OpcionesExportar opciones,
                                                                     PantallaDiagrama pantalla)
{
    if (opciones.formato() == FormatoExportar::svg)
        co_return co_await _capturarSvg(opciones.escala(), pantalla);
    co_return co_await _capturarPng(opciones.escala());
}

// Reanuda tras la codificación en otro hilo; la imagen ya no depende del lienzo.
QCoro::Task<std::optional<QByteArray>> ExportadorDiagrama::_capturarPng(double escala)
{
    PantallaDiagramaWidget* lienzo = _limite();
    if (!lienzo)
        co_return std::nullopt;
    const bool propia = !lienzo->capturando();
    if (propia)
        lienzo->empezarCaptura(escala);
    // Compartida: el lienzo pinta en otra al acabar la captura (o la copia al pintar el siguiente
    // fotograma), así que esta no cambia mientras se codifica.
    // En la hora de su último fotograma: lo que se ve ahora mismo (sin pintar otro más adelante).
    QImage imagen = lienzo->capturar(lienzo->ultimoFotogramaMs());
    if (propia)
        lienzo->acabarCaptura();
    if (imagen.isNull())
        co_return std::nullopt;
    // La imagen se suelta en el hilo que la codifica; el futuro, con nombre (ver `_exportarImagenes`).
    auto codificacion = QtConcurrent::run(&ExportadorDiagramaInterno::codificarYSoltar, std::move(imagen));
    QByteArray bytes = co_await codificacion;
    if (bytes.isEmpty())
        co_return std::nullopt;
    co_return bytes;
}

// Sobre lo que el visor acaba de pintar: los límites y las capturas salen de la escena de su lienzo (si
// el lienzo se va durante una descarga, lo que quede va sin capturas).
QCoro::Task<std::optional<QByteArray>> ExportadorDiagrama::_capturarSvg(double escala,
                                                                        PantallaDiagrama pantalla)
{
    if (!visor())
        co_return std::nullopt;
    QPointer<ExportadorDiagrama> vivo(this);
    QPointer<PantallaDiagramaWidget> lienzo = _limite();
    const qint64 ahora = lienzo ? lienzo->ultimoFotogramaMs() : Reloj::actual().monotonoMs().count();
    GeneradorSvg generador(
        visor()->ultimoContexto(), pantalla,
        [lienzo]() -> EscenaDiagrama* { return lienzo ? &lienzo->escena() : nullptr; }, escala, ahora);
    generador.fijarDueno(visor()->objetoVisor());
    QString svg;
    try {
        svg = co_await generador.generar();
    } catch (const std::exception& error) {
        Registro::depurar(lcExportadorDiagrama, u"SVG: "_s + QString::fromUtf8(error.what()));
        co_return std::nullopt;
    }
    if (!vivo)
        co_return std::nullopt;
    for (const QString& f : generador.sinIncrustar())
        _sinIncrustar.insert(f);
    co_return svg.toUtf8();
}

// Reanuda tras la pausa y tras el diálogo; sin contexto (la pantalla se fue), nada.
QCoro::Task<std::optional<QString>> ExportadorDiagrama::_destino(QPointer<QWidget> contexto, QString nombre,
                                                                 QString extension)
{
    using namespace ExportadorDiagramaInterno;
    co_await Reloj::actual().esperar(pausaDialogo);
    if (!contexto)
        co_return std::nullopt;
    auto* dialogo = new QFileDialog(contexto->window());
    dialogo->setObjectName(u"destinoExportar"_s);
    dialogo->setAcceptMode(QFileDialog::AcceptSave);
    dialogo->setFileMode(QFileDialog::AnyFile);
    dialogo->setNameFilter(etiquetaTipo(extension) + u" (*."_s + extension + u')');
    dialogo->setDirectory(DialogoArchivos::carpetaInicial(DialogoArchivos::Clase::Documento));
    dialogo->selectFile(nombre + u'.' + extension);
    const auto elegidos = co_await pedir(dialogo);
    if (!elegidos)
        co_return std::nullopt;
    DialogoArchivos::recordar(DialogoArchivos::Clase::Documento, elegidos->first());
    co_return NombresExportar::conExtension(elegidos->first(), extension);
}

QCoro::Task<std::optional<QString>> ExportadorDiagrama::_carpeta(QPointer<QWidget> contexto)
{
    using namespace ExportadorDiagramaInterno;
    co_await Reloj::actual().esperar(pausaDialogo);
    if (!contexto)
        co_return std::nullopt;
    auto* dialogo = new QFileDialog(contexto->window());
    dialogo->setObjectName(u"carpetaExportar"_s);
    dialogo->setFileMode(QFileDialog::Directory);
    dialogo->setOption(QFileDialog::ShowDirsOnly);
    dialogo->setLabelText(QFileDialog::Accept, u"Guardar aquí"_s);
    dialogo->setDirectory(DialogoArchivos::carpetaInicial(DialogoArchivos::Clase::Documento));
    const auto elegidos = co_await pedir(dialogo);
    if (!elegidos)
        co_return std::nullopt;
    DialogoArchivos::recordar(DialogoArchivos::Clase::Documento, elegidos->first());
    co_return elegidos->first();
}

AvisoExportar* ExportadorDiagrama::_nuevoAviso(AvisoExportar* aviso)
{
    if (_aviso)
        _aviso->_cerrar();
    _aviso = aviso;
    connect(aviso, &Notificador::cambiado, this, &ExportadorDiagrama::notificar);
    aviso->fijarAlCerrar([this](AvisoExportar* a) { _limpiarAviso(a); });
    notificar();
    return aviso;
}

void ExportadorDiagrama::_limpiarAviso(AvisoExportar* aviso)
{
    if (aviso != _aviso)
        return;
    disconnect(aviso, nullptr, this, nullptr);
    _aviso = nullptr;
    aviso->deleteLater();
    if (!_desechado)
        notificar();
}

void ExportadorDiagrama::_error(QWidget* contexto, const QString& texto)
{
    Registro::depurar(lcExportadorDiagrama, texto);
    SnackBarUtils::mostrar(contexto, texto, QString(), QColor::fromRgba(TokensExportar::error));
}

/*
 * Records diagram screens to mp4, either joined in one file or as one file per screen in a folder.
 * _grabarVideos asks for the destination, puts the canvas into capture, takes the viewer to each
 * screen and hands each file to _grabar, which ties the recorder to the notice that shows progress
 * and carries the stop flags. Both coroutines return text only on failure; a cancelled dialog and
 * a success both give nullopt. Canvas and viewer are shared with the rest of the app, so each exit
 * after capture begins goes through acabar to put them back.
 */
#include "AvisoExportar.h"
#include "ExportadorDiagrama.h"
#include "VisorExportable.h"

#include "Diagrama/Documento/Diagrama.h"
#include "Diagrama/Escena/PantallaDiagramaWidget.h"
#include "Diagrama/Exportar/GrabacionVideo.h"
#include "Diagrama/Exportar/NombresExportar.h"

using namespace Qt::StringLiterals;

// Reanuda tras cada diálogo, cada `irA` y cada fichero solo con el exportador vivo; el aviso y el lienzo se
// miran con sus QPointer.
QCoro::Task<std::optional<QString>> ExportadorDiagrama::_grabarVideos(QPointer<QWidget> contexto,
                                                                      OpcionesExportar opciones,
                                                                      QList<PantallaDiagrama> pantallas)
{
    using std::chrono::milliseconds;
    QPointer<ExportadorDiagrama> vivo(this);
    const QStringList nombres = _nombres(pantallas);
    const auto n = static_cast<int>(pantallas.size());
    const bool unFichero = opciones.juntas() || n == 1;
    const std::optional<milliseconds> tramo =
        opciones.segundos() ? std::optional<milliseconds>(milliseconds(*opciones.segundos() * 1000))
                            : std::nullopt;
    // True when the one screen asked for is already on show: then there is no navigation and no
    // history to restore.
    const bool enPantalla = n == 1 && visor() && pantallas.first().id() == visor()->pantallaActualId();

    std::optional<QString> ruta;
    std::optional<QString> carpeta;
    if (unFichero) {
        // The suggested name counts the other screens: with 4 joined, variasEnUno receives the
        // first name and 3. It reads first(), so joining needs a non-empty list.
        const QString sugerido =
            n == 1 ? nombres.first()
                   : NombresExportar::variasEnUno(pantallas.first().nombre(), n - 1, _fecha());
        ruta = co_await _destino(contexto, sugerido, u"mp4"_s);
        if (!vivo || !ruta)
            co_return std::nullopt;
    } else {
        carpeta = co_await _carpeta(contexto);
        if (!vivo || !carpeta)
            co_return std::nullopt;
    }
    // Looked up after the dialogs, since canvas or viewer may have gone while they were open;
    // nothing has been changed yet, so leaving here needs no undoing.
    QPointer<PantallaDiagramaWidget> lienzo = _limite();
    if (!lienzo || !visor())
        co_return std::nullopt;
    const QStringList historial = visor()->historial();
    // The limit of one file. With 5 seconds per screen and 3 screens, a joined file gets 15 s and
    // separate files get 5 s each; with no seconds chosen it stays empty.
    std::optional<milliseconds> tope;
    if (tramo)
        tope = unFichero ? *tramo * n : *tramo;
    QPointer<AvisoExportar> aviso =
        _nuevoAviso(AvisoExportar::_grabando(unFichero ? 1 : n, !enPantalla, tope, this));
    // Durante la tanda el lienzo pinta a la escala del vídeo; sus fotogramas van a la hora de los huecos.
    const bool capturaPropia = !lienzo->capturando();
    // A capture already running belongs to someone else, so it is neither started here nor ended
    // in acabar.
    if (capturaPropia)
        lienzo->empezarCaptura(opciones.escala());
    lienzo->fijarTiempoCaptura(
        [aviso](qint64 t) { return aviso ? aviso->cronometro().horaCuantizada(t) : t; });
    // Holds references to locals of the coroutine, which live in its frame until it ends. It must
    // run before each co_return from here on, or the canvas keeps the capture clock; the history
    // returns only if the screen was changed and exporter and viewer remain.
    const auto acabar = [&] {
        if (lienzo) {
            lienzo->fijarTiempoCaptura({});
            if (capturaPropia)
                lienzo->acabarCaptura();
        }
        if (!enPantalla && vivo && visor())
            visor()->volverA(historial);
    };

    QStringList rutas;
    std::optional<QString> fallo;
    if (unFichero) {
        if (!enPantalla) {
            co_await visor()->irA(pantallas.first().id(), false);
            if (!vivo) {
                acabar();
                co_return std::nullopt;
            }
        }
        if (aviso)
            aviso->_paso(0, pantallas.first().nombre());
        std::function<void(int)> alTramo;
        if (n > 1) {
            QPointer<ExportadorDiagrama> exportador(this);
            // Receives the index of the screen to show and ignores one past the end. It captures
            // QPointers and a copy of the list, so it can outlast the exporter. irA is not awaited
            // here, unlike in the other calls.
            alTramo = [exportador, aviso, pantallas](int k) {
                if (k >= pantallas.size())
                    return;
                if (aviso)
                    aviso->_paso(0, pantallas[k].nombre());
                // Con sus salidas, su transición y sus entradas, que salen en el vídeo.
                if (exportador && exportador->visor())
                    exportador->visor()->irA(pantallas[k].id(), true);
            };
        }
        auto grabacion = _grabar(aviso, lienzo, tope, *ruta, opciones.escala(), std::move(alTramo), tramo);
        fallo = co_await std::move(grabacion);
        if (!vivo) {
            acabar();
            co_return std::nullopt;
        }
        if (!fallo)
            rutas.append(*ruta);
    } else {
        for (int i = 0; i < n; ++i) {
            // Breaking keeps the paths already in rutas, so a stop halfway still reports the
            // finished files.
            if (!aviso || aviso->pararTodo() || !visor())
                break;
            aviso->_paso(i, pantallas[i].nombre());
            aviso->fijarPreparando(true);
            aviso->_tic();
            co_await visor()->irA(pantallas[i].id(), false);
            if (!vivo) {
                acabar();
                co_return std::nullopt;
            }
            if (aviso) {
                aviso->fijarPreparando(false);
                aviso->_tic();
            }
            // Checked again because a stop may arrive while irA was awaited; no file is begun
            // then.
            if (!aviso || aviso->pararTodo() || !visor())
                break;
            const QString destino = NombresExportar::enCarpeta(*carpeta, nombres[i], u"mp4"_s);
            auto grabacion = _grabar(aviso, lienzo, tramo, destino, opciones.escala());
            fallo = co_await std::move(grabacion);
            if (!vivo) {
                acabar();
                co_return std::nullopt;
            }
            if (fallo)
                break;
            rutas.append(destino);
        }
    }
    // The first failure ends the batch: the notice receives _fallo and not the list of files
    // recorded before it.
    if (fallo) {
        if (aviso)
            aviso->_fallo();
        acabar();
        co_return fallo;
    }
    acabar();
    if (!aviso)
        co_return std::nullopt;
    if (!rutas.isEmpty())
        aviso->_guardadas(rutas, unFichero ? std::nullopt : carpeta);
    else
        aviso->_cerrar();
    co_return std::nullopt;
}

// Reanuda tras la grabación; no toca el exportador. Un aviso sin dueño (el exportador se fue) se cierra al
// acabar el fichero.
QCoro::Task<std::optional<QString>>
ExportadorDiagrama::_grabar(QPointer<AvisoExportar> aviso, QPointer<PantallaDiagramaWidget> lienzo,
                            std::optional<std::chrono::milliseconds> tope, QString ruta, double escala,
                            std::function<void(int)> alTramo, std::optional<std::chrono::milliseconds> tramo)
{
    if (!aviso)
        co_return std::nullopt;
    // Clears only the stop of the current file, so one left from the previous file does not cut
    // this one; pararTodo is kept.
    aviso->limpiarPararActual();
    PeticionGrabacion peticion;
    peticion.ruta = std::move(ruta);
    peticion.escala = escala;
    peticion.tope = tope;
    peticion.tramo = tramo;
    peticion.alTramo = std::move(alTramo);
    AvisosGrabacion avisos;
    // A notice that has gone counts as a stop, since its flags can no longer be read.
    avisos.parar = [aviso] { return !aviso || aviso->pararActual() || aviso->pararTodo(); };
    avisos.fotograma = [aviso] {
        if (aviso)
            aviso->_tic();
    };
    avisos.cerrando = [aviso](bool cerrando) {
        if (!aviso)
            return;
        aviso->fijarEstado(cerrando ? EstadoGrabacion::cerrando : EstadoGrabacion::grabando);
        aviso->_tic();
    };
    // El reloj es el del aviso, que vive hasta que acaba la grabación (ver `~ExportadorDiagrama`).
    auto grabacion =
        GrabacionVideo::grabar(lienzo, &aviso->cronometro(), std::move(peticion), std::move(avisos));
    const std::optional<FalloGrabacion> fallo = co_await std::move(grabacion);
    if (aviso && !aviso->parent())
        aviso->_cerrar();
    if (!fallo)
        co_return std::nullopt;
    switch (fallo->tipo) {
    case FalloGrabacion::Tipo::sinGrabador:
        co_return u"Esta versión de la app no sabe grabar vídeo"_s;
    case FalloGrabacion::Tipo::grabador:
        co_return fallo->mensaje.isEmpty() ? u"No se pudo grabar el vídeo"_s : fallo->mensaje;
    case FalloGrabacion::Tipo::otro:
        break;
    }
    co_return u"No se pudo grabar el vídeo: "_s + fallo->mensaje;
}

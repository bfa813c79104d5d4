/*
 * Keeps the list of carousel images of one screen and carries its changes to the repository.
 * Adding and deleting wait for the repository, clear the screen's CarruselService cache and reload
 * through cargar; reordenar changes _filas first and saves afterwards. Views follow cambiado for
 * state and mensaje for notices, whose flag is true on errors. Two counters tell a late reply from
 * the current one, for loads and for reorders.
 */
#include "CarruselController.h"

#include "GestorCarruselRepositorio.h"

#include "Main/InicioSesion/CarruselService.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

CarruselController::CarruselController(GestorCarruselRepositorio* repositorio, QString pantalla,
                                       QObject* padre)
    : QObject(padre), _repositorio(repositorio), _pantalla(std::move(pantalla))
{}

// Reanuda con la respuesta; la descarta si el controlador se fue o una carga más nueva la adelantó.
QCoro::Task<> CarruselController::cargar()
{
    QPointer<CarruselController> vivo(this);
    // With two loads under way the first holds 1 and the second 2; the reply to 1 no longer
    // matches the counter and is dropped, and _cargando stays on until the reply to 2.
    const auto generacion = ++_generacionCarga;
    _cargando = true;
    emit cambiado();
    if (!_repositorio)
        co_return;
    auto r = co_await _repositorio->listar(_pantalla);
    if (!vivo || generacion != _generacionCarga)
        co_return;
    _cargando = false;
    if (r.ok())
        _filas = std::move(r.valor());
    else
        emit mensaje(u"Error al cargar imágenes"_s, true);
    emit cambiado();
}

// Cada espera comprueba que el controlador sigue; lo subido antes de un fallo queda en el cubo.
QCoro::Task<> CarruselController::subir(QByteArray datos)
{
    QPointer<CarruselController> vivo(this);
    if (_subiendo || !_repositorio)
        co_return;
    _subiendo = true;
    emit cambiado();
    // Checked before any network call; a rejected file skips both requests and gets its own error
    // text.
    const auto imagen = ReglasCarrusel::comprobarImagen(datos);
    bool ok = false;
    if (imagen) {
        const qint64 ms = QDateTime::currentMSecsSinceEpoch();
        const auto url = co_await _repositorio->subir(_pantalla, *imagen, ms);
        if (!vivo)
            co_return;
        if (url.ok() && _repositorio) {
            // Worked out after the upload, so it counts the rows as they are by then.
            const int orden = ReglasCarrusel::siguienteOrden(_filas);
            const auto fila = co_await _repositorio->insertar(_pantalla, url.valor(), orden);
            if (!vivo)
                co_return;
            ok = fila.ok();
        }
    }
    if (ok) {
        CarruselService::clearCache(_pantalla);
        emit mensaje(u"Imagen añadida"_s, false);
        // _subiendo stays on through the reload, so another upload is refused until it ends.
        co_await cargar();
        if (!vivo)
            co_return;
    } else {
        emit mensaje(imagen ? u"Error al subir imagen"_s
                            : u"Error al subir imagen: el fichero no es una imagen PNG, JPEG o WebP de hasta "
                              u"10 MB"_s,
                     true);
    }
    _subiendo = false;
    emit cambiado();
}

// fila is taken by value, so the coroutine keeps its own copy even if a load replaces _filas
// meanwhile.
QCoro::Task<> CarruselController::eliminar(ImagenCarrusel fila)
{
    QPointer<CarruselController> vivo(this);
    if (!_repositorio)
        co_return;
    const auto r = co_await _repositorio->eliminar(fila);
    if (!vivo)
        co_return;
    if (!r.ok()) {
        emit mensaje(u"Error al eliminar"_s, true);
        co_return;
    }
    CarruselService::clearCache(_pantalla);
    emit mensaje(u"Imagen eliminada"_s, false);
    co_await cargar();
}

// El orden nuevo se ve antes de guardarse; un fallo devuelve el anterior salvo que otro reordenar llegara
// después (entonces manda el suyo).
QCoro::Task<> CarruselController::reordenar(int desde, int hasta)
{
    QPointer<CarruselController> vivo(this);
    if (desde == hasta || desde < 0 || desde >= _filas.size() || !_repositorio)
        co_return;
    // Copied before the move, as it is the only way back if saving fails.
    const QList<ImagenCarrusel> anterior = _filas;
    _filas = ReglasCarrusel::mover(_filas, desde, hasta);
    const auto generacion = ++_generacionOrden;
    emit cambiado();
    const auto r = co_await _repositorio->ordenar(_pantalla, ReglasCarrusel::ids(_filas));
    if (!vivo)
        co_return;
    if (r.ok()) {
        // Brings the rows in step with the saved order without a reload: three rows get 0, 1 and
        // 2.
        for (int i = 0; i < _filas.size(); ++i)
            _filas[i].orden = i;
        CarruselService::clearCache(_pantalla);
        if (generacion == _generacionOrden)
            emit cambiado();
        co_return;
    }
    emit mensaje(u"Error al guardar el orden"_s, true);
    if (generacion == _generacionOrden) {
        _filas = anterior;
        emit cambiado();
    }
}

#include "PaginasPrincipal.h"

#include "AreaPaginas.h"
#include "BarraInferiorMovil.h"
#include "PaginadorMovil.h"

#include "Main/Navegacion/Pestanas/PantallaPestana.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/FirmaActivaGlobal.h"

#include <QSignalBlocker>

PaginasPrincipal::PaginasPrincipal(ContextoShell& shell, QWidget* ancho, QWidget* estrecho, QObject* padre)
    : QObject(padre), _shell(shell), _area(new AreaPaginas(ancho))
{
    _paginador = new PaginadorMovil(
        [this](int i) {
            // Las páginas de la estrecha quedan detrás de la barra inferior: se les dice cuánto tapa.
            QWidget* pagina = crear(i);
            if (auto* pestana = qobject_cast<PantallaPestana*>(pagina))
                pestana->setInferiorCubierto(BarraInferiorMovil::alto + BarraInferiorMovil::margenInferior);
            return pagina;
        },
        estrecho);
    // Mientras se firma, las páginas de la estrecha no se pasan deslizando.
    connect(&firmaActivaGlobal(), &Notificador::cambiado, this,
            [this] { _paginador->setDeslizable(!firmaActivaGlobal().valor()); });
}

void PaginasPrincipal::setFilas(std::vector<const Fila*> filas)
{
    _filas = std::move(filas);
    _items.clear();
    for (const Fila* fila : _filas)
        _items.push_back(fila->item);
}

QWidget* PaginasPrincipal::crear(int indice)
{
    if (indice < 0 || indice >= int(_filas.size()))
        return nullptr;
    return TablaPestanas::crear(*_filas[size_t(indice)], _shell);
}

// Actualiza en su sitio una página viva con los valores de ahora; falso si hay que crearla de nuevo.
bool PaginasPrincipal::actualizar(QWidget* pagina, int indice)
{
    if (!pagina || indice < 0 || indice >= int(_filas.size()))
        return false;
    const auto& actualizar = _filas[size_t(indice)]->actualizar;
    return actualizar && actualizar(pagina, _shell);
}

QWidget* PaginasPrincipal::pagina(int indice, bool movil) const
{
    if (movil)
        return _paginador->pagina(indice);
    return _viva;
}

void PaginasPrincipal::mostrar(int indice, bool haciaDelante, bool animar)
{
    if (indice >= int(_filas.size())) {
        _area->vaciar();
        _viva = nullptr;
        _vivaDe = nullptr;
        return;
    }
    const Fila* deseada = _filas[size_t(indice)];
    if (_viva && _vivaDe == deseada && actualizar(_viva, indice))
        return;
    QWidget* nueva = crear(indice);
    _viva = nueva;
    _vivaDe = deseada;
    _area->mostrar(nueva, haciaDelante, animar);
}

void PaginasPrincipal::refrescarVivas(int indice, bool haciaDelante, bool movil)
{
    if (movil) {
        _paginador->setNumeroPaginas(int(_filas.size()));
        _paginador->reconstruir();
        _paginador->irA(indice, false);
    } else {
        mostrar(indice, haciaDelante, false);
    }
}

void PaginasPrincipal::vaciar(bool movil)
{
    if (movil) {
        // Vaciar no es pasar a otra página: el paginador no avisa (la pestaña a la vista no cambia).
        const QSignalBlocker sinAvisos(_paginador);
        _paginador->setNumeroPaginas(0);
        _paginador->reconstruir();
    } else {
        _area->vaciar();
        _viva = nullptr;
        _vivaDe = nullptr;
    }
}

void PaginasPrincipal::trasladar(int indice, bool haciaDelante, bool aMovil)
{
    const bool valido = indice >= 0 && indice < int(_filas.size());
    if (aMovil) {
        QWidget* pagina = valido && _viva && _vivaDe == _filas[size_t(indice)] ? _area->soltar() : nullptr;
        vaciar(false);
        if (!pagina) {
            refrescarVivas(indice, haciaDelante, true);
            return;
        }
        // Detrás de la barra inferior, como las que crea la estrecha.
        if (auto* pestana = qobject_cast<PantallaPestana*>(pagina))
            pestana->setInferiorCubierto(BarraInferiorMovil::alto + BarraInferiorMovil::margenInferior);
        _paginador->adoptar(indice, pagina, int(_filas.size()));
        return;
    }
    QWidget* pagina = valido ? _paginador->soltar(indice) : nullptr;
    vaciar(true);
    if (!pagina) {
        mostrar(indice, haciaDelante, false);
        return;
    }
    if (auto* pestana = qobject_cast<PantallaPestana*>(pagina))
        pestana->setInferiorCubierto(0);
    _area->vaciar();
    _viva = pagina;
    _vivaDe = _filas[size_t(indice)];
    _area->mostrar(pagina, haciaDelante, false);
}

void PaginasPrincipal::refrescar(int posicion, int indiceActual, bool movil)
{
    if (posicion >= int(_filas.size()))
        return;
    if (movil) {
        if (QWidget* p = _paginador->pagina(posicion))
            actualizar(p, posicion);
    } else if (indiceActual == posicion && _viva) {
        actualizar(_viva, posicion);
    }
}

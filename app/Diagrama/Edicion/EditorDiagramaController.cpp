#include "Diagrama/Edicion/EditorDiagramaController.h"

#include "Diagrama/Documento/AccionesElemento.h"
#include "Diagrama/Documento/ColocarEnContenedores.h"
#include "Diagrama/Documento/ElementoContenedor.h"
#include "Diagrama/Documento/IdDiagrama.h"
#include "Diagrama/Documento/ReasignarCopias.h"
#include "Diagrama/Edicion/AjustesLienzo.h"
#include "Diagrama/Tuberias/AjustarTuberias.h"
#include "Diagrama/Tuberias/CambioTuberias.h"

#include "Plataforma/Toolkit/Reloj.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace EditorDiagramaControllerInterno {

EditorDiagramaController::Instantanea compartida(const Diagrama& d)
{
    return std::make_shared<const Diagrama>(d);
}

QString idInicial(const Diagrama& d)
{
    if (const PantallaDiagrama* p = d.pantallaInicial())
        return p->id();
    return {};
}

// Copia de los elementos de una pantalla que entra de fuera: ids nuevos, destino "__inicio__" resuelto y
// destinos de ir a pantalla llevados a `destinos` (id viejo → nuevo) o vaciados si no existen aquí.
QList<PunteroElemento> copiasQueEntran(const QList<PunteroElemento>& elementos, const QString& inicioId,
                                       const QHash<QString, QString>& destinos, const Diagrama& documento)
{
    QList<PunteroElemento> copias;
    copias.reserve(elementos.size());
    QHash<QString, QString> nuevos;
    for (const PunteroElemento& e : elementos) {
        PunteroElemento c = conDestinoResuelto(e->conIdNuevo(), inicioId);
        if (const auto accion = accionDe(*c); accion && accion->tipo() == TipoAccionBoton::irAPantalla) {
            const std::optional<QString>& destino = accion->pantallaId();
            if (destino && destinos.contains(*destino))
                c = conAccion(c, AccionBoton(TipoAccionBoton::irAPantalla, destinos.value(*destino)));
            else if (!destino || !documento.pantalla(*destino))
                c = conAccion(c, AccionBoton(TipoAccionBoton::irAPantalla));
        }
        nuevos.insert(e->id(), c->id());
        copias.append(std::move(c));
    }
    return reasignarCopias(copias, nuevos);
}

} // namespace EditorDiagramaControllerInterno

EditorDiagramaController::EditorDiagramaController(Instantanea diagrama, Instantanea publicado,
                                                   QObject* padre)
    : Notificador(padre), _diagrama(std::move(diagrama)),
      _publicado(publicado ? std::move(publicado) : _diagrama)
{
    _pantallaId = EditorDiagramaControllerInterno::idInicial(*_diagrama);
}

EditorDiagramaController::EditorDiagramaController(const Diagrama& diagrama,
                                                   std::optional<Diagrama> publicado, QObject* padre)
    : EditorDiagramaController(EditorDiagramaControllerInterno::compartida(diagrama),
                               publicado ? EditorDiagramaControllerInterno::compartida(*publicado) : nullptr,
                               padre)
{}

const PantallaDiagrama& EditorDiagramaController::pantalla() const
{
    if (const PantallaDiagrama* p = _diagrama->pantalla(_pantallaId))
        return *p;
    static const PantallaDiagrama vacia;
    return _diagrama->pantallas().isEmpty() ? vacia : _diagrama->pantallas().first();
}

qsizetype EditorDiagramaController::_indicePantalla() const
{
    const QList<PantallaDiagrama>& pantallas = _diagrama->pantallas();
    for (qsizetype i = 0; i < pantallas.size(); ++i)
        if (pantallas[i].id() == _pantallaId)
            return i;
    return pantallas.isEmpty() ? -1 : 0;
}

// --- Ajustes del lienzo ----------------------------------------------------------------------------------

bool EditorDiagramaController::guiasActivas()
{
    return AjustesLienzo::instancia().guiasActivas();
}

void EditorDiagramaController::fijarGuiasActivas(bool activas)
{
    AjustesLienzo::instancia().fijarGuiasActivas(activas);
}

bool EditorDiagramaController::cuadriculaActiva()
{
    return AjustesLienzo::instancia().cuadriculaActiva();
}

void EditorDiagramaController::fijarCuadriculaActiva(bool activa)
{
    AjustesLienzo::instancia().fijarCuadriculaActiva(activa);
}

double EditorDiagramaController::pasoCuadricula()
{
    return AjustesLienzo::instancia().pasoCuadricula();
}

void EditorDiagramaController::fijarPasoCuadricula(double paso)
{
    AjustesLienzo::instancia().fijarPasoCuadricula(paso);
    notificar();
}

// --- Historial -------------------------------------------------------------------------------------------

void EditorDiagramaController::_aplicar(Instantanea nuevo, const std::optional<QString>& agrupar,
                                        bool registrar)
{
    if (registrar)
        _apuntarHistorial(agrupar);
    _diagrama = std::move(nuevo);
    notificar();
}

void EditorDiagramaController::_apuntarHistorial(const std::optional<QString>& agrupar)
{
    const std::chrono::milliseconds ahora = Reloj::actual().monotonoMs();
    const bool seAgrupa = agrupar && agrupar == _ultimoAgrupar && ahora - _ultimoApunte < ventanaAgrupar;
    _ultimoAgrupar = agrupar;
    _ultimoApunte = ahora;
    if (seAgrupa)
        return;
    _pilaDeshacer.append(_diagrama);
    if (_pilaDeshacer.size() > limiteHistorial)
        _pilaDeshacer.removeFirst();
    _pilaRehacer.clear();
}

void EditorDiagramaController::iniciarGesto()
{
    _ultimoAgrupar.reset();
    _apuntarHistorial(std::nullopt);
}

void EditorDiagramaController::deshacer()
{
    if (_pilaDeshacer.isEmpty())
        return;
    _pilaRehacer.append(_diagrama);
    _diagrama = _pilaDeshacer.takeLast();
    _ultimoAgrupar.reset();
    _corregirReferencias();
    notificar();
}

void EditorDiagramaController::rehacer()
{
    if (_pilaRehacer.isEmpty())
        return;
    _pilaDeshacer.append(_diagrama);
    _diagrama = _pilaRehacer.takeLast();
    _ultimoAgrupar.reset();
    _corregirReferencias();
    notificar();
}

void EditorDiagramaController::_corregirReferencias()
{
    if (!_diagrama->pantalla(_pantallaId) && !_diagrama->pantallas().isEmpty())
        _pantallaId = _diagrama->pantallas().first().id();
    if (_idsSeleccionados.isEmpty())
        return;
    QSet<QString> enPantalla;
    for (const PunteroElemento& e : pantalla().elementos())
        enPantalla.insert(e->id());
    _idsSeleccionados.removeIf([&](const QString& id) { return !enPantalla.contains(id); });
}

void EditorDiagramaController::_cambiarPantalla(const CambioPantalla& cambio,
                                                const std::optional<QString>& agrupar, bool registrar)
{
    const qsizetype i = _indicePantalla();
    if (i < 0)
        return;
    const PantallaDiagrama& antes = _diagrama->pantallas()[i];
    PantallaDiagrama nueva = colocarEnContenedores(cambio(antes), _arrastrados);
    nueva = ajustarTuberiasTras(antes, nueva);
    QList<PantallaDiagrama> pantallas = _diagrama->pantallas();
    pantallas[i] = std::move(nueva);
    _aplicar(
        EditorDiagramaControllerInterno::compartida(_diagrama->copyWith({.pantallas = std::move(pantallas)})),
        agrupar, registrar);
}

QString EditorDiagramaController::_nombreLibre(const QString& nombre, const QList<PantallaDiagrama>* en) const
{
    const QList<PantallaDiagrama>& pantallas = en ? *en : _diagrama->pantallas();
    const auto usado = [&](const QString& n) {
        return std::any_of(pantallas.begin(), pantallas.end(),
                           [&](const PantallaDiagrama& p) { return p.nombre() == n; });
    };
    if (!usado(nombre))
        return nombre;
    for (int k = 2;; ++k) {
        QString candidato = nombre + u' ' + QString::number(k);
        if (!usado(candidato))
            return candidato;
    }
}

// --- Pantallas -------------------------------------------------------------------------------------------

void EditorDiagramaController::irAPantalla(const QString& id)
{
    if (id == _pantallaId || !_diagrama->pantalla(id))
        return;
    _pantallaId = id;
    _idsSeleccionados.clear();
    notificar();
}

void EditorDiagramaController::anadirPantalla()
{
    const QList<PantallaDiagrama>& actuales = _diagrama->pantallas();
    PantallaDiagrama nueva =
        PantallaDiagrama::nueva(_nombreLibre(u"Pantalla "_s + QString::number(actuales.size() + 1)));
    QList<PantallaDiagrama> pantallas = actuales;
    pantallas.append(nueva);
    _pantallaId = nueva.id();
    _idsSeleccionados.clear();
    _aplicar(EditorDiagramaControllerInterno::compartida(
        _diagrama->copyWith({.pantallas = std::move(pantallas)})));
}

void EditorDiagramaController::borrarPantalla(const QString& id)
{
    const QList<PantallaDiagrama>& actuales = _diagrama->pantallas();
    if (actuales.size() <= 1 || !_diagrama->pantalla(id))
        return;
    QList<PantallaDiagrama> pantallas;
    for (const PantallaDiagrama& p : actuales)
        if (p.id() != id)
            pantallas.append(p);
    if (pantallas.isEmpty())
        return;
    Diagrama::Cambios cambios;
    if (_diagrama->pantallaInicialId() == id)
        cambios.pantallaInicialId = pantallas.first().id();
    const bool eraActual = _pantallaId == id;
    if (eraActual) {
        _pantallaId = pantallas.first().id();
        _idsSeleccionados.clear();
    }
    cambios.pantallas = std::move(pantallas);
    _aplicar(EditorDiagramaControllerInterno::compartida(_diagrama->copyWith(cambios)));
}

void EditorDiagramaController::duplicarPantalla(const QString& id)
{
    const QList<PantallaDiagrama>& actuales = _diagrama->pantallas();
    const auto it = std::find_if(actuales.begin(), actuales.end(),
                                 [&](const PantallaDiagrama& p) { return p.id() == id; });
    if (it == actuales.end())
        return;
    const PantallaDiagrama& origen = *it;
    QList<PunteroElemento> copias;
    copias.reserve(origen.elementos().size());
    QHash<QString, QString> nuevos;
    for (const PunteroElemento& e : origen.elementos()) {
        PunteroElemento c = e->conIdNuevo();
        nuevos.insert(e->id(), c->id());
        copias.append(std::move(c));
    }
    PantallaDiagrama copia = origen.copyWith({.id = nuevoIdDiagrama(),
                                              .nombre = _nombreLibre(origen.nombre() + u" (copia)"_s),
                                              .elementos = reasignarCopias(copias, nuevos)});
    copia = ajustarTuberias(colocarEnContenedores(copia, _arrastrados));
    QList<PantallaDiagrama> pantallas = actuales;
    pantallas.insert(std::distance(actuales.begin(), it) + 1, copia);
    _pantallaId = copia.id();
    _idsSeleccionados.clear();
    _aplicar(EditorDiagramaControllerInterno::compartida(
        _diagrama->copyWith({.pantallas = std::move(pantallas)})));
}

void EditorDiagramaController::renombrarPantalla(const QString& id, const QString& nombre)
{
    const QString limpio = nombre.trimmed();
    if (limpio.isEmpty() || !_diagrama->pantalla(id))
        return;
    QList<PantallaDiagrama> pantallas = _diagrama->pantallas();
    for (PantallaDiagrama& p : pantallas)
        if (p.id() == id)
            p = p.copyWith({.nombre = limpio});
    _aplicar(EditorDiagramaControllerInterno::compartida(
        _diagrama->copyWith({.pantallas = std::move(pantallas)})));
}

void EditorDiagramaController::reemplazarPantalla(const PantallaDiagrama& pantalla)
{
    QList<PantallaDiagrama> pantallas = _diagrama->pantallas();
    const auto it = std::find_if(pantallas.begin(), pantallas.end(),
                                 [&](const PantallaDiagrama& p) { return p.id() == pantalla.id(); });
    if (it == pantallas.end())
        return;
    *it = pantalla;
    _apuntarHistorial(std::nullopt);
    _diagrama =
        EditorDiagramaControllerInterno::compartida(_diagrama->copyWith({.pantallas = std::move(pantallas)}));
    _corregirReferencias();
    notificar();
}

void EditorDiagramaController::reordenarPantallas(int desde, int hasta)
{
    QList<PantallaDiagrama> pantallas = _diagrama->pantallas();
    if (desde == hasta || desde < 0 || desde >= pantallas.size())
        return;
    PantallaDiagrama p = pantallas.takeAt(desde);
    pantallas.insert(std::clamp<qsizetype>(hasta, 0, pantallas.size()), std::move(p));
    _aplicar(EditorDiagramaControllerInterno::compartida(
        _diagrama->copyWith({.pantallas = std::move(pantallas)})));
}

void EditorDiagramaController::marcarInicial(const QString& id)
{
    if (_diagrama->pantallaInicialId() == id || !_diagrama->pantalla(id))
        return;
    _aplicar(EditorDiagramaControllerInterno::compartida(_diagrama->copyWith({.pantallaInicialId = id})));
}

void EditorDiagramaController::insertarPantalla(const PantallaDiagrama& pantalla, const QString& nombre)
{
    insertarPantallas({pantalla}, {nombre});
}

void EditorDiagramaController::insertarPantallas(const QList<PantallaDiagrama>& entrantes,
                                                 const QStringList& nombres,
                                                 const QList<ParametroCalculado>& calculados,
                                                 const ControlesAjenos& ajenos)
{
    if (entrantes.isEmpty())
        return;
    QHash<QString, QString> destinos;
    QStringList idsNuevos;
    for (const PantallaDiagrama& p : entrantes) {
        QString nuevo = nuevoIdDiagrama();
        destinos.insert(p.id(), nuevo);
        idsNuevos.append(std::move(nuevo));
    }
    const QString inicioId = EditorDiagramaControllerInterno::idInicial(*_diagrama);
    QList<PantallaDiagrama> pantallas = _diagrama->pantallas();
    qsizetype posicion = _indicePantalla() + 1;
    for (qsizetype i = 0; i < entrantes.size(); ++i) {
        const PantallaDiagrama& p = entrantes[i];
        const QString nombre = i < nombres.size() ? nombres[i] : p.nombre();
        PantallaDiagrama nueva = p.copyWith({.id = idsNuevos[i],
                                             .nombre = _nombreLibre(nombre, &pantallas),
                                             .elementos = EditorDiagramaControllerInterno::copiasQueEntran(
                                                 p.elementos(), inicioId, destinos, *_diagrama),
                                             .grupos = QList<GrupoElementos>{}});
        nueva = ajustarTuberias(colocarEnContenedores(nueva));
        pantallas.insert(posicion++, std::move(nueva));
    }
    Diagrama::Cambios cambios{.pantallas = std::move(pantallas)};
    QList<ParametroCalculado> lista = _diagrama->calculados();
    bool nuevosCalculados = false;
    for (const ParametroCalculado& c : calculados) {
        const bool existe = std::any_of(lista.begin(), lista.end(),
                                        [&](const ParametroCalculado& o) { return o.id() == c.id(); });
        if (!existe) {
            lista.append(c);
            nuevosCalculados = true;
        }
    }
    if (nuevosCalculados)
        cambios.calculados = std::move(lista);
    if (!ajenos.isEmpty()) {
        // Una clave que ya tiene el documento conserva su valor.
        ControlesAjenos mezcla = _diagrama->controlesAjenos();
        for (const auto& entrada : ajenos) {
            const bool yaEsta = std::any_of(mezcla.begin(), mezcla.end(),
                                            [&](const auto& m) { return m.first == entrada.first; });
            if (!yaEsta)
                mezcla.append(entrada);
        }
        cambios.controlesAjenos = std::move(mezcla);
    }
    _pantallaId = idsNuevos.first();
    _idsSeleccionados.clear();
    _aplicar(EditorDiagramaControllerInterno::compartida(_diagrama->copyWith(cambios)));
}

void EditorDiagramaController::cambiarTransicion(std::optional<TransicionPantallas> tipo,
                                                 std::optional<VelocidadTransicion> velocidad)
{
    const bool cambiaTipo = tipo && *tipo != _diagrama->transicion();
    const bool cambiaVelocidad = velocidad && *velocidad != _diagrama->velocidad();
    if (!cambiaTipo && !cambiaVelocidad)
        return;
    _aplicar(EditorDiagramaControllerInterno::compartida(
        _diagrama->copyWith({.transicion = tipo, .velocidad = velocidad})));
}

void EditorDiagramaController::cambiarFondo(const FondoPantalla& fondo, bool registrar)
{
    _cambiarPantalla([&](const PantallaDiagrama& p) { return p.copyWith({.fondo = fondo}); }, std::nullopt,
                     registrar);
}

void EditorDiagramaController::marcarGuardado()
{
    _publicado = _diagrama;
    notificar();
}

void EditorDiagramaController::reemplazarDiagrama(const Diagrama& diagrama)
{
    _apuntarHistorial(std::nullopt);
    _diagrama = EditorDiagramaControllerInterno::compartida(diagrama);
    _corregirReferencias();
    notificar();
}

// --- Elementos -------------------------------------------------------------------------------------------

void EditorDiagramaController::anadirElemento(const PunteroElemento& elemento)
{
    anadirElementos({elemento});
}

void EditorDiagramaController::anadirElementos(const QList<PunteroElemento>& elementos)
{
    if (elementos.isEmpty())
        return;
    if (_huecoParaInsertar) {
        const RefHueco ref = *_huecoParaInsertar;
        _huecoParaInsertar.reset();
        _anadirEnHueco(elementos, ref);
        return;
    }
    _anadirSueltos(elementos);
}

void EditorDiagramaController::_anadirSueltos(const QList<PunteroElemento>& elementos)
{
    QStringList ids;
    for (const PunteroElemento& e : elementos)
        ids.append(e->id());
    _seleccionSinNotificar(std::move(ids));
    _cambiarPantalla(
        [&](const PantallaDiagrama& p) { return p.copyWith({.elementos = p.elementos() + elementos}); });
}

void EditorDiagramaController::_anadirEnHueco(const QList<PunteroElemento>& elementos, const RefHueco& ref)
{
    const QList<PunteroElemento>& actuales = pantalla().elementos();
    const auto it = std::find_if(actuales.begin(), actuales.end(), [&](const PunteroElemento& e) {
        return e->id() == ref.contenedor && e->clase() == TipoElemento::contenedor;
    });
    if (it == actuales.end()) {
        _anadirSueltos(elementos);
        return;
    }
    const auto contenedor = std::static_pointer_cast<const ElementoContenedor>(*it);
    const int hoja = contenedor->hojaDeHueco(ref.hueco);
    const int primero = contenedor->inicioHoja(hoja);
    const int n = contenedor->hojas()[hoja].huecos();
    const int fin = primero + n;
    QSet<int> ocupados;
    for (const PunteroElemento& e : actuales)
        if (e->contenedor() == ref.contenedor && e->hueco())
            ocupados.insert(*e->hueco());
    QList<int> libres, bajos;
    for (int h = primero; h < fin; ++h) {
        if (ocupados.contains(h) || contenedor->absorbidoPor(h))
            continue;
        (h >= ref.hueco ? libres : bajos).append(h);
    }
    libres += bajos;
    QList<PunteroElemento> nuevos;
    int siguiente = fin;
    for (qsizetype k = 0; k < elementos.size(); ++k) {
        const PunteroElemento& e = elementos[k];
        if (e->clase() == TipoElemento::contenedor) {
            nuevos.append(e);
            continue;
        }
        const int hueco = k < libres.size() ? libres[k] : siguiente++;
        // Pasado el tope de huecos de una hoja, el sobrante entra suelto en su propio marco: con un
        // número más alto caería en los huecos de la hoja siguiente.
        nuevos.append(hueco < primero + maximoHuecosHoja ? e->enHueco(ref.contenedor, hueco) : e);
    }
    const int cuenta = std::min(siguiente - primero, maximoHuecosHoja);
    const int desplazamiento = cuenta - n;
    QList<HojaContenedor> hojas = contenedor->hojas();
    hojas[hoja] = hojas[hoja].copyWith({.huecos = cuenta});
    const PunteroElemento nuevoContenedor = contenedor->copyWith({.hojas = hojas});
    QStringList ids;
    for (const PunteroElemento& e : nuevos)
        ids.append(e->id());
    _seleccionSinNotificar(std::move(ids));
    _cambiarPantalla([&](const PantallaDiagrama& p) {
        QList<PunteroElemento> lista;
        lista.reserve(p.elementos().size() + nuevos.size());
        for (const PunteroElemento& e : p.elementos()) {
            if (e->id() == ref.contenedor)
                lista.append(nuevoContenedor);
            else if (desplazamiento >= 1 && e->contenedor() == ref.contenedor && e->hueco() &&
                     *e->hueco() >= fin)
                lista.append(e->enHueco(ref.contenedor, *e->hueco() + desplazamiento));
            else
                lista.append(e);
        }
        return p.copyWith({.elementos = lista + nuevos});
    });
}

void EditorDiagramaController::actualizarElemento(const QString& id, const CambioElemento& cambio,
                                                  const std::optional<QString>& agrupar, bool registrar)
{
    actualizarVarios({id}, cambio, agrupar, registrar);
}

void EditorDiagramaController::actualizarVarios(const QSet<QString>& ids, const CambioElemento& cambio,
                                                const std::optional<QString>& agrupar, bool registrar)
{
    if (ids.isEmpty())
        return;
    const QList<PunteroElemento>& actuales = pantalla().elementos();
    QList<PunteroElemento> lista;
    bool cambia = false;
    for (qsizetype i = 0; i < actuales.size(); ++i) {
        const PunteroElemento& e = actuales[i];
        if (!ids.contains(e->id()))
            continue;
        PunteroElemento nuevo = cambio(e);
        if (!nuevo || nuevo == e)
            continue;
        if (!cambia) {
            lista = actuales;
            cambia = true;
        }
        lista[i] = std::move(nuevo);
    }
    if (!cambia)
        return;
    _cambiarPantalla([&](const PantallaDiagrama& p) { return p.copyWith({.elementos = lista}); }, agrupar,
                     registrar);
}

bool EditorDiagramaController::estaEnOtraHoja(const ElementoDiagrama& elemento) const
{
    if (!elemento.enContenedor())
        return false;
    for (const PunteroElemento& e : pantalla().elementos()) {
        if (e->id() != *elemento.contenedor() || e->clase() != TipoElemento::contenedor)
            continue;
        const auto& c = static_cast<const ElementoContenedor&>(*e);
        return c.conHojas() && c.hojaDeHueco(*elemento.hueco()) != hojaVisible(c.id());
    }
    return false;
}

const RejillaEdicion& EditorDiagramaController::_rejillaActual() const
{
    const PantallaDiagrama& actual = pantalla();
    if (!_rejilla)
        _rejilla.emplace(actual);
    else if (!_rejilla->esDe(actual))
        _rejilla->actualizar(actual);
    return *_rejilla;
}

bool EditorDiagramaController::_enOtraHoja(const RejillaEdicion& rejilla, int indice) const
{
    const int c = rejilla.contenedorDe(indice);
    if (c < 0)
        return false;
    const auto& contenedor = static_cast<const ElementoContenedor&>(*rejilla.elementos()[c]);
    return contenedor.conHojas() &&
           contenedor.hojaDeHueco(*rejilla.elementos()[indice]->hueco()) != hojaVisible(contenedor.id());
}

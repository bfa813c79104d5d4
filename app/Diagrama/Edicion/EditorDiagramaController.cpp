#include "Diagrama/Edicion/EditorDiagramaController.h"

#include "Diagrama/Documento/ElementoContenedor.h"
#include "Diagrama/Edicion/AjustesLienzo.h"
#include "Diagrama/Edicion/ComandosContenedores.h"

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

// Los elementos en los huecos libres de la hoja de `ref` desde su hueco (y luego los de antes), la hoja
// crecida hasta `maximoHuecosHoja`; nada si `ref` no nombra un contenedor de la pantalla.
ResultadoEdicion anadirEnHueco(const EstadoEdicion& estado, const QList<PunteroElemento>& elementos,
                               const RefHueco& ref)
{
    const auto contenedor = Edicion::contenedorDe(estado, ref.contenedor);
    if (!contenedor)
        return {};
    const QList<PunteroElemento>& actuales = estado.pantalla().elementos();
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
    QStringList ids;
    int siguiente = fin;
    for (qsizetype k = 0; k < elementos.size(); ++k) {
        const PunteroElemento& e = elementos[k];
        ids.append(e->id());
        if (e->clase() == TipoElemento::contenedor) {
            nuevos.append(e);
            continue;
        }
        const int hueco = k < libres.size() ? libres[k] : siguiente++;
        // Pasado el tope de huecos de una hoja, el sobrante entra suelto en su propio marco: con un
        // número más alto caería en los huecos de la hoja siguiente.
        nuevos.append(hueco < primero + Edicion::maximoHuecosHoja ? e->enHueco(ref.contenedor, hueco) : e);
    }
    const int cuenta = std::min(siguiente - primero, Edicion::maximoHuecosHoja);
    const int desplazamiento = cuenta - n;
    QList<HojaContenedor> hojas = contenedor->hojas();
    hojas[hoja] = hojas[hoja].copyWith({.huecos = cuenta});
    const PunteroElemento nuevoContenedor = contenedor->copyWith({.hojas = hojas});
    const auto cambio = [&](const PantallaDiagrama& p) {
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
    };
    return {.diagrama = Edicion::conPantallaActual(estado, cambio), .seleccion = std::move(ids)};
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

EstadoEdicion EditorDiagramaController::estado() const
{
    return {.diagrama = _diagrama,
            .pantallaId = _pantallaId,
            .seleccion = _idsSeleccionados,
            .arrastrados = _arrastrados,
            .hojaVisible = [this](const QString& contenedor) { return _hojas.activa(contenedor); }};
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

// --- Comandos --------------------------------------------------------------------------------------------

void EditorDiagramaController::aplicar(const ResultadoEdicion& r, const std::optional<QString>& agrupar,
                                       bool registrar)
{
    if (r.vacio())
        return;
    if (r.pantallaId)
        _pantallaId = *r.pantallaId;
    if (r.seleccion)
        _idsSeleccionados = *r.seleccion;
    if (r.diagrama) {
        if (registrar && r.registrar)
            _apuntarHistorial(agrupar ? agrupar : r.agrupar);
        _diagrama = r.diagrama;
    }
    notificar();
}

void EditorDiagramaController::aplicar(const Edicion::ResultadoHojas& r)
{
    if (r.edicion.vacio())
        return;
    aplicar(r.edicion);
    if (r.ver)
        _hojas.elegir(r.contenedor, *r.ver);
    else
        _hojas.ajustar(r.contenedor, r.hojas);
    notificar();
}

std::optional<GrupoElementos> EditorDiagramaController::aplicar(const Edicion::ResultadoGrupo& r)
{
    aplicar(r.edicion);
    return r.grupo;
}

// --- Historial -------------------------------------------------------------------------------------------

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

// --- Pantalla actual y hojas -----------------------------------------------------------------------------

void EditorDiagramaController::irAPantalla(const QString& id)
{
    if (id == _pantallaId || !_diagrama->pantalla(id))
        return;
    _pantallaId = id;
    _idsSeleccionados.clear();
    notificar();
}

void EditorDiagramaController::irAElemento(const QString& pantallaId, const QString& elementoId)
{
    const PantallaDiagrama* destino = _diagrama->pantalla(pantallaId);
    if (!destino)
        return;
    _pantallaId = pantallaId;
    for (const PunteroElemento& e : destino->elementos()) {
        if (e->id() != elementoId || !e->enContenedor())
            continue;
        for (const PunteroElemento& c : destino->elementos()) {
            if (c->id() != *e->contenedor() || c->clase() != TipoElemento::contenedor)
                continue;
            const auto& contenedor = static_cast<const ElementoContenedor&>(*c);
            if (contenedor.conHojas())
                _hojas.elegir(contenedor.id(), contenedor.hojaDeHueco(*e->hueco()));
        }
    }
    _idsSeleccionados = QStringList{elementoId};
    notificar();
}

bool EditorDiagramaController::estaEnOtraHoja(const ElementoDiagrama& elemento) const
{
    if (!elemento.enContenedor())
        return false;
    const auto c = contenedor(*elemento.contenedor());
    return c && c->conHojas() && c->hojaDeHueco(*elemento.hueco()) != hojaVisible(c->id());
}

void EditorDiagramaController::elegirHoja(const QString& id, int hoja)
{
    _hojas.elegir(id, hoja);
    QStringList seleccion = _idsSeleccionados;
    for (const PunteroElemento& e : pantalla().elementos())
        if (seleccion.contains(e->id()) && estaEnOtraHoja(*e))
            seleccion.removeAll(e->id());
    _seleccionSinNotificar(std::move(seleccion));
    notificar();
}

std::shared_ptr<const ElementoContenedor> EditorDiagramaController::contenedor(const QString& id) const
{
    for (const PunteroElemento& e : pantalla().elementos())
        if (e->id() == id)
            return e->clase() == TipoElemento::contenedor
                       ? std::static_pointer_cast<const ElementoContenedor>(e)
                       : nullptr;
    return nullptr;
}

std::pair<int, int> EditorDiagramaController::rangoHojaVisible(const ElementoContenedor& c) const
{
    const int ultima = static_cast<int>(c.hojas().size()) - 1;
    const int s = std::clamp(_hojas.activa(c.id()), 0, std::max(ultima, 0));
    const int primero = c.inicioHoja(s);
    return {primero, primero + c.hojas()[s].huecos()};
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
    const EstadoEdicion actual = estado();
    ResultadoEdicion r;
    if (_huecoParaInsertar) {
        const RefHueco ref = *_huecoParaInsertar;
        _huecoParaInsertar.reset();
        r = EditorDiagramaControllerInterno::anadirEnHueco(actual, elementos, ref);
    }
    if (r.vacio()) {
        QStringList ids;
        for (const PunteroElemento& e : elementos)
            ids.append(e->id());
        r = {.diagrama =
                 Edicion::conPantallaActual(actual,
                                            [&](const PantallaDiagrama& p) {
                                                return p.copyWith({.elementos = p.elementos() + elementos});
                                            }),
             .seleccion = std::move(ids)};
    }
    aplicar(r);
}

// --- Selección -------------------------------------------------------------------------------------------

void EditorDiagramaController::seleccionar(const std::optional<QString>& id)
{
    if (id) {
        if (_idsSeleccionados.size() == 1 && _idsSeleccionados.first() == *id)
            return;
        _idsSeleccionados = QStringList{*id};
    } else {
        if (_idsSeleccionados.isEmpty())
            return;
        _idsSeleccionados.clear();
    }
    notificar();
}

void EditorDiagramaController::seleccionarVarios(const QStringList& ids)
{
    QStringList unicos;
    QSet<QString> vistos;
    for (const QString& id : ids)
        if (!vistos.contains(id)) {
            vistos.insert(id);
            unicos.append(id);
        }
    _idsSeleccionados = std::move(unicos);
    notificar();
}

void EditorDiagramaController::seleccionarTodo()
{
    seleccionarVarios(Edicion::seleccionTodo(estado()));
}

void EditorDiagramaController::seleccionarConGrupo(const QString& id)
{
    const QStringList ids = Edicion::conSuGrupo(pantalla(), id);
    if (ids.size() == 1)
        seleccionar(id);
    else
        seleccionarVarios(ids);
}

void EditorDiagramaController::alternarSeleccion(const QString& id)
{
    QStringList ids = _idsSeleccionados;
    if (!ids.removeOne(id)) {
        const bool existe = std::any_of(pantalla().elementos().begin(), pantalla().elementos().end(),
                                        [&](const PunteroElemento& e) { return e->id() == id; });
        if (!existe)
            return;
        ids.append(id);
    }
    _seleccionSinNotificar(std::move(ids));
    notificar();
}

std::optional<QString> EditorDiagramaController::seleccionId() const
{
    if (_idsSeleccionados.size() == 1)
        return _idsSeleccionados.first();
    return std::nullopt;
}

PunteroElemento EditorDiagramaController::seleccion() const
{
    const auto id = seleccionId();
    if (!id)
        return nullptr;
    for (const PunteroElemento& e : pantalla().elementos())
        if (e->id() == *id)
            return e;
    return nullptr;
}

QList<PunteroElemento> EditorDiagramaController::seleccionados() const
{
    return Edicion::elementosCon(pantalla(), _idsSeleccionados);
}

QList<PunteroElemento> EditorDiagramaController::seleccionConContenido() const
{
    return Edicion::conContenido(pantalla(), seleccionados());
}

// --- Rejilla de consultas --------------------------------------------------------------------------------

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

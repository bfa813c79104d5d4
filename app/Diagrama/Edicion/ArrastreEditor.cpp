// Arrastre, redimensionado, paso a otra pantalla, proporción del lienzo, la selección de una pulsación y
// el hueco bajo el elemento que se arrastra.

#include "Diagrama/Documento/ColocarEnContenedores.h"
#include "Diagrama/Documento/ElementoContenedor.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Diagrama/Tuberias/CambioTuberias.h"

#include <algorithm>
#include <cmath>

namespace ArrastreEditorInterno {

// Al menos esto de cada elemento arrastrado queda dentro de la pantalla en cada eje.
constexpr double margenDentro = 24.0;

double limitar(double v, double minimo, double maximo)
{
    return std::max(minimo, std::min(v, maximo));
}

bool dentro(const QRectF& r, QPointF p)
{
    return r.left() <= p.x() && p.x() < r.right() && r.top() <= p.y() && p.y() < r.bottom();
}

} // namespace ArrastreEditorInterno

// --- Contenedores: consultas ------------------------------------------------------------------------------

std::shared_ptr<const ElementoContenedor> EditorDiagramaController::contenedor(const QString& id) const
{
    for (const PunteroElemento& e : pantalla().elementos())
        if (e->id() == id)
            return e->clase() == TipoElemento::contenedor
                       ? std::static_pointer_cast<const ElementoContenedor>(e)
                       : nullptr;
    return nullptr;
}

PunteroElemento EditorDiagramaController::enElHueco(const QString& contenedor, int hueco) const
{
    for (const PunteroElemento& e : pantalla().elementos())
        if (e->contenedor() == contenedor && e->hueco() == hueco)
            return e;
    return nullptr;
}

std::pair<int, int> EditorDiagramaController::rangoHojaVisible(const ElementoContenedor& c) const
{
    const int ultima = static_cast<int>(c.hojas().size()) - 1;
    const int s = std::clamp(_hojas.activa(c.id()), 0, std::max(ultima, 0));
    const int primero = c.inicioHoja(s);
    return {primero, primero + c.hojas()[s].huecos()};
}

std::optional<RefHueco> EditorDiagramaController::_huecoBajo(const QString& id, QPointF punto) const
{
    const RejillaEdicion& rejilla = _rejillaActual();
    const QList<PunteroElemento>& elementos = rejilla.elementos();
    const int propio = rejilla.indice(id);
    if (propio < 0 || elementos[propio]->clase() == TipoElemento::contenedor ||
        elementos[propio]->clase() == TipoElemento::tuberia)
        return std::nullopt;
    const bool enHueco = elementos[propio]->enContenedor();
    for (const int i : rejilla.contenedoresEn(punto)) {
        const auto& c = static_cast<const ElementoContenedor&>(*elementos[i]);
        const QList<Rectangulo> rects = c.rects();
        const auto [primero, fin] = rangoHojaVisible(c);
        for (int n = primero; n < fin && n < rects.size(); ++n) {
            if (!ArrastreEditorInterno::dentro(rects[n].rect(), punto) || c.absorbidoPor(n))
                continue;
            const int ocupante = rejilla.enHueco(c.id(), n);
            if (ocupante >= 0 && elementos[ocupante]->id() != id && !enHueco)
                return std::nullopt;
            return RefHueco{c.id(), n};
        }
    }
    return std::nullopt;
}

// --- Arrastre ---------------------------------------------------------------------------------------------

QList<QRectF> EditorDiagramaController::_otros(const QSet<QString>& ids, const QRectF& caja,
                                               double umbral) const
{
    return _rejillaActual().cajasIman(caja, umbral, ids);
}

void EditorDiagramaController::_fijarGuias(QList<GuiaLienzo> guias)
{
    if (guias == _guias)
        return;
    _guias = std::move(guias);
    _avisoPendiente = true;
}

void EditorDiagramaController::_avisarSiPendiente(const Instantanea& antes)
{
    if (_avisoPendiente && antes == _diagrama)
        notificar();
    _avisoPendiente = false;
}

void EditorDiagramaController::desplazarDesde(const QHash<QString, Marco>& inicios, QPointF desplazamiento,
                                              bool iman, double umbral)
{
    using namespace ArrastreEditorInterno;
    const Instantanea antes = _diagrama;
    QSet<QString> ids;
    for (auto it = inicios.begin(); it != inicios.end(); ++it)
        ids.insert(it.key());
    if (umbral > 0 && !inicios.isEmpty() && iman) {
        QRectF caja;
        for (const Marco& m : inicios)
            caja = caja.isNull() ? m.rect() : caja.united(m.rect());
        const ResultadoIman r = imanMover(
            caja.translated(desplazamiento),
            cuadriculaActiva() ? std::optional<double>(pasoCuadricula()) : std::nullopt, guiasActivas(),
            pantalla().rect(), _otros(ids, caja.translated(desplazamiento), umbral), umbral);
        desplazamiento += r.desplazamiento;
        _fijarGuias(r.lineas);
    } else {
        _fijarGuias({});
    }
    _arrastrados = ids;
    std::optional<RefHueco> objetivo;
    if (inicios.size() == 1)
        objetivo = _huecoBajo(inicios.begin().key(), inicios.begin()->rect().center() + desplazamiento);
    if (objetivo != _huecoObjetivo) {
        _huecoObjetivo = std::move(objetivo);
        _avisoPendiente = true;
    }
    const double w = pantalla().ancho(), h = pantalla().alto();
    actualizarVarios(
        ids,
        [&](const PunteroElemento& e) -> PunteroElemento {
            const Marco& inicio = inicios[e->id()];
            const Marco nuevo = e->marco().copyWith(
                {.x = std::round(limitar(inicio.x() + desplazamiento.x(), margenDentro - e->marco().ancho(),
                                         w - margenDentro)),
                 .y = std::round(limitar(inicio.y() + desplazamiento.y(), margenDentro - e->marco().alto(),
                                         h - margenDentro))});
            return nuevo == e->marco() ? e : e->conMarco(nuevo);
        },
        std::nullopt, false);
    _avisarSiPendiente(antes);
}

void EditorDiagramaController::_limpiarArrastre()
{
    _arrastrados.clear();
    if (_huecoObjetivo || _pantallaObjetivo)
        _avisoPendiente = true;
    _huecoObjetivo.reset();
    _pantallaObjetivo.reset();
    _fijarGuias({});
}

void EditorDiagramaController::terminarArrastre()
{
    const QSet<QString> arrastrados = _arrastrados;
    const std::optional<RefHueco> objetivo = _huecoObjetivo;
    _limpiarArrastre();
    _avisoPendiente = false;
    if (arrastrados.isEmpty()) {
        notificar();
        return;
    }
    _cambiarPantalla(
        [&](const PantallaDiagrama& p) {
            QList<PunteroElemento> lista = p.elementos();
            if (!objetivo || arrastrados.size() > 1) {
                for (PunteroElemento& e : lista)
                    if (arrastrados.contains(e->id()) && e->enContenedor() &&
                        !arrastrados.contains(*e->contenedor()))
                        e = e->enHueco(std::nullopt, std::nullopt);
                return p.copyWith({.elementos = std::move(lista)});
            }
            const QString id = *arrastrados.begin();
            std::optional<QString> contenedorAntes;
            std::optional<int> huecoAntes;
            qsizetype propio = -1, otro = -1;
            for (qsizetype i = 0; i < lista.size(); ++i) {
                const PunteroElemento& e = lista[i];
                if (e->id() == id) {
                    propio = i;
                    contenedorAntes = e->contenedor();
                    huecoAntes = e->hueco();
                } else if (otro < 0 && e->contenedor() == objetivo->contenedor &&
                           e->hueco() == objetivo->hueco) {
                    otro = i;
                }
            }
            if (propio < 0)
                return p;
            lista[propio] = lista[propio]->enHueco(objetivo->contenedor, objetivo->hueco);
            if (otro >= 0)
                lista[otro] = lista[otro]->enHueco(contenedorAntes, huecoAntes);
            return p.copyWith({.elementos = std::move(lista)});
        },
        std::nullopt, false);
}

void EditorDiagramaController::apuntarPantalla(const std::optional<QString>& id)
{
    std::optional<QString> nuevo;
    if (id && *id != pantalla().id() && _diagrama->pantalla(*id))
        nuevo = id;
    if (nuevo == _pantallaObjetivo)
        return;
    _pantallaObjetivo = std::move(nuevo);
    notificar();
}

int EditorDiagramaController::moverAPantalla(const QHash<QString, Marco>& inicios, const QString& destino)
{
    _limpiarArrastre();
    _avisoPendiente = false;
    const qsizetype i = _indicePantalla();
    const PantallaDiagrama* otra = _diagrama->pantalla(destino);
    if (i < 0 || !otra || destino == pantalla().id() || inicios.isEmpty()) {
        notificar();
        return 0;
    }
    const PantallaDiagrama& actual = _diagrama->pantallas()[i];
    QList<PunteroElemento> seleccionadosAhora;
    for (const PunteroElemento& e : actual.elementos())
        if (inicios.contains(e->id()))
            seleccionadosAhora.append(e);
    const QList<PunteroElemento> movidos = _conContenido(seleccionadosAhora);
    if (movidos.isEmpty()) {
        notificar();
        return 0;
    }
    QSet<QString> idsMovidos;
    for (const PunteroElemento& e : movidos)
        idsMovidos.insert(e->id());
    QList<PunteroElemento> llegan;
    QSet<QString> gruposMovidos;
    for (PunteroElemento e : movidos) {
        if (const auto it = inicios.constFind(e->id()); it != inicios.constEnd() && *it != e->marco())
            e = e->conMarco(*it);
        if (e->enContenedor() && !idsMovidos.contains(*e->contenedor()))
            e = e->enHueco(std::nullopt, std::nullopt);
        if (e->grupo())
            gruposMovidos.insert(*e->grupo());
        llegan.append(std::move(e));
    }
    QList<GrupoElementos> gruposDestino = otra->grupos();
    for (const GrupoElementos& g : actual.grupos())
        if (gruposMovidos.contains(g.id()) && !otra->grupo(g.id()))
            gruposDestino.append(g);
    QList<PunteroElemento> quedan;
    for (const PunteroElemento& e : actual.elementos())
        if (!idsMovidos.contains(e->id()))
            quedan.append(e);
    PantallaDiagrama origen = colocarEnContenedores(_sinGruposVacios(actual.copyWith({.elementos = quedan})));
    origen = ajustarTuberiasTras(actual, origen);
    PantallaDiagrama llegada = colocarEnContenedores(
        otra->copyWith({.elementos = otra->elementos() + llegan, .grupos = gruposDestino}));
    llegada = ajustarTuberiasTras(*otra, llegada);
    QList<PantallaDiagrama> pantallas = _diagrama->pantallas();
    for (PantallaDiagrama& p : pantallas) {
        if (p.id() == actual.id())
            p = origen;
        else if (p.id() == destino)
            p = llegada;
    }
    _seleccionSinNotificar({});
    _aplicar(std::make_shared<const Diagrama>(_diagrama->copyWith({.pantallas = std::move(pantallas)})),
             std::nullopt, false);
    return static_cast<int>(llegan.size());
}

// --- Redimensionado y marco -------------------------------------------------------------------------------

void EditorDiagramaController::redimensionar(const QString& id, const Marco& propuesto, int ladoX, int ladoY,
                                             bool iman, double umbral)
{
    const Instantanea antes = _diagrama;
    Marco marco = propuesto;
    if (umbral > 0 && iman && propuesto.rotacion() == 0) {
        const auto [caja, guias] = imanRedimensionar(
            ladoX, ladoY, propuesto.rect(),
            cuadriculaActiva() ? std::optional<double>(pasoCuadricula()) : std::nullopt, guiasActivas(),
            pantalla().rect(), umbral, _otros({id}, propuesto.rect(), umbral));
        marco = propuesto.copyWith({.x = std::round(caja.left()),
                                    .y = std::round(caja.top()),
                                    .ancho = std::round(caja.width()),
                                    .alto = std::round(caja.height())});
        _fijarGuias(guias);
    } else {
        _fijarGuias({});
    }
    actualizarMarco(id, marco, false);
    _avisarSiPendiente(antes);
}

void EditorDiagramaController::actualizarMarco(const QString& id, const Marco& marco, bool registrar)
{
    actualizarElemento(
        id, [&](const PunteroElemento& e) { return e->marco() == marco ? e : e->conMarco(marco); },
        std::nullopt, registrar);
}

void EditorDiagramaController::limpiarGuias()
{
    if (_guias.isEmpty())
        return;
    _guias.clear();
    notificar();
}

void EditorDiagramaController::cambiarProporcion(double a, double b)
{
    if (!(a > 0) || !(b > 0))
        return;
    const QSizeF tamano = PantallaDiagrama::tamanoPara(a, b);
    if (pantalla().tamano() == tamano)
        return;
    _cambiarPantalla([&](const PantallaDiagrama& p) { return p.copyWith({.tamano = tamano}); });
}

// --- Selección de una pulsación ---------------------------------------------------------------------------

QStringList EditorDiagramaController::conSuGrupo(const QString& id) const
{
    const QList<PunteroElemento>& elementos = pantalla().elementos();
    const auto it = std::find_if(elementos.begin(), elementos.end(),
                                 [&](const PunteroElemento& e) { return e->id() == id; });
    if (it == elementos.end() || !(*it)->grupo())
        return {id};
    QStringList r;
    for (const PunteroElemento& e : elementos)
        if (e->grupo() == (*it)->grupo())
            r.append(e->id());
    return r;
}

void EditorDiagramaController::seleccionarConGrupo(const QString& id)
{
    const QStringList ids = conSuGrupo(id);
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

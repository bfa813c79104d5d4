/*
 * Animates the elements that sit in the slots of containers with sheets when the shown sheet
 * changes, and the shrinking of elements dragged towards another screen. envoltura hands out one
 * wrapper per element and remembers the place it was built for; sincronizar then drives those
 * wrappers with the sheets the controller shows and drops the ones that no longer apply.
 * _envolturas and _sitios are filled and emptied together, and sincronizar has to run before
 * envoltura for the shown sheets to be known.
 */
#include "HojasLienzo.h"

#include "Diagrama/Documento/AnimacionElemento.h"
#include "Diagrama/Documento/ElementoContenedor.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Plataforma/Toolkit/Curva.h"

#include <algorithm>

// --- HojaEnLienzo ------------------------------------------------------------------------------------------

HojaEnLienzo::HojaEnLienzo(AnimadorHoja animador, QRectF area, std::function<qint64()> ahora)
    : _animador(std::move(animador)), _area(area), _ahora(std::move(ahora))
{}

QRectF HojaEnLienzo::alcance(const QRectF& propio) const
{
    // Mientras corre se desliza (o crece) por el área de los huecos, recortado a ella.
    return encima() ? propio.united(_area) : propio;
}

AspectoEnvoltura HojaEnLienzo::aspecto(qint64 ahoraMs) const
{
    const AnimadorHoja::Aspecto h = _animador.aspecto(ahoraMs);
    AspectoEnvoltura a;
    a.transformacion = h.transformacion;
    a.opacidad = h.opacidad;
    a.recorte = h.recorte;
    a.enEscena = h.enEscena;
    a.tomaPuntero = h.tomaPuntero;
    return a;
}

bool HojaEnLienzo::animado(qint64 ahoraMs) const
{
    // También el fotograma en que acaba.
    return _animador.corriendo(ahoraMs) || _animador.corriendo(_ultimaPintura);
}

bool HojaEnLienzo::encima() const
{
    return _animador.corriendo(_ahora());
}

// --- HojasLienzo -------------------------------------------------------------------------------------------

HojasLienzo::Sitio HojasLienzo::sitioDe(const ElementoDiagrama& e, const ElementoContenedor& c) const
{
    Sitio s;
    s.contenedor = c.id();
    s.hueco = e.hueco().value_or(0);
    s.hoja = c.hojaDeHueco(s.hueco);
    s.transicion = c.transicionHojas();
    s.duracionMs = duracionMs(c.velocidadHojas());
    // El área de los huecos en las coordenadas de la caja del elemento.
    s.area = c.areaHuecos().rect().translated(-e.marco().rect().topLeft());
    return s;
}

bool HojasLienzo::mostrada(const Sitio& s) const
{
    // A container not synchronised yet counts as showing sheet 0.
    return _mostradas.value(s.contenedor, 0) == s.hoja;
}

int HojasLienzo::direccion(const QString& contenedor) const
{
    // From sheet 2 to sheet 1 gives −1; an equal or higher index gives 1.
    return _mostradas.value(contenedor, 0) < _anteriores.value(contenedor, 0) ? -1 : 1;
}

std::shared_ptr<HojaEnLienzo> HojasLienzo::envoltura(const ElementoDiagrama& e, const ElementoContenedor& c)
{
    if (!e.hueco() || !c.conHojas())
        return nullptr;
    const Sitio s = sitioDe(e, c);
    const auto it = _envolturas.constFind(e.id());
    if (it != _envolturas.constEnd()) {
        const Sitio& antes = _sitios[e.id()];
        // El mismo hueco: la misma (un contenedor arrastrado lleva consigo sus elementos y su área).
        if (antes == s)
            return *it;
    }
    // Built with the present state of its sheet, and replacing any wrapper kept for the element's
    // former place.
    auto nueva = std::make_shared<HojaEnLienzo>(
        AnimadorHoja(mostrada(s), direccion(s.contenedor), s.transicion, s.duracionMs, s.area),
        c.areaHuecos().rect(), _ahora);
    _envolturas.insert(e.id(), nueva);
    _sitios.insert(e.id(), s);
    return nueva;
}

QSet<QString> HojasLienzo::sincronizar(EditorDiagramaController& controller, bool saltar)
{
    const qint64 t = _ahora();
    QHash<QString, const ElementoContenedor*> conHojas;
    for (const PunteroElemento& e : controller.pantalla().elementos())
        if (e->clase() == TipoElemento::contenedor && static_cast<const ElementoContenedor&>(*e).conHojas())
            conHojas.insert(e->id(), static_cast<const ElementoContenedor*>(e.get()));
    const ControladorHojas& hojas = controller.hojas();
    for (auto it = conHojas.constBegin(); it != conHojas.constEnd(); ++it) {
        const int n = static_cast<int>((*it)->hojas().size());
        // The inner maximum keeps the range valid for a container with no sheets, which stays at
        // 0.
        _mostradas.insert(it.key(), std::clamp(controller.hojaVisible(it.key()), 0, std::max(0, n - 1)));
        _anteriores.insert(it.key(), hojas.anterior(it.key()));
    }
    QSet<QString> cambian;
    QSet<QString> siguen;
    for (const PunteroElemento& e : controller.pantalla().elementos()) {
        if (!e->contenedor() || !e->hueco())
            continue;
        const ElementoContenedor* c = conHojas.value(*e->contenedor());
        const auto it = _envolturas.constFind(e->id());
        if (!c || it == _envolturas.constEnd())
            continue;
        siguen.insert(e->id());
        const Sitio& s = _sitios[e->id()];
        (*it)->fijarArea(c->areaHuecos().rect());
        AnimadorHoja& a = (*it)->animador();
        const bool antes = a.visible();
        a.fijar(mostrada(s), direccion(s.contenedor), t, saltar);
        if (a.visible() != antes) {
            cambian.insert(e->id());
            // Kept set until acabaron sees that nothing runs, even if later calls change nothing.
            _corrian |= a.corriendo(t);
        }
    }
    // Lo que ya no está en un hueco de un contenedor con hojas se olvida.
    for (auto it = _envolturas.begin(); it != _envolturas.end();) {
        if (siguen.contains(it.key())) {
            ++it;
            continue;
        }
        _sitios.remove(it.key());
        // erase gives the next position, so the loop must not advance by itself here.
        it = _envolturas.erase(it);
    }
    return cambian;
}

bool HojasLienzo::corriendo(qint64 ahoraMs) const
{
    return std::any_of(_envolturas.begin(), _envolturas.end(),
                       [ahoraMs](const auto& e) { return e->animador().corriendo(ahoraMs); });
}

bool HojasLienzo::acabaron(qint64 ahoraMs)
{
    if (!_corrian)
        return false;
    // Returns true once per stop: the flag falls here and a new change of sheet has to raise it
    // again.
    _corrian = corriendo(ahoraMs);
    return !_corrian;
}

// --- AlejarseAPantalla -------------------------------------------------------------------------------------

void AlejarseAPantalla::fijar(bool activo, qint64 ahoraMs)
{
    const double objetivo = activo ? 1 : 0;
    // Repeated calls with the same target, as pointer steps produce, would otherwise restart the
    // clock.
    if (objetivo == _hasta)
        return;
    // Desde donde se ve ahora, también a medio camino.
    _desde = valor(ahoraMs);
    // _desde has to be computed first, because valor still reads the former target and start time.
    // Turning back at v = 0.6 thus starts from 0.6 without a jump.
    _hasta = objetivo;
    _inicioMs = ahoraMs;
}

double AlejarseAPantalla::valor(qint64 ahoraMs) const
{
    const qint64 pasado = ahoraMs - _inicioMs;
    if (pasado >= duracionMs)
        return _hasta;
    const double p = std::clamp(static_cast<double>(pasado) / duracionMs, 0.0, 1.0);
    // On the way out k reaches 1 without passing it; on the way back it overshoots, so v dips
    // below 0 for a moment.
    const double k = _hasta == 1 ? Curva::salidaCubica()(p) : Curva::salidaAtras()(p);
    return _desde + (_hasta - _desde) * k;
}

double AlejarseAPantalla::opacidad(qint64 ahoraMs) const
{
    // That dip would give an opacity above 1: at v = −0.1 the formula says 1.065 and the clamp
    // returns 1.
    return std::clamp(1 - 0.65 * valor(ahoraMs), 0.0, 1.0);
}

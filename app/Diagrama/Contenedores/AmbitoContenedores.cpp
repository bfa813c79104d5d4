#include "AmbitoContenedores.h"

#include "ContenedorRedondo.h"
#include "FondoContenedor.h"
#include "TiraPestanas.h"
#include "VivoEnContenedor.h"

#include "Diagrama/Escena/ElementoDiagramaWidget.h"
#include "Diagrama/Escena/EscenaDiagrama.h"

#include "Plataforma/Toolkit/Movimiento.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <cmath>

AmbitoContenedores::AmbitoContenedores(EscenaDiagrama& escena, QPointer<ControladorHojas> hojas)
    : _escena(escena), _hojas(std::move(hojas)),
      _vivo(escena.contexto().interactivo && !escena.contexto().edicion)
{
    if (_hojas)
        QObject::connect(_hojas.data(), &Notificador::cambiado, &_escucha, [this] { hojasCambiaron(); });
}

AmbitoContenedores::~AmbitoContenedores() = default;

std::function<std::unique_ptr<AmbitoEscena>(EscenaDiagrama&)>
AmbitoContenedores::fabrica(QPointer<ControladorHojas> hojas)
{
    return [hojas](EscenaDiagrama& escena) { return std::make_unique<AmbitoContenedores>(escena, hojas); };
}

AmbitoContenedores* AmbitoContenedores::de(const EscenaDiagrama& escena)
{
    return dynamic_cast<AmbitoContenedores*>(escena.ambito());
}

qint64 AmbitoContenedores::ahora() const
{
    return Reloj::actual().monotonoMs().count();
}

int AmbitoContenedores::mostrada(const QString& contenedor) const
{
    const auto it = _conHojas.constFind(contenedor);
    return it != _conHojas.constEnd() ? it->mostrada : 0;
}

ContenedorRedondo* AmbitoContenedores::anillo(const QString& contenedor) const
{
    for (ContenedorRedondo* a : _anillos)
        if (a->contenedor().id() == contenedor)
            return a;
    return nullptr;
}

int AmbitoContenedores::elegirMostrada(const ConHojas& c) const
{
    if (c.visibles.isEmpty())
        return 0;
    const int activa = _hojas ? _hojas->activa(c.contenedor->id()) : c.visibles.front();
    return c.visibles.contains(activa) ? activa : c.visibles.front();
}

int AmbitoContenedores::hojaMostrada(const std::shared_ptr<const ElementoContenedor>& contenedor,
                                     const QList<int>& visibles)
{
    ConHojas& c = _conHojas[contenedor->id()];
    c.contenedor = contenedor;
    c.visibles = visibles;
    if (_hojas)
        _hojas->revisar(*contenedor, visibles);
    c.mostrada = elegirMostrada(c);
    return c.mostrada;
}

std::unique_ptr<NodoDiagrama>
AmbitoContenedores::vistaContenedor(const std::shared_ptr<const ElementoContenedor>& c, qint64 ahoraMs)
{
    const bool quietos = _escena.contexto().mediosEstaticos;
    if (c->forma() != FormaContenedor::rejilla) {
        auto anillo = std::make_unique<ContenedorRedondo>(c, &_estado, _vivo, quietos, ahoraMs);
        _anillos.push_back(anillo.get());
        return anillo;
    }
    if (c->fondoPropio())
        return std::make_unique<FondoContenedor>(c, quietos, ahoraMs);
    // Una rejilla sin fondo propio es solo su caja (sin el marcador de un tipo sin vista).
    return std::make_unique<NodoDiagrama>(QRectF(QPointF(), c->marco().rect().size()));
}

std::unique_ptr<NodoDiagrama> AmbitoContenedores::tira(const std::shared_ptr<const ElementoContenedor>& c,
                                                       const QList<int>& visibles, int mostrada)
{
    std::function<void(int)> alElegir;
    if (_hojas) {
        QPointer<ControladorHojas> hojas = _hojas;
        const QString id = c->id();
        alElegir = [hojas, id](int hoja) {
            if (hojas)
                hojas->elegir(id, hoja);
        };
    }
    auto nodo = std::make_unique<TiraPestanas>(c, mostrada, std::move(alElegir), visibles, QSet<int>{},
                                               !_escena.contexto().edicion, ahora());
    _conHojas[c->id()].tira = nodo.get();
    return nodo;
}

void AmbitoContenedores::enHueco(ElementoDiagramaWidget& nodo,
                                 const std::shared_ptr<const ElementoContenedor>& c, qint64 ahoraMs)
{
    (void)ahoraMs;
    const PunteroElemento& e = nodo.elemento();
    if (!e->hueco())
        return;
    auto envoltura = std::make_shared<VivoEnContenedor>(
        c, e, &_estado, _vivo, [this] { return ahora(); },
        [this] {
            if (pedirFotograma)
                pedirFotograma();
        });
    const auto it = _conHojas.find(c->id());
    if (c->conHojas() && it != _conHojas.end()) {
        const int hoja = c->hojaDeHueco(*e->hueco());
        const int direccion = _hojas && it->mostrada < _hojas->anterior(c->id()) ? -1 : 1;
        const QRectF area = c->areaHuecos().rect().translated(-e->marco().rect().topLeft());
        envoltura->fijarHoja(AnimadorHoja(hoja == it->mostrada, direccion, c->transicionHojas(),
                                          duracionMs(c->velocidadHojas()), area));
        it->elementos.emplace_back(envoltura.get(), hoja);
    } else if (!envoltura->tomaArrastre()) {
        // Ni gira ni tiene efecto: se queda como estaba (y en la capa de fondo).
        return;
    }
    nodo.fijarEnvoltura(std::move(envoltura));
}

void AmbitoContenedores::aplicar(ConHojas& c, qint64 ahoraMs)
{
    const int antes = c.mostrada;
    c.mostrada = elegirMostrada(c);
    const QString id = c.contenedor->id();
    const int direccion = _hojas && c.mostrada < _hojas->anterior(id) ? -1 : 1;
    const bool saltar = Movimiento::instancia().animacionesDesactivadas();
    for (auto& [envoltura, hoja] : c.elementos) {
        if (AnimadorHoja* a = envoltura->hoja())
            a->fijar(hoja == c.mostrada, direccion, ahoraMs, saltar);
        envoltura->ensuciar();
    }
    if (c.tira)
        c.tira->fijar(c.mostrada, c.visibles, ahoraMs);
    (void)antes;
    if (pedirFotograma)
        pedirFotograma();
}

void AmbitoContenedores::hojasCambiaron()
{
    const qint64 t = ahora();
    for (ConHojas& c : _conHojas)
        if (c.contenedor && elegirMostrada(c) != c.mostrada)
            aplicar(c, t);
}

void AmbitoContenedores::valoresCambiados(qint64 ahoraMs)
{
    for (ConHojas& c : _conHojas) {
        if (!c.contenedor)
            continue;
        const QList<int> visibles = c.contenedor->hojasVisibles(_escena.contexto().valor);
        if (_hojas)
            _hojas->revisar(*c.contenedor, visibles);
        if (visibles == c.visibles && elegirMostrada(c) == c.mostrada)
            continue;
        c.visibles = visibles;
        aplicar(c, ahoraMs);
    }
}

void AmbitoContenedores::avanzar(qint64 ahoraMs)
{
    for (ContenedorRedondo* a : _anillos)
        a->avanzar(ahoraMs);
}

bool AmbitoContenedores::enMovimiento(qint64 ahoraMs) const
{
    (void)ahoraMs;
    for (const ContenedorRedondo* a : _anillos)
        if (a->necesitaFotogramas())
            return true;
    return false;
}

void AmbitoContenedores::empezarGestos(const PunteroEscena& e)
{
    _giro.reset();
    _deslizar.reset();
    if (!_vivo)
        return;
    // Arrastre de un anillo: sobre el anillo mismo o sobre un elemento que lo sigue.
    NodoDiagrama* n = _escena.nodoEn(e.pantalla);
    if (auto* el = dynamic_cast<ElementoDiagramaWidget*>(n)) {
        ControlGiro* control = nullptr;
        QPointF centro;
        if (auto* v = dynamic_cast<VivoEnContenedor*>(el->envoltura()); v && v->tomaArrastre()) {
            control = _estado.control(v->contenedor().id());
            centro = v->contenedor().areaHuecos().rect().center();
        } else if (ContenedorRedondo* a = anillo(el->elemento()->id()); a && a->seMueve()) {
            control = a;
            centro = a->centro();
        }
        if (control) {
            _giro = GiroEnCurso{control, centro, e.lienzo, e.pantalla, false, e.tactil, {}};
            _giro->velocidad.anadir(e.ms, e.pantalla);
        }
    }
    // Deslizar entre hojas: solo el dedo o el lápiz, sobre el área de los huecos.
    if (!e.tactil || !_hojas)
        return;
    for (const ConHojas& c : _conHojas) {
        if (!c.contenedor || c.visibles.size() < 2)
            continue;
        const TransicionHojas t = c.contenedor->transicionHojas();
        if (t != TransicionHojas::deslizar && t != TransicionHojas::deslizarVertical)
            continue;
        const QRectF area = c.contenedor->areaHuecos().rect();
        if (!area.contains(e.pantalla))
            continue;
        const bool vertical = t == TransicionHojas::deslizarVertical;
        _deslizar = DeslizarEnCurso{c.contenedor->id(),
                                    DeslizarHojas(vertical),
                                    (vertical ? area.height() : area.width()) * e.escala,
                                    {}};
        _deslizar->detector.pulsar(e.lienzo);
        _deslizar->velocidad.anadir(e.ms, e.lienzo);
        break;
    }
}

bool AmbitoContenedores::puntero(const PunteroEscena& e)
{
    using T = PunteroEscena::Tipo;
    switch (e.tipo) {
    case T::pulsar:
        empezarGestos(e);
        return false;
    case T::mover: {
        bool tomado = false;
        if (_giro) {
            _giro->velocidad.anadir(e.ms, e.pantalla);
            if (!_giro->empezado) {
                const QPointF d = e.lienzo - _giro->inicio;
                if (std::hypot(d.x(), d.y()) > (_giro->tactil ? holguraTactil : holguraRaton)) {
                    _giro->empezado = true;
                    _giro->control->empezar(e.pantalla);
                }
            }
            if (_giro->empezado) {
                _giro->control->mover(e.pantalla);
                _giro->ultima = e.pantalla;
                tomado = true;
            }
        }
        if (_deslizar) {
            _deslizar->velocidad.anadir(e.ms, e.lienzo);
            tomado = _deslizar->detector.mover(e.lienzo) || tomado;
        }
        return tomado;
    }
    case T::soltar:
    case T::cancelar: {
        bool tomado = false;
        if (_giro && _giro->empezado) {
            double w = 0;
            if (e.tipo == T::soltar) {
                const QPointF v = _giro->velocidad.velocidad(e.ms);
                w = ContenedorRedondo::velocidadAngular(v, _giro->ultima, _giro->centro);
            }
            _giro->control->soltar(w);
            tomado = true;
        }
        _giro.reset();
        if (_deslizar) {
            tomado = _deslizar->detector.arrastrando() || tomado;
            const QPointF v = e.tipo == T::soltar ? _deslizar->velocidad.velocidad(e.ms) : QPointF();
            const std::optional<int> paso =
                e.tipo == T::soltar ? _deslizar->detector.soltar(_deslizar->extension, v) : std::nullopt;
            const auto it = _conHojas.constFind(_deslizar->contenedor);
            if (paso && it != _conHojas.constEnd() && _hojas) {
                const qsizetype pos = it->visibles.indexOf(it->mostrada) + *paso;
                // Sin dar la vuelta.
                if (pos >= 0 && pos < it->visibles.size())
                    _hojas->elegir(it->contenedor->id(), it->visibles[pos]);
            }
            _deslizar.reset();
        }
        return tomado;
    }
    }
    return false;
}

#include "ElementoDiagramaWidget.h"

#include "IconoAsignadoWidget.h"

#include "Diagrama/Documento/CatalogoTipos.h"
#include "Diagrama/Documento/Elemento3D.h"
#include "Diagrama/Documento/ElementoForma.h"
#include "Diagrama/Documento/ElementoParametro.h"
#include "Diagrama/Documento/ElementoTuberia.h"
#include "Diagrama/Tuberias/ZonaTuberia.h"

#include "Plataforma/Toolkit/Curva.h"
#include "Plataforma/Toolkit/Desenfoque.h"
#include "Plataforma/Toolkit/Movimiento.h"

#include <QElapsedTimer>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace ElementoDiagramaWidgetInterno {

// Sombra de la caja: negro al 22 %, desplazada 0.6 × sombra hacia abajo, desenfoque de radio 2 × sombra.
constexpr double opacidadSombra = 0.22;
constexpr QRgb negro = 0xFF000000;
// La banda de luz de `brillo`.
constexpr QRgb blanco = 0xFFFFFFFF;

QColor mezcla(QColor a, QColor b, double t)
{
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t),
                            static_cast<float>(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

double lerp(double a, double b, double t)
{
    return a + (b - a) * t;
}

double escalaDe(const QTransform& t)
{
    return std::sqrt(std::abs(t.determinant()));
}

bool sinGiro(const QTransform& t)
{
    return t.type() <= QTransform::TxScale;
}

} // namespace ElementoDiagramaWidgetInterno

ElementoDiagramaWidget::ElementoDiagramaWidget(PunteroElemento elemento, const ContextoDiagrama& contexto,
                                               qint64 ahoraMs)
    : ElementoDiagramaWidget(elemento, contexto, elemento->marco().rect(), ahoraMs)
{}

ElementoDiagramaWidget::ElementoDiagramaWidget(PunteroElemento elemento, const ContextoDiagrama& contexto,
                                               const QRectF& rect, qint64 ahoraMs)
    : NodoDiagrama(rect), _original(std::move(elemento)), _contexto(&contexto),
      _pintor(&pintorTipo(_original->clase())), _inicioParpadeo(ahoraMs)
{
    clave = _original->id();
    if (_pintor->constructor) {
        const ContextoDiagrama::Constructor& construir = contexto.*(_pintor->constructor);
        if (construir) {
            if (auto vista = construir(*_original)) {
                _conVistaViva = true;
                anadir(std::move(vista));
            }
        }
    }
    if (!_conVistaViva && _pintor->vista) {
        if (auto vista = _pintor->vista(_original, contexto)) {
            _conVistaViva = true;
            anadir(std::move(vista));
        }
    }
    // Toque: el 3D interactivo en el visor toma sus propios toques.
    const FilaTipo* fila = filaTipo(_original->clase());
    const std::optional<AccionBoton> accion = fila ? fila->accion(*_original) : std::nullopt;
    const bool tresDPropio = _original->clase() == TipoElemento::modelo3d && contexto.interactivo &&
                             static_cast<const Elemento3D&>(*_original).interactivo();
    if (!tresDPropio) {
        if (accion) {
            if (contexto.alPulsarBoton) {
                auto pulsar = contexto.alPulsarBoton;
                const std::optional<ContrasenaBoton> contrasena =
                    _pintor->contrasena ? _pintor->contrasena(*_original) : std::nullopt;
                toque = [pulsar, a = *accion, contrasena] { pulsar(a, contrasena); };
            }
        } else if (_original->clase() == TipoElemento::parametro && contexto.alPulsarParametro) {
            toque = contexto.alPulsarParametro(static_cast<const ElementoParametro&>(*_original));
        } else if (_conVistaViva && _hijos.front()->toque) {
            // Sin acción propia, el toque que da su vista (la imagen que se abre a pantalla completa).
            toque = _hijos.front()->toque;
        }
    }
    // Todo lo pulsable responde al puntero; las tarjetas no crecen al pasar por encima.
    if (toque && contexto.interactivo)
        _pulsable.emplace(_original->clase() != TipoElemento::tarjeta);
    capturaRueda = !contexto.edicion && _pintor->capturaRueda(*_original);
    resolver(ahoraMs, true);
    // Un icono asignado se muestra vivo, salvo bajo la marca de medios quietos.
    if (!_conVistaViva && _pintor->iconoVivo && !contexto.mediosEstaticos) {
        if (const IconoAsignado* icono = _pintor->iconoVivo(*_estados.elemento)) {
            auto vista =
                std::make_unique<IconoAsignadoWidget>(*icono, _resuelto.valor, std::nullopt, false, ahoraMs);
            _iconoVivo = vista.get();
            _conVistaViva = true;
            anadir(std::move(vista));
        }
    }
}

bool ElementoDiagramaWidget::trasladar(const PunteroElemento& elemento, qint64 ahoraMs)
{
    const Marco& antes = _original->marco();
    const Marco& despues = elemento->marco();
    if (elemento->clase() != _original->clase() || elemento->id() != _original->id() ||
        despues.ancho() != antes.ancho() || despues.alto() != antes.alto() ||
        despues.rotacion() != antes.rotacion() || _rect.size() != antes.rect().size())
        return false;
    _original = elemento;
    _rect.moveTopLeft(despues.rect().topLeft());
    resolver(ahoraMs, false);
    return true;
}

void ElementoDiagramaWidget::ponerVista(std::unique_ptr<NodoDiagrama> vista)
{
    if (!vista)
        return;
    _hijos.clear();
    _iconoVivo = nullptr;
    _conVistaViva = true;
    anadir(std::move(vista));
}

QRectF ElementoDiagramaWidget::alcance() const
{
    const QRectF propio = NodoDiagrama::alcance();
    return _envoltura ? _envoltura->alcance(propio).united(propio) : propio;
}

void ElementoDiagramaWidget::alPasar(std::optional<QPointF> local)
{
    if (!_envoltura) {
        // A la vista viva (un anillo se para bajo el puntero), en sus coordenadas.
        for (const auto& hijo : _hijos) {
            std::optional<QPointF> suyo;
            bool invertible = false;
            const QTransform inversa = hijo->transformacion().inverted(&invertible);
            if (local && invertible)
                suyo = inversa.map(*local);
            hijo->alPasar(suyo);
        }
        return;
    }
    if (local) {
        bool invertible = false;
        const QTransform inversa = _aspectoEnvoltura.transformacion.inverted(&invertible);
        if (invertible)
            local = inversa.map(*local);
    }
    _envoltura->alPasar(local);
}

QString ElementoDiagramaWidget::claseVista() const
{
    return QStringLiteral("elemento:") + _original->tipo();
}

QTransform ElementoDiagramaWidget::transformacion() const
{
    QTransform t;
    const double giro = _original->marco().rotacion();
    t.translate(_rect.x(), _rect.y());
    if (giro != 0) {
        t.translate(_rect.width() / 2, _rect.height() / 2);
        t.rotate(giro);
        t.translate(-_rect.width() / 2, -_rect.height() / 2);
    }
    return t;
}

double ElementoDiagramaWidget::diametroCandado(QSizeF tamano)
{
    return std::clamp(0.3 * std::min(tamano.width(), tamano.height()), 18.0, 44.0);
}

QRectF ElementoDiagramaWidget::rectCandado() const
{
    const FilaTipo* fila = filaTipo(_original->clase());
    if (!fila || !fila->accion(*_original) || !_pintor->contrasena || !_pintor->contrasena(*_original))
        return {};
    const double d = diametroCandado(_rect.size());
    // Su esquina superior derecha queda 0.3 × d por fuera del elemento.
    return {_rect.width() + 0.3 * d - d, -0.3 * d, d, d};
}

bool ElementoDiagramaWidget::candadoCerrado() const
{
    const auto contrasena = _pintor->contrasena ? _pintor->contrasena(*_original) : std::nullopt;
    if (!contrasena)
        return false;
    return _contexto->bloqueado ? _contexto->bloqueado(*contrasena) : true;
}

QRectF ElementoDiagramaWidget::areaCaja(const EstiloCaja& caja) const
{
    QRectF r(QPointF(), _rect.size());
    if (caja.sombra() > 0 && !_pintor->cajaPropia(*_original)) {
        const double s = caja.sombra();
        r = r.united(r.translated(0, 0.6 * s).adjusted(-2 * s, -2 * s, 2 * s, 2 * s));
    }
    return r;
}

QRectF ElementoDiagramaWidget::areaPintada() const
{
    return areaPintadaEn(false);
}

QRectF ElementoDiagramaWidget::alcanceEnReposo() const
{
    if (_envoltura)
        return alcance();
    return transformacion().mapRect(areaPintadaEn(true));
}

QRectF ElementoDiagramaWidget::areaPintadaEn(bool enReposo) const
{
    EstiloCaja mayor = _estados.elemento->caja();
    if (_cajaDesde.sombra() > mayor.sombra())
        mayor = _cajaDesde;
    QRectF area = areaCaja(mayor).united(rectCandado());
    if (_conVistaViva) {
        const double pad = std::max(0.0, _estados.elemento->caja().padding());
        const QRectF contenido = QRectF(QPointF(), _rect.size()).adjusted(pad, pad, -pad, -pad);
        for (const auto& hijo : _hijos)
            area = area.united((enReposo ? hijo->areaFueraDeCajaEnReposo(contenido.size())
                                         : hijo->areaFueraDeCaja(contenido.size()))
                                   .translated(contenido.topLeft()));
    }
    if (_pulsable && !enReposo) {
        // Lo que crece encima, alrededor del centro de la caja.
        const QPointF centro(_rect.width() / 2, _rect.height() / 2);
        const double s = PulsableDiagrama::escalaEncima;
        area = area.united(QRectF(centro + (area.topLeft() - centro) * s, area.size() * s));
    }
    const double m = (_fase ? _animador.margen() : 0.0) + _continua.margen(_rect.size());
    return m > 0 ? area.adjusted(-m, -m, m, m) : area;
}

bool ElementoDiagramaWidget::movimientoPermitido() const
{
    return !Movimiento::instancia().animacionesDesactivadas();
}

void ElementoDiagramaWidget::fijarFase(const std::optional<FaseAnimaciones>& fase, qint64 ahoraMs)
{
    _fase = fase;
    _animador.fijarFase(fase, ahoraMs, movimientoPermitido());
}

double ElementoDiagramaWidget::radioEfecto() const
{
    const ElementoDiagrama& e = *_estados.elemento;
    if (e.clase() == TipoElemento::forma &&
        static_cast<const ElementoForma&>(e).figura() == FiguraForma::elipse)
        return std::max(_rect.width(), _rect.height());
    return e.caja().radio();
}

void ElementoDiagramaWidget::resolver(qint64 ahoraMs, bool primera)
{
    const double opacidadAntes = opacidadEn(ahoraMs);
    const EstiloCaja cajaAntes = cajaEn(ahoraMs);
    const bool conEstados = !_original->estados().isEmpty();

    _estados = aplicarEstados(_original, _contexto->valor);
    const ElementoDiagrama& e = *_estados.elemento;
    _resuelto = _pintor->resolver ? _pintor->resolver(e, *_contexto) : Resuelto{};
    const double f = !_estados.oculto ? 1.0 : _contexto->edicion ? 0.3 : 0.0;
    const double objetivo = conEstados ? e.caja().opacidad() * f : std::min(1.0, e.caja().opacidad());
    if (!primera && conEstados) {
        if (objetivo != _opacidadObjetivo) {
            _opacidadDesde = opacidadAntes;
            _inicioOpacidad = ahoraMs;
        }
        if (!(e.caja() == cajaAntes) &&
            !(e.caja() == _cajaDesde && ahoraMs - _inicioCaja >= duracionCambioMs)) {
            _cajaDesde = cajaAntes;
            _inicioCaja = ahoraMs;
        }
    } else {
        _cajaDesde = e.caja();
    }
    if (!_estados.parpadeo)
        _inicioParpadeo = ahoraMs;
    _continua.fijar(_estados.efecto, _contexto->mediosEstaticos || !movimientoPermitido(), ahoraMs);
    _opacidadObjetivo = objetivo;
    tomaPuntero = _contexto->edicion || (!_estados.oculto && _pintor->tomaPuntero);

    const std::size_t h = qHashMulti(0, _estados.aplicados, _resuelto.texto, _resuelto.extra,
                                     _resuelto.valor.has_value(), _resuelto.valor.value_or(0));
    // Nunca 0, que es «sin caché».
    _firma = static_cast<quint64>(h) | 1u;
    if (_iconoVivo)
        if (const IconoAsignado* icono = _pintor->iconoVivo(e))
            _iconoVivo->fijar(*icono, _resuelto.valor, ahoraMs);
    _partido = _pintor->partido && _pintor->partido(e);
    if (_partido) {
        const bool conValor = _pintor->quietaConValor && _pintor->quietaConValor(e);
        const std::size_t q =
            qHashMulti(0, _estados.aplicados, _resuelto.extra, conValor && _resuelto.valor.has_value(),
                       conValor ? _resuelto.valor.value_or(0) : 0.0);
        _firmaQuieta = static_cast<quint64>(q) | 1u;
    } else {
        _firmaQuieta = _firma;
    }
}

bool ElementoDiagramaWidget::actualizar(const ContextoDiagrama& contexto, qint64 ahoraMs)
{
    _contexto = &contexto;
    const quint64 antes = _firma;
    const double opacidad = _opacidadObjetivo;
    const bool parpadeo = _estados.parpadeo;
    resolver(ahoraMs, false);
    const bool hijos = NodoDiagrama::actualizar(contexto, ahoraMs);
    return hijos || _firma != antes || opacidad != _opacidadObjetivo || parpadeo != _estados.parpadeo;
}

bool ElementoDiagramaWidget::vivo() const
{
    const bool valores = _contexto->valor || _contexto->texto;
    // Lo pulsable se pinta sobre la capa de fondo: cambia de escala con el puntero.
    return _pulsable || (valores && (!_original->estados().isEmpty() || _pintor->leeValores(*_original))) ||
           (_fase && _animador.tieneAnimaciones() && movimientoPermitido()) || _continua.corriendo() ||
           (_envoltura && _envoltura->encima()) || NodoDiagrama::vivo();
}

bool ElementoDiagramaWidget::vivoEnReposo() const
{
    const bool valores = _contexto->valor || _contexto->texto;
    // Una tarjeta pulsable no crece con el puntero encima: solo sube mientras se pulsa (`despierto`).
    const bool pulsableEncima = _pulsable && _original->clase() != TipoElemento::tarjeta;
    if (pulsableEncima || (valores && (!_original->estados().isEmpty() || _pintor->leeValores(*_original))) ||
        (_fase && _animador.tieneAnimaciones() && movimientoPermitido()) || _continua.corriendo() ||
        (_envoltura && _envoltura->encima()))
        return true;
    for (const auto& hijo : _hijos)
        if (hijo->vivoEnReposo())
            return true;
    return false;
}

bool ElementoDiagramaWidget::despierto(qint64 ahoraMs) const
{
    if (_pulsable && (_pulsable->pulsado() || _pulsable->animando(ahoraMs) ||
                      _escalaPulsoPintada != _pulsable->escalaEn(ahoraMs)))
        return true;
    return NodoDiagrama::despierto(ahoraMs);
}

bool ElementoDiagramaWidget::animado(qint64 ahoraMs) const
{
    // Fuera de escena (otra hoja) sus animaciones quedan en pausa.
    if (_envoltura && !_aspectoEnvoltura.enEscena)
        return _envoltura->animado(ahoraMs);
    // El último fotograma de un cambio de escala se pinta ya en la escala final.
    if (_pulsable && (_pulsable->animando(ahoraMs) || _escalaPulsoPintada != _pulsable->escalaEn(ahoraMs)))
        return true;
    return _estados.parpadeo || _animador.animado(ahoraMs) || _continua.corriendo() ||
           ahoraMs - _inicioCaja < duracionCambioMs || ahoraMs - _inicioOpacidad < duracionCambioMs ||
           (_envoltura && _envoltura->animado(ahoraMs)) || _candado.fundiendo(ahoraMs) ||
           NodoDiagrama::animado(ahoraMs);
}

EstiloCaja ElementoDiagramaWidget::cajaEn(qint64 ahoraMs) const
{
    const EstiloCaja& fin = _estados.elemento ? _estados.elemento->caja() : _original->caja();
    const qint64 pasado = ahoraMs - _inicioCaja;
    if (pasado >= duracionCambioMs || pasado < 0)
        return fin;
    using namespace ElementoDiagramaWidgetInterno;
    const double t = Curva::salidaCubica()(static_cast<double>(pasado) / duracionCambioMs);
    const QColor rellenoDesde =
        _cajaDesde.relleno() ? QColor::fromRgba(*_cajaDesde.relleno()) : QColor(Qt::transparent);
    const QColor rellenoFin = fin.relleno() ? QColor::fromRgba(*fin.relleno()) : QColor(Qt::transparent);
    return fin.copyWith(
        {.relleno = mezcla(rellenoDesde, rellenoFin, t).rgba(),
         .bordeColor =
             mezcla(QColor::fromRgba(_cajaDesde.bordeColor()), QColor::fromRgba(fin.bordeColor()), t).rgba(),
         .bordeAncho = lerp(_cajaDesde.bordeAncho(), fin.bordeAncho(), t),
         .radio = lerp(_cajaDesde.radio(), fin.radio(), t),
         .sombra = lerp(_cajaDesde.sombra(), fin.sombra(), t),
         .padding = lerp(_cajaDesde.padding(), fin.padding(), t)});
}

double ElementoDiagramaWidget::opacidadEn(qint64 ahoraMs) const
{
    double o = _opacidadObjetivo;
    const qint64 pasado = ahoraMs - _inicioOpacidad;
    if (pasado >= 0 && pasado < duracionCambioMs)
        o = ElementoDiagramaWidgetInterno::lerp(
            _opacidadDesde, _opacidadObjetivo,
            Curva::salidaCubica()(static_cast<double>(pasado) / duracionCambioMs));
    if (_estados.parpadeo) {
        const qint64 fase = std::max<qint64>(0, ahoraMs - _inicioParpadeo) % (2 * medioParpadeoMs);
        const double u = fase < medioParpadeoMs
                             ? static_cast<double>(fase) / medioParpadeoMs
                             : static_cast<double>(2 * medioParpadeoMs - fase) / medioParpadeoMs;
        o *= 1.0 - 0.75 * Curva::entradaSalida()(u);
    }
    return o;
}

void ElementoDiagramaWidget::olvidarCaches()
{
    _quieta = {};
    _viva = {};
    _caja = {};
    _sombra = QImage();
    _firmaSombra = 0;
    NodoDiagrama::olvidarCaches();
}

bool ElementoDiagramaWidget::acierta(QPointF local) const
{
    if (!tomaPuntero || !_tomaPorAnimacion)
        return false;
    if (_envoltura) {
        const std::optional<AspectoEnvoltura> ahora = _envoltura->aspectoAhora();
        const AspectoEnvoltura& a = ahora ? *ahora : _aspectoEnvoltura;
        if (!a.enEscena || !a.tomaPuntero)
            return false;
        bool invertible = false;
        const QTransform inversa = a.transformacion.inverted(&invertible);
        if (!invertible)
            return false;
        local = inversa.map(local);
    }
    if (_original->clase() == TipoElemento::tuberia)
        return ZonaTuberia(std::static_pointer_cast<const ElementoTuberia>(_original))
            .acierta(local, _rect.size());
    return QRectF(QPointF(), _rect.size()).contains(local) || rectCandado().contains(local);
}

// Caja, relleno interior y vista del tipo (o la viva que dio el contexto), sin opacidad ni candado.
//
//   ┌ sombra ───────────────┐
//   │ ┌ caja (borde) ─────┐ │
//   │ │ ┌ padding ──────┐ │ │
//   │ │ │ vista del tipo│ │ │
//   │ │ └───────────────┘ │ │
//   │ └───────────────────┘ │
//   └───────────────────────┘
const QImage& ElementoDiagramaWidget::sombraDe(const QPainterPath& forma, QSizeF tamano, double radio,
                                               double s, double escala)
{
    using namespace ElementoDiagramaWidgetInterno;
    const quint64 firma = qHashMulti(0, tamano.width(), tamano.height(), radio, s, escala) | 1u;
    if (!_sombra.isNull() && _firmaSombra == firma)
        return _sombra;
    const double margen = 2 * s;
    const QSize tam((tamano + QSizeF(2 * margen, 2 * margen)).toSize() * escala + QSize(2, 2));
    QImage sombra(tam, QImage::Format_ARGB32_Premultiplied);
    sombra.fill(Qt::transparent);
    {
        QPainter ps(&sombra);
        ps.setRenderHint(QPainter::Antialiasing);
        ps.scale(escala, escala);
        ps.translate(margen, margen);
        ps.fillPath(forma, QColor::fromRgba(negro));
    }
    _sombra = Desenfoque::aplicar(sombra, s * escala);
    _firmaSombra = firma;
    return _sombra;
}

void ElementoDiagramaWidget::pintarMarco(QPainter& p, const ContextoPintura& c, const EstiloCaja& caja,
                                         double escala, ParteVista parte, PartesMarco partes)
{
    using namespace ElementoDiagramaWidgetInterno;
    const QRectF rect(QPointF(), _rect.size());
    const bool propia = _pintor->cajaPropia(*_original);
    const double radio = std::max(0.0, std::min(caja.radio(), std::min(rect.width(), rect.height()) / 2));
    QPainterPath forma;
    forma.addRoundedRect(rect, radio, radio);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (!propia && partes != PartesMarco::contenido) {
        if (caja.sombra() > 0) {
            const double s = caja.sombra();
            if (c.vectorial()) {
                p.fillPath(forma.translated(0, 0.6 * s),
                           QColor::fromRgbF(0, 0, 0, static_cast<float>(opacidadSombra / 2)));
            } else {
                // Horneada una vez por tamaño y escala: la capa de fondo y la caja se rehacen sin
                // volver a desenfocar.
                const double margen = 2 * s;
                const QImage& sombra = sombraDe(forma, rect.size(), radio, s, escala);
                p.save();
                p.setOpacity(p.opacity() * opacidadSombra);
                p.translate(-margen, 0.6 * s - margen);
                p.scale(1 / escala, 1 / escala);
                p.drawImage(QPointF(), sombra);
                p.restore();
            }
        }
        if (caja.relleno())
            p.fillPath(forma, QColor::fromRgba(*caja.relleno()));
        if (caja.bordeAncho() > 0) {
            const double w = caja.bordeAncho();
            const QRectF dentro = rect.adjusted(w / 2, w / 2, -w / 2, -w / 2);
            const double r = std::max(0.0, radio - w / 2);
            p.setPen(QPen(QColor::fromRgba(caja.bordeColor()), w));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(dentro, r, r);
        }
    }
    if (partes == PartesMarco::caja) {
        p.restore();
        return;
    }
    if (!propia && radio > 0)
        p.setClipPath(forma, Qt::IntersectClip);
    const double pad = std::max(0.0, caja.padding());
    const QRectF contenido = rect.adjusted(pad, pad, -pad, -pad);
    if (_conVistaViva) {
        for (const auto& hijo : _hijos)
            hijo->fijarRect(contenido);
        pintarHijos(p, c);
    } else if (contenido.width() > 0 && contenido.height() > 0) {
        p.translate(contenido.topLeft());
        const PinturaElemento pintura{*_estados.elemento, contenido.size(), *_contexto, _resuelto.texto,
                                      _resuelto.valor,    c.vectorial(),    parte};
        _pintor->pintar(p, pintura);
    }
    p.restore();
    // Lo que la vista viva pinta fuera de la caja, ya sin el recorte de sus esquinas.
    if (_conVistaViva)
        for (const auto& hijo : _hijos) {
            p.save();
            p.setTransform(hijo->transformacion(), true);
            hijo->pintarFueraDeCaja(p, c);
            p.restore();
        }
}

void ElementoDiagramaWidget::pintarParteViva(QPainter& p, const ContextoPintura& c)
{
    const double pad = std::max(0.0, _estados.elemento->caja().padding());
    const QRectF contenido = QRectF(QPointF(), _rect.size()).adjusted(pad, pad, -pad, -pad);
    if (contenido.width() <= 0 || contenido.height() <= 0)
        return;
    p.translate(contenido.topLeft());
    const PinturaElemento pintura{*_estados.elemento, contenido.size(), *_contexto,      _resuelto.texto,
                                  _resuelto.valor,    c.vectorial(),    ParteVista::viva};
    _pintor->pintar(p, pintura);
}

bool ElementoDiagramaWidget::rehacerCache(CacheImagen& cache, quint64 firma, double escala,
                                          const QRectF& area, const ContextoPintura& c,
                                          const std::function<void(QPainter&)>& pintar)
{
    const bool valida =
        !cache.imagen.isNull() && cache.firma == firma && std::abs(cache.escala - escala) < 1e-9;
    if (valida)
        return true;
    // Con presupuesto agotado se sigue con la vieja (si la hay) y se rehace en otro fotograma.
    if (!cache.imagen.isNull() && c.presupuesto && !c.presupuesto->queda())
        return false;
    QElapsedTimer reloj;
    reloj.start();
    const QSize tam(static_cast<int>(std::ceil(area.width() * escala)) + 2,
                    static_cast<int>(std::ceil(area.height() * escala)) + 2);
    if (cache.imagen.size() != tam)
        cache.imagen = QImage(tam, QImage::Format_ARGB32_Premultiplied);
    cache.imagen.fill(Qt::transparent);
    {
        QPainter pc(&cache.imagen);
        pc.scale(escala, escala);
        pc.translate(-area.topLeft());
        pintar(pc);
    }
    cache.escala = escala;
    cache.firma = firma;
    cache.origen = area.topLeft();
    if (c.presupuesto)
        c.presupuesto->gastadoNs += reloj.nsecsElapsed();
    return true;
}

void ElementoDiagramaWidget::dibujarCache(QPainter& p, const CacheImagen& cache, const QTransform& t,
                                          double escala)
{
    if (cache.imagen.isNull())
        return;
    if (ElementoDiagramaWidgetInterno::sinGiro(t) && std::abs(cache.escala - escala) < 1e-9) {
        // En una posición redondeada del dispositivo: desplazar la vista no rehace nada.
        const QPointF esquina = t.map(cache.origen);
        p.resetTransform();
        p.drawImage(QPointF(std::round(esquina.x()), std::round(esquina.y())), cache.imagen);
        p.setTransform(t);
        return;
    }
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.translate(cache.origen);
    p.scale(1 / cache.escala, 1 / cache.escala);
    p.drawImage(QPointF(), cache.imagen);
    p.restore();
}

void ElementoDiagramaWidget::pintarCandado(QPainter& p, qint64 ahoraMs)
{
    const QRectF r = rectCandado();
    if (r.isEmpty())
        return;
    _candado.fijar(candadoCerrado(), ahoraMs);
    _candado.pintar(p, r, ahoraMs);
}

void ElementoDiagramaWidget::pintar(QPainter& p, const ContextoPintura& c)
{
    // El pintor llega guardado por quien llama: aquí se cambia su estado sin guardarlo otra vez.
    if (!_contexto->edicion && c.limites) {
        const QPolygonF limite =
            (p.transform() * c.baseInversa).map(QPolygonF(QRectF(QPointF(), _rect.size())));
        if (_limitesDe != c.limites || limite != _limite) {
            c.limites->anotar(_original->id(), limite);
            _limite = limite;
            _limitesDe = c.limites;
        }
    }
    _escalaBase = 0;
    if (_envoltura) {
        // Giro del anillo, efecto al pasar y animación de la hoja, por fuera de todo lo demás.
        _aspectoEnvoltura = _envoltura->aspecto(c.tiempoMs);
        _envoltura->pintado(c.tiempoMs);
        if (!_aspectoEnvoltura.enEscena && !c.directo() && !_conVistaViva && _quieta.imagen.isNull()) {
            // Fuera de escena (otra hoja): su caché se prepara sin pintarla, así entrar no la estrena.
            const double escala = ElementoDiagramaWidgetInterno::escalaDe(p.transform());
            const QRectF area = areaCaja(_estados.elemento->caja());
            rehacerCache(_quieta, _firmaQuieta, escala, area, c, [&](QPainter& pc) {
                pintarMarco(pc, c, cajaEn(c.tiempoMs), escala,
                            _partido ? ParteVista::quieta : ParteVista::todo);
            });
            if (_partido)
                rehacerCache(_viva, _firma, escala, area, c, [&](QPainter& pc) { pintarParteViva(pc, c); });
        }
        if (!_aspectoEnvoltura.enEscena || _aspectoEnvoltura.opacidad <= 0.001)
            return;
        _escalaBase = ElementoDiagramaWidgetInterno::escalaDe(p.transform());
        if (_aspectoEnvoltura.recorte)
            p.setClipRect(*_aspectoEnvoltura.recorte, Qt::IntersectClip);
        p.setTransform(_aspectoEnvoltura.transformacion, true);
        if (_aspectoEnvoltura.opacidad < 1)
            p.setOpacity(p.opacity() * _aspectoEnvoltura.opacidad);
        _envoltura->pintarDebajo(p, _rect.size(), c.tiempoMs);
        p.save();
        pintarAnimado(p, c);
        p.restore();
        _envoltura->pintarEncima(p, _rect.size(), c.tiempoMs);
        return;
    }
    pintarAnimado(p, c);
}

void ElementoDiagramaWidget::pintarAnimado(QPainter& p, const ContextoPintura& c)
{
    if (_pulsable) {
        _escalaPulsoPintada = _pulsable->escalaEn(c.tiempoMs);
        if (_escalaPulsoPintada != 1) {
            const QPointF centro(_rect.width() / 2, _rect.height() / 2);
            p.translate(centro);
            p.scale(_escalaPulsoPintada, _escalaPulsoPintada);
            p.translate(-centro);
        }
    }
    const auto a = _animador.aspecto(c.tiempoMs);
    const auto e = _continua.aspecto(_rect.size(), radioEfecto(), c.tiempoMs);
    if ((a || e) && _escalaBase <= 0)
        _escalaBase = ElementoDiagramaWidgetInterno::escalaDe(p.transform());
    if (a) {
        _tomaPorAnimacion = a->tomaPuntero;
        if (a->opacidad <= 0.001)
            return;
        p.setTransform(a->transformacion, true);
        if (a->opacidad < 1)
            p.setOpacity(p.opacity() * a->opacidad);
        if (a->recorte)
            p.setClipRect(*a->recorte, Qt::IntersectClip);
    } else {
        _tomaPorAnimacion = true;
    }
    if (e) {
        if (e->resplandor && e->resplandor->opacidad > 0.001)
            pintarResplandor(p, *e->resplandor);
        p.setTransform(e->transformacion, true);
        if (e->opacidad < 1)
            p.setOpacity(p.opacity() * e->opacidad);
        if (e->brilloDesplazamiento && *e->brilloDesplazamiento < 2 && !c.vectorial()) {
            pintarConBrillo(p, c, *e);
            return;
        }
    }
    pintarCuerpo(p, c);
}

void ElementoDiagramaWidget::pintarCuerpo(QPainter& p, const ContextoPintura& c)
{
    using namespace ElementoDiagramaWidgetInterno;
    const double opacidad = opacidadEn(c.tiempoMs);
    if (opacidad <= 0.001)
        return;
    if (opacidad < 1)
        p.setOpacity(p.opacity() * opacidad);
    const bool cambiandoCaja = c.tiempoMs - _inicioCaja < duracionCambioMs;
    const bool directo = c.directo() || cambiandoCaja;
    if (directo) {
        pintarMarco(p, c, cajaEn(c.tiempoMs), escalaDe(p.transform()));
        pintarCandado(p, c.tiempoMs);
        return;
    }
    const QTransform t = p.transform();
    // Las cachés van a la escala de la vista, sin la de una entrada o un efecto que la cambie.
    const double escala = _escalaBase > 0 ? _escalaBase : escalaDe(t);
    const double actual = escalaDe(t);
    if (_conVistaViva) {
        // La vista viva se pinta directa (lleva sus propias cachés y sus anidados anotan sus límites);
        // su caja quieta (sombra, relleno y borde) sale de su caché, sin rehacerla en cada fotograma.
        const EstiloCaja& caja = _estados.elemento->caja();
        bool cajaPendiente = false;
        if (!_pintor->cajaPropia(*_original) &&
            (caja.relleno() || caja.bordeAncho() > 0 || caja.sombra() > 0)) {
            const quint64 firma =
                qHashMulti(0, caja.relleno().value_or(0), caja.relleno().has_value(), caja.bordeColor(),
                           caja.bordeAncho(), caja.radio(), caja.sombra(), _rect.width(), _rect.height()) |
                1u;
            cajaPendiente = !rehacerCache(_caja, firma, escala, areaCaja(caja), c, [&](QPainter& pc) {
                pintarMarco(pc, c, caja, escala, ParteVista::todo, PartesMarco::caja);
            });
            dibujarCache(p, _caja, t, actual);
        }
        pintarMarco(p, c, caja, actual, ParteVista::todo, PartesMarco::contenido);
        _pendiente = cajaPendiente;
        pintarCandado(p, c.tiempoMs);
        return;
    }
    const QRectF area = areaCaja(_estados.elemento->caja());
    const bool quietaPendiente = !rehacerCache(_quieta, _firmaQuieta, escala, area, c, [&](QPainter& pc) {
        pintarMarco(pc, c, cajaEn(c.tiempoMs), escala, _partido ? ParteVista::quieta : ParteVista::todo);
    });
    dibujarCache(p, _quieta, t, actual);
    bool vivaPendiente = false;
    if (_partido) {
        vivaPendiente =
            !rehacerCache(_viva, _firma, escala, area, c, [&](QPainter& pc) { pintarParteViva(pc, c); });
        dibujarCache(p, _viva, t, actual);
    }
    _pendiente = quietaPendiente || vivaPendiente;
    pintarCandado(p, c.tiempoMs);
}

void ElementoDiagramaWidget::pintarConBrillo(QPainter& p, const ContextoPintura& c,
                                             const AspectoContinuo& efecto)
{
    using namespace ElementoDiagramaWidgetInterno;
    // El cuerpo en una capa aparte, y la banda solo sobre sus píxeles (fuente encima).
    const QRectF propio(QPointF(), _rect.size());
    const QRect area = p.deviceTransform().mapRect(areaCaja(_estados.elemento->caja())).toAlignedRect();
    if (area.isEmpty())
        return;
    QImage capa(area.size(), QImage::Format_ARGB32_Premultiplied);
    capa.fill(Qt::transparent);
    {
        QPainter q(&capa);
        q.setRenderHints(p.renderHints());
        const QTransform t = p.deviceTransform() * QTransform::fromTranslate(-area.x(), -area.y());
        q.setTransform(t);
        pintarCuerpo(q, c);
        q.setTransform(t);
        q.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        const double w = _rect.width();
        const double h = _rect.height();
        const double x = *efecto.brilloDesplazamiento * w;
        QLinearGradient banda(x, 0.3 * h, x + w, 0.7 * h);
        QColor luz = QColor::fromRgba(blanco);
        luz.setAlphaF(0);
        banda.setColorAt(0.4, luz);
        luz.setAlphaF(static_cast<float>(std::clamp(efecto.brilloOpacidad, 0.0, 1.0)));
        banda.setColorAt(0.5, luz);
        luz.setAlphaF(0);
        banda.setColorAt(0.6, luz);
        q.fillRect(propio, banda);
    }
    p.save();
    p.resetTransform();
    const double dpr = p.device() ? p.device()->devicePixelRatio() : 1.0;
    if (dpr != 1)
        p.scale(1 / dpr, 1 / dpr);
    p.drawImage(area.topLeft(), capa);
    p.restore();
}

void ElementoDiagramaWidget::pintarResplandor(QPainter& p, const AspectoContinuo::Resplandor& r)
{
    using namespace ElementoDiagramaWidgetInterno;
    // Una sombra blanca desenfocada al mayor desenfoque del efecto, teñida y escalada al de ahora.
    const double i = std::clamp(_continua.efecto() ? _continua.efecto()->intensidad() : 0.5, 0.0, 1.0);
    const double mayor = 14 + 40 * i + 8;
    const double escala = std::max(1.0, escalaDe(p.deviceTransform()));
    const QSizeF tam = _rect.size();
    const quint64 firma = qHashMulti(0, tam.width(), tam.height(), r.radio, mayor, escala) | 1u;
    if (_resplandor.isNull() || _firmaResplandor != firma) {
        const double margen = 2 * mayor;
        QImage imagen(((tam + QSizeF(2 * margen, 2 * margen)) * escala).toSize() + QSize(2, 2),
                      QImage::Format_ARGB32_Premultiplied);
        imagen.fill(Qt::transparent);
        {
            QPainter q(&imagen);
            q.setRenderHint(QPainter::Antialiasing);
            q.scale(escala, escala);
            q.translate(margen, margen);
            QPainterPath caja;
            const double radio = std::clamp(r.radio, 0.0, std::min(tam.width(), tam.height()) / 2);
            caja.addRoundedRect(QRectF(QPointF(), tam), radio, radio);
            q.fillPath(caja, QColor::fromRgba(blanco));
        }
        _resplandor = Desenfoque::aplicar(imagen, mayor / 2 * escala);
        _firmaResplandor = firma;
    }
    // La caja crece con la extensión; el halo, con el desenfoque de ahora frente al mayor.
    const double margen = 2 * mayor;
    const double f = std::clamp(r.desenfoque / mayor, 0.05, 1.0);
    const QRectF destino(-r.extension - margen * f, -r.extension - margen * f,
                         tam.width() + 2 * (r.extension + margen * f),
                         tam.height() + 2 * (r.extension + margen * f));
    QImage tenida = _resplandor;
    {
        QPainter q(&tenida);
        q.setCompositionMode(QPainter::CompositionMode_SourceIn);
        q.fillRect(tenida.rect(), QColor::fromRgba(r.color | 0xFF000000u));
    }
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setOpacity(p.opacity() * std::clamp(r.opacidad * qAlpha(r.color) / 255.0, 0.0, 1.0));
    p.drawImage(destino, tenida);
    p.restore();
}

QList<QRectF> ElementoDiagramaWidget::zonasPintadas() const
{
    // Solo una vista viva sin caja que pintar (una tubería) se ciñe a las zonas de su vista.
    const EstiloCaja& caja = _estados.elemento->caja();
    if (!_conVistaViva || caja.relleno() || caja.bordeAncho() > 0 || caja.sombra() > 0 || _pulsable ||
        !rectCandado().isEmpty())
        return {};
    return NodoDiagrama::zonasPintadas();
}

void ElementoDiagramaWidget::pintarMovimiento(QPainter& p, const ContextoPintura& c)
{
    const double opacidad = opacidadEn(c.tiempoMs);
    if (opacidad <= 0.001)
        return;
    if (opacidad < 1)
        p.setOpacity(p.opacity() * opacidad);
    NodoDiagrama::pintarMovimiento(p, c);
}

void ElementoDiagramaWidget::fijarPulsado(bool pulsado, qint64 ahoraMs)
{
    if (_pulsable)
        _pulsable->fijarPulsado(pulsado, ahoraMs);
}

void ElementoDiagramaWidget::fijarPunteroEncima(bool encima, qint64 ahoraMs)
{
    if (_pulsable)
        _pulsable->fijarEncima(encima, ahoraMs);
}

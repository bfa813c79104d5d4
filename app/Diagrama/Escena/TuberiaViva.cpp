#include "TuberiaViva.h"

#include "AplicarEstados.h"
#include "CoberturaExacta.h"
#include "MediosEstaticos.h"
#include "TirasFlujo.h"
#include "ValoresElemento.h"

#include "Diagrama/Tuberias/GeometriaTuberia.h"

#include "Plataforma/Toolkit/Movimiento.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace TuberiaVivaInterno {

constexpr QRgb blanco = 0xFFFFFFFF;
constexpr QRgb negro = 0xFF000000;
constexpr QRgb verdeAnclaje = 0xFF2E9E5B;

double escalaDe(const QTransform& t)
{
    return std::sqrt(std::abs(t.determinant()));
}

// Resto no negativo.
double modulo(double x, double m)
{
    const double r = std::fmod(x, m);
    return r < 0 ? r + m : r;
}

double area(const QRectF& r)
{
    return r.width() * r.height();
}

// Tramos [desde, hasta] del trazado cuyos segmentos (con `margen`) tocan `recorte`, unidos cuando se
// tocan; sin recorte, el trazado entero.
std::vector<std::pair<double, double>> rangosEn(const GeometriaTuberia& g, const QRectF& recorte,
                                                double margen)
{
    std::vector<std::pair<double, double>> r;
    if (g.trazado.size() < 2)
        return r;
    if (recorte.isEmpty()) {
        r.emplace_back(0, g.largoTrazado());
        return r;
    }
    const QRectF caja = recorte.adjusted(-margen, -margen, margen, margen);
    for (qsizetype k = 0; k + 1 < g.trazado.size(); ++k) {
        const QPointF p0 = g.trazado[k];
        const QPointF p1 = g.trazado[k + 1];
        const QRectF s = QRectF(p0, p1).normalized().adjusted(-margen, -margen, margen, margen);
        if (!s.intersects(recorte))
            continue;
        // Solo el trozo del segmento dentro del recorte (con margen): un recorte pequeño sobre un tramo
        // largo no recorre todas sus marcas.
        double t0 = 0;
        double t1 = 1;
        const QPointF d = p1 - p0;
        const auto limitar = [&t0, &t1](double q, double num) {
            // El punto p0 + t d cumple num − t q >= 0.
            if (std::abs(q) < 1e-12)
                return num >= 0;
            const double t = num / q;
            if (q > 0)
                t1 = std::min(t1, t);
            else
                t0 = std::max(t0, t);
            return true;
        };
        if (!limitar(-d.x(), p0.x() - caja.left()) || !limitar(d.x(), caja.right() - p0.x()) ||
            !limitar(-d.y(), p0.y() - caja.top()) || !limitar(d.y(), caja.bottom() - p0.y()) || t0 > t1)
            continue;
        const double l = g.acumulado[k + 1] - g.acumulado[k];
        const double a = g.acumulado[k] + t0 * l;
        const double b = g.acumulado[k] + t1 * l;
        if (!r.empty() && r.back().second >= a - 1e-9)
            r.back().second = std::max(r.back().second, b);
        else
            r.emplace_back(a, b);
    }
    return r;
}

// Recorre los segmentos rectos del trazado entre las distancias a y b.
template <typename F> void porSegmentos(const GeometriaTuberia& g, double a, double b, F&& f)
{
    const QPolygonF& t = g.trazado;
    const QList<double>& s = g.acumulado;
    auto it = std::upper_bound(s.begin(), s.end(), a);
    qsizetype k = std::max<qsizetype>(0, (it - s.begin()) - 1);
    for (; k + 1 < t.size() && s[k] < b; ++k) {
        const double l = s[k + 1] - s[k];
        if (l <= 0)
            continue;
        const double ta = std::clamp((a - s[k]) / l, 0.0, 1.0);
        const double tb = std::clamp((b - s[k]) / l, 0.0, 1.0);
        if (tb > ta)
            f(t[k] + (t[k + 1] - t[k]) * ta, t[k] + (t[k + 1] - t[k]) * tb);
    }
}

// Los guiones del trazado (los que tocan `recorte`) con el pintor ya en píxeles del dispositivo (`T`
// lleva a ellos, sin giro ni reflejo): en cada tramo recto horizontal o vertical largo, los píxeles
// enteros desde la tira de su aspecto corrida a la fase (la fracción, en dieciseisavos) y los de sus dos
// extremos, que comparten píxel con lo de al lado, trozo a trozo con `trozo` (x, y de un segmento),
// como el resto del trazado.
template <typename F>
void pintarGuionesConTiras(QPainter& p, const GeometriaTuberia& g, const QTransform& T, QRgb color,
                           double inicio, double guion, double periodo, double h, const QRectF& recorte,
                           TirasFlujo& tiras, F&& trozo)
{
    const QPolygonF& t = g.trazado;
    const QList<double>& s = g.acumulado;
    const double L = g.largoTrazado();
    // Los trozos de los guiones entre las distancias u y v.
    const auto trozos = [&](double u, double v) {
        if (v <= u)
            return;
        for (auto k = static_cast<long>(std::floor((u - guion - inicio) / periodo));; ++k) {
            const double d = inicio + static_cast<double>(k) * periodo;
            if (d >= v)
                break;
            const double desde = std::max({d, u, 0.0});
            const double hasta = std::min({d + guion, v, L});
            if (desde < hasta)
                porSegmentos(g, desde, hasta, trozo);
        }
    };
    // El segmento k entre las distancias u y v desde su tira; falso si no es recto o es corto.
    const auto desdeTira = [&](qsizetype k, double u, double v) {
        const QPointF p0 = t[k];
        const QPointF p1 = t[k + 1];
        const bool horizontal = std::abs(p0.y() - p1.y()) < 1e-9;
        const bool vertical = !horizontal && std::abs(p0.x() - p1.x()) < 1e-9;
        if (!horizontal && !vertical)
            return false;
        const double S = horizontal ? T.m11() : T.m22();
        const double travesS = horizontal ? T.m22() : T.m11();
        const double sigma = (horizontal ? p1.x() - p0.x() : p1.y() - p0.y()) >= 0 ? 1.0 : -1.0;
        const QPointF d0 = T.map(p0);
        const double X0 = horizontal ? d0.x() : d0.y();
        const double Y0 = horizontal ? d0.y() : d0.x();
        const auto xDe = [&](double distancia) { return X0 + sigma * (distancia - s[k]) * S; };
        const double A = std::ceil(std::min(xDe(u), xDe(v)));
        const double B = std::floor(std::max(xDe(u), xDe(v)));
        const double pasoDev = periodo * S;
        // Un tramo de pocos guiones no compensa otra imagen.
        if (B - A < std::max(2 * pasoDev, 16.0))
            return false;
        // Dónde empieza un guion en el dispositivo (a lo largo): c + k · paso.
        const double c = sigma > 0 ? X0 + (inicio - s[k]) * S : X0 - (inicio + guion - s[k]) * S;
        // El primero en A o antes, su píxel y su fracción.
        const double q = A - modulo(A - c, pasoDev);
        double X = std::floor(q);
        auto f = static_cast<int>(std::lround((q - X) * TirasFlujo::fracciones));
        if (f == TirasFlujo::fracciones) {
            X += 1;
            f = 0;
        }
        const double arriba = Y0 - h * travesS;
        const double fila = std::floor(arriba);
        const TirasFlujo::Clave clave =
            TirasFlujo::clave(vertical, color, pasoDev, guion * S, arriba - fila, 2 * h * travesS, f);
        const QImage* tira = tiras.tira(clave, static_cast<int>(B - X));
        if (!tira)
            return false;
        const auto desde = static_cast<int>(A - X);
        const auto n = static_cast<int>(B - A);
        if (horizontal)
            p.drawImage(QPoint(static_cast<int>(A), static_cast<int>(fila)), *tira,
                        QRect(desde, 0, n, tira->height()));
        else
            p.drawImage(QPoint(static_cast<int>(fila), static_cast<int>(A)), *tira,
                        QRect(0, desde, tira->width(), n));
        const auto distanciaDe = [&](double x) { return s[k] + sigma * (x - X0) / S; };
        if (sigma > 0) {
            trozos(u, distanciaDe(A));
            trozos(distanciaDe(B), v);
        } else {
            trozos(u, distanciaDe(B));
            trozos(distanciaDe(A), v);
        }
        return true;
    };
    for (const auto& [a, b] : rangosEn(g, recorte, 2 * h)) {
        const double ra = std::max(a, 0.0);
        const double rb = std::min(b, L);
        const auto it = std::upper_bound(s.begin(), s.end(), ra);
        for (qsizetype k = std::max<qsizetype>(0, (it - s.begin()) - 1); k + 1 < t.size() && s[k] < rb; ++k) {
            const double u = std::max(ra, s[k]);
            const double v = std::min(rb, s[k + 1]);
            if (v > u && !desdeTira(k, u, v))
                trozos(u, v);
        }
    }
}

// El trozo de guion de x a y (sobre un solo segmento) de medio grueso h: un rectángulo si el segmento
// es horizontal o vertical, un cuadrilátero si es oblicuo (todos con el mismo sentido de giro).
template <typename R, typename O> void trozoDeGuion(QPointF x, QPointF y, double h, R&& recto, O&& oblicuo)
{
    if (std::abs(x.y() - y.y()) < 1e-9) {
        recto(QRectF(std::min(x.x(), y.x()), x.y() - h, std::abs(y.x() - x.x()), 2 * h));
    } else if (std::abs(x.x() - y.x()) < 1e-9) {
        recto(QRectF(x.x() - h, std::min(x.y(), y.y()), 2 * h, std::abs(y.y() - x.y())));
    } else {
        const QPointF d = y - x;
        const double l = std::hypot(d.x(), d.y());
        const QPointF n(-d.y() / l * h, d.x() / l * h);
        oblicuo(CoberturaExacta::Cuadrilatero{x + n, y + n, y - n, x - n});
    }
}

} // namespace TuberiaVivaInterno

namespace PinturaTuberia {

QPen trazo(const QColor& color, double ancho)
{
    return QPen(color, ancho, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QTransform escala(QSizeF tamano, const ElementoTuberia& tuberia)
{
    const double ancho = tuberia.marco().ancho();
    const double alto = tuberia.marco().alto();
    if (ancho > 0 && alto > 0)
        return QTransform::fromScale(tamano.width() / ancho, tamano.height() / alto);
    return {};
}

void escalar(QPainter& p, QSizeF tamano, const ElementoTuberia& tuberia)
{
    const QTransform t = escala(tamano, tuberia);
    if (!t.isIdentity())
        p.scale(t.m11(), t.m22());
}

QColor mezcla(const QColor& a, const QColor& b, double t)
{
    const auto canal = [t](float x, float y) { return static_cast<float>(x + (y - x) * t); };
    return QColor::fromRgbF(canal(a.redF(), b.redF()), canal(a.greenF(), b.greenF()),
                            canal(a.blueF(), b.blueF()), canal(a.alphaF(), b.alphaF()));
}

Colores colores(const ElementoTuberia& tuberia, bool fluye, QRgb colorFluido)
{
    const QColor color = QColor::fromRgba(tuberia.color());
    const QColor fluido = QColor::fromRgba(colorFluido);
    return {color, mezcla(color, QColor::fromRgba(TuberiaVivaInterno::negro), 0.28),
            fluye ? fluido : mezcla(fluido, color, 0.55)};
}

} // namespace PinturaTuberia

TuberiaViva::TuberiaViva(std::shared_ptr<const ElementoTuberia> tuberia, const Entradas& entradas,
                         QRectF rect, qint64 ahoraMs)
    : NodoDiagrama(rect), _tuberia(std::move(tuberia)), _entradas(entradas)
{
    clave = _tuberia->id();
    _colores = PinturaTuberia::colores(*_tuberia, _entradas.fluye, _entradas.colorFluido);
    actualizarAnimacion(ahoraMs);
}

TuberiaViva::Entradas TuberiaViva::resolver(const ElementoTuberia& t, const ContextoDiagrama& c)
{
    Entradas e;
    e.fluye = tuberiaFluye(t, c.valor);
    e.colorFluido = colorFluidoTuberia(t, c.valor);
    e.factorVelocidad = factorVelocidadTuberia(t, c.valor);
    e.alReves = tuberiaAlReves(t, c.valor);
    e.quieta = MediosEstaticos::de(c);
    e.editando = c.edicion;
    return e;
}

std::unique_ptr<TuberiaViva> TuberiaViva::delContexto(std::shared_ptr<const ElementoTuberia> tuberia,
                                                      const ContextoDiagrama& contexto, qint64 ahoraMs)
{
    auto aplicado =
        std::static_pointer_cast<const ElementoTuberia>(aplicarEstados(tuberia, contexto.valor).elemento);
    const Entradas e = resolver(*aplicado, contexto);
    const QRectF caja(QPointF(), tuberia->marco().rect().size());
    auto viva = std::make_unique<TuberiaViva>(aplicado, e, caja, ahoraMs);
    viva->_delContexto = true;
    viva->_contexto = &contexto;
    viva->_original = std::move(tuberia);
    return viva;
}

double TuberiaViva::objetivo() const
{
    return FlujoVivo::objetivo(_entradas.alReves.value_or(_tuberia->invertir()), _entradas.factorVelocidad);
}

bool TuberiaViva::conFlujo() const
{
    return _tuberia->flechas() || _entradas.fluye;
}

bool TuberiaViva::hayRemates(const ElementoTuberia& t, bool editando)
{
    for (const auto* a : {&t.inicio(), &t.fin()})
        if (*a && (editando || (*a)->conBrida() || (*a)->aLo()))
            return true;
    return false;
}

void TuberiaViva::actualizarAnimacion(qint64 ahoraMs)
{
    const double rapidez = _tuberia->velocidad() * _entradas.factorVelocidad;
    const bool animado = _entradas.fluye && !_entradas.quieta && rapidez != 0 &&
                         !Movimiento::instancia().animacionesDesactivadas();
    _flujo.actualizar(objetivo(), animado, std::abs(rapidez), ahoraMs);
    _conZonas = conFlujo() && _flujo.animado();
}

bool TuberiaViva::fijar(std::shared_ptr<const ElementoTuberia> tuberia, const Entradas& entradas,
                        qint64 ahoraMs)
{
    const bool igual = tuberia == _tuberia && entradas.fluye == _entradas.fluye &&
                       entradas.colorFluido == _entradas.colorFluido &&
                       entradas.editando == _entradas.editando;
    const double sentido = objetivo();
    _tuberia = std::move(tuberia);
    _entradas = entradas;
    _colores = PinturaTuberia::colores(*_tuberia, _entradas.fluye, _entradas.colorFluido);
    actualizarAnimacion(ahoraMs);
    return !igual || sentido != objetivo();
}

bool TuberiaViva::actualizar(const ContextoDiagrama& contexto, qint64 ahoraMs)
{
    if (!_delContexto)
        return false;
    _contexto = &contexto;
    auto aplicado =
        std::static_pointer_cast<const ElementoTuberia>(aplicarEstados(_original, contexto.valor).elemento);
    const bool conZonas = _conZonas;
    const bool cambio = fijar(aplicado, resolver(*aplicado, contexto), ahoraMs);
    // Empezar o dejar de moverse cambia dónde se pinta el flujo: la escena se vuelve a clasificar.
    if (conZonas != _conZonas && contexto.repintar)
        contexto.repintar();
    return cambio;
}

QList<QRectF> TuberiaViva::tramos(double margen) const
{
    using TuberiaVivaInterno::area;
    const GeometriaTuberia& g = GeometriaTuberia::de(*_tuberia);
    QList<QRectF> r;
    QRectF actual;
    bool empezado = false;
    const auto conMargen = [margen](const QRectF& x) { return x.adjusted(-margen, -margen, margen, margen); };
    for (qsizetype k = 0; k + 1 < g.trazado.size(); ++k) {
        const QRectF s = QRectF(g.trazado[k], g.trazado[k + 1]).normalized();
        if (!empezado) {
            actual = s;
            empezado = true;
            continue;
        }
        // Se une mientras juntos no cubran más que por separado (los trozos de un codo o de un salto).
        const QRectF u = actual.united(s);
        if (area(conMargen(u)) <= area(conMargen(actual)) + area(conMargen(s)))
            actual = u;
        else {
            r.append(conMargen(actual));
            actual = s;
        }
    }
    if (empezado)
        r.append(conMargen(actual));
    return r;
}

QList<QRectF> TuberiaViva::zonasMovimiento() const
{
    if (!_conZonas)
        return {};
    const double w = _tuberia->grosor();
    // Solo la banda que pinta el flujo: los guiones, 0.11 w a cada lado del eje; los cheurones, sus brazos
    // (1.1 × 0.24 w) y medio trazo. La cobertura exacta no pinta fuera de ella y la escena redondea cada
    // zona hacia fuera a píxeles enteros: el margen solo cubre el redondeo de las cuentas. Cada fotograma
    // copia y mezcla lo de debajo y lo de encima de estas zonas.
    const double margen = _tuberia->flechas() ? 0.264 * w + std::max(0.06 * w, 0.6) + 0.5 : 0.11 * w + 0.25;
    // Tiras finas: cada salto y cada codo, su caja pequeña entre las de los tramos rectos (unirlas haría
    // la tira entera tan alta como el salto).
    QList<QRectF> zonas = tramos(margen);
    // Los remates van encima del flujo: se repintan con él.
    if (hayRemates(*_tuberia, _entradas.editando)) {
        const GeometriaTuberia& g = GeometriaTuberia::de(*_tuberia);
        if (!g.ruta.isEmpty())
            for (const QPointF& e : {g.ruta.front(), g.ruta.back()})
                zonas.append(QRectF(e.x() - w - 2, e.y() - w - 2, 2 * w + 4, 2 * w + 4));
    }
    const QTransform t = PinturaTuberia::escala(tamano(), *_tuberia);
    for (QRectF& z : zonas)
        z = t.mapRect(z);
    return zonas;
}

QList<QRectF> TuberiaViva::zonasPintadas() const
{
    const double w = _tuberia->grosor();
    QList<QRectF> zonas = tramos(w / 2 + 1.5);
    const GeometriaTuberia& g = GeometriaTuberia::de(*_tuberia);
    if (zonas.isEmpty())
        zonas.append(QRectF(QPointF(), tamano()));
    else if (hayRemates(*_tuberia, _entradas.editando) && !g.ruta.isEmpty())
        for (const QPointF& e : {g.ruta.front(), g.ruta.back()})
            zonas.append(QRectF(e.x() - w - 2, e.y() - w - 2, 2 * w + 4, 2 * w + 4));
    const QTransform t = PinturaTuberia::escala(tamano(), *_tuberia);
    for (QRectF& z : zonas)
        z = t.mapRect(z);
    return zonas;
}

bool TuberiaViva::avanzarMovimiento(qint64 ahoraMs)
{
    return conFlujo() && _flujo.avanzar(ahoraMs);
}

void TuberiaViva::olvidarCaches()
{
    _cacheTubo = QImage();
    _cacheRemates = QImage();
    _firmaTubo = _firmaRemates = 0;
}

void TuberiaViva::pintarCapa(QPainter& p, const ContextoPintura& c, QImage& cache, quint64& firmaCache,
                             double& escalaCache, quint64& vistaUnaVez, bool remates)
{
    const auto pintarDirecto = [&](QPainter& q) {
        if (remates)
            pintarRemates(q, *_tuberia, _colores, _entradas.editando);
        else
            pintarTubo(q, *_tuberia, _colores);
    };
    if (c.directo()) {
        pintarDirecto(p);
        return;
    }
    const QTransform t = p.transform();
    const double escala = TuberiaVivaInterno::escalaDe(t);
    const double w = _tuberia->grosor();
    const GeometriaTuberia& g = GeometriaTuberia::de(*_tuberia);
    const QRectF area = g.camino.boundingRect().adjusted(-w - 3, -w - 3, w + 3, w + 3);
    // Sin giro, la imagen se pinta con la fracción de píxel de su esquina en el dispositivo y se pone en
    // un píxel entero: queda igual que pintada directa (la capa de fondo, que no usa cachés, casa con
    // ella en el borde de un parche).
    const bool recta = t.type() <= QTransform::TxScale;
    const QPointF esquina = t.map(area.topLeft());
    const QPointF entero(std::floor(esquina.x()), std::floor(esquina.y()));
    const QPointF fraccion = recta ? esquina - entero : QPointF();
    const std::size_t h = qHashMulti(0, reinterpret_cast<quintptr>(_tuberia.get()), _colores.cuerpo.rgba(),
                                     _colores.nucleo.rgba(), _entradas.fluye, _entradas.editando, remates,
                                     std::lround(fraccion.x() * 256), std::lround(fraccion.y() * 256));
    const quint64 firma = static_cast<quint64>(h) | 1u;
    if (cache.isNull() || firma != firmaCache || std::abs(escala - escalaCache) > 1e-9) {
        const quint64 vista = static_cast<quint64>(qHashMulti(h, escala)) | 1u;
        if (vista != vistaUnaVez) {
            vistaUnaVez = vista;
            pintarDirecto(p);
            return;
        }
        const QSize tam(static_cast<int>(std::ceil(area.width() * escala)) + 2,
                        static_cast<int>(std::ceil(area.height() * escala)) + 2);
        cache = QImage(tam, QImage::Format_ARGB32_Premultiplied);
        cache.fill(Qt::transparent);
        {
            QPainter q(&cache);
            q.translate(fraccion);
            q.scale(escala, escala);
            q.translate(-area.topLeft());
            pintarDirecto(q);
        }
        firmaCache = firma;
        escalaCache = escala;
    }
    if (recta) {
        p.save();
        p.resetTransform();
        p.drawImage(entero, cache);
        p.restore();
        return;
    }
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.translate(area.topLeft());
    p.scale(1 / escalaCache, 1 / escalaCache);
    p.drawImage(QPointF(), cache);
    p.restore();
}

void TuberiaViva::pintar(QPainter& p, const ContextoPintura& c)
{
    p.save();
    PinturaTuberia::escalar(p, tamano(), *_tuberia);
    const bool flujoAparte = c.sinMovimiento && _conZonas;
    pintarCapa(p, c, _cacheTubo, _firmaTubo, _escalaTubo, _unaVezTubo, false);
    if (!flujoAparte) {
        if (conFlujo())
            pintarFlujo(p, *_tuberia, _entradas.fluye, _colores, _flujo.fase(), _flujo.sentido(),
                        c.vectorial());
        if (hayRemates(*_tuberia, _entradas.editando))
            pintarCapa(p, c, _cacheRemates, _firmaRemates, _escalaRemates, _unaVezRemates, true);
    }
    p.restore();
}

void TuberiaViva::pintarMovimiento(QPainter& p, const ContextoPintura& c)
{
    if (!_conZonas)
        return;
    p.save();
    PinturaTuberia::escalar(p, tamano(), *_tuberia);
    const QRectF recorte = p.hasClipping() ? p.clipBoundingRect() : QRectF();
    pintarFlujo(p, *_tuberia, _entradas.fluye, _colores, _flujo.fase(), _flujo.sentido(), c.vectorial(),
                recorte, c.directo() ? nullptr : &TirasFlujo::compartidas());
    if (hayRemates(*_tuberia, _entradas.editando))
        pintarCapa(p, c, _cacheRemates, _firmaRemates, _escalaRemates, _unaVezRemates, true);
    p.restore();
}

void TuberiaViva::pintarTubo(QPainter& p, const ElementoTuberia& t, const PinturaTuberia::Colores& c)
{
    using namespace PinturaTuberia;
    const GeometriaTuberia& g = GeometriaTuberia::de(t);
    if (g.camino.isEmpty())
        return;
    const double w = t.grosor();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(trazo(c.borde, w));
    p.drawPath(g.camino);
    // Un lápiz de ancho 0 sería una línea fina de 1 px: sin cuerpo, nada.
    if (w - 2.5 > 0) {
        p.setPen(trazo(c.cuerpo, w - 2.5));
        p.drawPath(g.camino);
    }
    p.setPen(trazo(c.nucleo, 0.56 * w));
    p.drawPath(g.camino);
    QColor brillo = QColor::fromRgba(TuberiaVivaInterno::blanco);
    brillo.setAlphaF(0.16f);
    p.setPen(trazo(brillo, 0.14 * w));
    p.drawPath(g.camino.translated(0, -0.16 * w));
    p.restore();
}

void TuberiaViva::pintarFlujo(QPainter& p, const ElementoTuberia& t, bool fluye,
                              const PinturaTuberia::Colores& c, double fase, double sentido, bool vectorial,
                              const QRectF& recorte, TirasFlujo* tiras)
{
    using namespace PinturaTuberia;
    using namespace TuberiaVivaInterno;
    if (!t.flechas() && !fluye)
        return;
    const GeometriaTuberia& g = GeometriaTuberia::de(t);
    const double L = g.largoTrazado();
    if (g.trazado.size() < 2 || L <= 0)
        return;
    const double w = t.grosor();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (t.flechas()) {
        // Cheurones: medio tamaño 0.24 w × |sentido|, apuntando hacia donde va el flujo.
        const double v = 0.24 * w * std::abs(sentido);
        const double sigma = sentido >= 0 ? 1 : -1;
        const QColor color = mezcla(c.nucleo, QColor::fromRgba(blanco), fluye ? 0.7 : 0.45);
        const double ancho = std::max(0.12 * w, 1.2);
        const double paso = 3.4 * w;
        const double desfase = fluye ? modulo(fase, paso) : 0.0;
        QPainterPath cheurones;
        if (v >= 0.3) {
            const double alcance = 0.3 * w + ancho;
            long ultimo = std::numeric_limits<long>::min();
            for (const auto& [a, b] : rangosEn(g, recorte, alcance)) {
                long k = static_cast<long>(std::ceil((a - alcance - (desfase - paso)) / paso));
                for (k = std::max(k, ultimo + 1);; ++k) {
                    const double e = desfase - paso + static_cast<double>(k) * paso;
                    if (e >= L || e > b + alcance)
                        break;
                    ultimo = k;
                    if (e < 0.5 * w || e > L - 0.5 * w)
                        continue;
                    const auto pt = g.puntoYTangente(e);
                    if (!pt)
                        continue;
                    const QPointF f = pt->second * sigma;
                    const QPointF n(-f.y(), f.x());
                    const QPointF P = pt->first;
                    cheurones.moveTo(P - f * v + n * 1.1 * v);
                    cheurones.lineTo(P + f * v);
                    cheurones.lineTo(P - f * v - n * 1.1 * v);
                }
            }
        }
        p.setBrush(Qt::NoBrush);
        p.setPen(trazo(color, ancho));
        p.drawPath(cheurones);
        p.restore();
        return;
    }
    // Guiones de 1.1 w cada 2.4 w, rellenos (un lápiz con guiones cuesta decenas de veces más).
    QColor color = mezcla(c.nucleo, QColor::fromRgba(blanco), 0.6);
    color.setAlphaF(0.9f);
    const double ancho = 0.22 * w;
    const double guion = 1.1 * w;
    const double periodo = 2.4 * w;
    const double inicio = modulo(fase, periodo) - periodo;
    if (vectorial) {
        // En un SVG, un trazo con guiones.
        QPen lapiz(color, ancho, Qt::CustomDashLine, Qt::FlatCap, Qt::RoundJoin);
        lapiz.setDashPattern({guion / ancho, (periodo - guion) / ancho});
        lapiz.setDashOffset(-inicio / ancho);
        p.setPen(lapiz);
        p.setBrush(Qt::NoBrush);
        p.drawPath(g.camino);
        p.restore();
        return;
    }
    const double h = ancho / 2;
    // Cada guion, por trozos de segmento: un rectángulo en los rectos, un cuadrilátero en los oblicuos
    // (todos con el mismo sentido de giro).
    const auto guiones = [&](auto&& recto, auto&& oblicuo, auto&& finGuion) {
        long ultimo = std::numeric_limits<long>::min();
        for (const auto& [a, b] : rangosEn(g, recorte, ancho)) {
            long k = static_cast<long>(std::floor((a - guion - inicio) / periodo));
            for (k = std::max(k, ultimo + 1);; ++k) {
                const double d = inicio + static_cast<double>(k) * periodo;
                if (d >= L || d > b)
                    break;
                ultimo = k;
                const double desde = std::max(d, 0.0);
                const double hasta = std::min(d + guion, L);
                if (desde >= hasta)
                    continue;
                porSegmentos(g, desde, hasta,
                             [&](QPointF x, QPointF y) { trozoDeGuion(x, y, h, recto, oblicuo); });
                finGuion();
            }
        }
    };
    if (CoberturaExacta::sirve(p)) {
        // Miles de guiones por fotograma: rasterizados aquí en grupos, una imagen por grupo.
        const QTransform T = p.transform();
        CoberturaExacta piezas(p, color);
        const auto recto = [&piezas](const QRectF& r) { piezas.anadir(r); };
        const auto oblicuo = [&piezas](const CoberturaExacta::Cuadrilatero& q) { piezas.anadir(q); };
        if (!tiras || T.type() > QTransform::TxScale || T.m11() <= 0 || T.m22() <= 0) {
            guiones(recto, oblicuo, [] {});
        } else {
            pintarGuionesConTiras(p, g, T, color.rgba(), inicio, guion, periodo, h, recorte, *tiras,
                                  [&](QPointF x, QPointF y) { trozoDeGuion(x, y, h, recto, oblicuo); });
        }
    } else {
        // Los trozos oblicuos de cada guion juntos, tras sus tramos rectos (los guiones no se tocan).
        QPainterPath oblicuos;
        oblicuos.setFillRule(Qt::WindingFill);
        guiones([&](const QRectF& r) { p.fillRect(r, color); },
                [&](const CoberturaExacta::Cuadrilatero& q) {
                    oblicuos.addPolygon(QPolygonF({q[0], q[1], q[2], q[3], q[0]}));
                },
                [&] {
                    if (!oblicuos.isEmpty()) {
                        p.fillPath(oblicuos, color);
                        oblicuos.clear();
                        oblicuos.setFillRule(Qt::WindingFill);
                    }
                });
    }
    p.restore();
}

void TuberiaViva::pintarRemates(QPainter& p, const ElementoTuberia& t, const PinturaTuberia::Colores& c,
                                bool editando)
{
    using namespace TuberiaVivaInterno;
    const GeometriaTuberia& g = GeometriaTuberia::de(t);
    if (g.ruta.isEmpty())
        return;
    const double w = t.grosor();
    const std::array<std::pair<const std::optional<AnclajeTuberia>*, QPointF>, 2> extremos = {
        {{&t.inicio(), g.ruta.front()}, {&t.fin(), g.ruta.back()}}};
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Bridas: una banda de 0.4 w × 1.64 w, de 0.12 w a 0.52 w fuera del extremo por la salida de la boca.
    for (const auto& [anclaje, E] : extremos) {
        if (!*anclaje || !(*anclaje)->conBrida() || !(*anclaje)->salida())
            continue;
        QPointF o = *(*anclaje)->salida();
        const double lo = std::hypot(o.x(), o.y());
        if (lo <= 0)
            continue;
        o /= lo;
        const QPointF n(-o.y(), o.x());
        QPolygonF brida;
        constexpr std::array<std::pair<double, double>, 4> esquinas = {
            {{0.12, -0.82}, {0.52, -0.82}, {0.52, 0.82}, {0.12, 0.82}}};
        for (const auto& [a, cc] : esquinas)
            brida << E + o * a * w + n * cc * w;
        QPen borde(c.borde, 2.5);
        borde.setJoinStyle(Qt::RoundJoin);
        p.setPen(borde);
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(brida);
        p.setPen(Qt::NoPen);
        p.setBrush(c.cuerpo);
        p.drawPolygon(brida);
    }
    // Tes: un cuadrado redondeado de 1.5 w en el borde, otro 1.25 más pequeño en el cuerpo y el núcleo.
    for (const auto& [anclaje, E] : extremos) {
        if (!*anclaje || !(*anclaje)->aLo())
            continue;
        const double lado = 1.5 * w;
        const QRectF r(E.x() - lado / 2, E.y() - lado / 2, lado, lado);
        p.setPen(Qt::NoPen);
        p.setBrush(c.borde);
        p.drawRoundedRect(r, 0.3 * w, 0.3 * w);
        const double radio = std::max(0.0, 0.3 * w - 1.25);
        p.setBrush(c.cuerpo);
        p.drawRoundedRect(r.adjusted(1.25, 1.25, -1.25, -1.25), radio, radio);
        p.setBrush(c.nucleo);
        p.drawEllipse(E, 0.28 * w, 0.28 * w);
    }
    if (editando)
        for (const auto& [anclaje, E] : extremos) {
            if (!*anclaje)
                continue;
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgba(blanco));
            p.drawEllipse(E, 0.42 * w, 0.42 * w);
            p.setBrush(QColor::fromRgba(verdeAnclaje));
            p.drawEllipse(E, 0.3 * w, 0.3 * w);
        }
    p.restore();
}

#include "PintorIconoVivo.h"

#include "CacheFotogramasIcono.h"
#include "SpritesCapasIcono.h"

#include "Plataforma/Fuentes/Fuentes.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace PintorIconoVivoInterno {

// Por debajo no se dibuja; por encima no hace falta capa de opacidad.
constexpr double opacidadMinima = 0.001;
constexpr double opacidadPlena = 0.999;

double lerp(double a, double b, double t)
{
    return a + (b - a) * t;
}

QPointF lerp(QPointF a, QPointF b, double t)
{
    return {lerp(a.x(), b.x(), t), lerp(a.y(), b.y(), t)};
}

int canal(int a, int b, double t)
{
    return std::clamp(static_cast<int>(std::lround(a + (b - a) * t)), 0, 255);
}

QRgb lerpColor(QRgb a, QRgb b, double t)
{
    return qRgba(canal(qRed(a), qRed(b), t), canal(qGreen(a), qGreen(b), t), canal(qBlue(a), qBlue(b), t),
                 canal(qAlpha(a), qAlpha(b), t));
}

QRgb conAlfa(QRgb c, double factor)
{
    return qRgba(qRed(c), qGreen(c), qBlue(c),
                 std::clamp(static_cast<int>(std::lround(qAlpha(c) * factor)), 0, 255));
}

// Colores del relleno de una figura: su degradado, si no su relleno dos veces, si no nada.
std::optional<QList<QRgb>> degradado(const FormaIcono& f)
{
    if (f.degradado && !f.degradado->isEmpty())
        return *f.degradado;
    if (f.relleno)
        return QList<QRgb>{*f.relleno, *f.relleno};
    return std::nullopt;
}

bool conTrazo(const FormaIcono& f)
{
    return f.grosor > 0 && f.trazo.has_value();
}

bool compatibles(const CapaIcono& a, const CapaIcono& b)
{
    if (a.tipo() != b.tipo())
        return false;
    switch (a.tipo()) {
    case CapaIcono::Tipo::forma:
        return true;
    case CapaIcono::Tipo::texto:
        return static_cast<const TextoIcono&>(a).texto == static_cast<const TextoIcono&>(b).texto;
    case CapaIcono::Tipo::grupo:
        return static_cast<const GrupoIcono&>(a).hijos.size() ==
               static_cast<const GrupoIcono&>(b).hijos.size();
    }
    return false;
}

// Un contorno aplanado con sus longitudes acumuladas, para sacar tramos entre dos distancias.
struct Contorno
{
    QPolygonF puntos;
    std::vector<double> acumulado;

    explicit Contorno(QPolygonF p) : puntos(std::move(p))
    {
        acumulado.reserve(static_cast<std::size_t>(puntos.size()));
        double total = 0;
        for (qsizetype i = 0; i < puntos.size(); ++i) {
            if (i > 0)
                total += QLineF(puntos[i - 1], puntos[i]).length();
            acumulado.push_back(total);
        }
    }
    double longitud() const { return acumulado.empty() ? 0 : acumulado.back(); }

    // Punto a la distancia d; `segmento` avanza (los tramos se piden en orden).
    QPointF en(double d, std::size_t& segmento) const
    {
        while (segmento + 2 < acumulado.size() && acumulado[segmento + 1] < d)
            ++segmento;
        const double a = acumulado[segmento];
        const double b = acumulado[segmento + 1];
        const double t = b > a ? std::clamp((d - a) / (b - a), 0.0, 1.0) : 0.0;
        return lerp(puntos[static_cast<qsizetype>(segmento)], puntos[static_cast<qsizetype>(segmento) + 1],
                    t);
    }

    void tramo(QPainterPath& salida, double desde, double hasta, std::size_t& segmento) const
    {
        salida.moveTo(en(desde, segmento));
        std::size_t i = segmento + 1;
        while (i + 1 < acumulado.size() && acumulado[i] < hasta) {
            salida.lineTo(puntos[static_cast<qsizetype>(i)]);
            ++i;
        }
        salida.lineTo(en(hasta, segmento));
    }
};

// Deja el pintor en píxeles del dispositivo (sin la escala de su razón de píxeles); el recorte sigue.
void enDispositivo(QPainter& p)
{
    // Deshace lo que hay bajo la transformación del mundo: la escala del dispositivo y, en un widget hijo que
    // se pinta en la memoria de su ventana, su desplazamiento en ella (que resetTransform no quita).
    p.setWorldTransform(p.deviceTransform().inverted() * p.worldTransform());
}

bool quieta(const CapaIcono& c);

// Pinta las capas de un fotograma: cada llamada recibe las dos capas (o listas) a mezclar, su clave
// de lugar en el árbol y la fracción t.
class Mezclador
{
public:
    Mezclador(QPainter& pintor, MotorIcono& motor, double dt, QRect area, std::optional<QRgb> recolor)
        : _p(&pintor), _motor(motor), _dt(dt), _area(area), _recolor(recolor)
    {}

    // Las capas que solo se mueven enteras salen de `sprites`; `pixelesPorUnidad`: del cuadrado de 100 × 100
    // del icono a los píxeles del dispositivo.
    void usarSprites(SpritesCapasIcono* sprites, double pixelesPorUnidad)
    {
        _sprites = sprites;
        _pixelesPorUnidad = pixelesPorUnidad;
    }

    void capas(const QList<PunteroCapa>& a, const QList<PunteroCapa>& b, const QString& k, double t)
    {
        if (a.size() != b.size()) {
            fundido(a, b, k, t);
            return;
        }
        for (qsizetype i = 0; i < a.size(); ++i)
            if (a[i] && b[i])
                capa(a[i], b[i], k + u'/' + QString::number(i), t);
    }

    void fundido(const QList<PunteroCapa>& a, const QList<PunteroCapa>& b, const QString& k, double t)
    {
        enOpacidad(1 - t, [&] { capas(a, a, k, 1); });
        enOpacidad(t, [&] { capas(b, b, k, 1); });
    }

    void capa(const PunteroCapa& a, const PunteroCapa& b, const QString& k, double t)
    {
        if (a->tipo() == CapaIcono::Tipo::texto && b->tipo() == CapaIcono::Tipo::texto &&
            static_cast<const TextoIcono&>(*a).texto != static_cast<const TextoIcono&>(*b).texto) {
            cambioTexto(a, b, k, t);
            return;
        }
        if (a != b && !compatibles(*a, *b)) {
            fundido({a}, {b}, k, t);
            return;
        }
        _p->save();
        const double escalaQuietaAntes = _escalaQuieta;
        if (a->tipo() == CapaIcono::Tipo::grupo) {
            const auto& ga = static_cast<const GrupoIcono&>(*a);
            const auto& gb = static_cast<const GrupoIcono&>(*b);
            const QPointF pivote = lerp(ga.pivote, gb.pivote, t);
            const double giro = lerp(ga.girado, gb.girado, t);
            const double escala = lerp(ga.escala, gb.escala, t);
            _escalaQuieta *= std::abs(escala);
            _p->translate(lerp(ga.desplazado, gb.desplazado, t));
            if (giro != 0 || escala != 1) {
                _p->translate(pivote);
                _p->rotate(giro);
                _p->scale(escala, escala);
                _p->translate(-pivote);
            }
        }
        double o = lerp(a->opacidad, b->opacidad, t);
        double avance = 0;
        const qsizetype n = std::max(a->anims.size(), b->anims.size());
        for (qsizetype i = 0; i < n; ++i) {
            const AnimIcono* aa = i < a->anims.size() ? &a->anims[i] : nullptr;
            const AnimIcono* ab = i < b->anims.size() ? &b->anims[i] : nullptr;
            efectos(aa, ab, k + u':' + QString::number(i), t,
                    [&](const AnimIcono& anim, const EfectoIcono& e) {
                        if (anim.transforma()) {
                            _p->translate(e.dx, e.dy);
                            _p->translate(anim.pivote);
                            _p->rotate(e.giro);
                            _p->scale(e.sx, e.sy);
                            _p->translate(-anim.pivote);
                        }
                        o *= e.opacidad;
                        avance += e.avance;
                    });
        }
        // Se mueve si la mueven sus animaciones o las de un grupo en el que está: entonces su imagen es una
        // sola, puesta con filtro (en su fracción de píxel habría una por fotograma).
        const bool seMueve =
            _bajoMovimiento > 0 ||
            std::any_of(b->anims.begin(), b->anims.end(), [](const AnimIcono& x) { return x.transforma(); });
        if (_sprites && a == b && !b->anims.isEmpty() && contenidoQuieto(*b, avance) &&
            ponerSprite(b, std::clamp(o, 0.0, 1.0), k, seMueve)) {
            _escalaQuieta = escalaQuietaAntes;
            _p->restore();
            return;
        }
        const int bajoMovimientoAntes = _bajoMovimiento;
        if (seMueve)
            _bajoMovimiento = 1;
        // Una figura sola ocupa su caja con el trazo: la capa de opacidad se queda en ella.
        std::optional<QRectF> limites;
        if (a == b && b->tipo() == CapaIcono::Tipo::forma) {
            const auto& f = static_cast<const FormaIcono&>(*b);
            // Las esquinas en inglete llegan a dos grosores del trazado.
            const double m = (conTrazo(f) ? 2 * f.grosor : 0) + 1;
            limites = f.forma.path().controlPointRect().adjusted(-m, -m, m, m);
        }
        enOpacidad(std::clamp(o, 0.0, 1.0), limites, [&] { contenido(a, b, k, t, avance); });
        _bajoMovimiento = bajoMovimientoAntes;
        _escalaQuieta = escalaQuietaAntes;
        _p->restore();
    }

private:
    // Lo que la capa pinta en sus coordenadas, ya movida y sin su opacidad.
    void contenido(const PunteroCapa& a, const PunteroCapa& b, const QString& k, double t, double avance)
    {
        switch (b->tipo()) {
        case CapaIcono::Tipo::forma:
            forma(static_cast<const FormaIcono&>(*a), static_cast<const FormaIcono&>(*b), t, avance);
            break;
        case CapaIcono::Tipo::texto:
            texto(static_cast<const TextoIcono&>(*a), static_cast<const TextoIcono&>(*b), t);
            break;
        case CapaIcono::Tipo::grupo: {
            const auto& ga = static_cast<const GrupoIcono&>(*a);
            const auto& gb = static_cast<const GrupoIcono&>(*b);
            if (const auto r = recorte(ga.recorte, gb.recorte, t))
                _p->setClipPath(r->path(), Qt::IntersectClip);
            capas(ga.hijos, gb.hijos, k, t);
            break;
        }
        }
    }

    // Lo de dentro de la capa es igual en cada fotograma: sus hijos no se animan y sus guiones no corren.
    static bool contenidoQuieto(const CapaIcono& c, double avance)
    {
        switch (c.tipo()) {
        case CapaIcono::Tipo::forma: {
            const auto& f = static_cast<const FormaIcono&>(c);
            return avance == 0 || !f.guiones || f.guiones->isEmpty() || !conTrazo(f);
        }
        case CapaIcono::Tipo::texto:
            return true;
        case CapaIcono::Tipo::grupo: {
            const auto& hijos = static_cast<const GrupoIcono&>(c).hijos;
            return std::all_of(hijos.begin(), hijos.end(),
                               [](const PunteroCapa& h) { return !h || quieta(*h); });
        }
        }
        return false;
    }

    // Pone la imagen de la capa (la hace la primera vez) con la transformación de ahora y la opacidad `o`.
    // Si sus animaciones no la mueven (parpadea) y no hay giro ni otra escala que la suya, píxel a píxel
    // desde una imagen hecha en la misma fracción de píxel (como pintada); si se mueve, con filtro desde una
    // sola imagen. Falso si no se puede: la capa se pinta como siempre.
    bool ponerSprite(const PunteroCapa& capa, double o, const QString& k, bool seMueve)
    {
        if (o <= opacidadMinima)
            return true;
        const double rho = _pixelesPorUnidad * _escalaQuieta;
        if (!(rho > 0) || rho > 64)
            return false;
        const QTransform d = _p->deviceTransform();
        const bool recta = !seMueve && d.type() <= QTransform::TxScale &&
                           std::abs(d.m11() - rho) <= 1e-6 * rho && std::abs(d.m22() - rho) <= 1e-6 * rho;
        SpritesCapasIcono::Clave clave{capa, SpritesCapasIcono::escalaClave(rho),
                                       static_cast<int>(_p->renderHints()), -1};
        if (clave.escala <= 0)
            return false;
        QPoint entero;
        QPointF fraccion;
        if (recta) {
            const int fx =
                std::clamp(static_cast<int>(std::lround((d.dx() - std::floor(d.dx())) * 16)), 0, 16);
            const int fy =
                std::clamp(static_cast<int>(std::lround((d.dy() - std::floor(d.dy())) * 16)), 0, 16);
            entero = QPoint(static_cast<int>(std::floor(d.dx())) + fx / 16,
                            static_cast<int>(std::floor(d.dy())) + fy / 16);
            fraccion = QPointF((fx % 16) / 16.0, (fy % 16) / 16.0);
            clave.fraccion = (fx % 16) + 16 * (fy % 16);
        }
        const SpritesCapasIcono::Sprite* sprite = _sprites->buscar(clave);
        if (!sprite)
            sprite = hacerSprite(clave, recta ? d.m11() : rho * sobremuestreo(rho), fraccion, k);
        if (!sprite)
            return false;
        if (sprite->imagen.isNull())
            return true;
        _p->save();
        _p->setOpacity(_p->opacity() * o);
        if (recta && std::abs(sprite->escala - d.m11()) <= 1e-9 * rho) {
            enDispositivo(*_p);
            _p->drawImage(entero - sprite->origen, sprite->imagen);
        } else {
            const double r = sprite->escala;
            _p->setRenderHint(QPainter::SmoothPixmapTransform);
            _p->drawImage(QRectF(-sprite->origen.x() / r, -sprite->origen.y() / r, sprite->imagen.width() / r,
                                 sprite->imagen.height() / r),
                          sprite->imagen);
        }
        _p->restore();
        return true;
    }

    // Girada o escalada, la imagen se hace al doble: el filtro bilineal sobre ella suaviza los bordes casi
    // como la cobertura de la pintura directa (a la misma escala los ablanda de más). Sin pasar de 2048
    // píxeles de lado en la imagen de trabajo.
    static double sobremuestreo(double rho) { return rho * 2 * 200 <= 2048 ? 2 : 1; }

    const SpritesCapasIcono::Sprite* hacerSprite(const SpritesCapasIcono::Clave& clave, double r,
                                                 QPointF fraccion, const QString& k)
    {
        // Lo que una capa pinta cabe en el cuadrado con medio lado de margen, como el área de las capas.
        const int x0 = static_cast<int>(std::floor(-50 * r)) - 1;
        const int lado = static_cast<int>(std::ceil(150 * r)) + 2 - x0;
        QImage lienzo(lado, lado, QImage::Format_ARGB32_Premultiplied);
        lienzo.fill(Qt::transparent);
        {
            QPainter q(&lienzo);
            q.setRenderHints(static_cast<QPainter::RenderHints>(clave.pistas));
            q.setTransform(QTransform::fromScale(r, r) *
                           QTransform::fromTranslate(fraccion.x() - x0, fraccion.y() - x0));
            Mezclador m(q, _motor, _dt, lienzo.rect(), std::nullopt);
            m._escalaQuieta = _escalaQuieta;
            m.contenido(clave.capa, clave.capa, k, 1, 0);
        }
        // Recortada a lo pintado, con un píxel transparente alrededor para el filtro al girarla.
        int izq = lado, der = -1, arriba = lado, abajo = -1;
        for (int y = 0; y < lado; ++y) {
            const auto* fila = reinterpret_cast<const QRgb*>(lienzo.constScanLine(y));
            for (int x = 0; x < lado; ++x)
                if (qAlpha(fila[x]) != 0) {
                    izq = std::min(izq, x);
                    der = std::max(der, x);
                    arriba = std::min(arriba, y);
                    abajo = std::max(abajo, y);
                }
        }
        SpritesCapasIcono::Sprite sprite;
        sprite.escala = r;
        if (der >= 0) {
            const QRect caja = QRect(QPoint(izq, arriba), QPoint(der, abajo)).adjusted(-1, -1, 1, 1);
            sprite.imagen = lienzo.copy(caja);
            sprite.origen = QPoint(-x0 - caja.x(), -x0 - caja.y());
        }
        return _sprites->guardar(clave, std::move(sprite));
    }

    // Dibuja en una capa de opacidad `o`: nada por debajo de 0.001, directo desde 0.999.
    template <typename F> void enOpacidad(double o, F&& dibujar) { enOpacidad(o, std::nullopt, dibujar); }

    // `limites`: hasta dónde llega lo que se dibuja, en coordenadas del pintor; la capa no pasa de ahí.
    template <typename F> void enOpacidad(double o, const std::optional<QRectF>& limites, F&& dibujar)
    {
        if (o <= opacidadMinima)
            return;
        if (o >= opacidadPlena) {
            dibujar();
            return;
        }
        const bool deTrama = _p->device() && _p->paintEngine() &&
                             (_p->paintEngine()->type() == QPaintEngine::Raster ||
                              _p->paintEngine()->type() == QPaintEngine::OpenGL2) &&
                             !_area.isEmpty();
        if (!deTrama) {
            _p->save();
            _p->setOpacity(_p->opacity() * o);
            dibujar();
            _p->restore();
            return;
        }
        // Los píxeles de la capa, alineados con los del dispositivo (fuera de ellos no pinta nada).
        QRect zona = _area;
        if (limites) {
            zona = _p->deviceTransform()
                       .mapRect(*limites)
                       .toAlignedRect()
                       .adjusted(-2, -2, 2, 2)
                       .intersected(_area);
            if (zona.isEmpty())
                return;
        }
        QImage capa(zona.size(), QImage::Format_ARGB32_Premultiplied);
        capa.fill(Qt::transparent);
        QPainter* fuera = _p;
        {
            QPainter dentro(&capa);
            dentro.setRenderHints(fuera->renderHints());
            dentro.setTransform(fuera->deviceTransform() * QTransform::fromTranslate(-zona.x(), -zona.y()));
            if (fuera->hasClipping())
                dentro.setClipPath(fuera->clipPath());
            // Dentro, los píxeles de la capa empiezan en su esquina.
            const QRect area = _area;
            _area = QRect(QPoint(), zona.size());
            _p = &dentro;
            dibujar();
            _p = fuera;
            _area = area;
        }
        _p->save();
        enDispositivo(*_p);
        _p->setOpacity(_p->opacity() * o);
        _p->drawImage(zona.topLeft(), capa);
        _p->restore();
    }

    // El texto que cambia sube: el viejo se va hacia arriba y el nuevo llega desde abajo.
    void cambioTexto(const PunteroCapa& a, const PunteroCapa& b, const QString& k, double t)
    {
        const double m = 0.45 * std::max(static_cast<const TextoIcono&>(*a).tamano,
                                         static_cast<const TextoIcono&>(*b).tamano);
        enOpacidad(1 - t, [&] {
            _p->save();
            _p->translate(0, -m * t);
            capa(a, a, k, 1);
            _p->restore();
        });
        enOpacidad(t, [&] {
            _p->save();
            _p->translate(0, m * (1 - t));
            capa(b, b, k, 1);
            _p->restore();
        });
    }

    template <typename F>
    void efectos(const AnimIcono* a, const AnimIcono* b, const QString& k, double t, F&& aplicar)
    {
        if (a && b && a->tipo == b->tipo) {
            const bool mismo = a == b;
            const AnimIcono anim = mismo ? *b : AnimIcono::mezcla(*a, *b, t);
            const double velocidad = mismo ? velocidadDe(*b) : lerp(velocidadDe(*a), velocidadDe(*b), t);
            aplicar(anim, efecto(anim, k + AnimIcono::nombreTipo(anim.tipo), velocidad, 1));
            return;
        }
        if (a)
            aplicar(*a, sola(*a, k, 1 - t));
        if (b)
            aplicar(*b, sola(*b, k, t));
    }

    static double velocidadDe(const AnimIcono& a) { return a.periodo > 0 ? 1 / a.periodo : 0; }

    // Una animación que solo está en un lado: los giros, flujos y deslizamientos se frenan o arrancan
    // (el peso escala la velocidad); las demás se atenúan.
    EfectoIcono sola(const AnimIcono& a, const QString& k, double w)
    {
        const QString clave = k + AnimIcono::nombreTipo(a.tipo);
        const bool continua = a.tipo == TipoAnimIcono::girar || a.tipo == TipoAnimIcono::fluir ||
                              a.tipo == TipoAnimIcono::deslizar;
        if (continua)
            return efecto(a, clave, w * velocidadDe(a), 1);
        return efecto(a, clave, velocidadDe(a), w);
    }

    EfectoIcono efecto(const AnimIcono& a, const QString& clave, double velocidad, double peso)
    {
        const double f = _motor.fase(clave, velocidad, _dt, a.retraso);
        EfectoIcono e;
        a.aplicar(e, f, peso);
        return e;
    }

    static std::optional<Forma> recorte(const std::optional<Forma>& ca, const std::optional<Forma>& cb,
                                        double t)
    {
        if (ca && cb) {
            if (ca->mismaQue(*cb))
                return cb;
            if (auto m = Forma::mezcla(*ca, *cb, t))
                return m;
            return t >= 0.5 ? cb : ca;
        }
        return ca ? ca : cb;
    }

    void forma(const FormaIcono& a, const FormaIcono& b, double t, double avance)
    {
        if (&a == &b) {
            pintarForma(b.forma.path(), a, b, t, avance);
            return;
        }
        if (const auto m = Forma::mezcla(a.forma, b.forma, t)) {
            pintarForma(m->path(), a, b, t, avance);
            return;
        }
        enOpacidad(1 - t, [&] { pintarForma(a.forma.path(), a, a, 1, avance); });
        enOpacidad(t, [&] { pintarForma(b.forma.path(), b, b, 1, avance); });
    }

    QColor color(QRgb c) const
    {
        if (_recolor)
            return QColor::fromRgba(
                conAlfa(*_recolor | 0xFF000000u, qAlpha(c) / 255.0 * qAlpha(*_recolor) / 255.0));
        return QColor::fromRgba(c);
    }

    void pintarForma(const QPainterPath& camino, const FormaIcono& a, const FormaIcono& b, double t,
                     double avance)
    {
        // Relleno.
        const auto ca = degradado(a);
        const auto cb = degradado(b);
        QList<QRgb> colores;
        if (ca && cb && ca->size() == cb->size()) {
            for (qsizetype i = 0; i < ca->size(); ++i)
                colores.append(lerpColor((*ca)[i], (*cb)[i], t));
        } else if (ca && cb) {
            colores = t < 0.5 ? *ca : *cb;
        } else if (cb) {
            for (QRgb c : *cb)
                colores.append(conAlfa(c, t));
        } else if (ca) {
            for (QRgb c : *ca)
                colores.append(conAlfa(c, 1 - t));
        }
        if (!colores.isEmpty()) {
            const bool iguales =
                std::all_of(colores.begin(), colores.end(), [&](QRgb c) { return c == colores.front(); });
            if (iguales || colores.size() < 2) {
                _p->fillPath(camino, color(colores.front()));
            } else {
                const QRectF caja = camino.boundingRect();
                QLinearGradient g(caja.left(), caja.center().y(), caja.right(), caja.center().y());
                const double n = static_cast<double>(colores.size() - 1);
                for (qsizetype i = 0; i < colores.size(); ++i)
                    g.setColorAt(static_cast<double>(i) / n, color(colores[i]));
                _p->fillPath(camino, g);
            }
        }
        // Trazo: el lado sin trazo toma el color del otro sin alfa y su grosor.
        const bool ta = conTrazo(a);
        const bool tb = conTrazo(b);
        if (!ta && !tb)
            return;
        const QRgb colorA = ta ? *a.trazo : conAlfa(*b.trazo, 0);
        const QRgb colorB = tb ? *b.trazo : conAlfa(*a.trazo, 0);
        const double grosorA = ta ? a.grosor : b.grosor;
        const double grosorB = tb ? b.grosor : a.grosor;
        const QRgb c = lerpColor(colorA, colorB, t);
        const double grosor = lerp(grosorA, grosorB, t);
        if (qAlpha(c) == 0 || grosor <= 0)
            return;
        std::optional<QList<double>> guiones;
        if (a.guiones && b.guiones && a.guiones->size() == b.guiones->size()) {
            guiones.emplace();
            for (qsizetype i = 0; i < a.guiones->size(); ++i)
                guiones->append(lerp((*a.guiones)[i], (*b.guiones)[i], t));
        } else {
            guiones = t >= 0.5 ? b.guiones : a.guiones;
        }
        const bool redondo = t >= 0.5 ? b.redondo : a.redondo;
        const QPen lapiz(color(c), grosor, Qt::SolidLine, redondo ? Qt::RoundCap : Qt::FlatCap,
                         redondo ? Qt::RoundJoin : Qt::MiterJoin);
        if (guiones && !guiones->isEmpty())
            _p->strokePath(cortarGuiones(camino, *guiones, avance, _p->deviceTransform()), lapiz);
        else
            _p->strokePath(camino, lapiz);
    }

    void texto(const TextoIcono& a, const TextoIcono& b, double t)
    {
        const int peso = std::clamp(t >= 0.5 ? b.peso : a.peso, 100, 900);
        const double tamano = lerp(a.tamano, b.tamano, t);
        if (tamano <= 0)
            return;
        QFont fuente = Fuentes::fuente(QString::fromUtf16(Fuentes::familiaRoboto), tamano,
                                       static_cast<QFont::Weight>(peso));
        fuente.setLetterSpacing(QFont::AbsoluteSpacing, lerp(a.espaciado, b.espaciado, t));
        const QFontMetricsF m(fuente);
        const QPointF centro(lerp(a.x, b.x, t), lerp(a.y, b.y, t));
        _p->setFont(fuente);
        _p->setPen(color(lerpColor(a.color, b.color, t)));
        _p->drawText(QPointF(centro.x() - m.horizontalAdvance(b.texto) / 2,
                             centro.y() + (m.ascent() - m.descent()) / 2),
                     b.texto);
    }

    QPainter* _p;
    MotorIcono& _motor;
    double _dt;
    QRect _area;
    std::optional<QRgb> _recolor;
    SpritesCapasIcono* _sprites = nullptr;
    double _pixelesPorUnidad = 0;
    // El producto de las escalas fijas de los grupos por los que se ha entrado (sin las animadas).
    double _escalaQuieta = 1;
    // 1 dentro de un grupo que sus animaciones mueven.
    int _bajoMovimiento = 0;
};

// Píxeles del dispositivo que pueden tocar las capas: el cuadrado con medio lado de margen, dentro
// del recorte.
QRect areaCapas(const QPainter& p, QRectF cuadrado)
{
    const double m = cuadrado.width() / 2;
    QRect r = p.deviceTransform().mapRect(cuadrado.adjusted(-m, -m, m, m)).toAlignedRect();
    if (p.hasClipping())
        r = r.intersected(
            p.deviceTransform().mapRect(p.clipBoundingRect()).toAlignedRect().adjusted(-1, -1, 1, 1));
    return r;
}

// Las capas del fotograma en el cuadrado, con `area` los píxeles del dispositivo de `q` que pueden tocar.
void dibujarCapas(QPainter& q, const QRectF& cuadrado, MotorIcono& motor, double dt, QRect area,
                  const FotogramaIcono& f, std::optional<QRgb> recolor)
{
    const double s = cuadrado.width();
    q.translate(cuadrado.topLeft());
    q.scale(s / 100, s / 100);
    Mezclador m(q, motor, dt, area, recolor);
    if (!f.saliente || f.progreso >= 1)
        m.capas(f.actual->capas, f.actual->capas, {}, 1);
    else if (f.iconoCambiado)
        m.fundido(f.saliente->capas, f.actual->capas, {}, f.progreso);
    else
        m.capas(f.saliente->capas, f.actual->capas, {}, f.progreso);
}

// Ni la capa ni sus hijos se animan: se pinta igual en cada fotograma y no toca el motor.
bool quieta(const CapaIcono& c)
{
    if (!c.anims.isEmpty())
        return false;
    if (c.tipo() != CapaIcono::Tipo::grupo)
        return true;
    const auto& hijos = static_cast<const GrupoIcono&>(c).hijos;
    return std::all_of(hijos.begin(), hijos.end(), [](const PunteroCapa& h) { return !h || quieta(*h); });
}

// Las capas de la variante sin morfo en la imagen `q` de un fotograma de la caché (su esquina en
// `area`): cada tramo de capas quietas de arriba sale de su imagen en la caché (o se pinta en ella) y
// las que se mueven se pintan con el mezclador, en su orden.
void dibujarConTramos(QPainter& q, const QRectF& cuadrado, MotorIcono& motor, double dt, QRect area,
                      const FotogramaIcono& f, CacheFotogramasIcono& cache,
                      const CacheFotogramasIcono::Clave& base, SpritesCapasIcono* sprites)
{
    const double s = cuadrado.width();
    q.translate(cuadrado.topLeft());
    q.scale(s / 100, s / 100);
    const QRect pixeles(QPoint(), area.size());
    Mezclador m(q, motor, dt, pixeles, std::nullopt);
    if (sprites)
        m.usarSprites(sprites, std::sqrt(std::abs(q.deviceTransform().determinant())));
    const QList<PunteroCapa>& capas = f.actual->capas;
    const auto quietaEn = [&capas](qsizetype i) { return !capas[i] || quieta(*capas[i]); };
    for (qsizetype i = 0; i < capas.size();) {
        if (!quietaEn(i)) {
            m.capa(capas[i], capas[i], u'/' + QString::number(i), 1);
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < capas.size() && quietaEn(j))
            ++j;
        CacheFotogramasIcono::Clave clave;
        clave.variante = base.variante;
        clave.tamano = base.tamano;
        clave.forma = base.forma;
        clave.pistas = base.pistas & ~(1 << 20);
        clave.desde = static_cast<int>(i);
        clave.hasta = static_cast<int>(j);
        const CacheFotogramasIcono::Fotograma* tramo = cache.buscar(clave);
        if (!tramo) {
            CacheFotogramasIcono::Fotograma nuevo{
                QImage(area.size(), QImage::Format_ARGB32_Premultiplied), area.topLeft(), {}};
            nuevo.imagen.fill(Qt::transparent);
            {
                QPainter t(&nuevo.imagen);
                t.setRenderHints(q.renderHints());
                t.setTransform(q.transform());
                Mezclador mt(t, motor, dt, pixeles, std::nullopt);
                for (qsizetype k = i; k < j; ++k)
                    if (capas[k])
                        mt.capa(capas[k], capas[k], u'/' + QString::number(k), 1);
            }
            cache.guardar(clave, std::move(nuevo));
            tramo = cache.buscar(clave);
        }
        if (tramo) {
            q.save();
            q.resetTransform();
            q.drawImage(QPoint(), tramo->imagen);
            q.restore();
        }
        i = j;
    }
}

// La tinta: lo pintado en la capa toma su color (fuente dentro), con el alfa de la tinta.
void entintar(QPainter& q, const QImage& capa, QRgb tinta)
{
    q.resetTransform();
    q.setClipping(false);
    q.setCompositionMode(QPainter::CompositionMode_SourceIn);
    q.fillRect(capa.rect(), QColor::fromRgba(tinta));
}

} // namespace PintorIconoVivoInterno

QPainterPath cortarGuiones(const QPainterPath& camino, const QList<double>& guiones, double desplazamiento,
                           const QTransform& aDispositivo)
{
    using PintorIconoVivoInterno::Contorno;
    double total = 0;
    for (double g : guiones)
        total += g;
    if (total <= 0.01 || guiones.isEmpty())
        return camino;
    double o = std::fmod(desplazamiento, total);
    if (o < 0)
        o += total;
    bool invertible = false;
    const QTransform inversa = aDispositivo.inverted(&invertible);
    const QTransform aplanar = invertible ? aDispositivo : QTransform();
    const auto n = guiones.size();
    const auto entrada = [&](qsizetype i) { return std::max(0.0, guiones[i]); };
    QPainterPath salida;
    for (const QPolygonF& poligono : camino.toSubpathPolygons(aplanar)) {
        if (poligono.size() < 2)
            continue;
        const Contorno c(invertible ? inversa.map(poligono) : poligono);
        const double longitud = c.longitud();
        // Cada contorno empieza el patrón de nuevo, saltando lo que el desplazamiento consume.
        qsizetype i = 0;
        double resto = o;
        for (qsizetype vueltas = 0; resto >= entrada(i) && vueltas < 4 * n; ++vueltas) {
            resto -= entrada(i);
            i = (i + 1) % n;
        }
        double pieza = entrada(i) - resto;
        double pos = 0;
        std::size_t segmento = 0;
        while (pos < longitud) {
            const double fin = std::min(pos + pieza, longitud);
            if (i % 2 == 0 && fin > pos)
                c.tramo(salida, pos, fin, segmento);
            pos = fin;
            // La siguiente entrada que mida algo; todas a 0 o menos acaban el recorrido.
            qsizetype saltos = 0;
            do {
                i = (i + 1) % n;
                pieza = entrada(i);
            } while (pieza <= 0 && ++saltos < n);
            if (pieza <= 0)
                break;
        }
    }
    return salida;
}

void pintarFotogramaIcono(QPainter& p, QSizeF tamano, MotorIcono& motor, const FotogramaIcono& f)
{
    using namespace PintorIconoVivoInterno;
    const double s = std::min(tamano.width(), tamano.height());
    if (s <= 0 || !f.actual)
        return;
    const double dt = motor.paso(f.tiempo);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF cuadrado((tamano.width() - s) / 2, (tamano.height() - s) / 2, s, s);
    const bool capaTinta =
        f.tinta && !f.vectorial && p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Raster;
    const QRect area = areaCapas(p, cuadrado);
    if (area.isEmpty()) {
        p.restore();
        return;
    }
    if (!capaTinta) {
        dibujarCapas(p, cuadrado, motor, dt, area, f, f.tinta);
        p.restore();
        return;
    }
    QImage capa(area.size(), QImage::Format_ARGB32_Premultiplied);
    capa.fill(Qt::transparent);
    {
        QPainter q(&capa);
        q.setRenderHints(p.renderHints());
        q.setTransform(p.deviceTransform() * QTransform::fromTranslate(-area.x(), -area.y()));
        if (p.hasClipping())
            q.setClipPath(p.clipPath());
        dibujarCapas(q, cuadrado, motor, dt, QRect(QPoint(), area.size()), f, std::nullopt);
        entintar(q, capa, *f.tinta);
    }
    enDispositivo(p);
    p.drawImage(area.topLeft(), capa);
    p.restore();
}

void pintarFotogramaIcono(QPainter& p, QSizeF tamano, EstadoIconoAnimado& estado, const FotogramaIcono& f,
                          CacheFotogramasIcono& cache, SpritesCapasIcono* sprites)
{
    using namespace PintorIconoVivoInterno;
    const double s = std::min(tamano.width(), tamano.height());
    const QTransform d = p.deviceTransform();
    const bool directo = f.vectorial || (f.saliente && f.progreso < 1) || !p.paintEngine() ||
                         p.paintEngine()->type() != QPaintEngine::Raster || p.opacity() < opacidadPlena ||
                         p.compositionMode() != QPainter::CompositionMode_SourceOver ||
                         d.type() > QTransform::TxShear || f.actual != estado.entrada().variante.get();
    if (directo || s <= 0 || !f.actual) {
        pintarFotogramaIcono(p, tamano, estado.motor(), f);
        return;
    }
    MotorIcono& motor = estado.motor();
    CacheFotogramasIcono::Clave clave;
    clave.fases = motor.fases();
    clave.paso = motor.paso(f.tiempo);
    // La imagen no depende de la parte entera del desplazamiento ni del recorte: se pinta sin él y el
    // recorte se aplica al ponerla.
    const double ex = std::floor(d.dx());
    const double ey = std::floor(d.dy());
    clave.forma = QTransform(d.m11(), d.m12(), d.m21(), d.m22(), d.dx() - ex, d.dy() - ey);
    clave.variante = estado.entrada().variante;
    clave.tinta = f.tinta;
    clave.tamano = tamano;
    clave.pistas = static_cast<int>(p.renderHints() | QPainter::Antialiasing);
    // Un fotograma con capas de sprites no vale por uno pintado entero (difiere en los bordes suavizados).
    if (sprites)
        clave.pistas |= 1 << 20;
    const QPoint entero(static_cast<int>(ex), static_cast<int>(ey));
    const auto poner = [&p, &entero](const CacheFotogramasIcono::Fotograma& fotograma) {
        p.save();
        enDispositivo(p);
        p.drawImage(entero + fotograma.origen, fotograma.imagen);
        p.restore();
    };
    if (const CacheFotogramasIcono::Fotograma* hecho = cache.buscar(clave)) {
        motor.fijarFases(hecho->fasesDespues);
        poner(*hecho);
        return;
    }
    const QRectF cuadrado((tamano.width() - s) / 2, (tamano.height() - s) / 2, s, s);
    const double m = s / 2;
    const QRect area = clave.forma.mapRect(cuadrado.adjusted(-m, -m, m, m)).toAlignedRect();
    if (area.isEmpty())
        return;
    CacheFotogramasIcono::Fotograma fotograma{
        QImage(area.size(), QImage::Format_ARGB32_Premultiplied), area.topLeft(), {}};
    fotograma.imagen.fill(Qt::transparent);
    {
        QPainter q(&fotograma.imagen);
        q.setRenderHints(p.renderHints() | QPainter::Antialiasing);
        q.setTransform(clave.forma * QTransform::fromTranslate(-area.x(), -area.y()));
        dibujarConTramos(q, cuadrado, motor, clave.paso, area, f, cache, clave, sprites);
        if (f.tinta)
            entintar(q, fotograma.imagen, *f.tinta);
    }
    fotograma.fasesDespues = motor.fases();
    poner(fotograma);
    cache.guardar(std::move(clave), std::move(fotograma));
}

void pintarIconoAnimado(QPainter& p, QSizeF tamano, EstadoIconoAnimado& estado, std::optional<QRgb> tinta,
                        bool vectorial, CacheFotogramasIcono* cache, SpritesCapasIcono* sprites)
{
    const FotogramaIcono f{estado.entrada().variante.get(),
                           estado.saliente(),
                           estado.progreso(),
                           estado.iconoCambiado(),
                           estado.tiempo(),
                           tinta,
                           vectorial};
    if (cache)
        pintarFotogramaIcono(p, tamano, estado, f, *cache, sprites);
    else
        pintarFotogramaIcono(p, tamano, estado.motor(), f);
}

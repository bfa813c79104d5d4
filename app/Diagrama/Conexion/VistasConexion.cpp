#include "VistasConexion.h"

#include "TextosConexion.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace VistasConexionInterno {

constexpr QRgb rojo = 0xFFD32F2F;
constexpr double altoLinea = 1.3;

QColor conOpacidad(QColor c, double factor)
{
    c.setAlphaF(static_cast<float>(std::clamp(c.alphaF() * factor, 0.0, 1.0)));
    return c;
}

QColor mezclar(const QColor& a, const QColor& b, double f)
{
    const auto canal = [f](double x, double y) { return std::clamp(x + (y - x) * f, 0.0, 1.0); };
    return QColor::fromRgbF(
        static_cast<float>(canal(a.redF(), b.redF())), static_cast<float>(canal(a.greenF(), b.greenF())),
        static_cast<float>(canal(a.blueF(), b.blueF())), static_cast<float>(canal(a.alphaF(), b.alphaF())));
}

QFont fuente(const DatosVistaConexion& d, double factor, int peso, double espaciado = 0)
{
    QFont f = d.estilo.fuente;
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(d.tamanoTexto * factor))));
    f.setWeight(static_cast<QFont::Weight>(peso));
    if (espaciado != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, espaciado);
    return f;
}

QColor colorTexto(const DatosVistaConexion& d)
{
    return QColor::fromRgba(d.elemento->estiloTexto().color());
}

// Parte `texto` en como mucho `maximo` líneas de `ancho`; la última, cortada con puntos suspensivos.
QStringList partir(const QString& texto, const QFont& f, double ancho, int maximo)
{
    const QFontMetricsF m(f);
    if (ancho <= 0 || maximo <= 0)
        return {};
    if (m.horizontalAdvance(texto) <= ancho || maximo == 1)
        return {m.elidedText(texto, Qt::ElideRight, ancho)};
    QStringList lineas;
    const QStringList palabras = texto.split(u' ');
    QString linea;
    qsizetype i = 0;
    for (; i < palabras.size(); ++i) {
        const QString prueba = linea.isEmpty() ? palabras[i] : linea + u' ' + palabras[i];
        if (m.horizontalAdvance(prueba) <= ancho || linea.isEmpty()) {
            linea = prueba;
            continue;
        }
        lineas << linea;
        linea = palabras[i];
        if (lineas.size() == maximo - 1)
            break;
    }
    QString resto = linea;
    for (++i; i < palabras.size(); ++i)
        resto += u' ' + palabras[i];
    if (lineas.size() < maximo - 1 && !resto.isEmpty() && resto == linea) {
        lineas << m.elidedText(resto, Qt::ElideRight, ancho);
        return lineas;
    }
    lineas << m.elidedText(resto, Qt::ElideRight, ancho);
    return lineas;
}

void texto(QPainter& p, const QRectF& caja, const QString& s, const QFont& f, const QColor& color,
           Qt::Alignment alinear = Qt::AlignLeft)
{
    if (s.isEmpty() || caja.width() <= 0)
        return;
    p.setFont(f);
    p.setPen(color);
    p.drawText(caja, static_cast<int>(alinear | Qt::AlignVCenter),
               QFontMetricsF(f).elidedText(s, Qt::ElideRight, caja.width()));
}

double ancho(const QString& s, const QFont& f)
{
    return QFontMetricsF(f).horizontalAdvance(s);
}

IconoMaterial iconoCalidad(std::optional<CalidadConexion> c)
{
    if (!c)
        return IconosConexion::duda;
    switch (*c) {
    case CalidadConexion::buena:
        return IconosConexion::bien;
    case CalidadConexion::aceptable:
        return IconosConexion::aviso;
    case CalidadConexion::mala:
    case CalidadConexion::sinConexion:
        break;
    }
    return IconosConexion::mal;
}

// Curvas con nombre.
const Curva& salidaCubica()
{
    static const Curva c = Curva::salidaCubica();
    return c;
}
const Curva& salidaAtras()
{
    static const Curva c = Curva::salidaAtras();
    return c;
}
const Curva& lineal()
{
    static const Curva c = Curva::lineal();
    return c;
}

// Las transiciones de un pincel, o su objetivo sin ellas.
QColor animarColor(const VistaConexion::Pincel& c, const QString& clave, const QColor& objetivo, int ms,
                   const Curva& curva)
{
    return c.transiciones ? c.transiciones->color(clave, objetivo, ms, curva, c.ahoraMs) : objetivo;
}
double animarNumero(const VistaConexion::Pincel& c, const QString& clave, double objetivo, int ms,
                    const Curva& curva, std::optional<double> desde = std::nullopt)
{
    return c.transiciones ? c.transiciones->numero(clave, objetivo, ms, curva, c.ahoraMs, desde) : objetivo;
}
QList<std::pair<QString, double>> fundir(const VistaConexion::Pincel& c, const QString& clave,
                                         const QString& actual, int ms, const Curva& entrada)
{
    if (!c.transiciones)
        return {{actual, 1.0}};
    return c.transiciones->fundido(clave, actual, ms, entrada, c.ahoraMs);
}
double entrar(const VistaConexion::Pincel& c, const QString& clave, int ms, const Curva& curva)
{
    return c.transiciones ? c.transiciones->entrada(clave, ms, curva, c.ahoraMs) : 1.0;
}

} // namespace VistasConexionInterno

// ── Transiciones ─────────────────────────────────────────────────────────────────────────────────────────

double TransicionesConexion::Numero::valor(qint64 ahora) const
{
    const double f = ms <= 0 ? 1 : std::clamp(static_cast<double>(ahora - inicio) / ms, 0.0, 1.0);
    return desde + (hasta - desde) * curva(f);
}

QColor TransicionesConexion::Color::valor(qint64 ahora) const
{
    const double f = ms <= 0 ? 1 : std::clamp(static_cast<double>(ahora - inicio) / ms, 0.0, 1.0);
    return f >= 1 ? hasta : VistasConexionInterno::mezclar(desde, hasta, curva(f));
}

QColor TransicionesConexion::color(const QString& clave, const QColor& objetivo, int ms, const Curva& curva,
                                   qint64 ahoraMs)
{
    if (!_activas)
        return objetivo;
    auto it = _colores.find(clave);
    if (it == _colores.end()) {
        _colores.insert(clave, {objetivo, objetivo, ahoraMs, ms, curva, _pasada});
        return objetivo;
    }
    it->pasada = _pasada;
    if (it->hasta != objetivo) {
        it->desde = it->valor(ahoraMs);
        it->hasta = objetivo;
        it->inicio = ahoraMs;
        it->ms = ms;
        it->curva = curva;
        hasta(ahoraMs + ms);
    }
    return it->valor(ahoraMs);
}

double TransicionesConexion::numero(const QString& clave, double objetivo, int ms, const Curva& curva,
                                    qint64 ahoraMs, std::optional<double> desde)
{
    if (!_activas)
        return objetivo;
    auto it = _numeros.find(clave);
    if (it == _numeros.end()) {
        const double inicial = desde.value_or(objetivo);
        it = _numeros.insert(clave, {inicial, objetivo, ahoraMs, ms, curva, _pasada});
        if (inicial != objetivo)
            hasta(ahoraMs + ms);
        return it->valor(ahoraMs);
    }
    it->pasada = _pasada;
    if (it->hasta != objetivo) {
        it->desde = it->valor(ahoraMs);
        it->hasta = objetivo;
        it->inicio = ahoraMs;
        it->ms = ms;
        it->curva = curva;
        hasta(ahoraMs + ms);
    }
    return it->valor(ahoraMs);
}

QList<std::pair<QString, double>> TransicionesConexion::fundido(const QString& clave, const QString& actual,
                                                                int ms, const Curva& entrada, qint64 ahoraMs)
{
    if (!_activas)
        return {{actual, 1.0}};
    auto it = _fundidos.find(clave);
    if (it == _fundidos.end()) {
        Fundido f;
        f.actual = actual;
        f.ms = ms;
        f.pasada = _pasada;
        _fundidos.insert(clave, f);
        return {{actual, 1.0}};
    }
    it->pasada = _pasada;
    if (it->actual != actual) {
        it->saliente = it->actual;
        it->actual = actual;
        it->inicio = ahoraMs;
        it->ms = ms;
        hasta(ahoraMs + ms);
    }
    const double f =
        it->ms <= 0 ? 1 : std::clamp(static_cast<double>(ahoraMs - it->inicio) / it->ms, 0.0, 1.0);
    if (f >= 1)
        return {{actual, 1.0}};
    return {{it->saliente, 1 - f}, {actual, entrada(f)}};
}

double TransicionesConexion::entrada(const QString& clave, int ms, const Curva& curva, qint64 ahoraMs)
{
    if (!_activas)
        return 1;
    auto it = _entradas.find(clave);
    if (it == _entradas.end()) {
        if (!_primeraAcabada) {
            it = _entradas.insert(clave, {std::numeric_limits<qint64>::min() / 2, _pasada});
        } else {
            it = _entradas.insert(clave, {ahoraMs, _pasada});
            hasta(ahoraMs + ms);
        }
    }
    it->pasada = _pasada;
    const double f = ms <= 0 ? 1 : std::clamp(static_cast<double>(ahoraMs - it->inicio) / ms, 0.0, 1.0);
    return curva(f);
}

void TransicionesConexion::acabarPasada()
{
    _primeraAcabada = true;
    const auto podar = [this](auto& hash) {
        for (auto it = hash.begin(); it != hash.end();)
            it = it->pasada == _pasada ? std::next(it) : hash.erase(it);
    };
    podar(_numeros);
    podar(_colores);
    podar(_fundidos);
    podar(_entradas);
}

// ── La vista ─────────────────────────────────────────────────────────────────────────────────────────────

VistaConexion::VistaConexion(DatosVistaConexion datos, QSizeF tamano)
    : _datos(std::move(datos)), _tamano(tamano), _t(_datos.tamanoTexto)
{
    disponer();
}

int VistaConexion::barrasEncendidas(std::optional<CalidadConexion> calidad)
{
    if (!calidad)
        return 0;
    switch (*calidad) {
    case CalidadConexion::buena:
        return 3;
    case CalidadConexion::aceptable:
        return 2;
    case CalidadConexion::mala:
        return 1;
    case CalidadConexion::sinConexion:
        break;
    }
    return 0;
}

int VistaConexion::duracionEntrada(int indice)
{
    return 300 + 60 * std::min(std::max(indice, 0), 8);
}

bool VistaConexion::quierePulso() const
{
    const auto c = _datos.resumen.calidad;
    const bool buena = c == CalidadConexion::buena || c == CalidadConexion::aceptable;
    const bool mala = c == CalidadConexion::mala || c == CalidadConexion::sinConexion;
    const AspectoConexion a = _datos.elemento->aspecto();
    return _datos.fase.has_value() || _datos.esperando || (a == AspectoConexion::radar && buena) ||
           (a == AspectoConexion::tarjeta && mala);
}

ModoRadar VistaConexion::modoRadar() const
{
    const auto c = _datos.resumen.calidad;
    if (_datos.fase || _datos.esperando)
        return ModoRadar::barrido;
    if (c == CalidadConexion::buena || c == CalidadConexion::aceptable)
        return ModoRadar::ondas;
    return ModoRadar::quieto;
}

bool VistaConexion::mueve() const
{
    if (_datos.boton && _datos.boton->ocupado)
        return true;
    switch (_datos.elemento->aspecto()) {
    case AspectoConexion::cadena:
        return !_datos.tramoCloud() || !_datos.tramoEquipo();
    case AspectoConexion::radar:
        return modoRadar() != ModoRadar::quieto;
    case AspectoConexion::tarjeta:
        return quierePulso();
    case AspectoConexion::pildora:
        break;
    }
    return false;
}

QSizeF VistaConexion::tamanoInsignia() const
{
    const double h = 0.85 * _t, bw = 0.26 * h;
    double w = 3 * bw + 2 * 0.45 * bw;
    if (_datos.resumen.calidad)
        w += 0.3 * _t + VistasConexionInterno::ancho(etiquetaCalidadConexion(*_datos.resumen.calidad),
                                                     VistasConexionInterno::fuente(_datos, 0.72, 700));
    return {w, std::max(h, 0.72 * _t * VistasConexionInterno::altoLinea)};
}

double VistaConexion::altoEstado(double anchoCaja, int maxDetalles) const
{
    using namespace VistasConexionInterno;
    const int titular =
        static_cast<int>(partir(_datos.resumen.titular, fuente(_datos, 1.0, 700), anchoCaja, 2).size());
    const auto detalles = std::min<qsizetype>(maxDetalles, _datos.resumen.lineas.size());
    return std::max(1, titular) * _t * 1.25 + static_cast<double>(detalles) * 0.72 * _t * altoLinea;
}

void VistaConexion::disponerCabecera(QRectF& resto, bool conDestino)
{
    using namespace VistasConexionInterno;
    (void)conDestino;
    double alto = 1.1 * _t * altoLinea;
    QSizeF boton;
    if (_datos.boton) {
        const double icono = 0.95 * _t;
        const double relleno = 0.3 * _t;
        boton =
            _datos.boton->compacto
                ? QSizeF(icono + 2 * relleno, icono + 2 * relleno)
                : QSizeF(icono + 0.3 * _t + ancho(u"Comprobar"_s, fuente(_datos, 0.72, 600)) + 2 * relleno,
                         icono + 2 * relleno);
        alto = std::max(alto, boton.height());
    }
    _cabecera = QRectF(resto.left(), resto.top(), resto.width(), alto);
    if (_datos.boton)
        _boton = QRectF(resto.right() - boton.width(), resto.top() + (alto - boton.height()) / 2,
                        boton.width(), boton.height());
    resto.setTop(resto.top() + alto);
}

void VistaConexion::disponer()
{
    using namespace VistasConexionInterno;
    const double t = _t;
    const AspectoConexion aspecto = _datos.elemento->aspecto();
    if (aspecto == AspectoConexion::pildora) {
        const double bw = 0.26 * 0.9 * t;
        double contenido =
            3 * bw + 2 * 0.45 * bw + 0.4 * t + ancho(lineaPildora(), fuente(_datos, 0.85, 700));
        double alto = std::max(0.9 * t, 0.85 * t * altoLinea);
        const double icono = 0.95 * t, relleno = 0.3 * t;
        if (_datos.boton) {
            contenido += 0.4 * t + icono + 2 * relleno;
            alto = std::max(alto, icono + 2 * relleno);
        }
        const double w = std::min(_tamano.width(), contenido + 1.6 * t);
        const double h = std::min(_tamano.height(), alto + 0.9 * t);
        _pildora = QRectF((_tamano.width() - w) / 2, (_tamano.height() - h) / 2, w, h);
        if (_datos.boton)
            _boton = QRectF(_pildora.right() - 0.8 * t - icono - 2 * relleno,
                            _pildora.center().y() - (icono + 2 * relleno) / 2, icono + 2 * relleno,
                            icono + 2 * relleno);
        return;
    }
    const double margen = 0.5 * t;
    QRectF resto(margen, margen * 0.6, std::max(0.0, _tamano.width() - 2 * margen),
                 std::max(0.0, _tamano.height() - 1.6 * margen));
    const bool hayMotivos =
        (_datos.valoracion && !_datos.valoracion->factores.isEmpty()) || !_datos.caidos().isEmpty();
    switch (aspecto) {
    case AspectoConexion::tarjeta: {
        disponerCabecera(resto, false);
        resto.setTop(resto.top() + 0.5 * t);
        const double d = 3.4 * t;
        _disco = QRectF(resto.left(), resto.top(), d, d);
        const double x = resto.left() + d + 0.7 * t;
        const double w = std::max(0.0, resto.right() - x);
        const QSizeF insignia = tamanoInsignia();
        const double altoDestino = std::max(0.75 * t * altoLinea, insignia.height());
        _destino = QRectF(x, resto.top(), std::max(0.0, w - insignia.width() - 0.4 * t), altoDestino);
        _insignia = QRectF(
            QPointF(x + w - insignia.width(), resto.top() + (altoDestino - insignia.height()) / 2), insignia);
        _maxDetalles = 4;
        _estado = QRectF(x, resto.top() + altoDestino + 0.15 * t, w, altoEstado(w, 4));
        resto.setTop(std::max(_disco.bottom(), _estado.bottom()) + 0.5 * t);
        _opacidadDivisor = 0.25;
        break;
    }
    case AspectoConexion::cadena: {
        disponerCabecera(resto, true);
        resto.setTop(resto.top() + 0.9 * t);
        const double s = 2.4 * t;
        const double tramo = std::max(0.0, (resto.width() - 3 * s) / 2);
        double x = resto.left();
        for (int i = 0; i < 3; ++i) {
            _estaciones[static_cast<std::size_t>(i)] = QRectF(x, resto.top(), s, s);
            x += s;
            if (i < 2) {
                _bandas[static_cast<std::size_t>(i)] = QRectF(x, resto.top(), tramo, s);
                x += tramo;
            }
        }
        resto.setTop(resto.top() + s + 0.3 * t + 0.7 * t * altoLinea + 0.8 * t);
        const QSizeF insignia = tamanoInsignia();
        const double w = std::max(0.0, resto.width() - 0.5 * t - insignia.width());
        _maxDetalles = 2;
        _estado = QRectF(resto.left(), resto.top(), w, altoEstado(w, 2));
        _insignia = QRectF(
            QPointF(resto.right() - insignia.width(), resto.top() + (1.25 * t - insignia.height()) / 2),
            insignia);
        resto.setTop(_estado.bottom() + 0.5 * t);
        _opacidadDivisor = 0.20;
        break;
    }
    case AspectoConexion::radar: {
        disponerCabecera(resto, true);
        resto.setTop(resto.top() + 0.5 * t);
        const QSizeF insignia = tamanoInsignia();
        _maxDetalles = 2;
        _alinearEstado = Qt::AlignHCenter;
        const double alto = altoEstado(resto.width(), 2);
        const double libre = resto.height() - 0.4 * t - insignia.height() - 0.3 * t - alto;
        const double d = std::max(0.0, std::min(resto.width(), libre));
        _radar = QRectF(resto.center().x() - d / 2, resto.top() + std::max(0.0, libre - d) / 2, d, d);
        const double yInsignia = _radar.bottom() + 0.4 * t;
        _insignia = QRectF(QPointF(resto.center().x() - insignia.width() / 2, yInsignia), insignia);
        _estado = QRectF(resto.left(), _insignia.bottom() + 0.3 * t, resto.width(), alto);
        return;
    }
    case AspectoConexion::pildora:
        return;
    }
    if (hayMotivos && resto.height() > 0) {
        _divisor = QRectF(resto.left(), resto.top(), resto.width(), 1);
        _motivos = QRectF(resto.left(), resto.top() + 1 + 0.3 * t, resto.width(),
                          std::max(0.0, resto.bottom() - resto.top() - 1 - 0.3 * t));
    }
}

QString VistaConexion::lineaPildora() const
{
    QString s;
    if (_datos.elemento->controlUuid() && !_datos.elemento->equipo().isEmpty())
        s = _datos.elemento->equipo() + u"  ·  "_s;
    s += _datos.resumen.titular;
    const QStringList& l = _datos.resumen.lineas;
    if (!l.isEmpty() && !l.first().startsWith(u"Comprobado"_s))
        s += u"  ·  "_s + l.first();
    return s;
}

PintorTramo VistaConexion::pintorTramo(int tramo, double pulso) const
{
    const auto estado = tramo == 0 ? _datos.tramoCloud() : _datos.tramoEquipo();
    const LadoConexion lado = tramo == 0 ? LadoConexion::tuRed : LadoConexion::instalacion;
    PintorTramo p;
    p.color = _datos.colorTramo(estado, lado);
    p.grosor = _t / 6;
    p.discontinuo = estado == EstadoTramo::fallo || estado == EstadoTramo::desconocido;
    if (!estado)
        p.progreso = pulso;
    return p;
}

QList<QRectF> VistaConexion::zonasPulso() const
{
    QList<QRectF> zonas;
    if (_datos.boton && _datos.boton->ocupado)
        zonas << _boton;
    switch (_datos.elemento->aspecto()) {
    case AspectoConexion::cadena:
        for (std::size_t i = 0; i < 2; ++i)
            if (!(i == 0 ? _datos.tramoCloud() : _datos.tramoEquipo()))
                zonas << _bandas[i];
        break;
    case AspectoConexion::radar:
        if (modoRadar() != ModoRadar::quieto)
            zonas << _radar;
        break;
    case AspectoConexion::tarjeta:
        if (quierePulso())
            zonas << alcanceBrilloConexion(_disco.center(), _disco.width() / 2, 1.5 * _t, 0.1 * _t);
        break;
    case AspectoConexion::pildora:
        break;
    }
    return zonas;
}

QList<QRectF> VistaConexion::zonasEncima() const
{
    switch (_datos.elemento->aspecto()) {
    case AspectoConexion::tarjeta:
        return {alcanceBrilloConexion(_disco.center(), _disco.width() / 2, 0.6 * _t, 0)};
    case AspectoConexion::radar: {
        const double d = 0.34 * _radar.width() * 1.1;
        return {alcanceBrilloConexion(_radar.center(), d / 2, _t, 0)};
    }
    case AspectoConexion::cadena:
    case AspectoConexion::pildora:
        break;
    }
    return {};
}

QString VistaConexion::ayudaEn(QPointF local) const
{
    if (_boton.contains(local))
        return _datos.boton && !_datos.boton->ocupado ? u"Comprobar hasta el equipo"_s : QString();
    if (_datos.elemento->aspecto() != AspectoConexion::pildora || !_pildora.contains(local) ||
        !_datos.valoracion)
        return {};
    QStringList lineas;
    for (const FactorCalidad& f : _datos.valoracion->factores) {
        const QString marca = !f.calidad ? u"?"_s : *f.calidad == CalidadConexion::buena ? u"✓"_s : u"✗"_s;
        lineas << marca + u"  "_s + f.titulo + u" · "_s + f.detalle;
    }
    return lineas.join(u'\n');
}

void VistaConexion::pintarTodo(QPainter& p, const Pincel& c) const
{
    pintar(p, Capa::debajo, c);
    pintar(p, Capa::pulso, c);
    pintar(p, Capa::encima, c);
}

void VistaConexion::pintar(QPainter& p, Capa capa, const Pincel& c) const
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    switch (_datos.elemento->aspecto()) {
    case AspectoConexion::pildora:
        if (capa == Capa::debajo)
            pintarPildora(p, c);
        else if (capa == Capa::pulso)
            pintarBoton(p, c, true);
        break;
    case AspectoConexion::tarjeta:
        pintarTarjeta(p, capa, c);
        break;
    case AspectoConexion::cadena:
        pintarCadena(p, capa, c);
        break;
    case AspectoConexion::radar:
        pintarRadar(p, capa, c);
        break;
    }
    p.restore();
}

// ── Piezas compartidas ───────────────────────────────────────────────────────────────────────────────────

void VistaConexion::pintarCabecera(QPainter& p, const Pincel& c) const
{
    using namespace VistasConexionInterno;
    const bool conDestino = _datos.elemento->aspecto() != AspectoConexion::tarjeta;
    const double fin = _datos.boton ? _boton.left() - 0.4 * _t : _cabecera.right();
    const QRectF caja(_cabecera.left(), _cabecera.top(), std::max(0.0, fin - _cabecera.left()),
                      _cabecera.height());
    const QFont titulo = fuente(_datos, 1.1, 700);
    const QString tituloTexto = _datos.elemento->titulo();
    const double anchoTitulo = std::min(caja.width(), ancho(tituloTexto, titulo));
    texto(p, QRectF(caja.left(), caja.top(), anchoTitulo + 1, caja.height()), tituloTexto, titulo,
          colorTexto(_datos));
    if (conDestino) {
        const QRectF resto(caja.left() + anchoTitulo, caja.top(), std::max(0.0, caja.width() - anchoTitulo),
                           caja.height());
        texto(p, resto, u"  ·  "_s + _datos.destino(), fuente(_datos, 0.75, 400), _datos.apagado);
    }
    pintarBoton(p, c, false);
}

void VistaConexion::pintarBoton(QPainter& p, const Pincel& c, bool pulso) const
{
    using namespace VistasConexionInterno;
    if (!_datos.boton)
        return;
    const bool ocupado = _datos.boton->ocupado;
    for (const auto& [forma, opacidad] :
         fundir(c, u"boton"_s, ocupado ? u"ocupado"_s : u"libre"_s, 200, lineal())) {
        const bool giro = forma == u"ocupado"_s;
        // El giro va en la capa del pulso; el botón quieto, con lo de debajo.
        if (giro != pulso)
            continue;
        p.save();
        p.setOpacity(p.opacity() * opacidad);
        if (giro) {
            const double d = 0.9 * _t, g = _t / 12;
            const QRectF arco(_boton.center().x() - d / 2 + g / 2, _boton.center().y() - d / 2 + g / 2, d - g,
                              d - g);
            const double vuelta = static_cast<double>(c.ahoraMs % 1333) / 1333.0;
            const double largo = 60 + 200 * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * vuelta));
            p.setPen(QPen(_datos.apagado, g, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            p.drawArc(arco, static_cast<int>(-vuelta * 360 * 16 * 2), static_cast<int>(-largo * 16));
        } else {
            const double icono = 0.95 * _t, relleno = 0.3 * _t;
            const QRectF zonaIcono(_boton.left() + relleno, _boton.top() + relleno, icono, icono);
            IconosConexion::comprobar.pintar(p, zonaIcono, icono, _datos.apagado);
            if (!_datos.boton->compacto)
                texto(p,
                      QRectF(zonaIcono.right() + 0.3 * _t, _boton.top(),
                             _boton.right() - relleno - zonaIcono.right() - 0.3 * _t + 2, _boton.height()),
                      u"Comprobar"_s, fuente(_datos, 0.72, 600), _datos.apagado);
        }
        p.restore();
    }
}

void VistaConexion::pintarEstado(QPainter& p, const Pincel& c, const QRectF& caja, Qt::Alignment alinear,
                                 int maxDetalles) const
{
    using namespace VistasConexionInterno;
    const ResumenConexion& r = _datos.resumen;
    const QString clave = (QStringList{r.titular} + r.lineas).join(u'|');
    const QColor colorTitular = r.calidad ? _datos.colorCalidad : colorTexto(_datos);
    for (const auto& [vista, opacidad] : fundir(c, u"estado"_s, clave, 300, salidaCubica())) {
        const QStringList partes = vista.split(u'|');
        p.save();
        p.setOpacity(p.opacity() * opacidad);
        double y = caja.top();
        const QFont fTitular = fuente(_datos, 1.0, 700);
        for (const QString& l : partir(partes.value(0), fTitular, caja.width(), 2)) {
            texto(p, QRectF(caja.left(), y, caja.width(), 1.25 * _t), l, fTitular, colorTitular, alinear);
            y += 1.25 * _t;
        }
        const QFont fDetalle = fuente(_datos, 0.72, 400);
        for (qsizetype i = 1; i < partes.size() && i <= maxDetalles; ++i) {
            texto(p, QRectF(caja.left(), y, caja.width(), 0.72 * _t * altoLinea), partes[i], fDetalle,
                  _datos.apagado, alinear);
            y += 0.72 * _t * altoLinea;
        }
        p.restore();
    }
}

void VistaConexion::pintarBarras(QPainter& p, const Pincel& c, const QRectF& caja, const QColor& encendido,
                                 const QString& clave) const
{
    using namespace VistasConexionInterno;
    const double h = caja.height(), w = 0.26 * h, hueco = 0.45 * w;
    const int n = barrasEncendidas(_datos.resumen.calidad);
    constexpr std::array<double, 3> altos{0.45, 0.725, 1.0};
    p.save();
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) {
        const QColor objetivo = i < n ? encendido : conOpacidad(_datos.apagado, 0.25);
        const QColor color =
            animarColor(c, clave + QString::number(i), objetivo, 300 + 90 * i, salidaCubica());
        const double alto = altos[static_cast<std::size_t>(i)] * h;
        p.setBrush(color);
        p.drawRoundedRect(QRectF(caja.left() + i * (w + hueco), caja.bottom() - alto, w, alto), w / 2.5,
                          w / 2.5);
    }
    p.restore();
}

void VistaConexion::pintarInsignia(QPainter& p, const Pincel& c, QPointF origen) const
{
    using namespace VistasConexionInterno;
    const QSizeF tam = tamanoInsignia();
    const double h = 0.85 * _t;
    const QRectF barras(origen.x(), origen.y() + (tam.height() - h) / 2, 3.9 * 0.26 * h, h);
    pintarBarras(p, c, barras, _datos.colorCalidad, u"barras"_s);
    if (_datos.resumen.calidad)
        texto(p,
              QRectF(barras.right() + 0.3 * _t, origen.y(), tam.width() - barras.width() - 0.3 * _t + 1,
                     tam.height()),
              etiquetaCalidadConexion(*_datos.resumen.calidad), fuente(_datos, 0.72, 700),
              _datos.colorCalidad);
}

void VistaConexion::pintarMotivos(QPainter& p, const Pincel& c, const QRectF& caja) const
{
    using namespace VistasConexionInterno;
    if (caja.isEmpty())
        return;
    const double t = _t;
    p.save();
    p.setClipRect(caja, Qt::IntersectClip);
    double y = caja.top();
    int indice = 0;
    const auto fila = [&](const QString& clave, double alto, auto&& pintarFila) {
        if (y >= caja.bottom())
            return;
        const double v = entrar(c, u"fila:"_s + clave, duracionEntrada(indice), salidaCubica());
        p.save();
        p.setOpacity(p.opacity() * v);
        p.translate(0, (1 - v) * 8);
        pintarFila(QRectF(caja.left(), y, caja.width(), alto));
        p.restore();
        y += alto;
        ++indice;
    };
    const QFont fTitulo = fuente(_datos, 0.78, 600);
    const QFont fDetalle = fuente(_datos, 0.66, 400);
    const QFont fChip = fuente(_datos, 0.56, 400);
    if (_datos.valoracion)
        for (const FactorCalidad& f : _datos.valoracion->factores) {
            const QString chip = etiquetaLadoConexion(f.lado);
            const double anchoChip = ancho(chip, fChip) + 0.7 * t;
            const double xTexto = caja.left() + 0.85 * t + 0.45 * t;
            const double anchoTexto = std::max(0.0, caja.right() - anchoChip - 0.4 * t - xTexto);
            const QStringList detalle = partir(f.detalle, fDetalle, anchoTexto, 2);
            const double alto =
                0.25 * t + 0.78 * t * altoLinea + detalle.size() * 0.66 * t * altoLinea + 0.25 * t;
            fila(f.titulo, alto, [&](const QRectF& r) {
                const QColor colorNivel =
                    QColor::fromRgba(colorCalidadConexion(f.calidad, _datos.apagado.rgba()));
                iconoCalidad(f.calidad).pintar(
                    p, QRectF(r.left(), r.top() + 0.25 * t + 0.05 * t, 0.85 * t, 0.85 * t), 0.85 * t,
                    colorNivel);
                double yy = r.top() + 0.25 * t;
                texto(p, QRectF(xTexto, yy, anchoTexto, 0.78 * t * altoLinea), f.titulo, fTitulo,
                      f.calidad ? colorTexto(_datos) : _datos.apagado);
                yy += 0.78 * t * altoLinea;
                for (const QString& l : detalle) {
                    texto(p, QRectF(xTexto, yy, anchoTexto, 0.66 * t * altoLinea), l, fDetalle,
                          _datos.apagado);
                    yy += 0.66 * t * altoLinea;
                }
                const QRectF zonaChip(r.right() - anchoChip, r.top() + 0.25 * t + 0.08 * t, anchoChip,
                                      0.56 * t * altoLinea + 0.1 * t);
                p.setPen(Qt::NoPen);
                p.setBrush(conOpacidad(_datos.apagado, 0.10));
                p.drawRoundedRect(zonaChip, zonaChip.height() / 2, zonaChip.height() / 2);
                texto(p, zonaChip, chip, fChip, _datos.apagado, Qt::AlignHCenter);
            });
        }
    const QList<EquipoConexion> caidos = _datos.caidos();
    if (!caidos.isEmpty()) {
        const double altoTitulo = 0.3 * t + 0.6 * t * altoLinea;
        if (y < caja.bottom())
            texto(p, QRectF(caja.left(), y + 0.3 * t, caja.width(), 0.6 * t * altoLinea), u"SIN CONEXIÓN"_s,
                  fuente(_datos, 0.6, 700, 1), _datos.apagado);
        y += altoTitulo;
        const QFont fNombre = fuente(_datos, 0.8, 400);
        const QFont fEstado = fuente(_datos, 0.7, 400);
        for (const EquipoConexion& e : caidos) {
            const QString estado = e.conectado            ? u"No responde"_s
                                   : !e.desconectadoDesde ? u"Sin conexión"_s
                                                          : haceTiempo(*e.desconectadoDesde, _datos.ahora);
            fila(u"equipo:"_s + e.uuid, 0.8 * t * altoLinea + 0.25 * t, [&](const QRectF& r) {
                const double d = 0.42 * t;
                p.setPen(Qt::NoPen);
                p.setBrush(QColor::fromRgba(rojo));
                p.drawEllipse(QRectF(r.left() + 0.2 * t, r.center().y() - d / 2, d, d));
                const double anchoEstado = ancho(estado, fEstado) + 1;
                texto(p, QRectF(r.right() - anchoEstado, r.top(), anchoEstado, r.height()), estado, fEstado,
                      _datos.apagado);
                texto(p,
                      QRectF(r.left() + 0.2 * t + d + 0.45 * t, r.top(),
                             std::max(0.0, r.width() - anchoEstado - 0.4 * t - (0.65 * t + d)), r.height()),
                      e.nombre, fNombre, colorTexto(_datos));
            });
        }
    }
    p.restore();
}

// ── Píldora ──────────────────────────────────────────────────────────────────────────────────────────────

void VistaConexion::pintarPildora(QPainter& p, const Pincel& c) const
{
    using namespace VistasConexionInterno;
    const double t = _t;
    const QColor calidad = animarColor(c, u"pildora"_s, _datos.colorCalidad, 400, lineal());
    p.setPen(QPen(conOpacidad(calidad, 0.35), 1));
    p.setBrush(conOpacidad(calidad, 0.10));
    const QRectF capsula = _pildora.adjusted(0.5, 0.5, -0.5, -0.5);
    const double radio = std::min(3 * t, capsula.height() / 2);
    p.drawRoundedRect(capsula, radio, radio);
    const double h = 0.9 * t;
    const QRectF barras(_pildora.left() + 0.8 * t, _pildora.center().y() - h / 2, 3.9 * 0.26 * h, h);
    pintarBarras(p, c, barras, _datos.colorCalidad, u"barras"_s);
    const double x = barras.right() + 0.4 * t;
    const double fin = (_datos.boton ? _boton.left() - 0.4 * t : _pildora.right() - 0.8 * t);
    const QRectF linea(x, _pildora.top(), std::max(0.0, fin - x), _pildora.height());
    // El equipo y la primera línea, apagados; el titular, del color de la calidad.
    const QFont f = fuente(_datos, 0.85, 700);
    const QFont fNormal = fuente(_datos, 0.85, 400);
    const QStringList& l = _datos.resumen.lineas;
    const QString primera = !l.isEmpty() && !l.first().startsWith(u"Comprobado"_s) ? l.first() : QString();
    for (const auto& [clave, opacidad] :
         fundir(c, u"pildora:linea"_s, _datos.resumen.titular + u'|' + primera, 250, lineal())) {
        const QStringList partes = clave.split(u'|');
        p.save();
        p.setOpacity(p.opacity() * opacidad);
        double xx = linea.left();
        const auto trozo = [&](const QString& s, const QFont& fuenteTrozo, const QColor& color) {
            const double disponible = linea.right() - xx;
            if (s.isEmpty() || disponible <= 0)
                return;
            const double w = std::min(disponible, ancho(s, fuenteTrozo));
            texto(p, QRectF(xx, linea.top(), w + 1, linea.height()), s, fuenteTrozo, color);
            xx += w;
        };
        if (_datos.elemento->controlUuid() && !_datos.elemento->equipo().isEmpty())
            trozo(_datos.elemento->equipo() + u"  ·  "_s, fNormal, _datos.apagado);
        trozo(partes.value(0), f, _datos.resumen.calidad ? _datos.colorCalidad : colorTexto(_datos));
        if (!partes.value(1).isEmpty())
            trozo(u"  ·  "_s + partes.value(1), fNormal, _datos.apagado);
        p.restore();
    }
    pintarBoton(p, c, false);
}

// ── Tarjeta ──────────────────────────────────────────────────────────────────────────────────────────────

void VistaConexion::pintarTarjeta(QPainter& p, Capa capa, const Pincel& c) const
{
    using namespace VistasConexionInterno;
    const double t = _t;
    const QPointF centro = _disco.center();
    const double radio = _disco.width() / 2;
    const QColor calidad = animarColor(c, u"disco"_s, _datos.colorCalidad, 450, salidaCubica());
    if (capa == Capa::debajo) {
        pintarCabecera(p, c);
        texto(p, _destino, _datos.destino(), fuente(_datos, 0.75, 400, 0.4), _datos.apagado);
        pintarInsignia(p, c, _insignia.topLeft());
        pintarEstado(p, c, _estado, Qt::AlignLeft, 4);
        if (!_divisor.isEmpty()) {
            p.fillRect(_divisor, conOpacidad(_datos.apagado, 0.25));
            pintarMotivos(p, c, _motivos);
        }
        return;
    }
    // El brillo late con el pulso (en la capa del pulso); quieto, va con el disco.
    const bool late = quierePulso();
    const auto brillo = [&](double s) {
        pintarBrilloConexion(p, centro, radio, conOpacidad(calidad, 0.18 + 0.25 * s), (0.6 + 0.9 * s) * t,
                             0.1 * t * s, c.modo);
    };
    if (capa == Capa::pulso) {
        if (late) {
            // En trama, a pasos de 1/16: unos pocos brillos hechos bastan para toda la vuelta.
            double s = std::sin(std::numbers::pi * c.pulso);
            if (c.modo == ModoPinturaConexion::trama)
                s = std::round(s * 16) / 16;
            brillo(s);
        }
        pintarBoton(p, c, true);
        return;
    }
    if (!late)
        brillo(0);
    QRadialGradient degradado(centro + QPointF(-0.3 * radio, -0.35 * radio), radio);
    degradado.setColorAt(0, mezclar(calidad, Qt::white, 0.35));
    degradado.setColorAt(1, calidad);
    p.setPen(Qt::NoPen);
    p.setBrush(degradado);
    p.drawEllipse(centro, radio, radio);
    for (const auto& [codigo, opacidad] :
         fundir(c, u"disco:icono"_s, QString(QChar(_datos.resumen.icono.codigo())), 300, salidaCubica())) {
        p.save();
        p.setOpacity(p.opacity() * opacidad);
        IconoMaterial(codigo.isEmpty() ? u'\0' : codigo.at(0).unicode()).pintar(p, _disco, radio, Qt::white);
        p.restore();
    }
}

// ── Cadena ───────────────────────────────────────────────────────────────────────────────────────────────

void VistaConexion::pintarCadena(QPainter& p, Capa capa, const Pincel& c) const
{
    using namespace VistasConexionInterno;
    const double t = _t;
    const std::array<std::optional<EstadoTramo>, 2> estados{_datos.tramoCloud(), _datos.tramoEquipo()};
    const auto pintor = [&](int i) {
        PintorTramo pt = pintorTramo(i, c.pulso);
        pt.color = animarColor(c, u"tramo"_s + QString::number(i), pt.color, 400, lineal());
        return pt;
    };
    if (capa == Capa::pulso) {
        for (int i = 0; i < 2; ++i) {
            const PintorTramo pt = pintor(i);
            if (!pt.progreso)
                continue;
            p.save();
            p.translate(_bandas[static_cast<std::size_t>(i)].topLeft());
            pt.pintarCometa(p, _bandas[static_cast<std::size_t>(i)].size(), c.modo);
            p.restore();
        }
        pintarBoton(p, c, true);
        return;
    }
    if (capa == Capa::encima)
        return;
    pintarCabecera(p, c);
    // Las estaciones: App en el color del texto; Cloud, apagada si falla su tramo; los equipos, del suyo.
    const QColor colorCloud = estados[0] == EstadoTramo::fallo
                                  ? _datos.apagado
                                  : _datos.colorTramo(estados[0], LadoConexion::tuRed);
    const std::array<std::tuple<IconoMaterial, QString, QColor>, 3> estaciones{
        std::tuple{IconosConexion::app, u"App"_s, colorTexto(_datos)},
        std::tuple{IconosConexion::cloud, u"Cloud"_s, colorCloud},
        std::tuple{_datos.iconoDestino(), _datos.elemento->controlUuid() ? u"Equipo"_s : u"Equipos"_s,
                   _datos.colorTramo(estados[1], LadoConexion::instalacion)}};
    const QFont fEtiqueta = fuente(_datos, 0.7, 400);
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& [icono, etiqueta, objetivo] = estaciones[i];
        const QRectF& r = _estaciones[i];
        const QColor color = animarColor(c, u"estacion"_s + QString::number(i), objetivo, 450, salidaAtras());
        const double s = animarNumero(c, u"estacion:d"_s + QString::number(i), r.width(), 450, salidaAtras());
        const QPointF centro = r.center();
        const double borde = s / 18;
        p.setPen(QPen(color, borde));
        p.setBrush(conOpacidad(color, 0.10));
        p.drawEllipse(centro, s / 2 - borde / 2, s / 2 - borde / 2);
        icono.pintar(p, QRectF(centro.x() - s / 4, centro.y() - s / 4, s / 2, s / 2), 0.5 * s, color);
        texto(p, QRectF(r.left() - t, r.bottom() + 0.3 * t, r.width() + 2 * t, 0.7 * t * altoLinea), etiqueta,
              fEtiqueta, _datos.apagado, Qt::AlignHCenter);
    }
    // Los tramos: la línea, la marca de fallo y la etiqueta.
    const std::array<QString, 2> etiquetas{_datos.etiquetaCloud(), _datos.etiquetaEquipo()};
    const QFont fTramo = fuente(_datos, 0.7, 600);
    for (std::size_t i = 0; i < 2; ++i) {
        const QRectF& banda = _bandas[i];
        const PintorTramo pt = pintor(static_cast<int>(i));
        p.save();
        p.translate(banda.topLeft());
        pt.pintarLinea(p, banda.size(), c.modo);
        p.restore();
        if (estados[i] == EstadoTramo::fallo) {
            const double escala = entrar(c, u"marca"_s + QString::number(i), 450, salidaAtras());
            const double d = 1.2 * t * std::max(0.0, escala);
            if (d > 0) {
                p.setPen(QPen(Qt::white, t / 10 * escala));
                p.setBrush(QColor::fromRgba(rojo));
                p.drawEllipse(banda.center(), d / 2, d / 2);
                IconosConexion::cerrar.pintar(
                    p, QRectF(banda.center().x() - d / 2, banda.center().y() - d / 2, d, d), 0.8 * t * escala,
                    Qt::white);
            }
        }
        const QColor colorEtiqueta = estados[i] ? pt.color : _datos.apagado;
        for (const auto& [s, opacidad] :
             fundir(c, u"etiqueta"_s + QString::number(i), etiquetas[i], 250, lineal())) {
            p.save();
            p.setOpacity(p.opacity() * opacidad);
            texto(p, QRectF(banda.left(), banda.bottom() + 0.3 * t, banda.width(), 0.7 * t * altoLinea), s,
                  fTramo, colorEtiqueta, Qt::AlignHCenter);
            p.restore();
        }
    }
    pintarEstado(p, c, _estado, Qt::AlignLeft, 2);
    pintarInsignia(p, c, _insignia.topLeft());
    if (!_divisor.isEmpty()) {
        p.fillRect(_divisor, conOpacidad(_datos.apagado, 0.20));
        pintarMotivos(p, c, _motivos);
    }
}

// ── Radar ────────────────────────────────────────────────────────────────────────────────────────────────

void VistaConexion::pintarRadar(QPainter& p, Capa capa, const Pincel& c) const
{
    using namespace VistasConexionInterno;
    const double t = _t;
    const auto calidad = _datos.resumen.calidad;
    const bool comprobando = _datos.fase || _datos.esperando;
    const bool buena = calidad == CalidadConexion::buena || calidad == CalidadConexion::aceptable;
    const QColor color = animarColor(c, u"radar"_s, _datos.colorCalidad, 450, salidaAtras());
    PintorRadar cara{color, c.pulso, modoRadar(), calidad == CalidadConexion::aceptable};
    if (capa == Capa::debajo) {
        pintarCabecera(p, c);
        if (!_radar.isEmpty()) {
            p.save();
            p.translate(_radar.topLeft());
            cara.pintarGuias(p, _radar.size());
            p.restore();
        }
        pintarInsignia(p, c, _insignia.topLeft());
        pintarEstado(p, c, _estado, Qt::AlignHCenter, 2);
        return;
    }
    if (capa == Capa::pulso) {
        if (!_radar.isEmpty()) {
            p.save();
            p.translate(_radar.topLeft());
            cara.pintarMovil(p, _radar.size(), c.modo);
            p.restore();
        }
        pintarBoton(p, c, true);
        return;
    }
    if (_radar.isEmpty())
        return;
    const double d = animarNumero(c, u"radar:d"_s, 0.34 * _radar.width(), 450, salidaAtras());
    const QPointF centro = _radar.center();
    pintarBrilloConexion(p, centro, d / 2, conOpacidad(color, 0.35), t, 0, c.modo);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(centro, d / 2, d / 2);
    const IconoMaterial icono = comprobando || buena ? IconosConexion::ondas : _datos.resumen.icono;
    const double lado = 0.17 * _radar.width();
    for (const auto& [codigo, opacidad] :
         fundir(c, u"radar:icono"_s, QString(QChar(icono.codigo())), 300, salidaCubica())) {
        p.save();
        p.setOpacity(p.opacity() * opacidad);
        IconoMaterial(codigo.isEmpty() ? u'\0' : codigo.at(0).unicode())
            .pintar(p, QRectF(centro.x() - lado / 2, centro.y() - lado / 2, lado, lado), lado, Qt::white);
        p.restore();
    }
}

// ── Lo guardado ──────────────────────────────────────────────────────────────────────────────────────────

namespace VistasConexionInterno {

// Copia una imagen pintada en píxeles del dispositivo desde `origen` (unidades propias).
void copiarCapa(QPainter& p, const QImage& imagen, QPointF origen, const QTransform& t)
{
    if (t.type() <= QTransform::TxScale) {
        const QPointF d = t.map(origen);
        p.save();
        p.resetTransform();
        p.drawImage(QPointF(std::round(d.x()), std::round(d.y())), imagen);
        p.restore();
        return;
    }
    const double escala = std::sqrt(std::abs(t.determinant()));
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.translate(origen);
    p.scale(1 / escala, 1 / escala);
    p.drawImage(QPointF(), imagen);
    p.restore();
}

// Una imagen de `zona` (unidades propias) en píxeles del dispositivo, pintada con las unidades propias; con
// la misma fracción de píxel que tendrá en el dispositivo, así copiada a un píxel entero queda como pintada
// allí.
QImage imagenCapa(const QRectF& zona, const QTransform& t, const std::function<void(QPainter&)>& pintar)
{
    const bool recta = t.type() <= QTransform::TxScale;
    const double sx = recta ? std::abs(t.m11()) : std::sqrt(std::abs(t.determinant()));
    const double sy = recta ? std::abs(t.m22()) : sx;
    const QPointF d = recta ? t.map(zona.topLeft()) : QPointF();
    const QPointF fraccion = recta ? d - QPointF(std::round(d.x()), std::round(d.y())) : QPointF();
    QImage imagen(QSize(std::max(1, static_cast<int>(std::ceil(zona.width() * sx)) + 2),
                        std::max(1, static_cast<int>(std::ceil(zona.height() * sy)) + 2)),
                  QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::transparent);
    QPainter q(&imagen);
    q.translate(fraccion);
    q.scale(sx, sy);
    q.translate(-zona.topLeft());
    pintar(q);
    return imagen;
}

double fraccion(double x)
{
    return x - std::round(x);
}

} // namespace VistasConexionInterno

bool CacheVistaConexion::rehacer(const QPainter& p, const VistaConexion& v, quint64 generacion,
                                 const VistaConexion::Pincel& pincel)
{
    using namespace VistasConexionInterno;
    const QTransform t = p.transform();
    TransicionesConexion* tr = pincel.transiciones;
    if (tr)
        tr->empezarPasada();
    _debajo = imagenCapa(QRectF(QPointF(), v.tamano()), t,
                         [&](QPainter& q) { v.pintar(q, VistaConexion::Capa::debajo, pincel); });
    _zonaEncima = QRectF();
    for (const QRectF& z : v.zonasEncima())
        _zonaEncima |= z;
    _zonaEncima &= QRectF(QPointF(), v.tamano());
    _encima = _zonaEncima.isEmpty() ? QImage() : imagenCapa(_zonaEncima, t, [&](QPainter& q) {
        v.pintar(q, VistaConexion::Capa::encima, pincel);
    });
    if (tr)
        tr->acabarPasada();
    ++_rehechas;
    // Si pintarlas empezó una transición, lo guardado es su primer instante: no vale para los siguientes.
    if (tr && tr->enCurso(pincel.ahoraMs)) {
        _generacion = 0;
        return false;
    }
    _generacion = generacion;
    _transformacion = t;
    return true;
}

void CacheVistaConexion::pintar(QPainter& p, const VistaConexion& v, quint64 generacion,
                                const VistaConexion::Pincel& pincel, bool directo)
{
    using namespace VistasConexionInterno;
    TransicionesConexion* tr = pincel.transiciones;
    if (directo || (tr && tr->enCurso(pincel.ahoraMs))) {
        _generacion = 0;
        if (tr)
            tr->empezarPasada();
        v.pintarTodo(p, pincel);
        if (tr)
            tr->acabarPasada();
        return;
    }
    const QTransform t = p.transform();
    const QTransform& a = _transformacion;
    const bool vale = _generacion == generacion && generacion != 0 && !_debajo.isNull() &&
                      t.type() == a.type() && qFuzzyCompare(t.m11(), a.m11()) &&
                      qFuzzyCompare(t.m22(), a.m22()) && qFuzzyCompare(t.m12() + 1, a.m12() + 1) &&
                      qFuzzyCompare(t.m21() + 1, a.m21() + 1) &&
                      std::abs(fraccion(t.dx()) - fraccion(a.dx())) < 1e-3 &&
                      std::abs(fraccion(t.dy()) - fraccion(a.dy())) < 1e-3;
    if (!vale && !rehacer(p, v, generacion, pincel)) {
        if (tr)
            tr->empezarPasada();
        v.pintarTodo(p, pincel);
        if (tr)
            tr->acabarPasada();
        return;
    }
    copiarCapa(p, _debajo, QPointF(), t);
    v.pintar(p, VistaConexion::Capa::pulso, pincel);
    if (!_encima.isNull())
        copiarCapa(p, _encima, _zonaEncima.topLeft(), t);
}

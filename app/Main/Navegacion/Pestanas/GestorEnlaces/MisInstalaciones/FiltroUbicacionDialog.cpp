/*
 * Shows a map of provinces and Portugal in a modal panel and answers with the chosen regions. The
 * constructor builds the widgets behind a spinner and starts the load; setRegiones then reveals
 * the content. MapaRegiones passes taps and long presses to the dialog, which changes the
 * selection, refreshes summary, buttons and map size in _reconstruir, and then starts a transition
 * per affected region. A frame ticker repaints the map until the transitions end. The respondido
 * signal carries the answer, and mostrar turns it into the result of the modal route.
 */
#include "FiltroUbicacionDialog.h"

#include "Kit/Efectos/FundidoCruzado.h"
#include "TarjetaEnlace.h"

#include "Kit/Efectos/EfectoShell.h"
#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Rejilla/TokensTarjetaEnlace.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Curva.h"
#include "Plataforma/Toolkit/Desenfoque.h"
#include "Plataforma/Toolkit/Dialogos.h"
#include "Plataforma/Toolkit/FondoModal.h"
#include "Plataforma/Toolkit/Movimiento.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Plataforma/Toolkit/Temporizador.h"
#include "Plataforma/Toolkit/TickerFotogramas.h"

#include <QCoroTask>

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyleHints>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
namespace TokensTarjeta = TokensTarjetaEnlace;

namespace FiltroUbicacionInterno {

// Height of the strip under the main map where the islands are drawn; proyeccion takes it and the
// gap off the map height.
constexpr double bandaCanarias = 42;
constexpr double separacionBandas = 10;
// El velo blanco bajo el cristal: con el blanco al 62 % de encima cubre el 95 % de lo de detrás.
constexpr double veloCristal = 0.87;

// These two codes get their own bounding box and scale; otherwise their distance would shrink the
// rest of the map.
bool esCanaria(const QString& codigo)
{
    return codigo == u"35"_s || codigo == u"38"_s;
}

struct Caja
{
    double lat0 = 0, lat1 = 0, lng0 = 0, lng1 = 0;
    // Marks that no point has been seen. Without it the initial zeros would count as a point and
    // stretch the box to latitude 0, longitude 0.
    bool vacia = true;
    void ampliar(const RegionGeo& r)
    {
        for (const auto& parte : r.partes)
            for (const PosicionGeo& p : parte) {
                if (vacia) {
                    lat0 = lat1 = p.latitud;
                    lng0 = lng1 = p.longitud;
                    vacia = false;
                }
                lat0 = std::min(lat0, p.latitud);
                lat1 = std::max(lat1, p.latitud);
                lng0 = std::min(lng0, p.longitud);
                lng1 = std::max(lng1, p.longitud);
            }
    }
};

// Turns one ring into a closed path using the projection it is given, so the same code serves the
// main map and the island strip. An empty ring gives an empty path.
QPainterPath anillo(const RegionGeo::Anillo& puntos, const std::function<QPointF(PosicionGeo)>& proyectar)
{
    QPainterPath camino;
    if (puntos.empty())
        return camino;
    camino.moveTo(proyectar(puntos.front()));
    for (size_t i = 1; i < puntos.size(); ++i)
        camino.lineTo(proyectar(puntos[i]));
    camino.closeSubpath();
    return camino;
}

QFont fuenteFiltro(double tamano, int peso)
{
    QFont f;
    // Pixel sizes are whole and must be above zero: 12.5 is rounded to 13, and tiny values stop at
    // 1.
    f.setPixelSize(qMax(1, qRound(tamano)));
    f.setWeight(static_cast<QFont::Weight>(peso));
    return f;
}

// El texto en como mucho `maximo` líneas de `ancho`, la última con puntos suspensivos si no cabe; si
// cabe, tal cual (la etiqueta lo parte).
QString cortarEnLineas(const QString& texto, const QFont& f, double ancho, int maximo)
{
    bool cortado = false;
    const QStringList lineas = lineasDeTexto(texto, f, ancho, maximo, &cortado);
    return cortado ? lineas.join(u'\n') : texto;
}

// Indicador de carga del cristal: un arco del acento que gira.
class GiroCarga final : public QWidget
{
public:
    GiroCarga(QWidget* padre, Reloj* reloj) : QWidget(padre), _giro(new Animacion(1000ms, this, reloj))
    {
        setObjectName(u"cargandoFiltro"_s);
        setMinimumSize(40, 40);
        connect(_giro, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    }
    double giro() const { return _giro->valor(); }

protected:
    // The animation runs only while the widget is shown, so a hidden spinner requests no repaints.
    void showEvent(QShowEvent*) override { _giro->repetir(false); }
    void hideEvent(QHideEvent*) override { _giro->detener(); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pluma(QColor::fromRgba(TokensTarjeta::rojoAcento), 2.5);
        pluma.setCapStyle(Qt::RoundCap);
        p.setPen(pluma);
        const QRectF aro(width() / 2.0 - 11, height() / 2.0 - 11, 22, 22);
        // drawArc counts in sixteenths of a degree, anticlockwise when positive, so the negative
        // start turns the arc clockwise. At value 0.25 it starts at -1440, that is -90°, and
        // always spans 270°.
        p.drawArc(aro, qRound(-360 * 16 * _giro->valor()), 270 * 16);
    }

private:
    Animacion* _giro;
};

} // namespace FiltroUbicacionInterno

// El mapa: pinta las formas con su progreso y convierte toques y pulsaciones largas en gestos.
class MapaRegiones final : public QWidget
{
public:
    explicit MapaRegiones(FiltroUbicacionDialog* dialogo)
        : QWidget(dialogo), _dialogo(dialogo), _mantener(new Temporizador(this))
    {
        setObjectName(u"mapaRegiones"_s);
        setCursor(Qt::PointingHandCursor);
        _mantener->setUnaVez(true);
        connect(_mantener, &Temporizador::disparado, this, [this] {
            // Set before the gesture is handled, so the release that follows a long press is not
            // also taken as a tap.
            _mantenido = true;
            _dialogo->procesarMantener(_punto);
        });
    }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() != Qt::LeftButton)
            return;
        _punto = e->position();
        _mantenido = false;
        _pulsado = true;
        // Uses the platform's own press-and-hold time.
        _mantener->iniciar(
            std::chrono::milliseconds(QGuiApplication::styleHints()->mousePressAndHoldInterval()));
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        // Moving too far cancels both the tap and the pending long press. The distance is |dx| +
        // |dy|: 10 and 8 still count as a tap, 10 and 9 do not.
        if (_pulsado && (e->position() - _punto).manhattanLength() > 18) {
            _pulsado = false;
            _mantener->detener();
        }
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // Stopped before anything else, so the long press cannot fire once the button is up.
        _mantener->detener();
        if (_pulsado && !_mantenido && e->button() == Qt::LeftButton)
            _dialogo->procesarToque(e->position());
        _pulsado = false;
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QList<FiltroUbicacionDialog::Forma>& formas = _dialogo->formas();
        // Regions are painted from least to most selected, so enlarged ones lie over their
        // neighbours. The pointers refer to elements of formas(), which must not be rebuilt during
        // this paint.
        QList<std::pair<double, const FiltroUbicacionDialog::Forma*>> orden;
        for (const auto& f : formas)
            orden.append({_dialogo->valorProgreso(f.codigo), &f});
        // A stable sort keeps regions with equal progress in list order, so their overlaps do not
        // change between frames.
        std::stable_sort(orden.begin(), orden.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [v, forma] : orden) {
            // Colours and pen width need a value within 0 and 1, while the scale below takes the
            // raw v, so any overshoot of the curve shows as movement.
            const double pr = std::clamp(v, 0.0, 1.0);
            for (const QPainterPath& trazo : forma->trazos) {
                p.save();
                const QPointF c = trazo.boundingRect().center();
                // Moving the centre to the origin, scaling and moving back makes each piece grow
                // in place. At v = 1 the scale is 1.12.
                p.translate(c);
                p.scale(1 + 0.12 * v, 1 + 0.12 * v);
                p.translate(-c);
                // Skips the blur, the costly part, for regions that are practically at rest.
                if (pr > 0.02)
                    brillo(p, trazo, pr);
                p.fillPath(trazo, Tokens::mezclar(TokensTarjeta::mapaReposo, TokensTarjeta::rojoAcento, pr));
                QColor borde = Tokens::mezclar(TokensTarjeta::bordeMapa, Tokens::blanco, pr);
                borde.setAlphaF(0.55F);
                p.setPen(QPen(borde, 0.6 + 0.3 * pr));
                p.setBrush(Qt::NoBrush);
                p.drawPath(trazo);
                p.restore();
            }
        }
    }

private:
    static void brillo(QPainter& p, const QPainterPath& trazo, double pr)
    {
        // The blur widens from 3 to 7 with the progress. Three sigmas of margin let it fade out
        // inside the image: at pr = 1 that is 21 per side.
        const double sigma = 3 + 4 * pr;
        const QRectF caja = trazo.boundingRect().adjusted(-3 * sigma, -3 * sigma, 3 * sigma, 3 * sigma);
        QImage img(caja.size().toSize() + QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
        if (img.isNull())
            return;
        img.fill(Qt::transparent);
        {
            // The inner block ends this painter before the image is handed to the blur.
            QPainter q(&img);
            q.setRenderHint(QPainter::Antialiasing);
            q.translate(-caja.topLeft());
            q.fillPath(trazo, Tokens::conAlfa(TokensTarjeta::rojoAcento, 0.4 * pr));
        }
        p.drawImage(caja.topLeft(), Desenfoque::aplicar(img, sigma));
    }

    FiltroUbicacionDialog* _dialogo;
    Temporizador* _mantener;
    QPointF _punto;
    bool _pulsado = false;
    bool _mantenido = false;
};

// Longitude grows to the right and is narrowed by factorLongitud; latitude is subtracted from the
// maximum because y grows downwards. The north-west corner of the box lands on (ox, oy).
QPointF FiltroUbicacionDialog::Proyeccion::principal(PosicionGeo p) const
{
    return {ox + (p.longitud - lng0) * factorLongitud * s, oy + (lat1 - p.latitud) * s};
}

// Places the islands 4 from the left edge and centres them vertically in their strip. If they are
// 30 high, (42 - 30) / 2 leaves 6 above and 6 below.
QPointF FiltroUbicacionDialog::Proyeccion::canarias(PosicionGeo p) const
{
    return {4 + (p.longitud - lng0c) * factorLongitud * sc,
            alto + FiltroUbicacionInterno::separacionBandas +
                (FiltroUbicacionInterno::bandaCanarias - (lat1c - lat0c) * sc) / 2 +
                (lat1c - p.latitud) * sc};
}

QSizeF FiltroUbicacionDialog::tamanoMapa(QSizeF ventana)
{
    // A 1280 × 800 window gives w = 380 and h = min(360, 540) = 360. In one of 400 × 500, w is 304
    // and the height left over decides: min(299.2, 240) = 240.
    const double w = std::clamp(ventana.width() - 96, 220.0, 380.0);
    const double h = std::max(160.0, std::min(w / 1.25 + 56, ventana.height() - 260));
    return {w, h};
}

FiltroUbicacionDialog::Proyeccion FiltroUbicacionDialog::proyeccion(QSizeF mapa,
                                                                    const std::vector<RegionGeo>& provincias,
                                                                    const RegionGeo* portugal)
{
    FiltroUbicacionInterno::Caja principal;
    FiltroUbicacionInterno::Caja islas;
    for (const RegionGeo& r : provincias)
        (FiltroUbicacionInterno::esCanaria(r.codigo) ? islas : principal).ampliar(r);
    if (portugal)
        principal.ampliar(*portugal);
    Proyeccion pr;
    const double w = mapa.width();
    // A map 360 high leaves 360 - 42 - 10 = 308 for the main area.
    pr.alto =
        mapa.height() - FiltroUbicacionInterno::bandaCanarias - FiltroUbicacionInterno::separacionBandas;
    pr.lat0 = principal.lat0;
    pr.lat1 = principal.lat1;
    pr.lng0 = principal.lng0;
    pr.lng1 = principal.lng1;
    // The smaller of the two scales fits the box in both directions without distorting it. The 12
    // taken off leave at least 6 on every side once ox and oy centre it.
    pr.s = std::min((w - 12) / ((pr.lng1 - pr.lng0) * factorLongitud), (pr.alto - 12) / (pr.lat1 - pr.lat0));
    pr.ox = (w - (pr.lng1 - pr.lng0) * factorLongitud * pr.s) / 2;
    pr.oy = (pr.alto - (pr.lat1 - pr.lat0) * pr.s) / 2;
    pr.lat0c = islas.lat0;
    pr.lat1c = islas.lat1;
    pr.lng0c = islas.lng0;
    pr.lng1c = islas.lng1;
    // The islands fill the height of their strip unless that would take more than 42 % of the map
    // width.
    pr.sc = std::min(w * 0.42 / ((pr.lng1c - pr.lng0c) * factorLongitud),
                     FiltroUbicacionInterno::bandaCanarias / (pr.lat1c - pr.lat0c));
    return pr;
}

// Creates one shape per region, in the order received, with one path per ring. Portugal goes last
// under the code "PT" and without a community; the gesture handlers recognise it by that code.
QList<FiltroUbicacionDialog::Forma>
FiltroUbicacionDialog::construirFormas(QSizeF mapa, const std::vector<RegionGeo>& provincias,
                                       const RegionGeo* portugal)
{
    const Proyeccion pr = proyeccion(mapa, provincias, portugal);
    const auto principal = [&pr](PosicionGeo p) { return pr.principal(p); };
    const auto islas = [&pr](PosicionGeo p) { return pr.canarias(p); };
    QList<Forma> formas;
    for (const RegionGeo& r : provincias) {
        Forma f{r.codigo, r.comunidad, {}};
        for (const auto& parte : r.partes)
            f.trazos.append(FiltroUbicacionInterno::esCanaria(r.codigo)
                                ? FiltroUbicacionInterno::anillo(parte, islas)
                                : FiltroUbicacionInterno::anillo(parte, principal));
        formas.append(std::move(f));
    }
    if (portugal) {
        Forma f{u"PT"_s, std::nullopt, {}};
        for (const auto& parte : portugal->partes)
            f.trazos.append(FiltroUbicacionInterno::anillo(parte, principal));
        formas.append(std::move(f));
    }
    return formas;
}

// Returns the first shape whose path contains the point, or null. Paths are tested at rest size,
// so the enlargement of a selected region does not widen its touch area. The pointer refers to an
// element of the given list and lasts as long as that list is unchanged.
const FiltroUbicacionDialog::Forma* FiltroUbicacionDialog::formaEn(QPointF punto, const QList<Forma>& formas)
{
    for (const Forma& f : formas)
        for (const QPainterPath& t : f.trazos)
            if (t.contains(punto))
                return &f;
    return nullptr;
}

double FiltroUbicacionDialog::fraccion(const Transicion& t, std::chrono::microseconds ahora)
{
    // Works in whole milliseconds and stops at both ends, so an instant at or before the start
    // gives exactly 0 and one past the duration exactly 1.
    const auto e = std::chrono::duration_cast<std::chrono::milliseconds>(ahora - t.inicio).count();
    if (e <= 0)
        return 0;
    if (e >= duracionTransicion.count())
        return 1;
    return double(e) / double(duracionTransicion.count());
}

QString FiltroUbicacionDialog::resumenSeleccion(const std::vector<RegionGeo>& provincias,
                                                const QStringList& seleccion, bool portugal)
{
    QStringList completas;
    QStringList sueltas;
    // Codes already covered by the summary, either on their own or through their community.
    QSet<QString> contadas;
    const QSet<QString> elegidas(seleccion.begin(), seleccion.end());
    for (const RegionGeo& r : provincias) {
        if (!elegidas.contains(r.codigo) || contadas.contains(r.codigo))
            continue;
        const QStringList codigos =
            r.comunidad ? RegionesGeo::provinciasDeComunidad(*r.comunidad) : QStringList();
        // The empty check is needed because all_of is true for an empty list, which would make a
        // region without community look complete.
        const bool entera =
            !codigos.isEmpty() && std::all_of(codigos.begin(), codigos.end(),
                                              [&](const QString& c) { return elegidas.contains(c); });
        if (r.comunidad && entera) {
            if (!completas.contains(*r.comunidad))
                completas.append(*r.comunidad);
            // Marks the whole community, so its remaining provinces are not listed again. With A
            // made of provinces 1, 2 and 3, choosing those plus 9 gives the name of A followed by
            // the name of 9.
            for (const QString& c : codigos)
                contadas.insert(c);
        } else {
            sueltas.append(r.nombre);
            contadas.insert(r.codigo);
        }
    }
    QStringList partes;
    // A community without a known name appears by its code.
    for (const QString& c : completas)
        partes.append(RegionesGeo::nombreComunidad(c).value_or(c));
    partes += sueltas;
    if (portugal)
        partes.append(u"Portugal"_s);
    return partes.isEmpty() ? u"Toca una zona del mapa"_s : partes.join(u", "_s);
}

FiltroUbicacionDialog::FiltroUbicacionDialog(QSet<QString> provinciasIniciales, bool portugalInicial,
                                             QWidget* padre, Reloj* reloj)
    : QWidget(padre), _portugalSel(portugalInicial), _reloj(reloj ? reloj : &Reloj::actual()),
      _inicioReloj(_reloj->monotonoMs()), _ticker(new TickerFotogramas(this, _reloj))
{
    setObjectName(u"filtroUbicacion"_s);
    setAttribute(Qt::WA_TranslucentBackground);
    QStringList iniciales(provinciasIniciales.begin(), provinciasIniciales.end());
    // A QSet has no defined order; sorting gives the initial list a repeatable one.
    std::sort(iniciales.begin(), iniciales.end());
    _provinciasSel = iniciales;
    // Going from 1 to 1 shows the initial selection at full progress from the first frame, with no
    // entrance animation.
    for (const QString& c : _provinciasSel)
        _transiciones.insert(c, {1, 1, 0us});
    if (_portugalSel)
        _transiciones.insert(u"PT"_s, {1, 1, 0us});
    connect(_ticker, &TickerFotogramas::fotograma, this, [this] { _onTick(); });

    auto* caja = new QVBoxLayout(this);
    caja->setContentsMargins(24, 16, 24, 16);
    caja->setSpacing(10);
    _cargandoVista = new FiltroUbicacionInterno::GiroCarga(this, _reloj);
    caja->addWidget(_cargandoVista, 1);

    _contenido = new QWidget(this);
    auto* col = new QVBoxLayout(_contenido);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    auto* cabecera = new QHBoxLayout;
    auto* titulo = new QLabel(u"Filtrar por ubicación"_s, _contenido);
    titulo->setFont(FiltroUbicacionInterno::fuenteFiltro(17, 700));
    cabecera->addWidget(titulo, 1);
    _cerrar = new QPushButton(QString(QChar(Iconos::cerrar.codigo())), _contenido);
    _cerrar->setObjectName(u"cerrarFiltro"_s);
    _cerrar->setFont(IconoMaterial::fuente(20));
    _cerrar->setFlat(true);
    _cerrar->setCursor(Qt::PointingHandCursor);
    _cerrar->setStyleSheet(
        u"QPushButton { border: none; color: %1; padding: 4px; }"_s.arg(Tokens::css(TokensTarjeta::titulo)));
    cabecera->addWidget(_cerrar);
    col->addLayout(cabecera);
    _mapa = new MapaRegiones(this);
    // The map is built with the dialog as parent because it calls back into it, and is then moved
    // here so that it is hidden and shown with the rest of the content.
    _mapa->setParent(_contenido);
    col->addWidget(_mapa, 0, Qt::AlignHCenter);
    _resumen = new QLabel(_contenido);
    _resumen->setObjectName(u"resumenFiltro"_s);
    _resumen->setAlignment(Qt::AlignCenter);
    _resumen->setWordWrap(true);
    _resumen->setFont(FiltroUbicacionInterno::fuenteFiltro(12, 400));
    _resumen->setStyleSheet(u"color: %1"_s.arg(Tokens::css(TokensTarjeta::descripcion)));
    col->addWidget(_resumen);
    auto* barra = new QHBoxLayout;
    barra->setSpacing(10);
    _limpiar = new QPushButton(u"Limpiar"_s, _contenido);
    _limpiar->setObjectName(u"limpiarFiltro"_s);
    _limpiar->setFont(FiltroUbicacionInterno::fuenteFiltro(12.5, 600));
    _limpiar->setFlat(true);
    _limpiar->setCursor(Qt::PointingHandCursor);
    _limpiar->setStyleSheet(u"QPushButton { border: none; color: %1; padding: 0 10px; }"_s.arg(
        Tokens::css(TokensTarjeta::titulo)));
    barra->addWidget(_limpiar);
    _buscar = new BotonOrganico(QChar(0xe8b6), _contenido, _reloj); // search
    _buscar->setObjectName(u"buscarFiltro"_s);
    _buscar->setFixedHeight(46);
    _buscar->setFont(FiltroUbicacionInterno::fuenteFiltro(14, 700));
    barra->addWidget(_buscar, 1);
    col->addLayout(barra);
    caja->addWidget(_contenido, 1);
    _contenido->hide();

    // El botón orgánico: sombra del acento al 40 %, 5 abajo, y al pulsarlo se encoge al 94 % en 120 ms.
    _efectoBuscar = new EfectoShell(_buscar);
    _efectoBuscar->setSombras({{Tokens::conAlfa(TokensTarjeta::rojoAcento, 0.4), QPointF(0, 5), 14, 0}});
    _efectoBuscar->setMargen(24);
    _efectoBuscar->setRadioRecorte(23);
    _buscar->setGraphicsEffect(_efectoBuscar);
    _pulsacionBuscar = new Animacion(std::chrono::milliseconds(120), this, _reloj);
    _pulsacionBuscar->setCurva(Curva::salida());
    _pulsacionBuscar->setCurvaInversa(Curva::salida());
    // At full value the scale is 1 - 0.06 = 0.94.
    connect(_pulsacionBuscar, &Animacion::cambiado, this,
            [this] { _efectoBuscar->setEscala(1 - 0.06 * _pulsacionBuscar->valorCurvado()); });
    connect(_buscar, &QPushButton::pressed, this, [this] {
        if (Movimiento::instancia().animacionesDesactivadas())
            _pulsacionBuscar->setValor(1);
        else
            _pulsacionBuscar->adelante();
    });
    // Se suelta al levantar el dedo, también fuera del botón (que entonces no emite `released`).
    _buscar->installEventFilter(this);
    // "Limpiar" entra y sale en 180 ms fundiéndose mientras su ancho crece o mengua.
    _efectoLimpiar = new EfectoShell(_limpiar);
    _limpiar->setGraphicsEffect(_efectoLimpiar);
    _aparicionLimpiar = new Animacion(std::chrono::milliseconds(180), this, _reloj);
    connect(_aparicionLimpiar, &Animacion::cambiado, this, [this] { _aplicarLimpiar(); });
    connect(_aparicionLimpiar, &Animacion::terminada, this, [this] { _aplicarLimpiar(); });

    // No value means closed without answering, which differs from an answer with nothing selected.
    connect(_cerrar, &QPushButton::clicked, this, [this] { emit respondido(std::nullopt); });
    connect(_buscar, &QPushButton::clicked, this, [this] { emit respondido(respuesta()); });
    connect(_limpiar, &QPushButton::clicked, this, [this] { limpiarSeleccion(); });
    // Goes last: the coroutine starts running at once and may reach setRegiones, which uses the
    // widgets and animations created above.
    _cargarDatos();
}

FiltroUbicacionDialog::~FiltroUbicacionDialog()
{
    // Stops the frames before the members that _onTick reads are destroyed.
    _ticker->detener();
}

QCoro::Task<> FiltroUbicacionDialog::_cargarDatos()
{
    // The dialog may be destroyed while the coroutine is suspended; the QPointer then becomes null
    // and the loaded data is dropped.
    QPointer<FiltroUbicacionDialog> yo(this);
    auto provincias = co_await RegionesGeo::cargarProvincias();
    auto portugal = co_await RegionesGeo::cargarPortugal();
    // If setRegiones was already called in the meantime, those regions are kept.
    if (yo && yo->_cargando)
        yo->setRegiones(std::move(provincias), std::move(portugal));
}

void FiltroUbicacionDialog::setRegiones(RegionesGeo::Lista provincias, RegionesGeo::Region portugal)
{
    _provincias = std::move(provincias);
    _portugal = std::move(portugal);
    _cargando = false;
    // Forces formas() to rebuild even if the map has the same size, since the regions themselves
    // are new.
    _tamanoFormas.reset();
    _cargandoVista->hide();
    _contenido->show();
    _reconstruir();
}

std::chrono::microseconds FiltroUbicacionDialog::_ahora() const
{
    // Time is counted from the creation of the dialog, so the transitions inserted by the
    // constructor begin at 0.
    return std::chrono::duration_cast<std::chrono::microseconds>(_reloj->monotonoMs() - _inicioReloj);
}

QSizeF FiltroUbicacionDialog::_ventana() const
{
    // Suelto (sin ventana por encima), una de escritorio corriente.
    return window() != this ? QSizeF(window()->size()) : QSizeF(1280, 800);
}

QSize FiltroUbicacionDialog::sizeHint() const
{
    // For a 1280 × 800 window the map is 380 × 360 and the hint 428 × 548: 48 for the side margins
    // and 188 for margins, header, summary, button and gaps.
    const QSizeF m = tamanoMapa(_ventana());
    return {int(m.width() + 48), int(m.height() + 16 + 36 + 10 + 34 + 10 + 46 + 16 + 20)};
}

const QList<FiltroUbicacionDialog::Forma>& FiltroUbicacionDialog::formas()
{
    const QSizeF tam = _mapa ? QSizeF(_mapa->size()) : QSizeF();
    // Paths are rebuilt only when the map size changes or new regions arrive, not on each repaint
    // or tap. Until the regions load, the list is empty and gestures hit nothing.
    if (_provincias && (!_tamanoFormas || *_tamanoFormas != tam)) {
        _formas = construirFormas(tam, *_provincias, _portugal.get());
        _tamanoFormas = tam;
    }
    return _formas;
}

int FiltroUbicacionDialog::totalSeleccionadas() const
{
    return int(_provinciasSel.size()) + (_portugalSel ? 1 : 0);
}

QString FiltroUbicacionDialog::resumen() const
{
    return _provincias ? resumenSeleccion(*_provincias, _provinciasSel, _portugalSel) : QString();
}

RespuestaFiltroUbicacion FiltroUbicacionDialog::respuesta() const
{
    return {QSet<QString>(_provinciasSel.begin(), _provinciasSel.end()), _portugalSel};
}

double FiltroUbicacionDialog::valorProgreso(const QString& codigo) const
{
    // A region that was never touched has no entry and counts as unselected.
    const auto it = _transiciones.find(codigo);
    if (it == _transiciones.end())
        return 0;
    static const Curva rebote = Curva::salidaAtras();
    const double f = fraccion(*it, _ahora());
    // Returns the exact target once the time is up, so a finished region rests at precisely 0 or
    // 1.
    return f >= 1 ? it->hasta : it->desde + (it->hasta - it->desde) * rebote(f);
}

bool FiltroUbicacionDialog::animando() const
{
    return _ticker->activo();
}

void FiltroUbicacionDialog::procesarToque(QPointF punto)
{
    const Forma* f = formaEn(punto, formas());
    if (!f)
        return;
    if (f->codigo == u"PT"_s)
        _alternarPortugal();
    else
        _alternarProvincia(f->codigo);
}

// A long press acts on the whole community of the region under the pointer, where a tap changes a
// single province.
void FiltroUbicacionDialog::procesarMantener(QPointF punto)
{
    const Forma* f = formaEn(punto, formas());
    if (!f)
        return;
    if (f->codigo == u"PT"_s)
        _alternarPortugal();
    else if (f->comunidad)
        _alternarComunidad(*f->comunidad);
    else
        _alternarProvincia(f->codigo); // sin comunidad, como un toque
}

void FiltroUbicacionDialog::_alternarProvincia(const QString& codigo)
{
    // Decided before the list changes, because it also gives the direction of the transition
    // below.
    const bool nuevo = !_provinciasSel.contains(codigo);
    if (nuevo)
        _provinciasSel.append(codigo);
    else
        _provinciasSel.removeAll(codigo);
    _reconstruir();
    _iniciarTransicion(codigo, nuevo);
}

void FiltroUbicacionDialog::_alternarComunidad(const QString& comunidad)
{
    const QStringList codigos = RegionesGeo::provinciasDeComunidad(comunidad);
    // Completes the community if any province is missing and clears it only when all are chosen.
    // With one of three selected, the first long press adds the other two and the next one removes
    // all three.
    const bool nuevo = !std::all_of(codigos.begin(), codigos.end(),
                                    [&](const QString& c) { return _provinciasSel.contains(c); });
    for (const QString& c : codigos) {
        // The check avoids duplicates, which totalSeleccionadas would count twice as it uses the
        // list size.
        if (nuevo && !_provinciasSel.contains(c))
            _provinciasSel.append(c);
        else if (!nuevo)
            _provinciasSel.removeAll(c);
    }
    _reconstruir();
    // Provinces that were already selected go from 1 to 1, so they show no movement.
    for (const QString& c : codigos)
        _iniciarTransicion(c, nuevo);
}

void FiltroUbicacionDialog::_alternarPortugal()
{
    _portugalSel = !_portugalSel;
    _reconstruir();
    _iniciarTransicion(u"PT"_s, _portugalSel);
}

void FiltroUbicacionDialog::limpiarSeleccion()
{
    // The copy is needed because the codes are still required for the fade-out after the selection
    // has been emptied.
    QStringList copia = _provinciasSel;
    if (_portugalSel)
        copia.append(u"PT"_s);
    _provinciasSel.clear();
    _portugalSel = false;
    _reconstruir();
    for (const QString& c : copia)
        _iniciarTransicion(c, false);
}

void FiltroUbicacionDialog::_iniciarTransicion(const QString& codigo, bool on)
{
    // Starts from the value currently shown, read before the old entry is replaced. Tapping a
    // region that is at 0.6 on its way up sends it from 0.6 to 0 without a jump.
    _transiciones.insert(codigo, {valorProgreso(codigo), on ? 1.0 : 0.0, _ahora()});
    if (!_ticker->activo())
        _ticker->iniciar();
}

void FiltroUbicacionDialog::_onTick()
{
    const auto ahora = _ahora();
    // Finished transitions stay stored, because valorProgreso takes the resting value of a region
    // from them.
    const bool sigue = std::any_of(_transiciones.begin(), _transiciones.end(),
                                   [&](const Transicion& t) { return fraccion(t, ahora) < 1; });
    // The repaint is requested before the ticker can stop, so the final state is also drawn.
    if (_mapa)
        _mapa->update();
    if (!sigue)
        _ticker->detener();
}

// Brings everything that depends on the selection up to date: summary, the clear button, the
// search label and the map size. Callers change the selection first, since all of it is read from
// there.
void FiltroUbicacionDialog::_reconstruir()
{
    const int n = totalSeleccionadas();
    // Centrado, en dos líneas como mucho y con puntos suspensivos si no cabe.
    const QString textoResumen = FiltroUbicacionInterno::cortarEnLineas(resumen(), _resumen->font(),
                                                                        tamanoMapa(_ventana()).width(), 2);
    // Without this check, a resize that leaves the text unchanged would trigger a pointless fade.
    if (_resumen->text() != textoResumen) {
        // Has to run before setText, while the label still shows the old text.
        FundidoCruzado::antesDeCambiar(_resumen, std::chrono::milliseconds(220));
        _resumen->setText(textoResumen);
    }
    // The clear button is wanted as soon as one region is chosen. The state checks below keep an
    // animation already heading the right way from being restarted by each new tap.
    const double destino = n >= 1 ? 1.0 : 0.0;
    // La primera vez (al abrirse con lo ya elegido) sin animar.
    if (!_limpiarColocado || !isVisible() || Movimiento::instancia().animacionesDesactivadas())
        _aparicionLimpiar->setValor(destino);
    else if (destino > 0 && _aparicionLimpiar->valor() < 1 &&
             _aparicionLimpiar->estado() != Animacion::Estado::Adelante)
        _aparicionLimpiar->adelante();
    else if (destino == 0 && _aparicionLimpiar->valor() > 0 &&
             _aparicionLimpiar->estado() != Animacion::Estado::Atras)
        _aparicionLimpiar->atras();
    _limpiarColocado = true;
    _aplicarLimpiar();
    _buscar->setEtiqueta(n >= 1 ? u"Buscar ("_s + QString::number(n) + u")"_s : u"Ver todo"_s);
    // The size comes from the window and not from this widget, so calling this from resizeEvent
    // does not feed back into itself. A new size makes the next formas() call rebuild the paths.
    _mapa->setFixedSize(tamanoMapa(_ventana()).toSize());
    _mapa->update();
}

bool FiltroUbicacionDialog::eventFilter(QObject* objeto, QEvent* evento)
{
    // Hiding counts as a release too; otherwise the button could reappear still shrunk.
    if (objeto == _buscar && _pulsacionBuscar &&
        (evento->type() == QEvent::MouseButtonRelease || evento->type() == QEvent::TouchCancel ||
         evento->type() == QEvent::Hide)) {
        if (Movimiento::instancia().animacionesDesactivadas())
            _pulsacionBuscar->setValor(0);
        else if (_pulsacionBuscar->valor() > 0)
            _pulsacionBuscar->atras();
    }
    // The event is passed on, so the button still handles its own release and emits clicked.
    return QWidget::eventFilter(objeto, evento);
}

void FiltroUbicacionDialog::_aplicarLimpiar()
{
    const double v = _aparicionLimpiar->valor();
    _limpiar->setVisible(v > 0);
    // A hint 80 wide at v = 0.5 allows 40. Rounding up keeps at least one pixel while the button
    // is still visible.
    _limpiar->setMaximumWidth(static_cast<int>(std::ceil(_limpiar->sizeHint().width() * v)));
    _efectoLimpiar->setOpacidad(v);
}

double FiltroUbicacionDialog::aparicionLimpiar() const
{
    return _aparicionLimpiar->valor();
}

double FiltroUbicacionDialog::escalaBuscar() const
{
    return _efectoBuscar->escala();
}

void FiltroUbicacionDialog::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    // During the load there is nothing to lay out; setRegiones makes the first call.
    if (!_cargando)
        _reconstruir();
}

void FiltroUbicacionDialog::paintEvent(QPaintEvent*)
{
    // El cristal: blanco al 62 %, borde blanco al 70 % y sombra negra al 10 %, 6 abajo. Bajo el blanco, un
    // velo casi opaco: lo desenfocado de detrás (las tarjetas rojas) solo tiñe el panel, no se transparenta.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The panel is smaller than the widget to leave room for the blurred shadow, with most of it
    // below because the shadow is shifted 6 down.
    const QRectF caja = QRectF(rect()).adjusted(8, 4, -8, -14);
    QPainterPath forma;
    forma.addRoundedRect(caja, 24, 24);
    QImage sombra(size(), QImage::Format_ARGB32_Premultiplied);
    sombra.fill(Qt::transparent);
    {
        QPainter q(&sombra);
        q.setRenderHint(QPainter::Antialiasing);
        q.translate(0, 6);
        q.fillPath(forma, Tokens::conAlfa(Tokens::negro, 0.10));
    }
    p.drawImage(0, 0, Desenfoque::aplicar(sombra, 8));
    // Without a captured background the white layers are painted straight onto the translucent
    // widget.
    if (_fondoDesenfocado(caja.toAlignedRect())) {
        p.save();
        p.setClipPath(forma);
        // The crop's zone is relative to the panel, so it is moved to the panel's corner before
        // drawing.
        p.drawImage(_zonaFondo.translated(caja.topLeft()), _fondo);
        p.restore();
    }
    // Together the two layers let through 0.13 × 0.38 ≈ 0.05 of what lies behind.
    p.fillPath(forma, Tokens::conAlfa(Tokens::blanco, FiltroUbicacionInterno::veloCristal));
    p.fillPath(forma, Tokens::conAlfa(Tokens::blanco, 0.62));
    p.setPen(QPen(Tokens::conAlfa(Tokens::blanco, 0.7), 1));
    p.drawPath(forma);
}

bool FiltroUbicacionDialog::_fondoDesenfocado(const QRect& caja)
{
    // Lo que había detrás al abrirse la ruta modal, recortado al cristal y desenfocado con sigma 18; se
    // rehace solo si cambian la caja o la captura.
    const QImage fondo = FondoModal::de(this);
    Navegador* navegador = Navegador::de(this);
    // Clearing the stored image makes the next successful call crop again and not reuse an old
    // one.
    if (fondo.isNull() || !navegador) {
        _fondo = QImage();
        return false;
    }
    // The crop is taken in the navigator's coordinates, so moving the panel inside it also renews
    // the stored image.
    const QRect enNavegador(mapTo(navegador, caja.topLeft()), caja.size());
    // cacheKey identifies the image contents, which detects a new capture without comparing
    // pixels.
    if (!_fondo.isNull() && enNavegador == _cajaFondo && fondo.cacheKey() == _claveFondo)
        return true;
    const FondoModal::Recorte recorte = FondoModal::recortar(fondo, enNavegador, 18);
    _fondo = recorte.imagen;
    _zonaFondo = recorte.zona;
    _cajaFondo = enNavegador;
    _claveFondo = fondo.cacheKey();
    return !_fondo.isNull();
}

QCoro::Task<std::optional<RespuestaFiltroUbicacion>>
FiltroUbicacionDialog::mostrar(QWidget* contexto, QSet<QString> provincias, bool portugal)
{
    auto* dialogo = new FiltroUbicacionDialog(std::move(provincias), portugal);
    // With the dialog as context object, the connection disappears along with it.
    QObject::connect(dialogo, &FiltroUbicacionDialog::respondido, dialogo,
                     [dialogo](std::optional<RespuestaFiltroUbicacion> r) {
                         Dialogos::cerrar(dialogo, r ? std::optional<QVariant>(QVariant::fromValue(*r))
                                                     : std::nullopt);
                     });
    OpcionesModal opciones;
    opciones.etiquetaBarrera = u"Cerrar filtro de ubicación"_s;
    opciones.colorBarrera = Qt::transparent;
    opciones.conFondo = true;
    opciones.cerrarAlPulsarFuera = true;
    // The leading :: picks the global type; inside this class, plain Transicion names the struct
    // that holds a region's progress.
    opciones.transicion = ::Transicion::fundidoEscala(320ms, 0.9, Curva::salidaAtras());
    co_return co_await Dialogos::mostrarComo<RespuestaFiltroUbicacion>(contexto, dialogo, opciones);
}

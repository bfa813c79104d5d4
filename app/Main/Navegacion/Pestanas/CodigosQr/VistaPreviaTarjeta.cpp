/*
 * Shows a card's page in a web view laid over a painted phone, and keeps both in step with the
 * editor's card. The first show event reads the page, writes the card's JSON into it and starts
 * the load, while the widget paints a ring and the web view stays hidden. Later changes go through
 * `pintar`, which stores the JSON and restarts a timer whose timeout calls the page's script.
 * `_estado` leaves Cargando once, for Lista or Fallida, and decides what is painted and whether
 * that script runs.
 */
#include "VistaPreviaTarjeta.h"

#include "TokensCodigosQr.h"

#include "Plataforma/Activos.h"
#include "Plataforma/Toolkit/IndicadorCircular.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Plataforma/Web/EsquemaWeb.h"
#include "Plataforma/Web/VistaWeb.h"

#include <QDebug>
#include <QFile>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace VistaPreviaTarjetaInterno {

// El marco del teléfono alrededor de la pantalla y el radio de sus esquinas.
constexpr int margen = 16;
constexpr int bisel = 9;
constexpr double radioMarco = 34;
constexpr double radioPantalla = 26;

// Reads a colour with or without its "#": "#1A2B3C" becomes 0xFF1A2B3C, opaque. "#FFF" also parses
// as a number, so it is the length check that sends it to the fallback colour, where null and
// other values that are not strings end up too.
QColor colorDe(const Json& valor)
{
    if (valor.is_string()) {
        QString t = QString::fromStdString(valor.get<std::string>());
        if (t.startsWith(u'#'))
            t.remove(0, 1);
        bool ok = false;
        const uint rgb = t.toUInt(&ok, 16);
        if (ok && t.size() == 6)
            return QColor::fromRgb(static_cast<QRgb>(0xFF000000u | rgb));
    }
    return QColor::fromRgba(TokensCodigosQr::colorIlegibleTarjeta);
}

} // namespace VistaPreviaTarjetaInterno

VistaPreviaTarjeta::VistaPreviaTarjeta(std::function<const TarjetaQr&()> tarjeta, QString codigo,
                                       QWidget* padre)
    : QWidget(padre), _tarjeta(std::move(tarjeta)), _codigo(std::move(codigo))
{
    _retardo.setSingleShot(true);
    _retardo.setInterval(retardoMs);
    connect(&_retardo, &QTimer::timeout, this, [this] {
        // Los errores de la página al repintar no cuentan: la vista sigue con lo último que pintó.
        if (_web && _estado == Estado::Lista)
            _web->ejecutar(u"window.pintarTarjeta && pintarTarjeta("_s + _pendiente + u", true);"_s);
    });
    _giro.setInterval(16);
    // The ring keeps no angle of its own: each tick only asks for a repaint, which takes the phase
    // from the clock.
    connect(&_giro, &QTimer::timeout, this, [this] { update(); });
}

VistaPreviaTarjeta::~VistaPreviaTarjeta()
{
    _retardo.stop();
    // Deleted here so that the web view goes while this object's members still exist; QWidget
    // would delete its children after them.
    delete _web;
}

VistaWeb* VistaPreviaTarjeta::vistaWeb() const
{
    return _web;
}

QString VistaPreviaTarjeta::_paginaConDatos(const QString& pagina, const QString& codigo,
                                            const TarjetaQr& tarjeta)
{
    Json previa = Json::object();
    previa["codigo"] = codigo.toStdString();
    previa["tarjeta"] = tarjeta.aJson();
    // Ningún texto de la tarjeta puede cerrar el elemento script: "<" va como su escape de JSON.
    QString datos = QString::fromStdString(previa.dump());
    // In JSON a "<" can only stand inside a string, so replacing it across the whole text leaves
    // the parsed values unchanged.
    datos.replace(u'<', u"\\u003c"_s);
    QString resultado = pagina;
    const auto i = resultado.indexOf(u"<head>"_s);
    if (i < 0)
        return resultado;
    resultado.replace(i, 6, u"<head><script>window.__previa = "_s + datos + u";</script>"_s);
    return resultado;
}

void VistaPreviaTarjeta::pintar(const TarjetaQr& tarjeta)
{
    if (!_web)
        return;
    _retardo.stop();
    _pendiente = tarjeta.json();
    // Changes at 0, 100 and 200 ms therefore run the script once, at 360 ms, with the last JSON.
    _retardo.start();
    // The screen colour is painted by this widget, not by the page, so it needs its own repaint.
    update();
}

QRect VistaPreviaTarjeta::pantalla() const
{
    using namespace VistaPreviaTarjetaInterno;
    const QRect zona = rect().adjusted(margen, margen, -margen, -margen);
    int alto = zona.height();
    // The height rules unless the width it asks for does not fit. In a 400x832 widget the zone is
    // 368x800; 800 would need a width of 390, so the width stays at 368 and the height drops to
    // 754. Without the bezel the screen is 350x736.
    int ancho = static_cast<int>(alto * proporcion);
    if (ancho > zona.width()) {
        ancho = zona.width();
        alto = static_cast<int>(ancho / proporcion);
    }
    QRect marco(0, 0, ancho, alto);
    marco.moveCenter(zona.center());
    return marco.adjusted(bisel, bisel, -bisel, -bisel);
}

void VistaPreviaTarjeta::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    if (!_iniciada) {
        // Never cleared, so a failed load is not tried again on the next show.
        _iniciada = true;
        _iniciar();
    } else if (_web) {
        pintar(_tarjeta());
    }
}

void VistaPreviaTarjeta::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    _colocar();
}

void VistaPreviaTarjeta::_colocar()
{
    if (!_web)
        return;
    const QRect pant = pantalla();
    _web->setGeometry(pant);
    // Las esquinas redondas de la pantalla del teléfono.
    QPainterPath forma;
    // The mask uses the web view's own coordinates, so the shape starts at the origin and not at
    // the screen's position.
    forma.addRoundedRect(QRectF(QPointF(), pant.size()), VistaPreviaTarjetaInterno::radioPantalla,
                         VistaPreviaTarjetaInterno::radioPantalla);
    _web->setMask(QRegion(forma.toFillPolygon().toPolygon()));
}

void VistaPreviaTarjeta::_iniciar()
{
    QFile fichero(Activos::ruta(u"lib/assets/qr/tarjeta.html"_s));
    if (!fichero.open(QIODevice::ReadOnly)) {
        _fallar(u"No se encuentra la página de la tarjeta: "_s + fichero.errorString());
        return;
    }
    const QString pagina = _paginaConDatos(QString::fromUtf8(fichero.readAll()), _codigo, _tarjeta());
    _web = new VistaWeb(this);
    _web->setAttribute(Qt::WA_DontShowOnScreen, false);
    _web->hide();
    // A resize that came before the web view existed placed nothing, so it is placed now.
    _colocar();
    QPointer<VistaPreviaTarjeta> yo(this);
    connect(_web, &VistaWeb::cargaTerminada, this, [yo](bool correcta) {
        // Only the first result counts: once the state is Lista or Fallida, later load signals
        // change nothing.
        if (!yo || yo->_estado != Estado::Cargando)
            return;
        if (!correcta) {
            yo->_fallar(u"la página no cargó"_s);
            return;
        }
        yo->_estado = Estado::Lista;
        yo->_giro.stop();
        if (yo->_web)
            yo->_web->show();
        yo->update();
        emit yo->estadoCambiado();
    });
    _giro.start();
    _web->mostrarHtml(pagina, QUrl(EsquemaWeb::base().toString() + u"qr/tarjeta.html"_s));
}

void VistaPreviaTarjeta::_fallar(const QString& error)
{
    qDebug().noquote() << u"[tarjeta] Vista previa: "_s + error;
    _estado = Estado::Fallida;
    _error = error;
    _giro.stop();
    // A visible child would cover the error text that this widget paints.
    if (_web)
        _web->hide();
    update();
    emit estadoCambiado();
}

void VistaPreviaTarjeta::paintEvent(QPaintEvent*)
{
    using namespace VistaPreviaTarjetaInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor::fromRgba(TokensCodigosQr::fondoPaginaTarjeta));
    if (_estado == Estado::Fallida) {
        p.setPen(QColor::fromRgba(TokensCodigosQr::textoPrevia));
        p.drawText(rect().adjusted(24, 24, -24, -24), Qt::AlignCenter | Qt::TextWordWrap,
                   u"No se pudo mostrar la vista previa.\n"_s + _error);
        return;
    }
    const QRect pant = pantalla();
    // Gives back the bezel that `pantalla` took off, so the frame surrounds the web view exactly.
    const QRectF marco = QRectF(pant).adjusted(-bisel, -bisel, bisel, bisel);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(TokensCodigosQr::marcoTelefono));
    p.drawRoundedRect(marco, radioMarco, radioMarco);
    // El color de fondo del diseño: la pantalla que se ve mientras la página carga y por sus bordes.
    p.setBrush(colorDe(_tarjeta().diseno().value("color_fondo", Json())));
    p.drawRoundedRect(QRectF(pant), radioPantalla, radioPantalla);
    if (_estado == Estado::Cargando) {
        const QRectF anillo(pant.center().x() - 16, pant.center().y() - 16, 32, 32);
        IndicadorCircular::pintar(p, anillo, 3, QColor::fromRgba(TokensCodigosQr::acento),
                                  static_cast<double>(Reloj::actual().ahora().toMSecsSinceEpoch() % 100000));
    }
}

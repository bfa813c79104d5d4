/*
 * Builds the texts and menus of the QR code and group tiles and paints them. The text functions
 * turn a code or a group into strings and menu entries without painting. The base tile owns
 * geometry, hover animation, clicks and the popup menu, and leaves the picture and the text column
 * to its subclasses. Each hover step repositions the child widgets and then repaints; both start
 * from rectTarjeta, so they rise together. A chosen menu entry travels as its string value through
 * menu() to the handler given at construction.
 */
#include "TarjetasCodigosQr.h"

#include "BotonRedondoQr.h"
#include "RegistrosQr.h"
#include "TokensCodigosQr.h"
#include "VistaQr.h"

#include "Kit/Dialogos/MenuEditor.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"

#include <QAbstractButton>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <chrono>
#include <cmath>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace TarjetasCodigosQrInterno {

// Un texto partido en líneas dentro de `ancho`, como mucho `maxLineas`, la última con "…" si no cabe todo.
struct Lineas
{
    QStringList lineas;
    double alto = 0;
    // Width of the last line as it will be painted, after eliding and trimming; the tiles use it
    // to place the pin right behind the name.
    double anchoUltima = 0;
};

Lineas partir(const QString& texto, const QFont& fuente, double ancho, int maxLineas)
{
    Lineas r;
    const QFontMetricsF m(fuente);
    QTextLayout capa(texto, fuente);
    capa.beginLayout();
    // Start and length of each line within the text. The whole text is laid out first, since
    // eliding depends on whether more lines follow the last one allowed.
    QList<std::pair<int, int>> tramos;
    while (true) {
        QTextLine l = capa.createLine();
        if (!l.isValid())
            break;
        l.setLineWidth(ancho);
        tramos.push_back({l.textStart(), l.textLength()});
    }
    capa.endLayout();
    for (qsizetype i = 0; i < tramos.size() && i < maxLineas; ++i) {
        QString linea = texto.mid(tramos[i].first, tramos[i].second);
        if (i == maxLineas - 1 && i + 1 < tramos.size())
            linea = m.elidedText(texto.mid(tramos[i].first).simplified(), Qt::ElideRight, ancho);
        r.lineas << linea.trimmed();
    }
    // At least one line is guaranteed: last() below needs it, and an empty name still takes up the
    // height of one line.
    if (r.lineas.isEmpty())
        r.lineas << QString();
    r.alto = m.height() * static_cast<double>(r.lineas.size());
    r.anchoUltima = m.horizontalAdvance(r.lineas.last());
    return r;
}

double pintarLineas(QPainter& p, const Lineas& l, const QFont& fuente, QPointF origen, QRgb color)
{
    const QFontMetricsF m(fuente);
    p.setFont(fuente);
    p.setPen(QColor::fromRgba(color));
    double y = origen.y();
    for (const QString& linea : l.lineas) {
        // Drawing at a point places the baseline there, so the ascent is added to make y the top
        // of the line.
        p.drawText(QPointF(origen.x(), y + m.ascent()), linea);
        y += m.height();
    }
    // The bottom edge of the block, from which the callers place what comes next.
    return y;
}

// Una píldora de texto pequeño y negrita en rojo de marca sobre rojo claro; da su rectángulo.
QRectF pintarPildora(QPainter& p, const QString& texto, QPointF abajoIzquierda, const IconoMaterial* icono)
{
    const QFont f = Tokens::fuente(11, 700);
    const QFontMetricsF m(f);
    const double iconoAncho = icono ? 16 : 0;
    // Anchored at the bottom left because the pills are stacked upwards. The width is the text
    // plus 10 px on each side, plus 16 for the icon if there is one: a 60 px text gives 80, or 96
    // with an icon.
    const QRectF r(abajoIzquierda.x(), abajoIzquierda.y() - 22, m.horizontalAdvance(texto) + 20 + iconoAncho,
                   22);
    QPainterPath camino;
    camino.addRoundedRect(r, 11, 11);
    p.fillPath(camino, QColor::fromRgba(TokensCodigosQr::fondoPildora));
    if (icono)
        icono->pintar(p, QRectF(r.left() + 8, r.top(), 14, r.height()), 13,
                      QColor::fromRgba(TokensCodigosQr::acento));
    p.setFont(f);
    p.setPen(QColor::fromRgba(TokensCodigosQr::acento));
    p.drawText(r.adjusted(10 + iconoAncho, 0, -10, 0), Qt::AlignVCenter | Qt::AlignLeft, texto);
    return r;
}

// La línea de ubicación de un resultado de búsqueda: carpeta y ruta, o QR y "Sin grupo".
double pintarRuta(QPainter& p, const QString& texto, QPointF origen, double ancho)
{
    // An empty path means the item sits outside any group. A search result without a location line
    // is a different case, which the tiles handle by not calling this.
    const bool vacia = texto.isEmpty();
    const IconoMaterial icono = vacia ? TokensCodigosQr::iconoQr : Iconos::carpeta;
    const QColor rojo = QColor::fromRgba(TokensCodigosQr::acento);
    icono.pintar(p, QRectF(origen.x(), origen.y(), 14, 18), 14, rojo);
    const QFont f = Tokens::fuente(12, 500);
    p.setFont(f);
    p.setPen(rojo);
    const QString visible =
        QFontMetricsF(f).elidedText(vacia ? u"Sin grupo"_s : texto, Qt::ElideRight, ancho - 20);
    p.drawText(QRectF(origen.x() + 20, origen.y(), ancho - 20, 18), Qt::AlignVCenter | Qt::AlignLeft,
               visible);
    // The 18 px line plus a gap of 4: the top of the next block.
    return origen.y() + 22;
}

} // namespace TarjetasCodigosQrInterno

namespace TextosTarjetaQr {

QString fecha(const QDateTime& momento)
{
    // The conversion can change the day as well: 23:30 UTC reads as 01:30 of the next day at
    // UTC+2.
    return momento.toLocalTime().toString(u"dd/MM/yyyy HH:mm"_s);
}

QString escaneos(const CodigoQr& qr)
{
    // Without scans the text ends here, even if a last scan date is present.
    if (qr.escaneos == 0)
        return u"Aún sin escanear"_s;
    QString t = qr.escaneos == 1 ? u"1 escaneo"_s : QString::number(qr.escaneos) + u" escaneos"_s;
    if (qr.ultimoEscaneo)
        t += u" · último "_s + fecha(*qr.ultimoEscaneo);
    return t;
}

std::optional<QString> estado(const CodigoQr& qr)
{
    if (qr.funciona())
        return std::nullopt;
    // The order decides which cause is shown: a deactivated code whose file is also gone reads
    // "Desactivado". Past this point the file is taken as the cause, and a file name still being
    // known tells the bin from a deletion.
    if (!qr.activo)
        return u"Desactivado"_s;
    return qr.archivoNombre ? u"Archivo en la papelera"_s : u"Archivo borrado"_s;
}

bool conRegistros(const CodigoQr& qr)
{
    // The second condition keeps collected records reachable after the code stops asking for them.
    return qr.pideRegistro() || qr.registros > 0;
}

QString cuantos(int n)
{
    return n == 1 ? u"1 código QR"_s : QString::number(n) + u" códigos QR"_s;
}

QString resumenGrupo(int codigos, int subgrupos)
{
    QStringList partes;
    if (codigos > 0)
        partes << cuantos(codigos);
    if (subgrupos > 0)
        partes << (subgrupos == 1 ? u"1 subgrupo"_s : QString::number(subgrupos) + u" subgrupos"_s);
    return partes.isEmpty() ? u"Vacío"_s : partes.join(u" · "_s);
}

std::optional<QString> estadoGrupo(const QList<CodigoQr>& codigos)
{
    int fallan = 0;
    for (const CodigoQr& q : codigos)
        if (!q.funciona())
            ++fallan;
    // Checked before the comparison with the size, since an empty group also has 0 failures out of
    // 0 and would read "Ninguno funciona". With three codes, one failure gives "1 sin funcionar"
    // and three give "Ninguno funciona".
    if (fallan == 0)
        return std::nullopt;
    if (fallan == codigos.size())
        return u"Ninguno funciona"_s;
    return QString::number(fallan) + u" sin funcionar"_s;
}

QString escaneosGrupo(const QList<CodigoQr>& codigos)
{
    qint64 total = 0;
    for (const CodigoQr& q : codigos)
        total += q.escaneos;
    return total == 1 ? u"1 escaneo en total"_s : QString::number(total) + u" escaneos en total"_s;
}

QList<EntradaMenuQr> menuCodigo(const CodigoQr& qr)
{
    using namespace TokensCodigosQr;
    // The first field of each entry is the value the handler receives, so renaming one means
    // changing the handler as well. The visible text may vary freely: "fijar" and "activo" keep
    // their value while their label flips with the state.
    QList<EntradaMenuQr> r{{u"png"_s, u"Descargar PNG"_s, iconoDescargar},
                           {u"svg"_s, u"Descargar SVG (para imprenta)"_s, iconoDescargar},
                           {u"copiar"_s, u"Copiar el enlace"_s, iconoCopiar}};
    if (conRegistros(qr))
        r.push_back(
            {u"registros"_s, u"Ver registros ("_s + QString::number(qr.registros) + u')', iconoPersonas});
    r.push_back({.divisor = true});
    r.push_back({u"editar"_s, u"Editar o cambiar destino"_s, Iconos::editar});
    r.push_back({u"mover"_s, u"Mover a grupo…"_s, iconoMoverACarpeta});
    r.push_back(
        {u"fijar"_s, qr.fijadoEn ? u"Quitar de fijados"_s : u"Fijar al principio"_s, Iconos::chincheta});
    r.push_back(
        {u"activo"_s, qr.activo ? u"Desactivar"_s : u"Activar"_s, qr.activo ? iconoPausa : iconoActivar});
    r.push_back({u"eliminar"_s, u"Eliminar"_s, Iconos::borrar, true});
    return r;
}

QList<EntradaMenuQr> menuGrupo(const GrupoQr& grupo, const QList<CodigoQr>& codigos)
{
    using namespace TokensCodigosQr;
    QList<EntradaMenuQr> r{
        {u"abrir"_s, u"Abrir"_s, iconoCarpetaAbierta},
        {u"renombrar"_s, u"Renombrar"_s, Iconos::editar},
        {u"mover"_s, u"Mover a grupo…"_s, iconoMoverACarpeta},
        {u"fijar"_s, grupo.fijadoEn ? u"Quitar de fijados"_s : u"Fijar al principio"_s, Iconos::chincheta}};
    // Bulk actions make sense just with codes to act on; an empty group goes straight from the pin
    // entry to the final separator.
    if (!codigos.isEmpty()) {
        r.push_back({.divisor = true});
        r.push_back({u"zip_png"_s, u"Descargar todos (ZIP de PNG)"_s, iconoArchivoZip});
        r.push_back({u"zip_svg"_s, u"Descargar todos (ZIP de SVG)"_s, iconoArchivoZip});
        const bool algunoInactivo =
            std::any_of(codigos.begin(), codigos.end(), [](auto& q) { return !q.activo; });
        const bool algunoActivo =
            std::any_of(codigos.begin(), codigos.end(), [](auto& q) { return q.activo; });
        if (algunoInactivo)
            r.push_back({u"activar"_s, u"Activar todos"_s, iconoActivar});
        if (algunoActivo)
            r.push_back({u"desactivar"_s, u"Desactivar todos"_s, iconoPausa});
    }
    r.push_back({.divisor = true});
    r.push_back({u"eliminar"_s, u"Eliminar grupo"_s, iconoBorrarCarpeta, true});
    return r;
}

} // namespace TextosTarjetaQr

AzulejoQr::AzulejoQr(std::function<void()> alPulsar, Menu alMenu, QWidget* padre)
    : QWidget(padre), _hover(new Animacion(200ms, this)), _alPulsar(std::move(alPulsar)),
      _alMenu(std::move(alMenu)),
      _mas(new BotonRedondoQr(Iconos::masVertical, Tokens::iconoSecundario, u"Más"_s, this))
{
    _mas->setObjectName(u"masAzulejoQr"_s);
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    // colocar() is virtual, so each animation step also moves the views that the subclass placed.
    // The repaint alone would leave them behind while the painted card rises.
    connect(_hover, &Animacion::cambiado, this, [this] {
        colocar();
        update();
    });
    connect(static_cast<QAbstractButton*>(_mas), &QAbstractButton::clicked, this, &AzulejoQr::abrirMenu);
}

double AzulejoQr::subida() const
{
    return 3.0 * _hover->valor();
}

QRectF AzulejoQr::rectTarjeta() const
{
    // The 4 px margin above leaves room for the rise: at its full 3 px the top of the card is
    // still 1 px inside the widget.
    return QRectF(rect()).adjusted(1, 4, -1, -4).translated(0, -subida());
}

QRectF AzulejoQr::rectCuadro() const
{
    const QRectF t = rectTarjeta();
    return {t.left() + relleno, t.center().y() - lado / 2.0, lado, lado};
}

QRectF AzulejoQr::rectColumna() const
{
    const QRectF t = rectTarjeta();
    const QRectF c = rectCuadro();
    // The 28 px on the right keep names clear of the "Más" button. In a tile 400 px wide the card
    // spans 1 to 399, the square 15 to 155 and the column 169 to 357, a width of 188.
    return QRectF(c.right() + relleno, t.top() + relleno, t.right() - c.right() - 2 * relleno - 28,
                  t.height() - 2 * relleno);
}

void AzulejoQr::colocar()
{
    const QRectF t = rectTarjeta();
    _mas->move(static_cast<int>(t.right() - 6 - _mas->width()), static_cast<int>(t.top() + 6));
}

void AzulejoQr::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    colocar();
}

void AzulejoQr::enterEvent(QEnterEvent* evento)
{
    QWidget::enterEvent(evento);
    _encima = true;
    _hover->adelante();
}

void AzulejoQr::leaveEvent(QEvent* evento)
{
    QWidget::leaveEvent(evento);
    _encima = false;
    _hover->atras();
}

void AzulejoQr::mousePressEvent(QMouseEvent* evento)
{
    // Remembers whether the press was made with the left button, which the release needs to count
    // as a click.
    _pulsado = evento->button() == Qt::LeftButton;
    evento->accept();
}

void AzulejoQr::mouseReleaseEvent(QMouseEvent* evento)
{
    // Reading and clearing in one step means that a press yields at most one click. Dragging out
    // of the tile before letting go cancels it, because the position is checked again on release.
    const bool pulsado = std::exchange(_pulsado, false);
    if (pulsado && evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()) &&
        _alPulsar)
        _alPulsar();
}

void AzulejoQr::menu(const QString& valor)
{
    if (_alMenu)
        _alMenu(valor);
}

void AzulejoQr::abrirMenu()
{
    auto* m = new QMenu(this);
    m->setObjectName(u"menuAzulejoQr"_s);
    // The menu deletes itself on closing, and the guarded pointer behind menuAbierto() then
    // becomes null without further bookkeeping.
    m->setAttribute(Qt::WA_DeleteOnClose);
    aplicarTemaMenuEditor(m);
    for (const EntradaMenuQr& e : entradasMenu()) {
        if (e.divisor) {
            m->addSeparator();
            continue;
        }
        QAction* a = itemMenuEditor(e.valor, e.icono, e.texto, e.peligro, m);
        m->addAction(a);
    }
    // The tile may be destroyed between the choice and the queued call, so the lambda holds a
    // guarded pointer and checks it again before use.
    QPointer<AzulejoQr> yo(this);
    connect(m, &QMenu::triggered, this, [yo](QAction* a) {
        // Copied out now, because the menu and its actions may be gone when the queued call runs.
        const QString valor = a->data().toString();
        // Tras cerrarse el menú: lo elegido puede abrir un diálogo o reconstruir la rejilla.
        QMetaObject::invokeMethod(
            yo.data(),
            [yo, valor] {
                if (yo)
                    yo->menu(valor);
            },
            Qt::QueuedConnection);
    });
    _menuAbierto = m;
    // Doesn't block: popup() returns at once and the choice arrives later through the signal.
    m->popup(_mas->mapToGlobal(QPoint(0, _mas->height())));
}

void AzulejoQr::pintarCuadro(QPainter& p, const QRectF& r)
{
    QPainterPath camino;
    camino.addRoundedRect(r, 10, 10);
    p.fillPath(camino, QColor::fromRgba(TokensCodigosQr::fondoQr));
}

void AzulejoQr::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double v = _hover->valor();
    const QRectF t = rectTarjeta();
    // La sombra: unas capas que crecen con la subida.
    for (int i = 3; i >= 1; --i) {
        QPainterPath s;
        const double d = i * (1.0 + v);
        s.addRoundedRect(t.adjusted(-d / 2, -d / 4 + d, d / 2, d / 2 + d), 16 + d, 16 + d);
        QColor c =
            QColor::fromRgba(v > 0.5 ? TokensCodigosQr::sombraTarjetaEncima : TokensCodigosQr::sombraTarjeta);
        c.setAlphaF(c.alphaF() / static_cast<float>(i));
        p.fillPath(s, c);
    }
    QPainterPath marco;
    marco.addRoundedRect(t, 16, 16);
    p.fillPath(marco, QColor::fromRgba(TokensCodigosQr::fondoTarjeta));
    QColor borde = QColor::fromRgba(TokensCodigosQr::bordeTarjeta);
    if (v > 0) {
        QColor rojo = QColor::fromRgba(TokensCodigosQr::acento);
        rojo.setAlphaF(static_cast<float>(TokensCodigosQr::alfaBordeEncima));
        // A linear blend of each channel, alpha included: at v = 0.5 the border is halfway between
        // its resting colour and the accent.
        const auto mezcla = [v](float a, float b) { return static_cast<float>(a + (b - a) * v); };
        borde = QColor::fromRgbF(mezcla(borde.redF(), rojo.redF()), mezcla(borde.greenF(), rojo.greenF()),
                                 mezcla(borde.blueF(), rojo.blueF()), mezcla(borde.alphaF(), rojo.alphaF()));
    }
    p.setPen(QPen(borde, 1));
    p.drawPath(marco);
    // The order matters from here on: the card's fill would cover the square and the texts if they
    // were painted earlier. The child views are drawn by Qt after this method, on top of the
    // square.
    pintarCuadro(p, rectCuadro());
    pintarColumna(p, rectColumna());
}

TarjetaCodigoQr::TarjetaCodigoQr(CodigoQr qr, std::optional<QString> ubicacion,
                                 std::function<void()> alPulsar, Menu alMenu, QWidget* padre)
    : AzulejoQr(std::move(alPulsar), std::move(alMenu), padre), _qr(std::move(qr)),
      _ubicacion(std::move(ubicacion)), _vista(new VistaQr(_qr.enlace(), _qr.estilo, this)),
      _opacidad(new Animacion(250ms, this))
{
    setObjectName(u"tarjetaQr_"_s + QString::number(_qr.id));
    // Lets clicks on the picture through to the tile, which handles them itself.
    _vista->setAttribute(Qt::WA_TransparentForMouseEvents);
    _opacidad->setValor(_qr.funciona() ? 1.0 : TokensCodigosQr::opacidadApagado);
    // Set by hand because the signal is connected on the next line, after the initial value was
    // given to the animation.
    _vista->setOpacidad(_opacidad->valor());
    connect(_opacidad, &Animacion::cambiado, this, [this] { _vista->setOpacidad(_opacidad->valor()); });
    // The view was created after the button and so stacks above it; raising the button keeps it
    // visible and clickable if they overlap.
    botonMas()->raise();
}

QList<EntradaMenuQr> TarjetaCodigoQr::entradasMenu() const
{
    return TextosTarjetaQr::menuCodigo(_qr);
}

void TarjetaCodigoQr::colocar()
{
    AzulejoQr::colocar();
    // 6 px of the white square stay visible around the code, which leaves it 128 of the 140 px.
    _vista->setGeometry(rectCuadro().adjusted(6, 6, -6, -6).toRect());
}

void TarjetaCodigoQr::pintarColumna(QPainter& p, const QRectF& r)
{
    using namespace TarjetasCodigosQrInterno;
    double y = r.top();
    const QFont nombre = Tokens::fuente(15, 700);
    // A pinned code gives up 20 px for the pin, 4 of gap and 16 of icon, so that it fits even
    // behind a full last line.
    const Lineas l = partir(_qr.nombre, nombre, r.width() - (_qr.fijadoEn ? 20 : 0), 2);
    const double fin = pintarLineas(p, l, nombre, QPointF(r.left(), y), TokensCodigosQr::titulo);
    if (_qr.fijadoEn) {
        const QFontMetricsF m(nombre);
        // fin is the bottom of the name, so one line height above it is the top of the last line,
        // where the pin goes.
        Iconos::chincheta.pintar(p, QRectF(r.left() + l.anchoUltima + 4, fin - m.height(), 16, m.height()),
                                 15, QColor::fromRgba(TokensCodigosQr::acento));
    }
    y = fin + 4;
    if (_ubicacion)
        y = pintarRuta(p, *_ubicacion, QPointF(r.left(), y), r.width());
    // A card is tested first, then a file; whatever is neither gets the link icon.
    const IconoMaterial icono = _qr.esTarjeta()   ? TokensCodigosQr::iconoInsignia
                                : _qr.esArchivo() ? TokensCodigosQr::iconoDocumento
                                                  : TokensCodigosQr::iconoEnlace;
    const QColor gris = QColor::fromRgba(TokensCodigosQr::textoGris);
    icono.pintar(p, QRectF(r.left(), y, 14, 17), 14, gris);
    const QFont pequena = Tokens::fuente(12.5);
    const Lineas destino = partir(_qr.destino(), pequena, r.width() - 20, 2);
    pintarLineas(p, destino, pequena, QPointF(r.left() + 20, y), TokensCodigosQr::textoGris);

    // De abajo arriba: escaneos, registros, estado.
    const QFont f = Tokens::fuente(11.5);
    const QFontMetricsF m(f);
    double abajo = r.bottom();
    p.setFont(f);
    p.setPen(gris);
    // This row lies below the "Más" button, so it can take back the 28 px the column reserves for
    // it.
    p.drawText(QRectF(r.left(), abajo - m.height(), r.width() + 28, m.height()),
               Qt::AlignLeft | Qt::AlignVCenter,
               m.elidedText(TextosTarjetaQr::escaneos(_qr), Qt::ElideRight, r.width() + 28));
    // From here abajo is the bottom edge of the next pill. With the column ending at 160 and a 14
    // px line, the scans take 146 to 160, the records pill 118 to 140 and the state pill 90 to
    // 112.
    abajo -= m.height() + 6;
    // Cleared on each paint so that a tile without the pill keeps no clickable area.
    _rectRegistros.reset();
    if (TextosTarjetaQr::conRegistros(_qr)) {
        const QString texto = RegistrosQr::textoPildora(_qr.registros) +
                              (_qr.pideRegistro() ? QString() : u" (ya no lo pide)"_s);
        _rectRegistros = pintarPildora(p, texto, QPointF(r.left(), abajo), &TokensCodigosQr::iconoPersonas);
        // The 22 px of the pill plus a gap of 6. Without records this step is skipped and the
        // state pill moves down into that place.
        abajo -= 28;
    }
    if (const auto e = TextosTarjetaQr::estado(_qr))
        pintarPildora(p, *e, QPointF(r.left(), abajo), nullptr);
}

void TarjetaCodigoQr::mouseReleaseEvent(QMouseEvent* evento)
{
    // The pill is looked at before the tile's own click, and the return keeps one release from
    // triggering both. The rectangle comes from the last paint and already includes the rise, so
    // it matches what is on screen.
    if (_rectRegistros && evento->button() == Qt::LeftButton &&
        _rectRegistros->contains(evento->position())) {
        menu(u"registros"_s);
        return;
    }
    AzulejoQr::mouseReleaseEvent(evento);
}

TarjetaGrupoQr::TarjetaGrupoQr(GrupoQr grupo, QList<CodigoQr> codigos, int subgrupos,
                               std::optional<QString> ubicacion, std::function<void()> alPulsar, Menu alMenu,
                               QWidget* padre)
    : AzulejoQr(std::move(alPulsar), std::move(alMenu), padre), _grupo(std::move(grupo)),
      _codigos(std::move(codigos)), _subgrupos(subgrupos), _ubicacion(std::move(ubicacion))
{
    setObjectName(u"tarjetaGrupoQr_"_s + QString::number(_grupo.id));
    // The first four codes get a view; the full list is kept as well, since the counts, the state
    // and the menu cover all of them.
    for (qsizetype i = 0; i < _codigos.size() && i < 4; ++i) {
        const CodigoQr& q = _codigos[i];
        // The frame is removed on a copy of the style, so the code held in _codigos keeps its own.
        EstiloQr sinMarco = q.estilo.copyWith({.marco = false});
        auto* v = new VistaQr(q.enlace(), sinMarco, this);
        v->setAttribute(Qt::WA_TransparentForMouseEvents);
        v->setOpacidad(q.funciona() ? 1.0 : TokensCodigosQr::opacidadMiniaturaApagada);
        _miniaturas << v;
    }
    botonMas()->raise();
}

QList<EntradaMenuQr> TarjetaGrupoQr::entradasMenu() const
{
    return TextosTarjetaQr::menuGrupo(_grupo, _codigos);
}

void TarjetaGrupoQr::colocar()
{
    AzulejoQr::colocar();
    const QRectF c = rectCuadro().adjusted(10, 10, -10, -10);
    // Two columns and two rows with 6 px between them: the 140 px square less its margins leaves
    // 120, so each cell measures 57 and the second column starts 63 px after the first.
    const double celda = (c.width() - 6) / 2;
    for (qsizetype i = 0; i < _miniaturas.size(); ++i) {
        const double x = c.left() + static_cast<double>(i % 2) * (celda + 6);
        // The index fills row by row: the third view (i = 2) goes to column 0 of row 1.
        const qsizetype fila = i / 2;
        const double y = c.top() + static_cast<double>(fila) * (celda + 6);
        // The 4 px inset leaves a 49 px view inside its 57 px cell, with the white background that
        // pintarCuadro paints showing around it.
        _miniaturas[i]->setGeometry(QRectF(x + 4, y + 4, celda - 8, celda - 8).toRect());
    }
}

void TarjetaGrupoQr::pintarCuadro(QPainter& p, const QRectF& r)
{
    QColor tinte = QColor::fromRgba(TokensCodigosQr::acento);
    // The tint's alpha goes from its resting value to its hover value in step with the animation,
    // like the rise of the card.
    tinte.setAlphaF(static_cast<float>(TokensCodigosQr::alfaGrupo +
                                       (TokensCodigosQr::alfaGrupoEncima - TokensCodigosQr::alfaGrupo) *
                                           _hover->valor()));
    QPainterPath camino;
    camino.addRoundedRect(r, 10, 10);
    p.fillPath(camino, tinte);
    if (_miniaturas.isEmpty()) {
        TokensCodigosQr::iconoCarpetaAbierta.pintar(p, r, 64, QColor::fromRgba(TokensCodigosQr::acento));
        return;
    }
    const QRectF c = r.adjusted(10, 10, -10, -10);
    // The same margins, gap and cell size as in colocar(). The two must change together, or the
    // views would drift off their white backgrounds.
    const double celda = (c.width() - 6) / 2;
    for (qsizetype i = 0; i < _miniaturas.size(); ++i) {
        const double x = c.left() + static_cast<double>(i % 2) * (celda + 6);
        const qsizetype fila = i / 2;
        const double y = c.top() + static_cast<double>(fila) * (celda + 6);
        QPainterPath cuadro;
        cuadro.addRoundedRect(QRectF(x, y, celda, celda), 6, 6);
        p.fillPath(cuadro, QColor::fromRgba(TokensCodigosQr::fondoQr));
    }
}

void TarjetaGrupoQr::pintarColumna(QPainter& p, const QRectF& r)
{
    using namespace TarjetasCodigosQrInterno;
    const QFont nombre = Tokens::fuente(15, 700);
    const QFontMetricsF mn(nombre);
    const QColor rojo = QColor::fromRgba(TokensCodigosQr::acento);
    Iconos::carpeta.pintar(p, QRectF(r.left(), r.top(), 16, mn.height()), 16, rojo);
    // The 22 px are the folder icon and its gap, so a second line of the name aligns with the
    // first and not with the icon. A pinned group gives up another 20 for the pin.
    const Lineas l = partir(_grupo.nombre, nombre, r.width() - 22 - (_grupo.fijadoEn ? 20 : 0), 2);
    const double fin = pintarLineas(p, l, nombre, QPointF(r.left() + 22, r.top()), TokensCodigosQr::titulo);
    if (_grupo.fijadoEn)
        Iconos::chincheta.pintar(
            p, QRectF(r.left() + 22 + l.anchoUltima + 4, fin - mn.height(), 16, mn.height()), 15, rojo);
    double y = fin + 4;
    if (_ubicacion)
        y = pintarRuta(p, *_ubicacion, QPointF(r.left(), y), r.width());
    const QFont pequena = Tokens::fuente(12.5);
    const QFontMetricsF mp(pequena);
    p.setFont(pequena);
    // Set after pintarRuta, which leaves its red pen in the painter. The scans line below relies
    // on this same grey and changes just the font.
    p.setPen(QColor::fromRgba(TokensCodigosQr::textoGris));
    p.drawText(QRectF(r.left(), y, r.width(), mp.height()), Qt::AlignLeft | Qt::AlignVCenter,
               mp.elidedText(TextosTarjetaQr::resumenGrupo(static_cast<int>(_codigos.size()), _subgrupos),
                             Qt::ElideRight, r.width()));
    const QFont f = Tokens::fuente(11.5);
    const QFontMetricsF m(f);
    double abajo = r.bottom();
    p.setFont(f);
    p.drawText(QRectF(r.left(), abajo - m.height(), r.width() + 28, m.height()),
               Qt::AlignLeft | Qt::AlignVCenter,
               m.elidedText(TextosTarjetaQr::escaneosGrupo(_codigos), Qt::ElideRight, r.width() + 28));
    // The same bottom-up stacking as in the code tile, without a records pill: the state sits 6 px
    // above the scans.
    abajo -= m.height() + 6;
    if (const auto e = TextosTarjetaQr::estadoGrupo(_codigos))
        pintarPildora(p, *e, QPointF(r.left(), abajo), nullptr);
}

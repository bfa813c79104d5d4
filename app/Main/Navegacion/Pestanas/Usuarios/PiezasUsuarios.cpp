/*
 * Draws the widgets of a user list by hand with QPainter: avatars, badges, square buttons, section
 * headers, cards, rows and a spinner. Events and animations only change some state and ask for a
 * repaint, and paintEvent works the picture out again from that state. A row owns its avatar,
 * badge and menu button as child widgets but paints the name and company itself, so its layout and
 * its painting have to agree on the same measures. Photos go through the shared CacheMedios,
 * filled asynchronously and read again at paint time. The animated pieces ask Movimiento whether
 * animations are disabled and then jump to the end value or stay still. What the user chooses in a
 * row leaves it as a signal.
 */
#include "PiezasUsuarios.h"

#include "ReglasUsuarios.h"
#include "TokensUsuarios.h"

#include "Kit/Dialogos/MenuEditor.h"
#include "Plataforma/Fuentes/Fuentes.h"
#include "Plataforma/Medios/CacheMedios.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/IndicadorCircular.h"
#include "Plataforma/Toolkit/Movimiento.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <cmath>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace PiezasUsuariosInterno {

namespace T = TokensUsuarios;

constexpr IconoMaterial masVert{0xe5d4};
constexpr IconoMaterial lapiz{0xe3c9};
constexpr IconoMaterial cambiarCuenta{0xe8d3};
constexpr IconoMaterial papelera{0xe872};
constexpr IconoMaterial verificado{0xe8e8};

// Used both to measure and to paint, so a text measured with one size and weight has to be painted
// with the same pair or the room reserved for it no longer fits.
QFont fuente(double px, QFont::Weight peso = QFont::Normal)
{
    return Fuentes::fuente(QString::fromUtf16(Fuentes::familiaRoboto), px, peso);
}

// The factor multiplies the alpha the colour already has instead of replacing it: a half
// transparent colour with 0.3 ends at about 0.15. fromRgba is needed because building a QColor
// straight from a QRgb ignores its alpha byte.
QColor color(QRgb c, double alfa = 1.0)
{
    QColor r = QColor::fromRgba(c);
    r.setAlphaF(static_cast<float>(r.alphaF() * alfa));
    return r;
}

// El botón de tres puntos de una fila.
class BotonMas final : public QAbstractButton
{
public:
    explicit BotonMas(QWidget* padre) : QAbstractButton(padre)
    {
        setFixedSize(36, 36);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(u"Más opciones"_s);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Hover is asked of Qt at paint time rather than kept in a field, which is why entering
        // and leaving only have to request a repaint.
        if (underMouse()) {
            p.setPen(Qt::NoPen);
            p.setBrush(color(T::filaEncima));
            p.drawEllipse(QRectF(rect()));
        }
        masVert.pintar(p, QRectF(rect()), 22, color(T::subtitulo));
    }
    void enterEvent(QEnterEvent* e) override
    {
        QAbstractButton::enterEvent(e);
        update();
    }
    void leaveEvent(QEvent* e) override
    {
        QAbstractButton::leaveEvent(e);
        update();
    }
};

} // namespace PiezasUsuariosInterno

namespace PiezasUsuarios {

namespace T = TokensUsuarios;
using PiezasUsuariosInterno::BotonMas;
using PiezasUsuariosInterno::cambiarCuenta;
using PiezasUsuariosInterno::color;
using PiezasUsuariosInterno::fuente;
using PiezasUsuariosInterno::lapiz;
using PiezasUsuariosInterno::papelera;
using PiezasUsuariosInterno::verificado;

// --- UsuarioAvatar ---

UsuarioAvatar::UsuarioAvatar(QString url, QString inicial, bool esAdmin, QWidget* padre)
    : QWidget(padre), _url(std::move(url)), _inicial(std::move(inicial)), _esAdmin(esAdmin)
{
    setFixedSize(lado, lado);
    // The returned task is dropped on purpose of not waiting: a QCoro task starts at once and goes
    // on by itself, so the constructor returns while the photo is still loading and the initial is
    // painted meanwhile.
    _cargar();
}

// Asks the cache on each call instead of remembering a result, so the answer can change from false
// to true once the load ends. An image that is present but null counts as no photo, the same test
// paintEvent makes.
bool UsuarioAvatar::conFoto() const
{
    if (_url.isEmpty())
        return false;
    const auto img = CacheMedios::instancia().imagen(_url);
    return img && !img->isNull();
}

QCoro::Task<> UsuarioAvatar::_cargar()
{
    // The avatar may be destroyed while the download is awaited. The QPointer then turns null, and
    // it must be checked after co_await before touching any member.
    QPointer<UsuarioAvatar> yo(this);
    const QString url = _url;
    // Only addresses that start with "http" are requested, and one already in the cache needs no
    // load because the first paint will find it.
    if (!url.startsWith(u"http"_s) || CacheMedios::instancia().imagen(url))
        co_return;
    const bool cargada = co_await CacheMedios::instancia().cargarImagen(url);
    // Nothing is stored here: the repaint is enough, since paintEvent takes the image from the
    // cache. After a failed load the initial simply stays.
    if (yo && cargada)
        yo->update();
}

void UsuarioAvatar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by half of the 2 px pen, so the whole stroke falls inside the widget and is not cut at
    // the edges.
    const QRectF caja = QRectF(rect()).adjusted(1, 1, -1, -1);
    p.setPen(QPen(_esAdmin ? color(T::acento, 0.3) : color(T::bordeAvatarNeutro), 2));
    p.setBrush(color(_esAdmin ? T::acentoSuave : T::avatarNeutro));
    p.drawEllipse(caja);
    const auto img = _url.isEmpty() ? std::nullopt : CacheMedios::instancia().imagen(_url);
    if (img && !img->isNull()) {
        QPainterPath circulo;
        // One more pixel inwards leaves the photo inside the border: 42 px of widget, 40 for the
        // circle, 38 for the photo.
        const QRectF dentro = caja.adjusted(1, 1, -1, -1);
        circulo.addEllipse(dentro);
        p.setClipPath(circulo);
        // Expanding covers the circle without distorting the photo, and the clip removes the
        // excess. A 100 × 50 image becomes 76 × 38, centred, so 19 px are lost on each side.
        const QSize escalada = img->size().scaled(dentro.size().toSize(), Qt::KeepAspectRatioByExpanding);
        const QRectF destino(dentro.center() - QPointF(escalada.width() / 2.0, escalada.height() / 2.0),
                             escalada);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(destino, *img);
        // Returning here keeps the initial from being written over the photo.
        return;
    }
    p.setPen(color(_esAdmin ? T::acento : T::inicialNeutra));
    p.setFont(fuente(18, QFont::Bold));
    p.drawText(caja, Qt::AlignCenter, _inicial);
}

// --- AdminBadge ---

AdminBadge::AdminBadge(QWidget* padre) : QWidget(padre)
{
    setFixedSize(sizeHint());
}

QSize AdminBadge::sizeHint() const
{
    const QFontMetrics m(fuente(10, QFont::Bold));
    // The text width plus 7 px on each side. The font must be the one paintEvent uses.
    return QSize(m.horizontalAdvance(u"Admin"_s) + 14, 18);
}

void AdminBadge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF caja = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(color(T::bordeAdminBadge), 1));
    p.setBrush(color(T::acento));
    p.drawRoundedRect(caja, caja.height() / 2, caja.height() / 2);
    p.setPen(color(T::acentoSuave));
    p.setFont(fuente(10, QFont::Bold));
    p.drawText(caja, Qt::AlignCenter, u"Admin"_s);
}

// --- BotonAccion ---

BotonAccion::BotonAccion(IconoMaterial icono, const QString& descripcion, QWidget* padre)
    : QAbstractButton(padre), _icono(icono)
{
    setFixedSize(lado, lado);
    setToolTip(descripcion);
    setAccessibleName(descripcion);
    setCursor(Qt::PointingHandCursor);
}

void BotonAccion::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel of inset centres the 1 px pen on the pixel grid, so the border comes out sharp
    // and complete.
    const QRectF caja = QRectF(0, 0, lado, lado).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(color(T::bordeBoton), 1));
    p.setBrush(color(_encima ? T::fondoBotonEncima : T::fondoBoton));
    p.drawRoundedRect(caja, 10, 10);
    _icono.pintar(p, caja, 20, color(T::iconoBoton));
}

void BotonAccion::enterEvent(QEnterEvent* evento)
{
    QAbstractButton::enterEvent(evento);
    _encima = true;
    update();
}

void BotonAccion::leaveEvent(QEvent* evento)
{
    QAbstractButton::leaveEvent(evento);
    _encima = false;
    update();
}

// --- BotonSolicitudes ---

//   ┌────────────┐●   la insignia sobre la esquina, 4 px por fuera; el botón reserva ese margen
//   │     ✓      │
//   └────────────┘
BotonSolicitudes::BotonSolicitudes(QWidget* padre)
    : BotonAccion(verificado, u"Solicitudes pendientes"_s, padre),
      _aparicion(new Animacion(std::chrono::milliseconds(200), this)),
      _apertura(new Animacion(std::chrono::milliseconds(200), this))
{
    // El margen de la insignia: el botón mide 44 y su insignia sale por arriba y por la derecha.
    setFixedSize(lado + 18, lado + 10);
    // Appearing uses a curve that overshoots its end, so the badge briefly grows past its size and
    // settles; disappearing uses another one.
    _aparicion->setCurva(Curva::salidaAtras());
    _aparicion->setCurvaInversa(Curva::salida());
    _apertura->setCurva(Curva::salidaCubica());
    connect(_aparicion, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    connect(_apertura, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
}

QSize BotonSolicitudes::sizeHint() const
{
    return QSize(lado + 18, lado + 10);
}

// The appearance animation runs only when the count crosses between 0 and 1 or more. Going from 3
// to 5 just repaints the number, and going from 5 to 0 plays it backwards.
void BotonSolicitudes::setPendientes(int pendientes)
{
    const bool antes = _pendientes >= 1;
    _pendientes = pendientes;
    const bool ahora = _pendientes >= 1;
    if (antes != ahora) {
        if (Movimiento::instancia().animacionesDesactivadas())
            _aparicion->setValor(ahora ? 1 : 0);
        else if (ahora)
            _aparicion->adelante();
        else
            _aparicion->atras();
    }
    update();
}

double BotonSolicitudes::visibilidadInsignia() const
{
    // Values above 1 are let through because the entry curve overshoots and rectInsignia uses this
    // as a scale. The opacity in paintEvent is limited to 1 separately.
    return std::clamp(_aparicion->valorCurvado(), 0.0, 1.5);
}

QRectF BotonSolicitudes::rectInsignia() const
{
    const double v = visibilidadInsignia();
    if (v <= 0.0)
        return {};
    // 0 is the resting dot and 1 the open pill; height and width are interpolated between both, so
    // the height goes from 12 to 22.
    const double abierta = _apertura->valorCurvado();
    const double alto = 12 + (22 - 12) * abierta;
    const double ancho = 12 + (ReglasUsuarios::anchoInsignia(_pendientes) - 12) * abierta;
    // Centro sobre la esquina de arriba a la derecha del cuadrado, 4 px por fuera.
    const QPointF centro(lado + 4 - ancho / 2 + 6, 10 - 4 + alto / 2 - 6);
    // The scale is applied around the centre, after placing it, so the badge appears from its
    // middle and not from a corner.
    const QSizeF tam(ancho * v, alto * v);
    return QRectF(centro - QPointF(tam.width() / 2, tam.height() / 2), tam);
}

void BotonSolicitudes::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.save();
    // The square is drawn 10 px lower, leaving the strip above for the badge. The restore further
    // down is needed because rectInsignia already gives widget coordinates.
    p.translate(0, 10);
    const QRectF caja = QRectF(0, 0, lado, lado).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(color(T::bordeBoton), 1));
    p.setBrush(color(encima() ? T::fondoBotonEncima : T::fondoBoton));
    p.drawRoundedRect(caja, 10, 10);
    verificado.pintar(p, caja, 20, color(T::iconoBoton));
    p.restore();
    const QRectF r = rectInsignia();
    if (r.isEmpty())
        return;
    p.setOpacity(std::clamp(visibilidadInsignia(), 0.0, 1.0));
    p.setPen(QPen(color(T::insigniaBorde), 1.5));
    p.setBrush(color(T::acento));
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    // The number waits until the opening is past its halfway point, when the pill has room for it.
    // This looks at the raw progress, not the curved value.
    if (_apertura->valor() > 0.5) {
        p.setPen(color(T::textoInsignia));
        p.setFont(fuente(9, QFont::Bold));
        p.drawText(r, Qt::AlignCenter, ReglasUsuarios::textoInsignia(_pendientes));
    }
}

void BotonSolicitudes::enterEvent(QEnterEvent* evento)
{
    // The base class keeps the hover flag that paintEvent reads through encima(), so it has to be
    // called besides opening the badge.
    BotonAccion::enterEvent(evento);
    if (Movimiento::instancia().animacionesDesactivadas())
        _apertura->setValor(1);
    else
        _apertura->adelante();
}

void BotonSolicitudes::leaveEvent(QEvent* evento)
{
    BotonAccion::leaveEvent(evento);
    if (Movimiento::instancia().animacionesDesactivadas())
        _apertura->setValor(0);
    else
        _apertura->atras();
}

// --- CabeceraSeccion ---

CabeceraSeccion::CabeceraSeccion(QString titulo, int cuenta, QWidget* padre)
    : QWidget(padre), _titulo(std::move(titulo)), _cuenta(cuenta)
{
    // The title is painted, not held in a label, so assistive technology only learns it from this
    // name.
    setAccessibleName(_titulo);
    setFixedHeight(sizeHint().height());
}

QSize CabeceraSeccion::sizeHint() const
{
    return QSize(200, 34);
}

void CabeceraSeccion::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double medio = height() / 2.0;
    p.setPen(Qt::NoPen);
    p.setBrush(color(T::acento));
    p.drawRoundedRect(QRectF(4, medio - 9, 4, 18), 2, 2);
    const QFont f = fuente(15, QFont::Bold);
    p.setFont(f);
    p.setPen(color(T::titulo));
    const int anchoTitulo = QFontMetrics(f).horizontalAdvance(_titulo);
    p.drawText(QRectF(16, 0, anchoTitulo + 2, height()), Qt::AlignVCenter | Qt::AlignLeft, _titulo);
    const QFont fc = fuente(12, QFont::Bold);
    const QString cuenta = QString::number(_cuenta);
    // A minimum of 24 keeps the pill wider than its height of 20 for short counts: a 7 px digit
    // would give 21 and gets 24, while 20 px of text gives 34.
    const double ancho = std::max(24, QFontMetrics(fc).horizontalAdvance(cuenta) + 14);
    const QRectF pildora(16 + anchoTitulo + 10, medio - 10, ancho, 20);
    p.setBrush(color(T::acentoSuave));
    p.drawRoundedRect(pildora, 10, 10);
    p.setFont(fc);
    p.setPen(color(T::acento));
    p.drawText(pildora, Qt::AlignCenter, cuenta);
}

// --- TarjetaGrupo ---

TarjetaGrupo::TarjetaGrupo(bool admins, QWidget* padre) : QWidget(padre), _admins(admins)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void TarjetaGrupo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The uneven margins leave room for the shadow, which is the same shape moved 3 px down: the
    // card ends 6 px above the bottom and its shadow 3 px above it.
    const QRectF caja = QRectF(rect()).adjusted(4, 2, -4, -6);
    p.setPen(Qt::NoPen);
    p.setBrush(_admins ? color(T::acento, 0.08) : color(T::sombraTarjeta));
    // The shadow goes first so that the card covers it and only its lower rim shows.
    p.drawRoundedRect(caja.translated(0, 3), 16, 16);
    p.setPen(QPen(_admins ? color(T::acento, 0.15) : color(T::bordeTarjeta), 1));
    p.setBrush(color(T::tarjeta));
    p.drawRoundedRect(caja, 16, 16);
}

// --- FilaUsuario ---

//   ┌──────────────────────────────────────────────────────┐
//   │ (A)  Nombre…  [Admin]                            ⋮  │  68 de alto; 16 de relleno
//   │      Empresa…                                        │
//   └──────────────────────────────────────────────────────┘
FilaUsuario::FilaUsuario(json fila, QString empresa, bool ultima, bool conPersonificar, QWidget* padre)
    : QWidget(padre), _fila(std::move(fila)), _empresa(std::move(empresa)), _ultima(ultima),
      _conPersonificar(conPersonificar)
{
    setFixedHeight(alto);
    setCursor(Qt::PointingHandCursor);
    const bool admin = ReglasUsuarios::texto(_fila, "rol") == u"admin"_s;
    // nombre() reads _fila, which the initializer list has already filled; the fila parameter has
    // been moved from and must not be used in this body.
    _avatar = new UsuarioAvatar(ReglasUsuarios::texto(_fila, "imagen"), ReglasUsuarios::inicial(nombre()),
                                admin, this);
    // Without the admin role _insignia stays null, and both resizeEvent and paintEvent check it
    // before reserving room.
    if (admin)
        _insignia = new AdminBadge(this);
    _menu = new BotonMas(this);
    connect(_menu, &QAbstractButton::clicked, this, &FilaUsuario::abrirMenu);
    setAccessibleName(nombre());
}

QString FilaUsuario::nombre() const
{
    return ReglasUsuarios::texto(_fila, "nombre");
}

QSize FilaUsuario::sizeHint() const
{
    return QSize(400, alto);
}

void FilaUsuario::abrirMenu()
{
    auto* menu = new QMenu(this);
    menu->setObjectName(u"menuUsuario"_s);
    // A new menu is built each time it opens and deletes itself on closing, so menus do not pile
    // up as children of the row.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    aplicarTemaMenuEditor(menu);
    menu->addAction(itemMenuEditor(QString(u"editar"_s), lapiz, u"Editar"_s, false, menu));
    if (_conPersonificar) {
        menu->addSeparator();
        menu->addAction(
            itemMenuEditor(QString(u"personificar"_s), cambiarCuenta, u"Personificación"_s, false, menu));
    }
    menu->addSeparator();
    menu->addAction(itemMenuEditor(QString(u"eliminar"_s), papelera, u"Eliminar"_s, true, menu));
    // The strings compared here must match the ones given to the items above; a value that matches
    // none emits nothing.
    connect(menu, &QMenu::triggered, this, [this](QAction* a) {
        const QString valor = a->data().toString();
        if (valor == u"editar"_s)
            emit editar();
        else if (valor == u"personificar"_s)
            emit personificar();
        else if (valor == u"eliminar"_s)
            emit eliminar();
    });
    // popup returns at once, unlike exec, so the choice arrives later through the triggered
    // connection. The point is the lower left corner of the three dots button in screen
    // coordinates.
    menu->popup(_menu->mapToGlobal(QPoint(0, _menu->height())));
}

void FilaUsuario::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    _avatar->move(16, (alto - UsuarioAvatar::lado) / 2);
    _menu->move(width() - _menu->width() - 10, (alto - _menu->height()) / 2);
    if (_insignia) {
        const int izquierda = 16 + UsuarioAvatar::lado + 14;
        // The widest the name may be while leaving 8 px before the badge and 8 px between the
        // badge and the menu button. With a row of 400 the button sits at 354; a 44 px badge
        // leaves 354 - 8 - 72 - 44 - 8 = 222.
        const int maximo = _menu->x() - 8 - izquierda - _insignia->width() - 8;
        const int anchoNombre =
            std::min(QFontMetrics(fuente(15, QFont::Bold)).horizontalAdvance(nombre()), std::max(0, maximo));
        _insignia->move(izquierda + anchoNombre + 8, 14);
    }
}

void FilaUsuario::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (_encima)
        p.fillRect(rect(), color(T::filaEncima));
    // These measures repeat those of resizeEvent and have to change together with them, or the
    // name would run under the badge or leave a gap before it.
    const int izquierda = 16 + UsuarioAvatar::lado + 14;
    const int derecha = _menu->x() - 8;
    const int reservaInsignia = _insignia ? _insignia->width() + 8 : 0;
    const QFont fn = fuente(15, QFont::Bold);
    p.setFont(fn);
    p.setPen(color(T::titulo));
    const QFontMetrics mn(fn);
    // The room is the same limit resizeEvent computes for the badge, 222 in a row of 400 with a 44
    // px badge, so a cut name ends 8 px before it.
    const QString nombreCortado =
        mn.elidedText(nombre(), Qt::ElideRight, std::max(0, derecha - izquierda - reservaInsignia));
    p.drawText(QRect(izquierda, 12, derecha - izquierda, 22), Qt::AlignLeft | Qt::AlignVCenter,
               nombreCortado);
    const QFont fe = fuente(13);
    p.setFont(fe);
    p.setPen(color(T::subtitulo));
    // The company sits below the badge, so it can use the full width up to the menu button.
    p.drawText(QRect(izquierda, 36, derecha - izquierda, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(fe).elidedText(_empresa, Qt::ElideRight, std::max(0, derecha - izquierda)));
    // The divider starts where the text starts and ends 16 px before the right edge; the last row
    // of a group goes without it.
    if (!_ultima)
        p.fillRect(QRect(izquierda, height() - 1, width() - izquierda - 16, 1), color(T::lineaFila));
}

void FilaUsuario::enterEvent(QEnterEvent* evento)
{
    QWidget::enterEvent(evento);
    _encima = true;
    update();
}

void FilaUsuario::leaveEvent(QEvent* evento)
{
    QWidget::leaveEvent(evento);
    _encima = false;
    update();
}

void FilaUsuario::mouseReleaseEvent(QMouseEvent* evento)
{
    // Releasing outside the row cancels the click. The three dots button handles its own left
    // clicks, so opening the menu does not also emit editar.
    if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()))
        emit editar();
}

// --- Cargando ---

Cargando::Cargando(int lado, QWidget* padre)
    : QWidget(padre),
      _giro(new Animacion(std::chrono::milliseconds(static_cast<int>(IndicadorCircular::periodoMs)), this))
{
    setFixedSize(lado, lado);
    // Progress has to be linear because it stands for elapsed time; the indicator receives
    // milliseconds, not an eased value.
    _giro->setCurva(Curva::lineal());
    connect(_giro, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
}

void Cargando::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF caja = QRectF(rect()).adjusted(4, 4, -4, -4);
    if (Movimiento::instancia().animacionesDesactivadas())
        IndicadorCircular::pintarQuieto(p, caja, 3.5, color(T::acento));
    else
        IndicadorCircular::pintar(p, caja, 3.5, color(T::acento),
                                  _giro->valor() * IndicadorCircular::periodoMs);
}

// The rotation runs only between showing and hiding, so a hidden indicator does not keep asking
// for repaints. With animations disabled it is not started, and paintEvent draws the still
// version.
void Cargando::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    if (!Movimiento::instancia().animacionesDesactivadas())
        _giro->repetir(false);
}

void Cargando::hideEvent(QHideEvent* evento)
{
    QWidget::hideEvent(evento);
    _giro->detener();
}

} // namespace PiezasUsuarios

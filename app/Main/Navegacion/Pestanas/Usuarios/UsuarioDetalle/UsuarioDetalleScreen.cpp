/*
 * Builds and runs the page of one user: an info card with the editable fields, beside or above a
 * panel of section switches, folders or forms, depending on the window width. cargarTodo reads
 * everything through the repository, _aplicar copies it into the members and _reconstruir builds
 * the panel again from those members, so state has to change before the rebuild. Switches save
 * themselves one column at a time, while name, e-mail, role, company and token wait for
 * actualizarUsuario. After a wait, the coroutines check a QPointer to the page before touching it.
 */
#include "UsuarioDetalleScreen.h"

#include "PiezasUsuarioDetalle.h"
#include "RegistroAccesosDialog.h"
#include "TokensUsuarioDetalle.h"

#include "Main/Notificaciones/PiezasPreferenciasAvisos.h"

#include "Kit/Efectos/FundidoCruzado.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Plataforma/Fuentes/Fuentes.h"
#include "Plataforma/Medios/CacheMedios.h"
#include "Plataforma/Sistema/DialogoArchivos.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Curva.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Plataforma/Ventana/GestorVentana.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

Q_LOGGING_CATEGORY(lcUsuarioDetalle, "UsuarioDetalle")

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace UsuarioDetalleInterno {

using PiezasUsuarioDetalle::AvatarInicial;
using PiezasUsuarioDetalle::EntradaEscalonada;
using PiezasUsuarioDetalle::SkeletonBox;
using PiezasUsuarioDetalle::VersionBadge;

namespace T = TokensUsuarioDetalle;

// One picker shared by all the pages of the process, kept in a function-local static so it is
// built on first use. While it is empty, cambiarImagenUsuario opens the system file dialog; once
// fijarSelectorImagen has set it, its result is taken as the chosen path.
UsuarioDetalleScreen::SelectorImagen& selector()
{
    static UsuarioDetalleScreen::SelectorImagen s;
    return s;
}

QString texto(const json& fila, const char* columna)
{
    return UsuarioDetalleRepositorio::texto(fila, columna);
}

QFont fuente(double px, QFont::Weight peso = QFont::Normal)
{
    return Fuentes::fuente(QString::fromUtf16(Fuentes::familiaRoboto), px, peso);
}

// Word wrap is on for every label made here, so long titles and subtitles grow downwards instead
// of widening the card. A caller that needs a single line has to turn it off afterwards, as
// campoTexto does.
QLabel* etiqueta(const QString& texto, double px, QFont::Weight peso, QRgb color, QWidget* padre = nullptr)
{
    auto* l = new QLabel(texto, padre);
    l->setFont(fuente(px, peso));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, QColor::fromRgba(color));
    l->setPalette(pal);
    l->setWordWrap(true);
    return l;
}

// Fondo redondeado con borde y sombra corta; sin radio, un fondo liso.
class CajaFicha final : public QWidget
{
public:
    CajaFicha(QRgb fondo, double radio, std::optional<QRgb> borde, QWidget* padre = nullptr)
        : QWidget(padre), _fondo(fondo), _radio(radio), _borde(borde)
    {}
    void setBorde(std::optional<QRgb> borde)
    {
        _borde = borde;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset centres the 1 px border on whole pixels and keeps it inside the
        // widget; with the full rectangle, half of the stroke would fall outside and be cut.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        // Without a radius the box is filled edge to edge and the method ends here, so a border
        // passed together with radius 0 is not drawn. The page background and the divider between
        // columns use this form.
        if (_radio <= 0) {
            p.fillRect(rect(), QColor::fromRgba(_fondo));
            return;
        }
        p.setPen(_borde ? QPen(QColor::fromRgba(*_borde), 1) : QPen(Qt::NoPen));
        p.setBrush(QColor::fromRgba(_fondo));
        p.drawRoundedRect(r, _radio, _radio);
    }

private:
    QRgb _fondo;
    double _radio;
    std::optional<QRgb> _borde;
};

// La banda roja de la cabecera de la tarjeta (redondeada arriba en la forma enmarcada).
class Banda final : public QWidget
{
public:
    Banda(bool redondeada, QWidget* padre) : QWidget(padre), _redondeada(redondeada) { setFixedHeight(70); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(rect().topLeft(), rect().bottomRight());
        g.setColorAt(0, QColor::fromRgba(T::rojoOscuro));
        g.setColorAt(1, QColor::fromRgba(T::rojo));
        QPainterPath camino;
        const QRectF r(rect());
        if (_redondeada) {
            camino.addRoundedRect(r.adjusted(0, 0, 0, 16), 16, 16);
            p.setClipRect(r);
        } else
            camino.addRect(r);
        p.fillPath(camino, g);
    }

private:
    bool _redondeada;
};

// El avatar de 72 con su aro blanco: la foto recortada, o la inicial; el velo mientras sube otra y la
// cámara roja abajo a la derecha. Pulsarlo cambia la foto.
// Lo que va encima de la foto o de la inicial: el velo oscuro mientras sube una foto y la cámara roja.
class EncimaAvatar final : public QWidget
{
public:
    EncimaAvatar(int lado, QWidget* padre) : QWidget(padre), _lado(lado)
    {
        // This widget covers the whole avatar, so without this attribute it would take the clicks
        // meant for the AvatarDetalle underneath and the photo could not be changed.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    bool subiendo = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (subiendo) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgba(T::velo));
            p.drawEllipse(QRectF(3, 3, _lado, _lado));
        }
        // In the 78 px avatar this is a circle from 54 to 76 on both axes. The 2 px left over hold
        // the outer half of the white outline, which is 1 px wide beyond the circle.
        const QRectF camara(width() - 24, height() - 24, 22, 22);
        p.setPen(QPen(QColor::fromRgba(T::blanco), 2));
        p.setBrush(QColor::fromRgba(T::rojo));
        p.drawEllipse(camara);
        IconoMaterial(0xe412).pintar(p, camara.adjusted(4, 4, -4, -4), 12, QColor::fromRgba(T::blanco));
    }

private:
    int _lado;
};

class AvatarDetalle final : public QWidget
{
public:
    static constexpr int lado = 72;
    AvatarDetalle(QString inicial, std::function<void()> alPulsar, QWidget* padre)
        : QWidget(padre), _alPulsar(std::move(alPulsar)),
          _inicial(new AvatarInicial(std::move(inicial), this))
    {
        setObjectName(u"avatarDetalle"_s);
        // The 3 px added on each side leave room for the white ring: its pen is 3 wide and centred
        // on the edge of the 72 px circle, so 1.5 px of it lie outside that circle.
        setFixedSize(lado + 6, lado + 6);
        setCursor(Qt::PointingHandCursor);
        _inicial->setGeometry(3, 3, lado, lado);
        _inicial->setAttribute(Qt::WA_TransparentForMouseEvents);
        QPainterPath circulo;
        circulo.addEllipse(QRectF(0, 0, lado, lado));
        // The initial is a square child painted over its parent, so its corners would hide parts
        // of the ring. The circular mask cuts it down to the same 72 px disc that the parent
        // paints.
        _inicial->setMask(QRegion(circulo.toFillPolygon().toPolygon()));
        _encima = new EncimaAvatar(lado, this);
        _encima->setGeometry(rect());
        _encima->raise();
    }
    void setUrl(std::optional<QString> url)
    {
        _url = url.value_or(QString());
        // The photo is painted by this widget and the initial is a child, which Qt draws on top of
        // its parent. The initial therefore has to be hidden for the photo to be seen, and it
        // stays visible until the image is in the cache.
        _inicial->setVisible(!conFoto());
        update();
        _cargar();
    }
    void setSubiendo(bool subiendo)
    {
        _encima->subiendo = subiendo;
        _encima->update();
    }
    bool conFoto() const
    {
        if (_url.isEmpty())
            return false;
        const auto img = CacheMedios::instancia().imagen(_url);
        return img && !img->isNull();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF caja(3, 3, lado, lado);
        p.setPen(QPen(QColor::fromRgba(T::blanco), 3));
        p.setBrush(QColor::fromRgba(T::rojoSuave));
        p.drawEllipse(caja);
        if (const auto img = _url.isEmpty() ? std::nullopt : CacheMedios::instancia().imagen(_url);
            img && !img->isNull()) {
            p.save();
            QPainterPath c;
            c.addEllipse(caja);
            p.setClipPath(c);
            // The photo is scaled until it covers the circle and its excess is clipped. A 200x100
            // image becomes 144x72; as the centre is at (39, 39), it is drawn from (-33, 3) and
            // only the middle 72 px remain visible.
            const QSize escalada = img->size().scaled(caja.size().toSize(), Qt::KeepAspectRatioByExpanding);
            p.drawImage(
                QRectF(caja.center() - QPointF(escalada.width() / 2.0, escalada.height() / 2.0), escalada),
                *img);
            p.restore();
        }
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // The release only counts with the left button and inside the avatar, so pressing it and
        // dragging off cancels the click, as in a normal button.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && _alPulsar)
            _alPulsar();
    }

private:
    QCoro::Task<> _cargar()
    {
        QPointer<AvatarDetalle> yo(this);
        const QString url = _url;
        // An address that does not start with "http" is not requested, nor is one the cache
        // already holds. A cached null image also stops here, and since conFoto gives false for
        // it, the initial stays in view.
        if (!url.startsWith(u"http"_s) || CacheMedios::instancia().imagen(url))
            co_return;
        const bool bien = co_await CacheMedios::instancia().cargarImagen(url);
        // setUrl may have run again during the wait. If A was requested and the avatar now has B,
        // the answer for A is ignored: B has its own load, and A must not decide whether the
        // initial is shown.
        if (yo && bien && yo->_url == url) {
            yo->_inicial->setVisible(!yo->conFoto());
            yo->update();
        }
    }

    std::function<void()> _alPulsar;
    AvatarInicial* _inicial;
    EncimaAvatar* _encima = nullptr;
    QString _url;
};

// Un chip de rol: rojo suave con borde e icono rojos y la etiqueta en negrita si está elegido; gris si no.
class ChipRol final : public QPushButton
{
public:
    ChipRol(IconoMaterial icono, const QString& texto, QWidget* padre)
        : QPushButton(texto, padre), _icono(icono), _anim(new Animacion(std::chrono::milliseconds(200), this))
    {
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(42);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(_anim, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    }
    void setElegido(bool elegido)
    {
        // Selecting the same chip again must not restart the animation. _ponerRol calls this on
        // every chip, and those whose state does not change leave here.
        if (elegido == _elegido)
            return;
        _elegido = elegido;
        _anim->animarHasta(elegido ? 1 : 0);
    }
    bool elegido() const { return _elegido; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The clamp keeps the mix between the two colours within its ends even if the curve goes
        // past 0 or 1. Background, border and ink share this t, so they change together, while the
        // bold weight switches at once with _elegido.
        const double t = std::clamp(_anim->valorCurvado(), 0.0, 1.0);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Tokens::mezclar(T::bordeCampo, T::rojo, t), 1.2));
        p.setBrush(Tokens::mezclar(T::fondoCampo, T::rojoSuave, t));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.6, 0.6, -0.6, -0.6), 10, 10);
        const QColor tinta = Tokens::mezclar(T::subtitulo, T::rojo, t);
        const QFont f = fuente(13, _elegido ? QFont::Bold : QFont::Normal);
        // The 24 px are the 18 px icon plus a 6 px gap, and icon and text are centred as one
        // block. With a 200 px chip and a 60 px text the block is 84 wide, the icon starts at 58
        // and the text at 82.
        const int ancho = QFontMetrics(f).horizontalAdvance(text()) + 24;
        const double x = (width() - ancho) / 2.0;
        _icono.pintar(p, QRectF(x, (height() - 18) / 2.0, 18, 18), 18, tinta);
        p.setPen(tinta);
        p.setFont(f);
        p.drawText(QRectF(x + 24, 0, ancho, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    }

private:
    IconoMaterial _icono;
    Animacion* _anim;
    bool _elegido = false;
};

// Un icono en su baldosa redondeada, con el color de encendido o el gris.
class Baldosa final : public QWidget
{
public:
    Baldosa(IconoMaterial icono, int lado, QRgb fondoOn, QRgb iconoOn, QWidget* padre)
        : QWidget(padre), _icono(icono), _fondoOn(fondoOn), _iconoOn(iconoOn)
    {
        setFixedSize(lado, lado);
    }
    void setEncendida(bool on)
    {
        _on = on;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(_on ? _fondoOn : T::fondoApagado));
        // Radius and icon follow the side of the tile, so the same class serves both sizes: 42 px
        // gives a radius of 11.76 and an icon of 21.84, and 32 px gives 8.96 and 16.64.
        p.drawRoundedRect(QRectF(rect()), width() * 0.28, width() * 0.28);
        const double l = width() * 0.52;
        _icono.pintar(p, QRectF((width() - l) / 2, (height() - l) / 2, l, l), l,
                      QColor::fromRgba(_on ? _iconoOn : T::grisApagado));
    }

private:
    IconoMaterial _icono;
    QRgb _fondoOn;
    QRgb _iconoOn;
    bool _on = false;
};

// Una tarjeta de sección: baldosa, título y subtítulo, el interruptor; debajo, mientras está encendida, el
// enlace a su configuración, y la región de su opción de más, que se abre y se cierra en 260 ms.
class TarjetaSeccion final : public QWidget
{
public:
    TarjetaSeccion(const UsuarioDetalleScreen::Seccion& s, bool valor, std::function<void(bool)> alCambiar,
                   QString textoEnlace, std::function<void()> alEnlace, QWidget* expansion, QWidget* padre)
        : QWidget(padre), _alCambiar(std::move(alCambiar)), _expansion(expansion),
          _abrir(new Animacion(std::chrono::milliseconds(260), this))
    {
        setObjectName(u"tarjetaSeccion_"_s + QString::fromLatin1(s.columna));
        auto* capa = new QVBoxLayout(this);
        capa->setContentsMargins(14, 12, 14, 12);
        capa->setSpacing(0);
        auto* fila = new QHBoxLayout;
        fila->setSpacing(12);
        _baldosa = new Baldosa(s.icono, 42, T::rojoSuave, T::rojo, this);
        fila->addWidget(_baldosa, 0, Qt::AlignVCenter);
        auto* textos = new QVBoxLayout;
        textos->setSpacing(2);
        _titulo = etiqueta(s.titulo, 14, QFont::DemiBold, T::titulo, this);
        textos->addWidget(_titulo);
        textos->addWidget(etiqueta(s.subtitulo, 11.5, QFont::Normal, T::subtitulo, this));
        fila->addLayout(textos, 1);
        _interruptor = new InterruptorAvisos(this);
        _interruptor->setObjectName(u"interruptor_"_s + QString::fromLatin1(s.columna));
        _interruptor->setEncendido(valor);
        fila->addWidget(_interruptor, 0, Qt::AlignVCenter);
        capa->addLayout(fila);
        // An empty function means a section without a link: _enlace stays null, and enlace() hands
        // that null on to the caller.
        if (alEnlace) {
            _enlace = new QPushButton(textoEnlace + u"  ›"_s, this);
            _enlace->setObjectName(u"enlace_"_s + QString::fromLatin1(s.columna));
            _enlace->setFlat(true);
            _enlace->setCursor(Qt::PointingHandCursor);
            _enlace->setFont(fuente(12.5, QFont::DemiBold));
            _enlace->setStyleSheet(
                u"QPushButton { color: %1; border: none; text-align: left; padding: 10px 0 0 0; "
                u"border-top: 1px solid %2; }"_s.arg(QColor::fromRgba(T::rojo).name(),
                                                     QColor::fromRgba(T::divisor).name()));
            connect(_enlace, &QPushButton::clicked, this, [alEnlace] { alEnlace(); });
            capa->addSpacing(10);
            capa->addWidget(_enlace);
        }
        if (_expansion) {
            _region = new QWidget(this);
            auto* r = new QVBoxLayout(_region);
            r->setContentsMargins(0, 10, 0, 0);
            r->addWidget(_expansion);
            capa->addWidget(_region);
            _abrir->setCurva(Curva::salidaCubica());
            // The region starts at its final state without moving: setValor jumps to the end,
            // while later changes go through animarHasta. A card rebuilt by _reconstruir would
            // otherwise open its region again each time.
            _abrir->setValor(valor ? 1 : 0);
            connect(_abrir, &Animacion::cambiado, this, [this] { _ponerRegion(); });
            _ponerRegion();
        }
        // Connected after the starting value has been set, so building the card is not taken for a
        // choice by the user and does not write the column.
        connect(_interruptor, &QAbstractButton::toggled, this, [this](bool v) {
            if (_alCambiar)
                _alCambiar(v);
        });
        _ponerAspecto(valor);
    }

    InterruptorAvisos* interruptor() const { return _interruptor; }
    QWidget* enlace() const { return _enlace; }

    void setValor(bool valor)
    {
        _interruptor->setEncendido(valor);
        _ponerAspecto(valor);
        if (_region)
            _abrir->animarHasta(valor ? 1 : 0);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The bottom inset is 2 px instead of 1 because the shadow is the same shape moved down
        // 1.5 px. It ends half a pixel above the lower edge, so it is not cut off.
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -2);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(T::sombraTarjeta));
        p.drawRoundedRect(r.translated(0, 1.5), 14, 14);
        p.setPen(QPen(_on ? Tokens::mezclar(T::rojoSuave, T::rojo, 0.25) : QColor::fromRgba(T::bordeTarjeta),
                      1.2));
        p.setBrush(QColor::fromRgba(T::tarjeta));
        p.drawRoundedRect(r, 14, 14);
    }

private:
    void _ponerAspecto(bool valor)
    {
        _on = valor;
        _baldosa->setEncendida(valor);
        QPalette pal = _titulo->palette();
        pal.setColor(QPalette::WindowText, QColor::fromRgba(valor ? T::titulo : T::grisApagado));
        _titulo->setPalette(pal);
        if (_enlace)
            _enlace->setVisible(valor);
        update();
    }
    void _ponerRegion()
    {
        const double t = std::clamp(_abrir->valorCurvado(), 0.0, 1.0);
        // The height is measured again at each step, so the region follows its content. With 60 px
        // of content and t = 0.5 the limit is 30 px; at t = 0 the region is hidden as well, so
        // that the layout reserves no space for it.
        const int alto = _region->layout()->sizeHint().height();
        _region->setMaximumHeight(static_cast<int>(std::lround(t * alto)));
        _region->setVisible(t > 0);
    }

    std::function<void(bool)> _alCambiar;
    QWidget* _expansion;
    Animacion* _abrir;
    Baldosa* _baldosa = nullptr;
    QLabel* _titulo = nullptr;
    InterruptorAvisos* _interruptor = nullptr;
    // Null when the section has no link. When there is one, _ponerAspecto shows it only while the
    // section is on.
    QPushButton* _enlace = nullptr;
    // Null when the card has no extra option. setValor checks this pointer before animating,
    // because _ponerRegion uses the region and its layout without checking them.
    QWidget* _region = nullptr;
    bool _on = false;
};

// La opción de la conexión en las tarjetas: baldosa verde, título y subtítulo y su interruptor.
class OpcionConexion final : public QWidget
{
public:
    OpcionConexion(bool valor, std::function<void(bool)> alCambiar, QWidget* padre = nullptr) : QWidget(padre)
    {
        auto* fila = new QHBoxLayout(this);
        fila->setContentsMargins(0, 0, 0, 0);
        fila->setSpacing(10);
        _baldosa = new Baldosa(IconoMaterial(0xe1ba), 32, T::fondoConexion, T::verdeConexion, this);
        fila->addWidget(_baldosa, 0, Qt::AlignVCenter);
        auto* textos = new QVBoxLayout;
        textos->setSpacing(1);
        _titulo = etiqueta(u"Ver la conexión en las tarjetas"_s, 12.5, QFont::DemiBold, T::titulo, this);
        textos->addWidget(_titulo);
        textos->addWidget(etiqueta(u"Las instalaciones conectadas al cloud se ven en verde"_s, 11,
                                   QFont::Normal, T::subtitulo, this));
        fila->addLayout(textos, 1);
        _interruptor = new InterruptorAvisos(this);
        _interruptor->setObjectName(u"interruptor_ver_conexion_tarjetas"_s);
        _interruptor->setEncendido(valor);
        fila->addWidget(_interruptor, 0, Qt::AlignVCenter);
        connect(_interruptor, &QAbstractButton::toggled, this, [alCambiar](bool v) { alCambiar(v); });
        setValor(valor);
    }
    InterruptorAvisos* interruptor() const { return _interruptor; }
    void setValor(bool valor)
    {
        _interruptor->setEncendido(valor);
        _baldosa->setEncendida(valor);
        QPalette pal = _titulo->palette();
        pal.setColor(QPalette::WindowText, QColor::fromRgba(valor ? T::titulo : T::grisApagado));
        _titulo->setPalette(pal);
    }

private:
    Baldosa* _baldosa;
    QLabel* _titulo;
    InterruptorAvisos* _interruptor;
};

// Un campo con su etiqueta en versalitas grises sobre la caja blanca con el icono y el texto.
QWidget* campoTexto(QLineEdit* campo, IconoMaterial icono, const QString& etiquetaTexto,
                    QWidget* extra = nullptr)
{
    // Returned without a parent, for the caller to put in a layout. The line edit given to it ends
    // up inside the box through the layouts, so from then on the field lives and dies with the
    // card that holds it.
    auto* w = new QWidget;
    auto* capa = new QVBoxLayout(w);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(6);
    auto* e = etiqueta(etiquetaTexto, 10.5, QFont::DemiBold, T::etiqueta);
    e->setWordWrap(false);
    capa->addWidget(e);
    auto* caja = new CajaFicha(T::tarjeta, 10, T::bordeCampo);
    auto* fila = new QHBoxLayout(caja);
    fila->setContentsMargins(12, 2, 6, 2);
    fila->setSpacing(8);
    auto* ic = new QLabel(QString(QChar(icono.codigo())));
    ic->setFont(icono.fuenteIcono(18));
    QPalette pal = ic->palette();
    pal.setColor(QPalette::WindowText, QColor::fromRgba(T::subtitulo));
    ic->setPalette(pal);
    fila->addWidget(ic);
    campo->setFrame(false);
    campo->setMinimumHeight(38);
    // A field that already carries a fixed-pitch font keeps it. The constructor marks the token
    // font that way before the card is built; without the check, the token would lose its
    // monospaced font here.
    if (!campo->font().fixedPitch())
        campo->setFont(fuente(13.5));
    fila->addWidget(campo, 1);
    if (extra)
        fila->addWidget(extra);
    capa->addWidget(caja);
    return w;
}

} // namespace UsuarioDetalleInterno

const QList<UsuarioDetalleScreen::Seccion>& UsuarioDetalleScreen::secciones()
{
    using namespace UsuarioDetalleInterno;
    // The order of this list is the order of the cards. The last value of each entry is the state
    // used when the user's row lacks the column or it is not a boolean: the first five sections
    // count as on, the other four as off. The connection option is not listed because it is drawn
    // inside the card of ver_tab_enlaces.
    static const QList<Seccion> s{
        {"ver_tab_st", u"Servicio Técnico"_s, u"Partes y formularios de servicio"_s, IconoMaterial(0xe869),
         true},
        {"ver_tab_archivos", u"Archivos"_s, u"Carpetas y documentos compartidos"_s, IconoMaterial(0xe2c7),
         true},
        {"ver_tab_instalaciones", u"Planificación"_s, u"Mapa e información de instalaciones"_s,
         IconoMaterial(0xe7ee), true},
        {"ver_tab_enlaces", u"Mis Instalaciones"_s, u"Acceso a los enlaces personalizados"_s,
         IconoMaterial(0xe157), true},
        {"ver_tab_modbus", u"Escáner Modbus"_s,
         u"Escaneo, mapeado y lectura de dispositivos Modbus (solo escritorio)"_s, IconoMaterial(0xe51e),
         true},
        {"ver_tab_velmora", u"Velmora Intelligence"_s, u"Alarmas propias sobre lecturas del cloud"_s,
         IconoMaterial(0xeaa2), false},
        {"ver_tab_simuladores", u"Simuladores"_s, u"Herramienta de simulación (en preparación)"_s,
         IconoMaterial(0xea4b), false},
        {"ver_tab_qr", u"Códigos QR"_s, u"QR que abren una página web o un archivo"_s, IconoMaterial(0xef6b),
         false},
        {"ver_tab_usuarios", u"Usuarios y Configuración"_s, u"Gestión de usuarios de la aplicación"_s,
         IconoMaterial(0xe7ef), false},
    };
    return s;
}

void UsuarioDetalleScreen::fijarSelectorImagen(SelectorImagen s)
{
    using namespace UsuarioDetalleInterno;
    selector() = std::move(s);
}

UsuarioDetalleScreen::UsuarioDetalleScreen(Entrada entrada, UsuarioDetalleRepositorio* repositorio,
                                           QWidget* padre)
    : QWidget(padre), _entrada(std::move(entrada)), _repositorio(repositorio)
{
    using namespace UsuarioDetalleInterno;
    setObjectName(u"usuarioDetalle"_s);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(T::fondoPagina));
    setPalette(pal);
    _rolSeleccionado = _entrada.rol;
    _esAdminGuardado = _entrada.rol == u"admin"_s;
    // The sections get their defaults before any widget exists, because the cards read their state
    // with valor() when they are built. They also serve as the final state if the load brings no
    // row.
    for (const auto& s : secciones())
        _secciones.insert(QString::fromLatin1(s.columna), s.ausente);
    _secciones.insert(QString::fromLatin1(columnaConexion), false);
    // The saved value starts equal to the shown one. _escribirColumna compares it with the wanted
    // value, so without this a switch could be written when nothing had changed, or skipped when
    // something had.
    for (auto it = _secciones.cbegin(); it != _secciones.cend(); ++it)
        _escrituras[it.key()].guardado = it.value();

    _nombre = new QLineEdit(_entrada.nombre);
    _nombre->setObjectName(u"campoNombre"_s);
    _email = new QLineEdit(_entrada.email);
    _email->setObjectName(u"campoEmail"_s);
    _empresa = new QLineEdit;
    _empresa->setObjectName(u"campoEmpresa"_s);
    _token = new QLineEdit;
    _token->setObjectName(u"campoToken"_s);
    // Un secreto: oculto hasta que se pide verlo, sin copiarlo ni arrastrarlo a ciegas.
    _token->setEchoMode(QLineEdit::Password);
    _token->setPlaceholderText(u"Token del cloud del usuario"_s);
    QFont mono = Fuentes::fuente(u"Roboto Mono"_s, 12.5);
    mono.setFixedPitch(true);
    _token->setFont(mono);

    _vistas = new QStackedLayout(this);
    _vistas->setContentsMargins(0, 0, 0, 0);
    _principal = new QWidget;
    auto* capa = new QVBoxLayout(_principal);
    capa->setContentsMargins(0, 0, 0, 0);
    _vistas->addWidget(_principal);
    // The four line edits have to exist already, since the card places them in its layouts. The
    // card comes before _reconstruir, which moves it into the page, and the load comes last
    // because its answer writes to all of them.
    _tarjetaInfo = _construirTarjetaInfo();
    _reconstruir();
    cargarTodo();
    // Cerrar la ventana espera a que se escriba lo que queda, con la sesión aún abierta.
    if (auto* ventana = GestorVentana::principal())
        ventana->alCerrar(this, [this] { return _guardarAlCerrarVentana(); });
}

QCoro::Task<> UsuarioDetalleScreen::_guardarAlCerrarVentana()
{
    // The result is dropped on purpose at this point: the task given to the window ends in the
    // same way whether everything was written or something failed.
    [[maybe_unused]] const bool bien = co_await guardarPendientes();
}

UsuarioDetalleScreen::~UsuarioDetalleScreen()
{
    // Los campos son de la tarjeta, que es de la página: se van con ella. Lo que quedaba por escribir de
    // cada carpeta (el cambio que aún esperaba su retraso y lo encolado) se manda sin la ficha.
    ++_cargaActual;
    _mandarAlIrse();
}

int UsuarioDetalleScreen::_anchoVentana() const
{
    using namespace UsuarioDetalleInterno;
    // The width that decides the layout is that of the whole window, not of this page, which may
    // share it with other widgets. Without a parent, window() is the page itself.
    return window() ? window()->width() : width();
}

bool UsuarioDetalleScreen::valor(const QString& columna) const
{
    using namespace UsuarioDetalleInterno;
    return _secciones.value(columna);
}

bool& UsuarioDetalleScreen::_campo(const QString& columna)
{
    using namespace UsuarioDetalleInterno;
    // The index operator adds an unknown column with the value false. cambiarSeccion therefore
    // checks that the column exists before reaching this, so a mistyped name does not create a new
    // section.
    return _secciones[columna];
}

QAbstractButton* UsuarioDetalleScreen::chipRol(const QString& rol) const
{
    using namespace UsuarioDetalleInterno;
    return _chipsRol.value(rol);
}

QWidget* UsuarioDetalleScreen::avatar() const
{
    using namespace UsuarioDetalleInterno;
    return _avatar;
}

bool UsuarioDetalleScreen::avatarConFoto() const
{
    using namespace UsuarioDetalleInterno;
    return _avatar && _avatar->conFoto();
}

PiezasUsuarioDetalle::VersionBadge* UsuarioDetalleScreen::versionBadge() const
{
    using namespace UsuarioDetalleInterno;
    return qobject_cast<VersionBadge*>(_versiones);
}

InterruptorAvisos* UsuarioDetalleScreen::interruptor(const QString& columna) const
{
    using namespace UsuarioDetalleInterno;
    // The connection switch has no card of its own: it is looked for by object name inside the
    // card of ver_tab_enlaces. The result is null while the panel of sections is not built, for
    // example with the folders open, and callers have to allow for that.
    if (columna == QLatin1StringView(columnaConexion)) {
        auto* t = _tarjetas.value(u"ver_tab_enlaces"_s).data();
        return t ? t->findChild<InterruptorAvisos*>(u"interruptor_ver_conexion_tarjetas"_s) : nullptr;
    }
    auto* t = _tarjetas.value(columna).data();
    return t ? t->interruptor() : nullptr;
}

QWidget* UsuarioDetalleScreen::enlaceDetalle(const QString& columna) const
{
    using namespace UsuarioDetalleInterno;
    auto* t = _tarjetas.value(columna).data();
    return t ? t->enlace() : nullptr;
}

int UsuarioDetalleScreen::escriturasPendientes() const
{
    using namespace UsuarioDetalleInterno;
    // Counts columns with a write under way, not clicks. Three quick changes of one switch count
    // as 1, because the later ones wait inside the same _escribirColumna loop.
    int n = 0;
    for (const auto& e : _escrituras)
        n += e.enVuelo ? 1 : 0;
    return n;
}

// --- La tarjeta de información ---

QWidget* UsuarioDetalleScreen::_construirTarjetaInfo()
{
    using namespace UsuarioDetalleInterno;
    auto* tarjeta = new QWidget;
    tarjeta->setObjectName(u"tarjetaInfo"_s);
    auto* capa = new QVBoxLayout(tarjeta);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);
    auto* cabecera = new QWidget(tarjeta);
    // The 70 px band plus the half of the avatar that hangs below it: 70 + 36 + 3 = 109. The
    // avatar is 78 tall and starts at 70 - 39 = 31, so it ends exactly at 109.
    cabecera->setFixedHeight(70 + AvatarDetalle::lado / 2 + 3);
    auto* banda = new Banda(false, cabecera);
    banda->setObjectName(u"banda"_s);
    _avatar = new AvatarDetalle(
        UsuarioDetalleRepositorio::inicial(_entrada.nombre), [this] { cambiarImagenUsuario(); }, cabecera);
    capa->addWidget(cabecera);
    // La banda ocupa el ancho; el avatar, centrado, la monta por la mitad.
    struct Colocar final : QObject
    {
        QWidget* c;
        QWidget* b;
        QWidget* a;
        Colocar(QWidget* c, QWidget* b, QWidget* a) : QObject(c), c(c), b(b), a(a)
        {
            // The helper is a child of the header, so both are destroyed together. Nothing is
            // placed until the first resize event, which arrives with the width the layout has
            // given to the header.
            c->installEventFilter(this);
        }
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Resize) {
                b->setGeometry(0, 0, c->width(), 70);
                a->move((c->width() - a->width()) / 2, 70 - a->height() / 2);
            }
            // False lets the event go on to the header itself; this filter only watches it.
            return false;
        }
    };
    new Colocar(cabecera, banda, _avatar);

    auto* cuerpo = new QWidget(tarjeta);
    auto* c = new QVBoxLayout(cuerpo);
    c->setContentsMargins(20, 10, 20, 20);
    c->setSpacing(0);
    _hueco_versiones = new QWidget(cuerpo);
    auto* hv = new QHBoxLayout(_hueco_versiones);
    hv->setContentsMargins(0, 0, 0, 0);
    c->addWidget(_hueco_versiones);
    c->addSpacing(18);
    _ponerVersiones();

    c->addWidget(campoTexto(_nombre, IconoMaterial(0xe7fd), u"NOMBRE"_s));
    c->addSpacing(14);
    c->addWidget(campoTexto(_email, IconoMaterial(0xe0be), u"CORREO ELECTRÓNICO"_s));
    c->addSpacing(14);
    c->addWidget(campoTexto(_empresa, IconoMaterial(0xe0af), u"EMPRESA"_s));
    c->addSpacing(14);
    auto* revelar = new QPushButton;
    revelar->setObjectName(u"revelarToken"_s);
    revelar->setCheckable(true);
    revelar->setFlat(true);
    revelar->setCursor(Qt::PointingHandCursor);
    revelar->setFont(IconoMaterial(0xe8f4).fuenteIcono(18));
    revelar->setText(QString(QChar(IconoMaterial(0xe8f4).codigo())));
    revelar->setToolTip(u"Mostrar el token"_s);
    revelar->setFixedSize(32, 32);
    // Only the way the text is displayed changes. The field holds the real token in both modes, so
    // hiding or showing it has no effect on what actualizarUsuario writes.
    connect(revelar, &QPushButton::toggled, this, [this, revelar](bool ver) {
        _token->setEchoMode(ver ? QLineEdit::Normal : QLineEdit::Password);
        const IconoMaterial ic(ver ? 0xe8f5 : 0xe8f4);
        revelar->setText(QString(QChar(ic.codigo())));
        revelar->setToolTip(ver ? u"Ocultar el token"_s : u"Mostrar el token"_s);
    });
    _revelar = revelar;
    c->addWidget(campoTexto(_token, IconoMaterial(0xe73c), u"TOKEN DE IDENTIFICACIÓN EN CLOUD"_s, revelar));
    c->addSpacing(14);

    auto* rol = etiqueta(u"ROL"_s, 10.5, QFont::DemiBold, T::etiqueta, cuerpo);
    c->addWidget(rol);
    c->addSpacing(6);
    auto* chips = new QHBoxLayout;
    chips->setSpacing(10);
    for (const auto& [valor, texto, icono] :
         {std::tuple{u"usuario"_s, u"Usuario"_s, IconoMaterial(0xe7fd)},
          std::tuple{u"admin"_s, u"Administrador"_s, IconoMaterial(0xe8e8)}}) {
        auto* chip = new ChipRol(icono, texto, cuerpo);
        chip->setObjectName(u"rol_"_s + valor);
        connect(chip, &QPushButton::clicked, this, [this, v = valor] { seleccionarRol(v); });
        chips->addWidget(chip, 1);
        _chipsRol.insert(valor, chip);
    }
    c->addLayout(chips);
    _ponerRol();
    c->addSpacing(14);
    // Los grupos del usuario, cuando ha cargado.
    auto* grupos = _construirSeccionGrupos();
    grupos->setParent(cuerpo);
    grupos->setObjectName(u"huecoGrupos"_s);
    c->addWidget(grupos);
    _ponerGrupos();
    c->addStretch(1);
    // El registro de accesos, solo para administradores.
    if (_entrada.verRegistroAccesos) {
        auto* registro = new BotonRegistroAccesos(
            _entrada.usuarioId, _repositorio.data(), [this] { return _abrirRegistroAccesos(); }, cuerpo);
        c->addSpacing(14);
        c->addWidget(registro);
    }
    if (_entrada.onPersonificar) {
        // Nobody can impersonate themselves: in that case the button stays in place but disabled,
        // with a text that gives the reason.
        const bool yoMismo = _entrada.usuarioId == _entrada.usuarioActualId;
        auto* p =
            new QPushButton((yoMismo ? u"No puedes personificarte a ti mismo"_s : u"Personificar usuario"_s));
        p->setObjectName(u"personificar"_s);
        p->setEnabled(!yoMismo);
        p->setMinimumHeight(42);
        p->setCursor(Qt::PointingHandCursor);
        // The data are read at the moment of the click, so name and e-mail are the trimmed text of
        // the fields even if it has not been saved yet. A user without a photo gets a JSON null
        // instead of an empty string.
        connect(p, &QPushButton::clicked, this, [this] {
            _entrada.onPersonificar(
                json{{"id", _entrada.usuarioId.toStdString()},
                     {"email", _email->text().trimmed().toStdString()},
                     {"nombre", _nombre->text().trimmed().toStdString()},
                     {"imagen", _imagenUrl ? json(_imagenUrl->toStdString()) : json(nullptr)}});
        });
        c->addSpacing(10);
        c->addWidget(p);
    }
    auto* guardar = new QPushButton(u"Guardar cambios"_s);
    guardar->setObjectName(u"guardarUsuario"_s);
    guardar->setMinimumHeight(46);
    guardar->setCursor(Qt::PointingHandCursor);
    guardar->setFont(fuente(14, QFont::DemiBold));
    // name() gives the colour as #RRGGBB, without its alpha, which is enough for the opaque look
    // of the button. The disabled rule matters because _ponerBotonGuardar disables it during each
    // save.
    guardar->setStyleSheet(u"QPushButton { background: %1; color: %2; border: none; border-radius: 12px; } "
                           u"QPushButton:disabled { background: %3; }"_s.arg(
                               QColor::fromRgba(T::rojo).name(), QColor::fromRgba(T::blanco).name(),
                               QColor::fromRgba(T::rojoOscuro).name()));
    connect(guardar, &QPushButton::clicked, this, [this] { actualizarUsuario(); });
    _guardar = guardar;
    c->addSpacing(10);
    c->addWidget(guardar);
    capa->addWidget(cuerpo, 1);
    return tarjeta;
}

void UsuarioDetalleScreen::_ponerVersiones()
{
    using namespace UsuarioDetalleInterno;
    // The previous piece is deleted at once rather than later, so the gap never holds the
    // placeholder and the real badge together. This is called while the card is built, and again
    // when the load ends and _cargando has changed.
    if (_versiones)
        delete _versiones;
    if (_cargando) {
        auto* w = new QWidget(_hueco_versiones);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addStretch(1);
        h->addWidget(new SkeletonBox(150, 20, 6, w));
        h->addStretch(1);
        _versiones = w;
    } else
        _versiones = new VersionBadge(_appVersion, _appVersionMovil, _hueco_versiones);
    _hueco_versiones->layout()->addWidget(_versiones);
}

void UsuarioDetalleScreen::_ponerRol()
{
    using namespace UsuarioDetalleInterno;
    // The cast holds because _construirTarjetaInfo puts only ChipRol objects in this map. A role
    // that is neither of the two keys leaves both chips unselected.
    for (auto it = _chipsRol.cbegin(); it != _chipsRol.cend(); ++it)
        static_cast<ChipRol*>(it.value())->setElegido(it.key() == _rolSeleccionado);
}

void UsuarioDetalleScreen::_ponerBotonGuardar()
{
    using namespace UsuarioDetalleInterno;
    _guardar->setEnabled(!_guardando);
    _guardar->setText(_guardando ? u"Guardando…"_s : u"Guardar cambios"_s);
}

void UsuarioDetalleScreen::seleccionarRol(const QString& rol)
{
    using namespace UsuarioDetalleInterno;
    // Choosing a chip changes only the selection on screen. Nothing is written until "Guardar
    // cambios", unlike the section switches, which save on each change.
    _rolSeleccionado = rol;
    _ponerRol();
}

// --- Paneles ---

QWidget* UsuarioDetalleScreen::_construirEsqueletos()
{
    using namespace UsuarioDetalleInterno;
    auto* w = new QWidget;
    w->setObjectName(u"esqueletos"_s);
    auto* capa = new QVBoxLayout(w);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(10);
    // The placeholders copy the measures of TarjetaSeccion: margins of 14 and 12, spacing of 12
    // and a 42 px tile. The content barely jumps when the real cards replace them.
    for (int i = 0; i < 5; ++i) {
        auto* card = new CajaFicha(T::tarjeta, 14, T::bordeTarjeta);
        auto* fila = new QHBoxLayout(card);
        fila->setContentsMargins(14, 12, 14, 12);
        fila->setSpacing(12);
        fila->addWidget(new SkeletonBox(42, 42, 12));
        auto* lineas = new QVBoxLayout;
        lineas->setSpacing(6);
        lineas->addWidget(new SkeletonBox(140, 14, 6));
        lineas->addWidget(new SkeletonBox(200, 11, 6));
        fila->addLayout(lineas);
        fila->addStretch(1);
        fila->addWidget(new SkeletonBox(34, 20, 20));
        capa->addWidget(card);
    }
    capa->addStretch(1);
    return w;
}

QWidget* UsuarioDetalleScreen::_construirPanelAccesos()
{
    using namespace UsuarioDetalleInterno;
    _tarjetas.clear();
    auto* w = new QWidget;
    w->setObjectName(u"panelAccesos"_s);
    auto* capa = new QVBoxLayout(w);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(10);
    auto* cabecera = new QHBoxLayout;
    cabecera->setSpacing(8);
    auto* barra = new CajaFicha(T::rojo, 2, std::nullopt);
    barra->setFixedSize(4, 18);
    cabecera->addWidget(barra);
    cabecera->addWidget(etiqueta(u"Acceso a pantallas"_s, 16, QFont::Bold, T::titulo), 1);
    capa->addLayout(cabecera);
    capa->addWidget(etiqueta(u"Activa o desactiva las secciones que este usuario puede ver."_s, 12,
                             QFont::Normal, T::subtitulo));
    int i = 0;
    for (const auto& s : secciones()) {
        const QString col = QString::fromLatin1(s.columna);
        QString textoEnlace;
        std::function<void()> enlace;
        if (col == u"ver_tab_st"_s && !_cargando) {
            textoEnlace = u"Configurar formularios"_s;
            enlace = [this] { abrirFormularios(); };
        } else if (col == u"ver_tab_archivos"_s && !_cargando) {
            textoEnlace = u"Configurar carpetas"_s;
            enlace = [this] { abrirCarpetas(); };
        }
        QWidget* expansion = nullptr;
        if (col == u"ver_tab_enlaces"_s)
            expansion = new OpcionConexion(valor(QString::fromLatin1(columnaConexion)), [this](bool v) {
                cambiarSeccion(QString::fromLatin1(columnaConexion), v);
            });
        // The state comes from valor(), not from the last load, so a panel rebuilt while a write
        // is under way shows what the user has just chosen. The callback keeps its own copy of the
        // column name, since the loop variable is gone by the time it is pressed.
        auto* t = new TarjetaSeccion(
            s, valor(col), [this, col](bool v) { cambiarSeccion(col, v); }, textoEnlace, enlace, expansion,
            nullptr);
        _tarjetas.insert(col, t);
        capa->addWidget(new EntradaEscalonada(i++, t));
    }
    capa->addStretch(1);
    return w;
}

QWidget* UsuarioDetalleScreen::_construirMarcador(const QString& titulo, bool conVolver)
{
    using namespace UsuarioDetalleInterno;
    auto* w = new QWidget;
    w->setObjectName(u"marcador"_s);
    auto* capa = new QVBoxLayout(w);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(12);
    auto* volver = new QPushButton(u"← "_s + (conVolver ? u"Acceso a pantallas"_s : u"Volver"_s));
    volver->setObjectName(u"volverALink"_s);
    volver->setFlat(true);
    volver->setCursor(Qt::PointingHandCursor);
    connect(volver, &QPushButton::clicked, this, [this] { _volverDelMarcador(); });
    capa->addWidget(volver, 0, Qt::AlignLeft);
    capa->addWidget(etiqueta(titulo, 16, QFont::Bold, T::titulo));
    capa->addStretch(1);
    return w;
}

void UsuarioDetalleScreen::_volverDelMarcador()
{
    // Al cerrar el árbol de subcarpetas de una carpeta se vuelve a sus carpetas con los derechos al día.
    const bool subcarpeta = _vista == Vista::subcarpeta || _panelDerecho == PanelDerecho::subcarpeta;
    // The subfolder case was noted before this point because volverAlPrincipal sets _vista to main
    // and the information would be lost. The full-screen view goes back to the main page; the
    // inline panel goes back one level, from a subfolder to the folders or from elsewhere to the
    // sections.
    if (_vista != Vista::main)
        volverAlPrincipal();
    else
        _cambiarPanel(subcarpeta ? PanelDerecho::carpetas : PanelDerecho::accesos);
    // The pointer goes in as a parameter and not as a capture. Parameters are copied into the
    // coroutine and last as long as it does, whereas the captures belong to this temporary lambda,
    // which is destroyed at the end of the statement while the request may still be waiting.
    if (subcarpeta)
        [](QPointer<UsuarioDetalleScreen> yo) -> QCoro::Task<> {
            const auto r = co_await yo->recargarPermisosEfectivos();
            if (yo && !r.ok())
                yo->_mensaje(u"Error: "_s + UsuarioDetalleRepositorio::descripcion(r.error()), true);
        }(this);
}

// El árbol de las subcarpetas de la carpeta abierta para este usuario; su flecha vuelve como la del
// marcador (fuera de su propia pulsación, que borra el árbol).
QWidget* UsuarioDetalleScreen::_construirSubcarpetas()
{
    if (!_entrada.subcarpetas)
        return _construirMarcador(_subcarpetaNombre, true);
    return _entrada.subcarpetas(_subcarpetaId, _subcarpetaNombre,
                                [this] { QTimer::singleShot(0, this, [this] { _volverDelMarcador(); }); });
}

QWidget* UsuarioDetalleScreen::_construirPanel()
{
    using namespace UsuarioDetalleInterno;
    if (_cargando)
        return _construirEsqueletos();
    switch (_panelDerecho) {
    case PanelDerecho::formularios:
        return _construirPanelDerechos(false, true);
    case PanelDerecho::carpetas:
        return _construirPanelDerechos(true, true);
    case PanelDerecho::subcarpeta:
        // The subfolder tree is shown inline only in two columns. If the window narrows to one
        // column while it is open, the sections are shown instead; _panelDerecho is not changed,
        // so widening the window brings the tree back.
        if (_dosColumnas)
            return _construirSubcarpetas();
        [[fallthrough]];
    case PanelDerecho::accesos:
        break;
    }
    return _construirPanelAccesos();
}

// Coloca la tarjeta y el panel en dos columnas o en una, según el ancho de la ventana.
void UsuarioDetalleScreen::_reconstruir()
{
    using namespace UsuarioDetalleInterno;
    _dosColumnas = _anchoVentana() >= anchoDosColumnas;
    _colocado = true;
    // The info card outlives each rebuild, with its fields and whatever is typed in them. It has
    // to leave the old scroll area, and then any parent, before _contenedor is discarded;
    // otherwise it would be destroyed along with it.
    if (_areaIzquierda)
        _areaIzquierda->takeWidget();
    _tarjetaInfo->setParent(nullptr);
    // Puede venir de un botón del panel que se quita: fuera del árbol ya, borrado al volver al bucle.
    if (_contenedor) {
        _contenedor->hide();
        _contenedor->setParent(nullptr);
        _contenedor->deleteLater();
    }
    _areaIzquierda = nullptr;
    // These maps point to widgets of the panel being discarded, so they are emptied before the new
    // one is built. Until then, lookups such as interruptor() find nothing instead of a card that
    // is about to disappear.
    _tarjetas.clear();
    _tarjetasCarpeta.clear();
    _filasFormulario.clear();
    // These lists are not emptied, because their members may also be outside the discarded panel:
    // only the entries that have become null are removed. Those of the panel just removed are
    // still alive here, as deleteLater waits for the event loop, and go in a later rebuild.
    _resumenesCarpetas.removeAll(nullptr);
    _cabecerasFormularios.removeAll(nullptr);
    _seccionesGrupos.removeAll(nullptr);

    const auto area = [](QWidget* dentro) {
        auto* a = new QScrollArea;
        a->setFrameShape(QFrame::NoFrame);
        a->setWidgetResizable(true);
        a->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        a->viewport()->setAutoFillBackground(false);
        a->setStyleSheet(u"QScrollArea { background: transparent; }"_s);
        a->setWidget(dentro);
        // El área pinta su hijo del color de la ventana; aquí se ve la tarjeta de debajo.
        dentro->setAutoFillBackground(false);
        return a;
    };
    auto* pagina = new CajaFicha(T::fondoPagina, 0, std::nullopt);
    pagina->setObjectName(u"paginaDetalle"_s);
    auto* capaPagina = new QVBoxLayout(pagina);
    if (_dosColumnas) {
        capaPagina->setContentsMargins(20, 20, 20, 20);
        auto* tarjeta = new CajaFicha(T::tarjeta, 18, T::bordeTarjeta);
        tarjeta->setObjectName(u"tarjetaDosColumnas"_s);
        auto* fila = new QHBoxLayout(tarjeta);
        fila->setContentsMargins(1, 1, 1, 1);
        fila->setSpacing(0);
        _areaIzquierda = area(_tarjetaInfo);
        fila->addWidget(_areaIzquierda, 1);
        auto* linea = new CajaFicha(T::divisor, 0, std::nullopt);
        linea->setFixedWidth(1);
        fila->addWidget(linea);
        auto* derecha = new QWidget;
        auto* d = new QVBoxLayout(derecha);
        d->setContentsMargins(20, 20, 20, 20);
        d->addWidget(_construirPanel());
        fila->addWidget(area(derecha), 1);
        capaPagina->addWidget(tarjeta);
    } else {
        capaPagina->setContentsMargins(0, 0, 0, 0);
        auto* columna = new QWidget;
        auto* c = new QVBoxLayout(columna);
        c->setContentsMargins(16, 16, 16, 20);
        c->setSpacing(0);
        auto* marco = new CajaFicha(T::tarjeta, 16, T::bordeTarjeta);
        marco->setObjectName(u"tarjetaEnmarcada"_s);
        auto* m = new QVBoxLayout(marco);
        m->setContentsMargins(1, 1, 1, 1);
        m->addWidget(_tarjetaInfo);
        c->addWidget(marco);
        c->addSpacing(24);
        c->addWidget(_construirPanel());
        c->addSpacing(20);
        capaPagina->addWidget(area(columna));
    }
    if (auto* banda = _tarjetaInfo->findChild<QWidget*>(u"banda"_s))
        banda->update();
    _contenedor = pagina;
    _principal->layout()->addWidget(pagina);
    // setParent hides a widget, and the card went through it above. Without this call it could
    // remain invisible inside the new page.
    _tarjetaInfo->show();
}

void UsuarioDetalleScreen::resizeEvent(QResizeEvent* evento)
{
    using namespace UsuarioDetalleInterno;
    QWidget::resizeEvent(evento);
    // Rebuilding is costly and replaces the whole panel, so it is done only when the width crosses
    // the two-column limit in either direction. Other resizes are left to the layouts.
    if ((_anchoVentana() >= anchoDosColumnas) != _dosColumnas)
        _reconstruir();
}

// --- Vistas ---

void UsuarioDetalleScreen::_irADetalle(Vista vista)
{
    using namespace UsuarioDetalleInterno;
    _haciaDelante = true;
    _vista = vista;
    delete _vistaDetalle;
    auto* envoltorio = new QWidget;
    auto* capa = new QVBoxLayout(envoltorio);
    if (vista == Vista::subcarpeta) {
        _vistaDetalle = _construirSubcarpetas();
        capa->setContentsMargins(0, 0, 0, 0);
    } else {
        _vistaDetalle = _construirVistaDerechos(vista == Vista::archivos);
        capa->setContentsMargins(0, 0, 0, 0);
    }
    capa->addWidget(_vistaDetalle);
    // From here on the member points to the wrapper, which owns the view built above. Deleting it
    // on the way back, or when another detail is opened, removes both.
    _vistaDetalle = envoltorio;
    _vistas->addWidget(envoltorio);
    // The order matters: the fade is created while the main page is still the one displayed, and
    // it is told which page follows after the switch. It may come back null, and then the page
    // changes without an effect.
    auto* fundido = FundidoCruzado::antesDeCambiar(_principal, std::chrono::milliseconds(300));
    _vistas->setCurrentWidget(envoltorio);
    if (fundido)
        fundido->seguir(envoltorio);
    if (_entrada.onToggleAppBar)
        _entrada.onToggleAppBar(true);
}

void UsuarioDetalleScreen::volverAlPrincipal()
{
    using namespace UsuarioDetalleInterno;
    _haciaDelante = false;
    _vista = Vista::main;
    auto* fundido = _vistaDetalle
                        ? FundidoCruzado::antesDeCambiar(_vistaDetalle, std::chrono::milliseconds(300))
                        : nullptr;
    _vistas->setCurrentWidget(_principal);
    if (fundido)
        fundido->seguir(_principal);
    // The back button that calls this may belong to the view being closed, so the view is deleted
    // when control returns to the event loop. Deleting it here would destroy the button in the
    // middle of its own signal.
    if (_vistaDetalle)
        _vistaDetalle->deleteLater();
    _vistaDetalle = nullptr;
    if (_entrada.onToggleAppBar)
        _entrada.onToggleAppBar(false);
    // The main page was built before the detail was opened. It is rebuilt so that its panel reads
    // the present state of the members and the width the window has now.
    _reconstruir();
}

// El panel nuevo aparece mientras el de antes se desvanece: 280 ms en dos columnas, 250 en una.
void UsuarioDetalleScreen::_cambiarPanel(PanelDerecho panel)
{
    using namespace UsuarioDetalleInterno;
    // Asking for the panel that is already open does nothing: no fade, and no loss of scroll
    // position through a needless rebuild.
    if (panel == _panelDerecho)
        return;
    _panelDerecho = panel;
    auto* fundido =
        _contenedor
            ? FundidoCruzado::antesDeCambiar(_contenedor, std::chrono::milliseconds(_dosColumnas ? 280 : 250))
            : nullptr;
    // The rebuild replaces _contenedor. The fade was made from the old one, and the call below
    // hands it the new one, so the two uses of the same member refer to different widgets.
    _reconstruir();
    if (fundido)
        fundido->seguir(_contenedor);
}

void UsuarioDetalleScreen::abrirCarpetas()
{
    using namespace UsuarioDetalleInterno;
    // With enough width the folders replace the panel beside or below the card, and the rest of
    // the page stays. In a narrower window they take the whole page through _irADetalle.
    // abrirFormularios makes the same choice with the same limit.
    if (_anchoVentana() >= anchoPanelesEnLinea) {
        _cambiarPanel(PanelDerecho::carpetas);
    } else
        _irADetalle(Vista::archivos);
}

void UsuarioDetalleScreen::abrirFormularios()
{
    using namespace UsuarioDetalleInterno;
    if (_anchoVentana() >= anchoPanelesEnLinea) {
        _cambiarPanel(PanelDerecho::formularios);
    } else
        _irADetalle(Vista::formularios);
}

// --- Carga ---

QCoro::Task<> UsuarioDetalleScreen::cargarTodo()
{
    using namespace UsuarioDetalleInterno;
    QPointer<UsuarioDetalleScreen> yo(this);
    // Each load takes a number and applies its result only if that number is still the latest. If
    // load 5 is waiting and a save starts load 6, the answer to 5 is dropped without emitting
    // cargado, even if it arrives after that of 6.
    const quint64 carga = ++_cargaActual;
    if (!_repositorio)
        co_return;
    const auto r = co_await _repositorio->cargar(_entrada.usuarioId);
    // Solo la última carga empezada cambia la ficha.
    if (!yo || carga != yo->_cargaActual)
        co_return;
    if (!r.ok()) {
        qCDebug(lcUsuarioDetalle).noquote() << u"Error cargando detalle usuario: "_s + r.error().texto();
        // A failed first load has to take away the skeletons, so the page is built with its
        // default values. When a later load fails, the data already on screen are kept and only
        // the message appears.
        const bool primera = yo->_cargando;
        yo->_cargando = false;
        if (primera) {
            yo->_ponerVersiones();
            yo->_reconstruir();
        }
        yo->_mensaje(u"Error al cargar datos: "_s + UsuarioDetalleRepositorio::descripcion(r.error()), true);
        emit yo->cargado();
        co_return;
    }
    yo->_aplicar(r.valor());
    emit yo->cargado();
}

void UsuarioDetalleScreen::_aplicar(const DatosDetalleUsuario& d)
{
    using namespace UsuarioDetalleInterno;
    // Without a row the sections keep the values they had and the token field is not touched, but
    // company, folders, groups and forms are still applied below.
    if (d.fila) {
        const json& f = *d.fila;
        const auto opcional = [&f](const char* c) -> std::optional<QString> {
            const QString t = texto(f, c);
            return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
        };
        _appVersion = opcional("app_version");
        _appVersionMovil = opcional("app_version_movil");
        // An empty or missing image does not erase the one already known, so the avatar keeps its
        // photo after a reload that brings none.
        if (const auto img = opcional("imagen"))
            _imagenUrl = img;
        const auto booleano = [&f](const QString& c, bool ausente) {
            const auto it = f.find(c.toStdString());
            // A column that is missing, null or of another type takes its default instead of
            // making get throw. With ver_tab_st absent the result is true; with ver_tab_qr null it
            // is false.
            return it == f.end() || !it->is_boolean() ? ausente : it->get<bool>();
        };
        for (const auto& s : secciones())
            _campo(QString::fromLatin1(s.columna)) = booleano(QString::fromLatin1(s.columna), s.ausente);
        _campo(QString::fromLatin1(columnaConexion)) = booleano(QString::fromLatin1(columnaConexion), false);
        // What has just been read is by definition what the backend holds, so it becomes the value
        // a failed write returns to.
        for (auto it = _secciones.cbegin(); it != _secciones.cend(); ++it)
            _escrituras[it.key()].guardado = it.value();
        _token->setText(texto(f, "cloud_dravium_token"));
    }
    _empresaId = d.empresaId;
    _empresaNombre = d.empresaNombre;
    _empresa->setText(_empresaNombre);

    QHash<QString, QHash<QString, bool>> derechos;
    _overridesCarpetas.clear();
    _carpetasVisibles = 0;
    for (const auto& p : d.permisosEfectivos) {
        const QString id = texto(p, "carpeta_id");
        // The value is first taken as raw JSON to look at its type. Asking directly for a bool
        // throws when the column exists but is null; this way null counts as false and the second
        // call converts only a real boolean.
        const bool ver = p.value("puede_ver", json(false)).is_boolean() && p.value("puede_ver", false);
        const bool editar =
            p.value("puede_editar", json(false)).is_boolean() && p.value("puede_editar", false);
        derechos.insert(id, {{u"ver"_s, ver}, {u"editar"_s, editar}});
        _overridesCarpetas.insert(id, p.value("es_override", json(false)).is_boolean() &&
                                          p.value("es_override", false));
        _carpetasVisibles += ver ? 1 : 0;
    }
    // The total and the visible count cover every folder in the answer, subfolders included, while
    // _permisosEfectivos below keeps only the root ones. The two sizes therefore need not match.
    _totalCarpetas = static_cast<int>(d.permisosEfectivos.size());
    _carpetasRaiz = d.carpetasRaiz;
    _permisosEfectivos.clear();
    for (const auto& c : _carpetasRaiz) {
        const QString id = texto(c, "id");
        // A root folder without rights in the answer is entered with both values false, so each
        // folder in _carpetasRaiz has an entry and the panel need not tell "absent" from "denied".
        _permisosEfectivos.insert(id, derechos.value(id, {{u"ver"_s, false}, {u"editar"_s, false}}));
    }
    // Shown and stored rights start out equal after each load. The copies have to be taken once
    // the loop above has finished, or they would lack folders.
    _permisosGuardados = _permisosEfectivos;
    _overridesGuardados = _overridesCarpetas;
    _gruposUsuario.clear();
    // Going through all the groups and not through the ids keeps the order in which the groups
    // arrived, and an id without a group in that list is simply left out.
    for (const auto& g : d.todosLosGrupos)
        if (d.gruposUsuarioIds.contains(texto(g, "id")))
            _gruposUsuario.append(g);
    _todosLosGrupos = d.todosLosGrupos;
    _formularios = d.formularios;
    _formulariosGrupo = d.formulariosGrupo;
    QSet<QString> permitidos;
    _formulariosDenegados.clear();
    for (const auto& p : d.permisosFormularios) {
        const auto it = p.find("permitido");
        // Only an explicit false is a denial. A row whose permitido is missing, null or not a
        // boolean counts as granted.
        if (it != p.end() && it->is_boolean() && !it->get<bool>())
            _formulariosDenegados.insert(texto(p, "formulario_id"));
        else
            permitidos.insert(texto(p, "formulario_id"));
    }
    // A denial outweighs any grant, whether it comes from the user or from a group. With A
    // granted, B and C given by groups and C denied, the result is A and B.
    _formulariosEfectivos = (permitidos | _formulariosGrupo) - _formulariosDenegados;
    _cargando = false;
    _avatar->setUrl(_imagenUrl);
    _ponerVersiones();
    _ponerGrupos();
    // Last of all, because the panel is built from the members filled above and shows skeletons
    // for as long as _cargando is true.
    _reconstruir();
}

// --- Guardar ---

QCoro::Task<> UsuarioDetalleScreen::actualizarUsuario()
{
    using namespace UsuarioDetalleInterno;
    // The flag stops a second save while the first is waiting, which could otherwise create the
    // same new company twice. It is raised before the first co_await, so there is no gap between
    // the check and the mark.
    if (_guardando || !_repositorio)
        co_return;
    QPointer<UsuarioDetalleScreen> yo(this);
    _guardando = true;
    _ponerBotonGuardar();
    // Each way out with the page alive has to pass through here, or the button would stay disabled
    // and guardadoTerminado would not be emitted. The captured reference is valid throughout,
    // because yo lives in the coroutine.
    const auto terminar = [&yo] {
        if (!yo)
            return;
        yo->_guardando = false;
        yo->_ponerBotonGuardar();
        emit yo->guardadoTerminado();
    };
    const auto fallo = [&yo](const ErrorBackend& e) {
        // El detalle de una clave única repetida lleva el valor: el token no va al registro.
        const bool token = UsuarioDetalleRepositorio::esTokenDuplicado(e);
        qCDebug(lcUsuarioDetalle).noquote()
            << u"Error actualizando usuario: "_s +
                   (token ? e.codigo + u" "_s + UsuarioDetalleRepositorio::restriccionToken : e.texto());
        if (!yo)
            return;
        yo->_mensaje(token ? u"Ese token de cloud ya está asignado a otro usuario"_s
                           : u"Error: "_s + UsuarioDetalleRepositorio::descripcion(e),
                     true);
    };
    // The fields are copied before the first wait, so text typed while the save is running does
    // not get into the row half way through.
    CambiosUsuario cambios{_nombre->text(), _email->text(), _rolSeleccionado, _empresa->text(),
                           _token->text()};
    const QString id = _entrada.usuarioId;
    auto* repo = _repositorio.data();
    const auto empresa = co_await repo->resolverEmpresaId(cambios.empresa, _empresaNombre, _empresaId);
    if (!yo)
        co_return;
    if (!empresa.ok()) {
        fallo(empresa.error());
        terminar();
        co_return;
    }
    const std::optional<QString>& empresaId = empresa.valor();
    const auto fila = co_await repo->actualizarUsuario(id, cambios, empresaId);
    if (!yo)
        co_return;
    if (!fila.ok()) {
        fallo(fila.error());
        terminar();
        co_return;
    }
    // The company is remembered once the row has been accepted. The next save with the same name
    // finds it known and does not have to look it up, and if the row had failed the previous
    // company would still be the reference.
    yo->_empresaId = empresaId;
    yo->_empresaNombre = cambios.empresa.trimmed();
    const bool esAdmin = yo->_rolSeleccionado == u"admin"_s;
    // Todas las carpetas a un administrador nuevo; al que ya lo era no se le vuelven a dar en cada guardado
    // (lo que se le haya quitado a mano se queda quitado).
    if (esAdmin && !yo->_esAdminGuardado && fila.valor()) {
        const auto d = co_await repo->darPermisosAdmin(id);
        if (!yo)
            co_return;
        // If granting the folders fails, the row is already saved but _esAdminGuardado is still
        // false. The next press of the button therefore tries to grant them again.
        if (!d.ok()) {
            fallo(d.error());
            terminar();
            co_return;
        }
    }
    // An answer without error can still bring no row, which means that nothing was updated. It is
    // reported as a failure, and no folders were granted for it above.
    if (!fila.valor()) {
        yo->_mensaje(u"Error al actualizar usuario"_s, true);
    } else {
        // Only a change into or out of admin reloads the page. Going from usuario to admin, for
        // example, stores the new state and reads the folder rights just granted; saving a new
        // name alone does not cost a full load.
        if (yo->_esAdminGuardado != esAdmin) {
            yo->_esAdminGuardado = esAdmin;
            yo->cargarTodo();
        }
        yo->_mensaje(u"Usuario actualizado correctamente"_s, false);
    }
    terminar();
}

// --- Foto ---

QCoro::Task<> UsuarioDetalleScreen::cambiarImagenUsuario()
{
    using namespace UsuarioDetalleInterno;
    if (_subiendoImagen || !_repositorio)
        co_return;
    QPointer<UsuarioDetalleScreen> yo(this);
    const QString ruta = selector() ? selector()(this)
                                    : DialogoArchivos::abrir(this, u"Elegir una foto"_s,
                                                             u"Imágenes (*.png *.jpg *.jpeg *.webp *.gif)"_s,
                                                             DialogoArchivos::Clase::Imagen);
    // The pointer is checked here as well, although there has been no co_await: a dialog can
    // process events while it is open, and the page may be gone when it closes. An empty path
    // means the choice was cancelled, and it ends without a message.
    if (!yo || ruta.isEmpty())
        co_return;
    QFile fichero(ruta);
    const QByteArray datos = fichero.open(QIODevice::ReadOnly) ? fichero.readAll() : QByteArray();
    // A file that cannot be opened and one with no bytes end up here alike, before the veil is
    // shown or anything is uploaded.
    if (datos.isEmpty()) {
        _mensaje(u"No se pudo leer la imagen seleccionada"_s, true);
        co_return;
    }
    _subiendoImagen = true;
    _avatar->setSubiendo(true);
    // The same instant is passed to the repository and used below in the address of the photo, so
    // it is read only once.
    const qint64 ms = Reloj::actual().ahora().toMSecsSinceEpoch();
    const auto r =
        co_await _repositorio->cambiarAvatar(_entrada.usuarioId, QFileInfo(ruta).fileName(), datos, ms);
    if (!yo)
        co_return;
    yo->_subiendoImagen = false;
    yo->_avatar->setSubiendo(false);
    // Both flags are lowered before the result is examined, so a failed upload leaves the avatar
    // ready for another attempt. enAlmacen separates a failed upload from a file that was uploaded
    // but could not be recorded in the user's row.
    if (r.error) {
        if (r.enAlmacen) {
            qCDebug(lcUsuarioDetalle).noquote()
                << u"Error de almacenamiento cambiando imagen: "_s + r.error->texto();
            yo->_mensaje(u"Error de almacenamiento: "_s + UsuarioDetalleRepositorio::descripcion(*r.error),
                         true);
        } else {
            qCDebug(lcUsuarioDetalle).noquote() << u"Error actualizando imagen en BD: "_s + r.error->texto();
            yo->_mensaje(u"Error al actualizar el perfil: "_s +
                             UsuarioDetalleRepositorio::descripcion(*r.error),
                         true);
        }
    } else {
        // The suffix makes the address different for each change, for example "?t=1700000000000".
        // The image cache looks images up by address, so the new photo is requested instead of an
        // earlier one being reused.
        yo->_imagenUrl = r.url + u"?t="_s + QString::number(ms);
        yo->_avatar->setUrl(yo->_imagenUrl);
        yo->_mensaje(u"Foto de perfil actualizada"_s, false);
    }
    emit yo->imagenTerminada();
}

// --- Derechos de navegación ---

void UsuarioDetalleScreen::cambiarSeccion(const QString& columna, bool v)
{
    using namespace UsuarioDetalleInterno;
    if (!_secciones.contains(columna))
        return;
    _mostrarSeccion(columna, v);
    auto& e = _escrituras[columna];
    // The wanted value is noted even when a write is under way: the running loop reads it when its
    // answer arrives. Only when there is none is a new loop started, so two requests for one
    // column are not in flight together.
    e.deseado = v;
    if (!e.enVuelo)
        _escribirColumna(columna);
}

void UsuarioDetalleScreen::_mostrarSeccion(const QString& columna, bool v)
{
    using namespace UsuarioDetalleInterno;
    _campo(columna) = v;
    // The stored value changes even when no card is on screen, and the next panel to be built
    // picks it up through valor(). The connection option is no card, so it is reached from its
    // switch through the parent widget.
    if (auto* t = _tarjetas.value(columna).data())
        t->setValor(v);
    else if (columna == QLatin1StringView(columnaConexion))
        if (auto* i = interruptor(columna))
            if (auto* o = dynamic_cast<OpcionConexion*>(i->parentWidget()))
                o->setValor(v);
}

// Una escritura de una columna a la vez: la que espera lleva el último valor elegido. Si falla, el
// interruptor vuelve al valor guardado.
QCoro::Task<> UsuarioDetalleScreen::_escribirColumna(QString columna)
{
    using namespace UsuarioDetalleInterno;
    QPointer<UsuarioDetalleScreen> yo(this);
    auto* repo = _repositorio.data();
    // Marked before the first wait, since cambiarSeccion uses it to decide whether to start
    // another loop. From here to the end, only this coroutine writes the column.
    _escrituras[columna].enVuelo = true;
    while (yo && repo) {
        auto& e = yo->_escrituras[columna];
        // The loop ends when nothing is left to write. Starting from saved true, a click to off
        // sends false; a click back to on during the wait leaves true wanted and false saved, so a
        // second request sends true. Had the user ended on off, one request would have been
        // enough.
        if (e.deseado == e.guardado)
            break;
        const bool v = e.deseado;
        const json campos{{columna.toStdString(), v}};
        qCDebug(lcUsuarioDetalle).noquote()
            << u"💾 [UsuarioDetalle] Guardando campos: "_s + QString::fromStdString(campos.dump());
        const auto r = co_await repo->guardarCampos(yo->_entrada.usuarioId, campos);
        if (!yo)
            co_return;
        // The entry is looked up again because the container may have changed during the wait,
        // which could leave the earlier reference dangling.
        auto& e2 = yo->_escrituras[columna];
        if (r.ok()) {
            qCDebug(lcUsuarioDetalle) << "✅ [UsuarioDetalle] Guardado OK";
            // What is stored is v, the value that was sent, and not the wanted one, which may have
            // changed since. The comparison at the top of the loop then detects that difference.
            e2.guardado = v;
            continue;
        }
        qCDebug(lcUsuarioDetalle).noquote() << u"❌ [UsuarioDetalle] Error guardando "_s +
                                                   QString::fromStdString(campos.dump()) + u": "_s +
                                                   r.error().texto();
        // A failure also discards anything chosen during the wait: wanted and saved become equal
        // again, and the switch shows what the backend still holds. There is no automatic retry;
        // the user has to press it again.
        e2.deseado = e2.guardado;
        yo->_mostrarSeccion(columna, e2.guardado);
        yo->_mensaje(u"Error al guardar: "_s + UsuarioDetalleRepositorio::descripcion(r.error()), true);
        break;
    }
    if (!yo)
        co_return;
    // Cleared before the signal, so whoever receives it already sees this column as finished in
    // escriturasPendientes and can start another change.
    yo->_escrituras[columna].enVuelo = false;
    emit yo->escrituraTerminada(columna);
}

void UsuarioDetalleScreen::_mensaje(const QString& texto, bool error)
{
    using namespace UsuarioDetalleInterno;
    SnackBarUtils::mostrar(this, texto, error ? u"\ue14b"_s : u"\ue86c"_s,
                           QColor::fromRgba(error ? T::error : T::exito));
}

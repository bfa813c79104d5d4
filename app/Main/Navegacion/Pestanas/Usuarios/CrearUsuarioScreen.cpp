/*
 * Builds and runs the form that creates an account, from its painted widgets to the upload and
 * save calls. _construir makes the widgets; _actualizar and setRol then match them to _guardando,
 * _ocultarPassword and _rol, so _construir has to run first. A click on the avatar uploads a photo
 * and leaves its URL in _imagenUrl, which crearUsuario sends with the field texts. Both are
 * coroutines that may resume after the form is gone, so they test a QPointer after their wait. The
 * value given to Dialogos::cerrar becomes the bool of mostrarCrearUsuario.
 */
#include "CrearUsuarioScreen.h"

#include "PiezasUsuarios.h"
#include "ReglasUsuarios.h"
#include "TokensUsuarios.h"
#include "UsuariosRepositorio.h"

#include "Kit/Marco/SnackBarUtils.h"
#include "Kit/Pintores/IconoMaterial.h"
#include "Plataforma/Fuentes/Fuentes.h"
#include "Plataforma/Medios/CacheMedios.h"
#include "Plataforma/Sistema/DialogoArchivos.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Dialogos.h"
#include "Plataforma/Toolkit/IndicadorCircular.h"

#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace CrearUsuarioScreenInterno {

namespace T = TokensUsuarios;

constexpr IconoMaterial personaMas{0xe7fe};
constexpr IconoMaterial cerrarIcono{0xe5cd};
constexpr IconoMaterial camara{0xe412};
constexpr IconoMaterial persona{0xe7fd};
constexpr IconoMaterial escudo{0xe8e8};
constexpr IconoMaterial ojo{0xe8f4};
constexpr IconoMaterial ojoTachado{0xe8f5};
constexpr IconoMaterial check{0xe5ca};

QFont fuente(double px, QFont::Weight peso = QFont::Normal)
{
    return Fuentes::fuente(QString::fromUtf16(Fuentes::familiaRoboto), px, peso);
}

QColor color(QRgb c, double alfa = 1.0)
{
    QColor r = QColor::fromRgba(c);
    r.setAlphaF(static_cast<float>(r.alphaF() * alfa));
    return r;
}

// One selector for the whole process, shared by every form and empty until fijarSelectorImagen
// assigns through this reference. While it is empty, photos are picked with the file dialog.
CrearUsuarioScreen::SelectorImagen& selector()
{
    static CrearUsuarioScreen::SelectorImagen s;
    return s;
}

// The colour goes into WindowText, the palette role a QLabel draws its text with. padre owns the
// label.
QLabel* rotulo(const QString& texto, double px, QRgb c, QWidget* padre, QFont::Weight peso = QFont::Normal)
{
    auto* l = new QLabel(texto, padre);
    l->setFont(fuente(px, peso));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, color(c));
    l->setPalette(pal);
    return l;
}

// La banda de la cabecera, en el degradado de la marca de arriba a la izquierda a abajo a la derecha.
class Cabecera final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(rect().topLeft(), rect().bottomRight());
        g.setColorAt(0, color(T::acento));
        g.setColorAt(1, color(T::acentoOscuro));
        p.fillRect(rect(), g);
        // The tile is painted and not a child widget, so the layout knows nothing of it. It spans
        // x 20 to 64, and _construir reserves a left margin of 78 so the titles start 14 after it.
        // With the height of 84 its top is (84 - 44) / 2 = 20.
        const QRectF tesela(20, (height() - 44) / 2.0, 44, 44);
        p.setPen(Qt::NoPen);
        p.setBrush(color(T::blanco, 0.18));
        p.drawRoundedRect(tesela, 12, 12);
        personaMas.pintar(p, tesela, 24, color(T::blanco));
    }
};

// Botón de icono blanco (la cruz de la cabecera) o gris (el ojo de la contraseña).
class BotonIconoAlta final : public QAbstractButton
{
public:
    BotonIconoAlta(IconoMaterial icono, QRgb tinta, const QString& nombre, QWidget* padre)
        : QAbstractButton(padre), _icono(icono), _tinta(tinta)
    {
        setFixedSize(36, 36);
        setCursor(Qt::PointingHandCursor);
        // The button paints only an icon, so this name is what a screen reader has to go on.
        setAccessibleName(nombre);
        setToolTip(nombre);
    }
    void setIcono(IconoMaterial icono)
    {
        _icono = icono;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        _icono.pintar(p, QRectF(rect()), 22, color(_tinta));
    }

private:
    IconoMaterial _icono;
    QRgb _tinta;
};

} // namespace CrearUsuarioScreenInterno

namespace CrearUsuarioScreenInterno {

// La foto: un círculo de 180 en un aro de 4 en el degradado de la marca; con el puntero encima o mientras
// sube, un velo oscuro con la cámara y "Cambiar foto" (o "Subiendo foto…").
class AvatarGrande final : public QWidget
{
public:
    // Diameter of the ring: the 180 photo plus 4 on each side. The widget measures 188 + 24 = 212,
    // which leaves 12 around the ring for the halo.
    static constexpr int lado = 188;
    // Plain callback used in place of a signal, since the class has no Q_OBJECT. It may be empty;
    // mouseReleaseEvent checks before calling it.
    std::function<void()> alPulsar;

    explicit AvatarGrande(QWidget* padre)
        : QWidget(padre), _velo(new Animacion(std::chrono::milliseconds(220), this))
    {
        setFixedSize(lado + 24, lado + 24);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(u"Foto del usuario"_s);
        connect(_velo, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    }
    // Repaints at once with whatever the cache holds for the URL, then _cargar fetches a missing
    // picture and repaints when it arrives.
    void setUrl(const QString& url)
    {
        _url = url;
        update();
        _cargar();
    }
    // The local picture takes precedence over the URL in paintEvent; a null one gives the place
    // back to it.
    void setLocal(const QImage& imagen)
    {
        _local = imagen;
        update();
    }
    void setSubiendo(bool subiendo)
    {
        _subiendo = subiendo;
        _ajustarVelo();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF aro = QRectF(12, 12, lado, lado);
        p.setPen(Qt::NoPen);
        // The halo grows stronger with the veil, from 0.12 at rest to 0.22 when valor is 1. It
        // hangs lower than the ring, 4 above and 12 below, so its lower edge is 12 + 188 + 12 =
        // 212, just the widget's height.
        p.setBrush(color(T::acento, 0.12 + 0.10 * _velo->valor()));
        p.drawEllipse(aro.adjusted(-8, -4, 8, 12));
        QLinearGradient g(aro.topLeft(), aro.bottomRight());
        g.setColorAt(0, color(T::acento));
        g.setColorAt(1, color(T::acentoOscuro));
        p.setBrush(g);
        p.drawEllipse(aro);
        const QRectF dentro = aro.adjusted(4, 4, -4, -4);
        p.setBrush(color(T::acentoSuave));
        p.drawEllipse(dentro);
        QPainterPath circulo;
        circulo.addEllipse(dentro);
        // This clip stays on for the rest of the paint, so the photo, the veil and the label are
        // all cut to the circle.
        p.setClipPath(circulo);
        QImage img = _local;
        // Painting only reads the cache and never waits: a picture not there yet leaves img null
        // and the person icon is drawn instead.
        if (img.isNull() && !_url.isEmpty())
            img = CacheMedios::instancia().imagen(_url).value_or(QImage());
        if (!img.isNull()) {
            // Scales to cover the circle, not to fit inside it. A 400x200 photo becomes 360x180
            // and, being centred, loses 90 on each side to the clip.
            const QSize s = img.size().scaled(dentro.size().toSize(), Qt::KeepAspectRatioByExpanding);
            p.drawImage(QRectF(dentro.center() - QPointF(s.width() / 2.0, s.height() / 2.0), s), img);
        } else {
            IconoMaterial(0xe7fd).pintar(p, dentro, 96, color(T::acento, 0.5));
        }
        const double v = _velo->valor();
        if (v > 0) {
            // From here on the opacity applies to everything drawn, so veil, icon and label fade
            // together.
            p.setOpacity(v);
            p.fillRect(dentro, color(T::veloFoto));
            const QRectF icono(dentro.center().x() - 20, dentro.center().y() - 30, 40, 40);
            if (_subiendo) {
                IndicadorCircular::pintarQuieto(p, icono.adjusted(6, 6, -6, -6), 3, color(T::blanco));
            } else {
                camara.pintar(p, icono, 32, color(T::blanco));
            }
            p.setPen(color(T::blanco));
            p.setFont(fuente(14, QFont::Medium));
            // The icon ends 10 below the centre, so the label takes the band from 14 to 36 below
            // it, still well inside the radius of 90.
            p.drawText(QRectF(dentro.left(), icono.bottom() + 4, dentro.width(), 22), Qt::AlignCenter,
                       _subiendo ? u"Subiendo foto…"_s : u"Cambiar foto"_s);
        }
    }
    void enterEvent(QEnterEvent* e) override
    {
        QWidget::enterEvent(e);
        _encima = true;
        _ajustarVelo();
    }
    void leaveEvent(QEvent* e) override
    {
        QWidget::leaveEvent(e);
        _encima = false;
        _ajustarVelo();
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // Counts as a click only if the left button is released inside the widget, so dragging out
        // cancels it. Clicks during an upload are ignored.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && !_subiendo &&
            alPulsar)
            alPulsar();
    }

private:
    void _ajustarVelo()
    {
        // The veil has two reasons to be up, and goes down only when both are over: leaving with
        // the pointer during an upload keeps it, and so does an upload that ends under the
        // pointer.
        if (_encima || _subiendo)
            _velo->adelante();
        else
            _velo->atras();
    }
    // Nobody awaits this task, so it may resume after the avatar is destroyed; yo covers that.
    // Addresses that don't begin with http, the empty one included, and pictures already cached
    // need no download. If the URL changed meanwhile, the repaint simply looks up the current
    // _url.
    QCoro::Task<> _cargar()
    {
        QPointer<AvatarGrande> yo(this);
        const QString url = _url;
        if (!url.startsWith(u"http"_s) || CacheMedios::instancia().imagen(url))
            co_return;
        const bool bien = co_await CacheMedios::instancia().cargarImagen(url);
        if (yo && bien)
            yo->update();
    }

    QString _url;
    QImage _local;
    bool _encima = false;
    bool _subiendo = false;
    Animacion* _velo;
};

// Una tarjeta de rol: icono y nombre; la elegida con el borde de marca de 1,6, un tinte rojo al 8 % y su
// sombra.
class TarjetaRol final : public QAbstractButton
{
public:
    TarjetaRol(IconoMaterial icono, const QString& texto, QWidget* padre)
        : QAbstractButton(padre), _icono(icono), _elegida(new Animacion(std::chrono::milliseconds(220), this))
    {
        // Kept in the button so that paintEvent can get it back through text().
        setText(texto);
        setAccessibleName(texto);
        setFixedHeight(56);
        setCursor(Qt::PointingHandCursor);
        _elegida->setCurva(Curva::salida());
        connect(_elegida, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    }
    void setElegida(bool elegida)
    {
        if (elegida)
            _elegida->adelante();
        else
            _elegida->atras();
    }
    // Read from the animation, as no flag is stored: true as soon as it starts forward, and on the
    // way back for as long as valor stays above 0.5.
    bool elegida() const
    {
        return _elegida->valor() > 0.5 || _elegida->estado() == Animacion::Estado::Adelante;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double v = _elegida->valorCurvado();
        // Leaves 2 on the sides and top and 4 below for the border and the shadow. In the height
        // of 56 the box is 50 tall and ends at 52; the shadow, moved down 2, ends at 54.
        const QRectF caja = QRectF(rect()).adjusted(2, 2, -2, -4);
        if (v > 0) {
            p.setPen(Qt::NoPen);
            p.setBrush(color(T::acento, 0.10 * v));
            p.drawRoundedRect(caja.translated(0, 2), 14, 14);
        }
        // The white base goes over the shadow first, because the tint painted next is translucent
        // and would let it show through.
        p.setBrush(color(T::blanco));
        p.drawRoundedRect(caja, 14, 14);
        p.setBrush(color(T::acento, 0.08 * v));
        QColor borde = color(T::bordeCampo);
        const QColor rojo = color(T::acento);
        // Linear mix per channel: v = 0 gives the grey border, v = 1 the brand colour, and halfway
        // 0.8 and 0.2 give 0.5. The width follows the same v, so 1.3 at the middle.
        const auto mezcla = [v](float a, float b) { return static_cast<float>(a + (b - a) * v); };
        borde.setRgbF(mezcla(borde.redF(), rojo.redF()), mezcla(borde.greenF(), rojo.greenF()),
                      mezcla(borde.blueF(), rojo.blueF()));
        p.setPen(QPen(borde, 1.0 + 0.6 * v));
        p.drawRoundedRect(caja, 14, 14);
        // Icon and text switch colour at the midpoint instead of blending as the border does.
        const QColor tinta = v > 0.5 ? color(T::acento) : color(T::subtitulo);
        _icono.pintar(p, QRectF(caja.left() + 14, caja.top(), 28, caja.height()), 22, tinta);
        p.setPen(tinta);
        p.setFont(fuente(15, QFont::DemiBold));
        // The icon fills 14 to 42 of the box, so the text starts 8 after it.
        p.drawText(caja.adjusted(50, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
    }

private:
    IconoMaterial _icono;
    Animacion* _elegida;
};

} // namespace CrearUsuarioScreenInterno

void CrearUsuarioScreen::fijarSelectorImagen(SelectorImagen s)
{
    CrearUsuarioScreenInterno::selector() = std::move(s);
}

CrearUsuarioScreen::CrearUsuarioScreen(UsuariosRepositorio* repositorio, QWidget* padre)
    : QWidget(padre), _repositorio(repositorio)
{
    setObjectName(u"crearUsuario"_s);
    // The default photo's URL is what gets saved if the user uploads none; without a repository it
    // is empty.
    _imagenUrl = repositorio ? repositorio->urlFotoPorDefecto() : QString();
    _construir();
    // Both calls use widgets that are null until _construir has run.
    _avatar->setUrl(_imagenUrl);
    _actualizar();
}

// Any role other than "admin" gives the user card, in line with setRol. The casts to QWidget need
// the full card type, which the header only declares, so the body lives here.
QWidget* CrearUsuarioScreen::tarjetaRol(const QString& rol) const
{
    return rol == u"admin"_s ? static_cast<QWidget*>(_rolAdmin) : static_cast<QWidget*>(_rolUsuario);
}

QWidget* CrearUsuarioScreen::avatar() const
{
    return _avatar;
}

// Any value but the exact "admin" becomes "usuario", "Admin" with a capital included, so _rol
// holds one of those two strings. Both cards are set on each call, so one lights up as the other
// fades.
void CrearUsuarioScreen::setRol(const QString& rol)
{
    _rol = rol == u"admin"_s ? u"admin"_s : u"usuario"_s;
    _rolUsuario->setElegida(_rol == u"usuario"_s);
    _rolAdmin->setElegida(_rol == u"admin"_s);
}

void CrearUsuarioScreen::_construir()
{
    using namespace CrearUsuarioScreenInterno;
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);
    setAutoFillBackground(true);
    {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, color(T::blanco));
        setPalette(pal);
    }

    auto* cabecera = new Cabecera(this);
    cabecera->setFixedHeight(84);
    auto* filaCabecera = new QHBoxLayout(cabecera);
    filaCabecera->setContentsMargins(78, 14, 14, 14);
    auto* textos = new QVBoxLayout();
    textos->setSpacing(2);
    textos->addWidget(rotulo(u"Crear Usuario"_s, 20, T::blanco, cabecera, QFont::Bold));
    textos->addWidget(rotulo(u"Añade un nuevo miembro al sistema"_s, 13, T::acentoSuave, cabecera));
    filaCabecera->addLayout(textos, 1);
    auto* cerrar = new BotonIconoAlta(cerrarIcono, T::blanco, u"Cerrar"_s, cabecera);
    connect(cerrar, &QAbstractButton::clicked, this, [this] { Dialogos::cerrar(this); });
    _cerrar = cerrar;
    filaCabecera->addWidget(cerrar, 0, Qt::AlignTop);
    capa->addWidget(cabecera);

    // Only the fields scroll. Header and footer stay outside the area, so the buttons remain in
    // view when the window is low.
    auto* area = new QScrollArea(this);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* cuerpo = new QWidget(area);
    auto* capaCuerpo = new QVBoxLayout(cuerpo);
    capaCuerpo->setContentsMargins(24, 20, 24, 10);
    capaCuerpo->setSpacing(0);
    _avatar = new AvatarGrande(cuerpo);
    // The returned URL can be dropped here, since the method also stores it in _imagenUrl.
    _avatar->alPulsar = [this] { seleccionarYSubirImagen(); };
    capaCuerpo->addWidget(_avatar, 0, Qt::AlignHCenter);
    // The avatar already has 12 empty below its ring, so 10 more make a visible gap of 22.
    capaCuerpo->addSpacing(22 - 12);

    const QString estilo =
        QStringLiteral("QLineEdit { background: %1; border: 1px solid %2; border-radius: 12px;"
                       " padding: 0 12px; color: %3; }"
                       "QLineEdit:focus { border: 1.6px solid %4; }")
            .arg(color(T::blanco).name(), color(T::bordeCampo).name(), color(T::titulo).name(),
                 color(T::acento).name());
    // Appends label, field and gaps to the body, so the order of the calls below is the order on
    // screen and of the tab key.
    const auto campo = [&](const QString& etiqueta, const QString& nombreObjeto) {
        capaCuerpo->addWidget(rotulo(etiqueta, 13, T::subtitulo, cuerpo, QFont::Medium));
        capaCuerpo->addSpacing(4);
        auto* e = new QLineEdit(cuerpo);
        e->setObjectName(nombreObjeto);
        e->setAccessibleName(etiqueta);
        e->setFont(fuente(15));
        e->setFixedHeight(46);
        e->setStyleSheet(estilo);
        capaCuerpo->addWidget(e);
        capaCuerpo->addSpacing(14);
        return e;
    };
    _nombre = campo(u"Nombre completo"_s, u"campoNombre"_s);
    _email = campo(u"Correo electrónico"_s, u"campoEmail"_s);
    // Only a hint for on-screen keyboards; it doesn't validate what is typed.
    _email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    _empresa = campo(u"Empresa"_s, u"campoEmpresa"_s);
    _password = campo(u"Contraseña"_s, u"campoPassword"_s);
    // Keeps long passwords from running under the eye: this 36 plus the 12 of padding in the style
    // reserve 48, and the button takes 36 plus its 6 of margin.
    _password->setTextMargins(0, 0, 36, 0);
    auto* botonOjo = new BotonIconoAlta(ojo, T::subtitulo, u"Mostrar contraseña"_s, _password);
    // El ojo, al final del campo, sigue su ancho.
    auto* capaOjo = new QHBoxLayout(_password);
    capaOjo->setContentsMargins(0, 0, 6, 0);
    capaOjo->addStretch(1);
    capaOjo->addWidget(botonOjo, 0, Qt::AlignVCenter);
    _ojo = botonOjo;
    // The icon shows the state and the accessible name the action: with the text hidden, the open
    // eye offers to show it. The echo mode itself is changed in _actualizar.
    connect(botonOjo, &QAbstractButton::clicked, this, [this, botonOjo] {
        _ocultarPassword = !_ocultarPassword;
        botonOjo->setIcono(_ocultarPassword ? ojo : ojoTachado);
        botonOjo->setAccessibleName(_ocultarPassword ? u"Mostrar contraseña"_s : u"Ocultar contraseña"_s);
        _actualizar();
    });

    capaCuerpo->addWidget(rotulo(u"Rol del usuario"_s, 13, T::subtitulo, cuerpo, QFont::Medium));
    capaCuerpo->addSpacing(6);
    auto* roles = new QHBoxLayout();
    roles->setSpacing(12);
    _rolUsuario = new TarjetaRol(persona, u"Usuario"_s, cuerpo);
    _rolAdmin = new TarjetaRol(escudo, u"Admin"_s, cuerpo);
    // Clicks go through setRol, so _rol and the two cards can't drift apart.
    connect(_rolUsuario, &QAbstractButton::clicked, this, [this] { setRol(u"usuario"_s); });
    connect(_rolAdmin, &QAbstractButton::clicked, this, [this] { setRol(u"admin"_s); });
    roles->addWidget(_rolUsuario, 1);
    roles->addWidget(_rolAdmin, 1);
    capaCuerpo->addLayout(roles);
    // Takes up the spare height in a tall dialog, so the fields stay together at the top.
    capaCuerpo->addStretch(1);
    area->setWidget(cuerpo);
    capa->addWidget(area, 1);
    // Matches the initial value of _rol; without it no card would look chosen until the first
    // click.
    _rolUsuario->setElegida(true);

    auto* linea = new QWidget(this);
    linea->setFixedHeight(1);
    linea->setAutoFillBackground(true);
    {
        QPalette pal = linea->palette();
        pal.setColor(QPalette::Window, color(T::lineaFila));
        linea->setPalette(pal);
    }
    capa->addWidget(linea);
    auto* pie = new QHBoxLayout();
    pie->setContentsMargins(20, 12, 20, 14);
    pie->setSpacing(10);
    pie->addStretch(1);
    auto* cancelar = new QPushButton(u"Cancelar"_s, this);
    cancelar->setObjectName(u"cancelarCrear"_s);
    cancelar->setFont(fuente(14, QFont::Medium));
    cancelar->setFlat(true);
    cancelar->setCursor(Qt::PointingHandCursor);
    cancelar->setFixedHeight(44);
    connect(cancelar, &QPushButton::clicked, this, [this] { Dialogos::cerrar(this); });
    _cancelar = cancelar;
    pie->addWidget(cancelar);
    auto* crear = new QPushButton(u"Crear usuario"_s, this);
    crear->setObjectName(u"botonCrearUsuario"_s);
    crear->setFont(fuente(14, QFont::DemiBold));
    crear->setFixedHeight(44);
    crear->setMinimumWidth(170);
    crear->setCursor(Qt::PointingHandCursor);
    // name() leaves the alpha out, so the disabled background asks for HexArgb: an opaque brand
    // colour at 0.6 is written with a leading 99.
    crear->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 12px;"
                       " padding: 0 18px; } QPushButton:disabled { background: %3; }")
            .arg(color(T::acento).name(), color(T::blanco).name(),
                 color(T::acento, 0.6).name(QColor::HexArgb)));
    connect(crear, &QPushButton::clicked, this, [this] { crearUsuario(); });
    _crear = crear;
    pie->addWidget(crear);
    capa->addLayout(pie);
}

// Applies the flags to the widgets and is called after each change of _guardando or
// _ocultarPassword. It changes no state, so calling it again does no harm.
void CrearUsuarioScreen::_actualizar()
{
    using namespace CrearUsuarioScreenInterno;
    _password->setEchoMode(_ocultarPassword ? QLineEdit::Password : QLineEdit::Normal);
    _cancelar->setEnabled(!_guardando);
    _crear->setEnabled(!_guardando);
    auto* boton = static_cast<QPushButton*>(_crear);
    boton->setText(_guardando ? u"Creando…"_s : u"Crear usuario"_s);
    boton->setIcon(QIcon());
}

QCoro::Task<std::optional<QString>> CrearUsuarioScreen::seleccionarYSubirImagen()
{
    using namespace CrearUsuarioScreenInterno;
    QPointer<CrearUsuarioScreen> yo(this);
    // One upload at a time: a second call gives nothing and leaves the first running.
    if (_subiendo)
        co_return std::nullopt;
    const QString ruta = selector() ? selector()(this)
                                    : DialogoArchivos::abrir(this, u"Elegir una foto"_s,
                                                             u"Imágenes (*.png *.jpg *.jpeg *.webp)"_s,
                                                             DialogoArchivos::Clase::Imagen);
    // The form may have been closed while the picker was open, so yo is tested before any member
    // is touched. An empty path means the user cancelled.
    if (!yo || ruta.isEmpty())
        co_return std::nullopt;
    QImageReader lector(ruta);
    // Turns the picture as its orientation data says, so phone photos don't appear on their side.
    // It has to be set before read().
    lector.setAutoTransform(true);
    // Shows the chosen file without waiting for the upload. If it can't be decoded the image is
    // null and the avatar goes on showing the URL's picture.
    _avatar->setLocal(lector.read());
    _subiendo = true;
    _avatar->setSubiendo(true);
    if (!_repositorio)
        co_return std::nullopt;
    const auto r = co_await _repositorio->subirFoto(ruta);
    if (!yo)
        co_return std::nullopt;
    _subiendo = false;
    _avatar->setSubiendo(false);
    if (!r.ok()) {
        SnackBarUtils::mostrar(this,
                               u"Error al subir imagen: "_s + UsuariosRepositorio::descripcion(r.error()),
                               u"\ue14b"_s, color(T::error));
        co_return std::nullopt;
    }
    // Replaced only once the upload has worked, so after an error the account would still be
    // created with the previous URL.
    _imagenUrl = r.valor();
    co_return r.valor();
}

QCoro::Task<> CrearUsuarioScreen::crearUsuario()
{
    using namespace CrearUsuarioScreenInterno;
    QPointer<CrearUsuarioScreen> yo(this);
    if (_guardando)
        co_return;
    // The company isn't passed to the check, so it may be left empty; name, email and password are
    // the fields looked at.
    if (!ReglasUsuarios::camposCompletos(_nombre->text(), _email->text(), _password->text())) {
        SnackBarUtils::mostrar(this, u"Rellena todos los campos obligatorios"_s, u"\ue14b"_s,
                               color(T::error));
        co_return;
    }
    if (!_repositorio)
        co_return;
    // Set before the wait, so a second click during the save returns at the top. _actualizar also
    // disables Cancel and Create.
    _guardando = true;
    _actualizar();
    // Copies the texts now, so edits made while the request is running don't reach it.
    DatosNuevoUsuario datos;
    datos.nombre = _nombre->text();
    datos.email = _email->text();
    datos.password = _password->text();
    datos.empresa = _empresa->text();
    datos.rol = _rol;
    datos.imagen = _imagenUrl;
    const auto r = co_await _repositorio->crearUsuario(std::move(datos));
    if (!yo)
        co_return;
    // Cleared before looking at the result, so after an error the buttons work again and the
    // fields keep their text for another try.
    _guardando = false;
    _actualizar();
    if (!r.ok()) {
        SnackBarUtils::mostrar(this,
                               u"Error al crear usuario: "_s + UsuariosRepositorio::descripcion(r.error()),
                               u"\ue14b"_s, color(T::error));
        co_return;
    }
    SnackBarUtils::mostrar(this, u"Usuario creado correctamente"_s, u"\ue86c"_s, color(T::exito));
    // The true value is what tells mostrarCrearUsuario that the account exists; Cancel and the
    // cross close without one.
    Dialogos::cerrar(this, QVariant(true));
}

QCoro::Task<bool> mostrarCrearUsuario(QWidget* contexto, UsuariosRepositorio* repositorio)
{
    // Without a context window the size is worked out as if it were 1280x720.
    const QSize ventana = contexto && contexto->window() ? contexto->window()->size() : QSize(1280, 720);
    auto* formulario = new CrearUsuarioScreen(repositorio);
    OpcionesModal opciones;
    opciones.cerrarAlPulsarFuera = false;
    opciones.cerrarConEscape = true;
    opciones.etiquetaBarrera = u"Cerrar"_s;
    // In a 1280x720 window this gives min(520, 1232) = 520 by min(860, 640) = 640; in one 500
    // wide, 452.
    opciones.tamano = QSize(std::min(CrearUsuarioScreen::anchoMaximo, ventana.width() - 48),
                            std::min(860, ventana.height() - 80));
    const auto valor = co_await Dialogos::mostrar(contexto, formulario, std::move(opciones));
    // Closing without a value ends as false, as does a value that can't be read as a bool.
    co_return valor && valor->canConvert<bool>() && valor->toBool();
}

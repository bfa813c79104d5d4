#include "AjustesScreen.h"

#include "AjustesController.h"

#include "Kit/Marco/BrandAppBar.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Kit/Marco/TokensMensaje.h"
#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Pintores/PulsatingLogo.h"
#include "Kit/Tokens.h"
#include "Main/InicioSesion/LoginScreen.h"
#include "Main/Notificaciones/TarjetaAjustesNotificaciones.h"
#include "TokensAjustes.h"

#include "Plataforma/Activos.h"
#include "Plataforma/Medios/CacheMedios.h"
#include "Plataforma/Sistema/DialogoArchivos.h"
#include "Plataforma/Toolkit/Curva.h"
#include "Plataforma/Toolkit/Dialogos.h"
#include "Plataforma/Toolkit/Movimiento.h"
#include "Plataforma/Toolkit/Navegador.h"

#include <QCheckBox>
#include <QEasingCurve>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace AjustesScreenInterno {

constexpr IconoMaterial iconoPersona{0xe7ff};
constexpr IconoMaterial iconoEmpresa{0xe0af};
constexpr IconoMaterial iconoCorreo{0xe0e1};
constexpr IconoMaterial iconoEditar{0xe3c9};
constexpr IconoMaterial iconoCamara{0xe412};
const QString iconoError = u"\ue000"_s;
const QString iconoOk = u"\ue86c"_s;

QString css(QRgb color)
{
    return Tokens::css(color);
}

// Indicador de carga: un arco rojo que gira.
// Fondo tenue ya escalado (cubre `destino`) y con su opacidad, hecho una vez por tamaño: las
// animaciones de encima repintan sin volver a escalar la imagen.
class FondoTenue
{
public:
    FondoTenue(QString ruta, double opacidad) : _ruta(std::move(ruta)), _opacidad(opacidad) {}

    void pintar(QPainter& p, const QRectF& destino)
    {
        const QSize lado = destino.size().toSize();
        if (lado.isEmpty())
            return;
        if (_hecho.size() != lado) {
            if (_original.isNull())
                _original = QImage(Activos::ruta(_ruta));
            if (_original.isNull())
                return;
            const QImage cubre =
                _original.scaled(lado, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            _hecho = QPixmap(lado);
            _hecho.fill(Qt::transparent);
            QPainter q(&_hecho);
            q.setOpacity(_opacidad);
            q.drawImage(QPoint((lado.width() - cubre.width()) / 2, (lado.height() - cubre.height()) / 2),
                        cubre);
        }
        p.drawPixmap(destino.topLeft(), _hecho);
    }

private:
    QString _ruta;
    double _opacidad;
    QImage _original;
    QPixmap _hecho;
};

class Girador : public QWidget
{
public:
    Girador(int tamano, QRgb color, QWidget* padre) : QWidget(padre), _tamano(tamano), _color(color)
    {
        _giro.setStartValue(0.0);
        _giro.setEndValue(360.0);
        _giro.setDuration(1000);
        _giro.setLoopCount(-1);
        connect(&_giro, &QVariantAnimation::valueChanged, this, [this] { update(); });
        _giro.start();
        setMinimumSize(_tamano, _tamano);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r(width() / 2.0 - _tamano / 2.0 + 2, height() / 2.0 - _tamano / 2.0 + 2, _tamano - 4,
                       _tamano - 4);
        p.setPen(QPen(QColor::fromRgba(_color), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(r, static_cast<int>(-_giro.currentValue().toDouble() * 16), 270 * 16);
    }

private:
    int _tamano;
    QRgb _color;
    QVariantAnimation _giro;
};

QWidget* cargando(QWidget* padre)
{
    auto* w = new QWidget(padre);
    auto* l = new QVBoxLayout(w);
    l->addWidget(new Girador(36, Tokens::rojoMarca, w), 0, Qt::AlignCenter);
    w->setObjectName(u"cargandoAjustes"_s);
    return w;
}

// El avatar: la foto (o la inicial), el velo de subida y la insignia de la cámara.
class Avatar : public QWidget
{
public:
    explicit Avatar(QWidget* padre) : QWidget(padre)
    {
        setCursor(Qt::PointingHandCursor);
        setObjectName(u"avatarAjustes"_s);
    }
    std::function<void()> alPulsar;

    void poner(const QString& url, const QString& nombre, bool subiendo, bool compacto)
    {
        _inicial = nombre.isEmpty() ? u"?"_s : nombre.left(1).toUpper();
        _subiendo = subiendo;
        _compacto = compacto;
        const int d = diametro();
        setFixedSize(d + 8, d + 8);
        if (url != _url) {
            _url = url;
            _foto.reset();
            _cargandoFoto = !url.isEmpty();
            if (!url.isEmpty())
                cargar(url);
        }
        update();
    }
    int diametro() const { return _compacto ? 96 : 130; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const int d = diametro();
        const int anillo = _compacto ? 4 : 5;
        const QRectF disco(0, 0, d, d);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(Tokens::blanco));
        p.drawEllipse(disco);
        const QRectF dentro = disco.adjusted(anillo, anillo, -anillo, -anillo);
        QPainterPath circulo;
        circulo.addEllipse(dentro);
        p.save();
        p.setClipPath(circulo);
        if (_foto) {
            const QImage recortada = _foto->scaled(dentro.size().toSize() * 2, Qt::KeepAspectRatioByExpanding,
                                                   Qt::SmoothTransformation);
            const QRectF origen((recortada.width() - dentro.width() * 2) / 2,
                                (recortada.height() - dentro.height() * 2) / 2, dentro.width() * 2,
                                dentro.height() * 2);
            p.drawImage(dentro, recortada, origen);
        } else {
            p.fillRect(dentro, QColor::fromRgba(Tokens::rojoMarcaSuave));
            if (_cargandoFoto) {
                p.setPen(QPen(QColor::fromRgba(Tokens::rojoMarca), 3, Qt::SolidLine, Qt::RoundCap));
                p.drawArc(dentro.adjusted(d / 3.0, d / 3.0, -d / 3.0, -d / 3.0), 0, 270 * 16);
            } else {
                p.setPen(QColor::fromRgba(Tokens::rojoMarca));
                p.setFont(Tokens::fuente(_compacto ? 38 : 52, 700));
                p.drawText(dentro, Qt::AlignCenter, _inicial);
            }
        }
        if (_subiendo) {
            p.fillRect(dentro, Tokens::conAlfa(Tokens::negro, 0.45));
            p.setPen(QPen(QColor::fromRgba(Tokens::blanco), 3, Qt::SolidLine, Qt::RoundCap));
            p.drawArc(dentro.adjusted(d / 3.0, d / 3.0, -d / 3.0, -d / 3.0), 0, 270 * 16);
        }
        p.restore();
        const int insignia = _compacto ? 30 : 34;
        const QRectF r(d - insignia + 4, d - insignia + 4, insignia, insignia);
        p.setPen(QPen(QColor::fromRgba(Tokens::blanco), 2));
        p.setBrush(QColor::fromRgba(Tokens::rojoMarca));
        p.drawEllipse(r);
        iconoCamara.pintar(p, r, insignia * 0.5, QColor::fromRgba(Tokens::blanco));
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && alPulsar)
            alPulsar();
    }

private:
    // Reanuda tras la carga solo si el avatar sigue vivo y muestra esa misma URL.
    QCoro::Task<> cargar(QString url)
    {
        QPointer<Avatar> vivo(this);
        auto imagen = co_await CacheMedios::instancia().obtenerImagen(url);
        if (!vivo || url != _url)
            co_return;
        _cargandoFoto = false;
        if (imagen && !imagen->isNull())
            _foto = imagen->scaledToWidth(diametro() * 2, Qt::SmoothTransformation);
        update();
    }

    QString _url;
    QString _inicial = u"?"_s;
    std::optional<QImage> _foto;
    bool _cargandoFoto = false;
    bool _subiendo = false;
    bool _compacto = false;
};

// Una fila de la tarjeta: icono, leyenda sobre el valor y, si se puede, el lápiz.
class InfoRow : public QWidget
{
public:
    InfoRow(IconoMaterial icono, const QString& leyenda, std::function<void()> editar, QWidget* padre)
        : QWidget(padre)
    {
        setAttribute(Qt::WA_StyledBackground);
        setObjectName(u"filaInfo"_s);
        setStyleSheet(u"#filaInfo { background: "_s + css(Tokens::conAlfa(Tokens::blanco, 0.75).rgba()) +
                      u"; border: 1px solid "_s + css(Tokens::bordeTarjeta) + u"; border-radius: 12px; }"_s);
        auto* fila = new QHBoxLayout(this);
        fila->setContentsMargins(12, 10, 12, 10);
        fila->setSpacing(12);
        auto* icon = new QLabel(QString(QChar(icono.codigo())), this);
        icon->setFont(IconoMaterial::fuente(20));
        icon->setFixedSize(38, 38);
        icon->setAlignment(Qt::AlignCenter);
        icon->setStyleSheet(u"background: "_s + css(Tokens::rojoMarcaSuave) + u"; color: "_s +
                            css(Tokens::rojoMarca) + u"; border-radius: 10px; border: none;"_s);
        fila->addWidget(icon);
        auto* columna = new QVBoxLayout;
        columna->setSpacing(2);
        auto* titulo = new QLabel(leyenda, this);
        titulo->setFont(Tokens::fuente(11));
        titulo->setStyleSheet(u"color: "_s + css(Tokens::textoTenue) +
                              u"; border: none; background: transparent;"_s);
        _valor = new QLabel(this);
        _valor->setFont(Tokens::fuente(14, 700));
        _valor->setStyleSheet(u"color: "_s + css(Tokens::textoFuerte) +
                              u"; border: none; background: transparent;"_s);
        _valor->setMinimumWidth(40);
        columna->addWidget(titulo);
        columna->addWidget(_valor);
        fila->addLayout(columna, 1);
        if (editar) {
            auto* boton = new QToolButton(this);
            boton->setObjectName(u"editarNombre"_s);
            boton->setText(QString(QChar(iconoEditar.codigo())));
            boton->setFont(IconoMaterial::fuente(16));
            boton->setCursor(Qt::PointingHandCursor);
            boton->setFixedSize(30, 30);
            boton->setStyleSheet(u"QToolButton { background: "_s + css(TokensAjustes::fondoEditar) +
                                 u"; color: "_s + css(Tokens::textoTenue) +
                                 u"; border: none; border-radius: 8px; }"_s);
            connect(boton, &QToolButton::clicked, this, std::move(editar));
            fila->addWidget(boton);
        }
    }
    void poner(const QString& valor)
    {
        _texto = valor;
        _valor->setText(_valor->fontMetrics().elidedText(valor, Qt::ElideRight, qMax(40, _valor->width())));
    }
    QString valor() const { return _texto; }

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
        poner(_texto);
    }

private:
    QLabel* _valor;
    QString _texto;
};

// La tarjeta del usuario: franja roja, avatar, nombre y las tres filas.
class TarjetaUsuario : public QWidget
{
public:
    TarjetaUsuario(std::function<void()> cambiarImagen, std::function<void()> editarNombre, QWidget* padre)
        : QWidget(padre)
    {
        setObjectName(u"tarjetaUsuario"_s);
        _columna = new QVBoxLayout(this);
        _columna->setSpacing(12);
        _avatar = new Avatar(this);
        _avatar->alPulsar = std::move(cambiarImagen);
        _columna->addWidget(_avatar, 0, Qt::AlignHCenter);
        _nombre = new QPushButton(this);
        _nombre->setObjectName(u"nombreGrande"_s);
        _nombre->setFlat(true);
        _nombre->setCursor(Qt::PointingHandCursor);
        _nombre->setStyleSheet(u"QPushButton { border: none; background: transparent; color: "_s +
                               css(Tokens::textoFuerte) + u"; }"_s);
        connect(_nombre, &QPushButton::clicked, this, editarNombre);
        _columna->addWidget(_nombre, 0, Qt::AlignHCenter);
        auto* divisor = new QWidget(this);
        divisor->setFixedHeight(1);
        divisor->setAttribute(Qt::WA_StyledBackground);
        divisor->setStyleSheet(u"background: "_s + css(Tokens::bordeTarjeta) + u";"_s);
        _columna->addWidget(divisor);
        _filaNombre = new InfoRow(iconoPersona, u"Nombre completo"_s, editarNombre, this);
        _filaEmpresa = new InfoRow(iconoEmpresa, u"Empresa"_s, {}, this);
        _filaCorreo = new InfoRow(iconoCorreo, u"Correo electrónico"_s, {}, this);
        _columna->addWidget(_filaNombre);
        _columna->addWidget(_filaEmpresa);
        _columna->addWidget(_filaCorreo);
        // Ajuste de la aplicación: sin animaciones en los diagramas, iconos y efectos.
        auto* reducir = new QCheckBox(u"Reducir movimiento"_s, this);
        reducir->setObjectName(u"reducirMovimiento"_s);
        reducir->setFont(Tokens::fuente(13));
        reducir->setCursor(Qt::PointingHandCursor);
        reducir->setStyleSheet(u"QCheckBox { color: "_s + css(Tokens::textoFuerte) + u"; }"_s);
        reducir->setChecked(Movimiento::instancia().reducirMovimiento());
        connect(reducir, &QCheckBox::toggled, this,
                [](bool activo) { Movimiento::instancia().fijarReducirMovimiento(activo); });
        _columna->addWidget(reducir);
        _estirar = new QWidget(this);
        _columna->addWidget(_estirar, 1);
    }

    void poner(const AjustesController& c, bool compacto)
    {
        _compacto = compacto;
        const int franja = compacto ? 88 : 130;
        const int d = compacto ? 96 : 130;
        _columna->setContentsMargins(compacto ? 16 : 28, franja - d / 2, compacto ? 16 : 28,
                                     compacto ? 16 : 28);
        _avatar->poner(c.imagen(), c.nombre(), c.subiendoImagen(), compacto);
        _nombre->setFont(Tokens::fuente(compacto ? 22 : 28, 700));
        _nombre->setText(c.nombre().isEmpty() ? u"Nombre no disponible"_s : c.nombre());
        _filaNombre->poner(c.nombre().isEmpty() ? u"No disponible"_s : c.nombre());
        _filaEmpresa->poner(c.empresa().isEmpty() ? u"Sin empresa"_s : c.empresa());
        _filaCorreo->poner(c.email().isEmpty() ? u"No disponible"_s : c.email());
        _estirar->setVisible(!compacto);
        setSizePolicy(QSizePolicy::Preferred, compacto ? QSizePolicy::Maximum : QSizePolicy::Expanding);
        update();
    }
    QString textoFila(int i) const
    {
        return (i == 0 ? _filaNombre : i == 1 ? _filaEmpresa : _filaCorreo)->valor();
    }
    QString nombreGrande() const { return _nombre->text(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double radio = _compacto ? 16 : 24;
        const QRectF r = QRectF(rect()).adjusted(2, 2, -2, -4);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(Tokens::sombraMenu));
        p.drawRoundedRect(r.translated(0, 2), radio, radio);
        QPainterPath forma;
        forma.addRoundedRect(r, radio, radio);
        p.setClipPath(forma);
        p.fillRect(r, QColor::fromRgba(Tokens::blanco));
        _fondo.pintar(p, r);
        QLinearGradient degradado(r.topLeft(), QPointF(r.right(), r.top() + (_compacto ? 88 : 130)));
        degradado.setColorAt(0, QColor::fromRgba(TokensAjustes::inicioFranja));
        degradado.setColorAt(1, QColor::fromRgba(Tokens::rojoMarca));
        p.fillRect(QRectF(r.left(), r.top(), r.width(), _compacto ? 88 : 130), degradado);
    }

private:
    QVBoxLayout* _columna;
    Avatar* _avatar;
    QPushButton* _nombre;
    InfoRow* _filaNombre;
    InfoRow* _filaEmpresa;
    InfoRow* _filaCorreo;
    QWidget* _estirar;
    bool _compacto = false;
    FondoTenue _fondo{u"lib/assets/fondoajustes.jpg"_s, 0.22};
};

// Panel de marca: tarjeta roja con el logo que late.
class PanelLogo : public QWidget
{
public:
    explicit PanelLogo(QWidget* padre) : QWidget(padre) { setObjectName(u"panelLogo"_s); }
    void setCompacto(bool compacto)
    {
        _compacto = compacto;
        if (compacto)
            setFixedHeight(300);
        else {
            setMinimumHeight(160);
            setMaximumHeight(QWIDGETSIZE_MAX);
        }
        colocar();
    }
    // Lado del logo para un panel de ese tamaño.
    static double tamanoLogo(QSizeF panel)
    {
        const double h = panel.height();
        return qMin(qBound(120.0, 0.55 * h, 320.0), panel.width() / 1.6);
    }

protected:
    void resizeEvent(QResizeEvent*) override { colocar(); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(Tokens::rojoMarca));
        QPainterPath forma;
        forma.addRoundedRect(QRectF(rect()), 16, 16);
        p.drawPath(forma);
        // El dibujo de fondo baja 4/15 del alto y se recorta con la tarjeta.
        p.setClipPath(forma);
        const double bajada = height() * 4.0 / 15.0;
        _fondo.pintar(p, QRectF(0, bajada, width(), height()));
    }

private:
    void colocar()
    {
        const int lado = qRound(tamanoLogo(size()));
        if (!_logo || qAbs(_lado - lado) > 6) {
            delete _logo;
            _lado = lado;
            _logo = new PulsatingLogo(lado, Activos::ruta(u"lib/assets/logo8.png"_s),
                                      QColor::fromRgba(Tokens::blanco), this);
            _logo->show();
        }
        const QSize s = _logo->sizeHint();
        _logo->setGeometry((width() - s.width()) / 2, (height() - s.height()) / 2, s.width(), s.height());
    }

    QPointer<PulsatingLogo> _logo;
    int _lado = 0;
    bool _compacto = false;
    FondoTenue _fondo{u"lib/assets/fondoinicio.webp"_s, 0.15};
};

// Tira sin fin de logos de clientes: 700 px a la izquierda cada 20 s.
class LogoCarouselAjustes : public QWidget
{
public:
    explicit LogoCarouselAjustes(QWidget* padre) : QWidget(padre)
    {
        setFixedHeight(53);
        const char* nombres[] = {"logo2.png", "logo3.png", "logo4.png", "logo6.png", "logo7.png"};
        for (const char* n : nombres)
            _logos << QImage(Activos::ruta(u"lib/assets/"_s + QString::fromLatin1(n)));
        _controller.setStartValue(0.0);
        _controller.setEndValue(1.0);
        _controller.setDuration(20000);
        _controller.setLoopCount(-1);
        connect(&_controller, &QVariantAnimation::valueChanged, this, [this] { update(); });
        _controller.start();
    }

    // Izquierda del hueco `i` con el valor `v` del controlador.
    static double izquierda(int i, double v)
    {
        const int tramo = i / 5; // cinco huecos por tramo de 700
        double x = tramo * 700.0 + (i % 5) * 140.0 - v * 700.0;
        if (x < -140)
            x += 1400;
        return x;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        static constexpr int altos[] = {5, 5, 5, 35, 35};
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setClipRect(rect());
        const double v = _controller.currentValue().toDouble();
        for (int i = 0; i < 10; ++i) {
            const QImage& logo = _logos[i % 5];
            if (logo.isNull())
                continue;
            const QRectF hueco(izquierda(i, v) + 20, 0, 100, height());
            QSizeF s = logo.size();
            s.scale(QSizeF(hueco.width(), altos[i % 5]), Qt::KeepAspectRatio);
            p.drawImage(QRectF(hueco.center().x() - s.width() / 2, hueco.center().y() - s.height() / 2,
                               s.width(), s.height()),
                        logo);
        }
    }

private:
    QList<QImage> _logos;
    QVariantAnimation _controller;
};

QString estiloCuadro()
{
    return u"QPushButton { background: "_s + css(Tokens::conAlfa(Tokens::blanco, 0.15).rgba()) +
           u"; color: "_s + css(Tokens::blanco) + u"; border: none; border-radius: 8px; }"_s;
}

// Un cuadrito translúcido con el icono de cerrar.
QPushButton* cuadroCerrar(QWidget* padre, const QString& nombre)
{
    auto* b = new QPushButton(QString(QChar(Iconos::cerrar.codigo())), padre);
    b->setObjectName(nombre);
    b->setFont(IconoMaterial::fuente(18));
    b->setFixedSize(34, 34);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(estiloCuadro());
    return b;
}

// Tarjeta de cerrar sesión con la de eliminar cuenta debajo: la de delante se desliza a la izquierda.
class BotonesContenedor : public QWidget
{
public:
    BotonesContenedor(bool personificando, std::function<void()> alternar, std::function<void()> sesion,
                      std::function<void()> eliminar, QWidget* padre)
        : QWidget(padre)
    {
        setObjectName(u"botonesContenedor"_s);
        setFixedHeight(100);
        _detras = new QWidget(this);
        _detras->setObjectName(u"capaEliminar"_s);
        auto* eliminarBoton = new QPushButton(u"Eliminar cuenta"_s, _detras);
        eliminarBoton->setObjectName(u"botonEliminarCuenta"_s);
        eliminarBoton->setCursor(Qt::PointingHandCursor);
        QFont f = Tokens::fuente(15, 700);
        f.setUnderline(true);
        eliminarBoton->setFont(f);
        eliminarBoton->setStyleSheet(u"QPushButton { background: transparent; border: none; color: "_s +
                                     css(Tokens::blanco) + u"; }"_s);
        connect(eliminarBoton, &QPushButton::clicked, this, eliminar);
        auto* cerrarDetras = cuadroCerrar(_detras, u"ocultarEliminar"_s);
        connect(cerrarDetras, &QPushButton::clicked, this, alternar);
        auto* filaDetras = new QHBoxLayout(_detras);
        filaDetras->setContentsMargins(16, 0, 16, 0);
        filaDetras->addWidget(cerrarDetras);
        filaDetras->addStretch(1);
        filaDetras->addWidget(eliminarBoton);
        filaDetras->addStretch(1);
        filaDetras->addSpacing(34);

        _delante = new QWidget(this);
        _delante->setObjectName(u"capaSesion"_s);
        // Opaca: tapa del todo la capa de eliminar mientras no se desliza.
        _delante->setAttribute(Qt::WA_StyledBackground);
        _delante->setStyleSheet(u"#capaSesion { background: "_s + css(TokensAjustes::rojoOscuro) +
                                u"; border-radius: 14px; }"_s);
        _tira = new LogoCarouselAjustes(_delante);
        _sesion =
            new QPushButton(personificando ? u"Cerrar personificación"_s : u"Cerrar sesión"_s, _delante);
        _sesion->setObjectName(u"botonSesion"_s);
        _sesion->setCursor(Qt::PointingHandCursor);
        _sesion->setFont(Tokens::fuente(14, 700));
        _sesion->setStyleSheet(u"QPushButton { background: "_s + css(Tokens::blanco) + u"; color: "_s +
                               css(TokensAjustes::rojoOscuro) +
                               u"; border: none; border-radius: 10px; padding: 10px 22px; }"_s);
        connect(_sesion, &QPushButton::clicked, this, sesion);
        _mostrar = cuadroCerrar(_delante, u"mostrarEliminar"_s);
        connect(_mostrar, &QPushButton::clicked, this, alternar);

        _reveal.setDuration(500);
        _reveal.setEasingCurve(QEasingCurve::InOutCubic);
        _reveal.setStartValue(0.0);
        _reveal.setEndValue(1.0);
        connect(&_reveal, &QVariantAnimation::valueChanged, this, [this] { colocar(); });
    }

    void mostrarEliminar(bool si)
    {
        _reveal.setDirection(si ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
        if (_reveal.state() != QAbstractAnimation::Running)
            _reveal.start();
        _mostrar->setText(QString(QChar(si ? Iconos::anadir.codigo() : Iconos::cerrar.codigo())));
    }
    double revelado() const { return _reveal.currentValue().toDouble(); }

protected:
    void resizeEvent(QResizeEvent*) override { colocar(); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath forma;
        forma.addRoundedRect(QRectF(rect()), 14, 14);
        p.setClipPath(forma);
        p.fillRect(rect(), QColor::fromRgba(TokensAjustes::rojoMuyOscuro));
    }

private:
    void colocar()
    {
        const double r = revelado();
        const double ancho = window() ? window()->width() : width();
        _detras->setGeometry(rect());
        _delante->setGeometry(qRound(-r * ancho), 0, width(), height());
        _tira->setGeometry(0, (height() - _tira->height()) / 2, width(), _tira->height());
        const QSize s = _sesion->sizeHint();
        _sesion->setGeometry((width() - s.width()) / 2, (height() - s.height()) / 2, s.width(), s.height());
        _mostrar->move(width() - 16 - 34, (height() - 34) / 2);
        _delante->raise();
        update();
    }

    QWidget* _detras;
    QWidget* _delante;
    LogoCarouselAjustes* _tira;
    QPushButton* _sesion;
    QPushButton* _mostrar;
    QVariantAnimation _reveal;
};

// Diálogo de texto de `_editarCampo`.
QWidget* dialogoEditar(const QString& campo, const QString& valor)
{
    auto* w = new QWidget;
    w->setObjectName(u"dialogoEditar"_s);
    w->setAttribute(Qt::WA_StyledBackground);
    w->setStyleSheet(u"#dialogoEditar { background: "_s + css(Tokens::conAlfa(Tokens::blanco, 0.85).rgba()) +
                     u"; border-radius: 16px; }"_s);
    w->setFixedWidth(360);
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(24, 20, 24, 16);
    auto* titulo = new QLabel(u"Editar "_s + campo, w);
    titulo->setFont(Tokens::fuente(18, 700));
    col->addWidget(titulo);
    auto* leyenda = new QLabel(campo, w);
    leyenda->setFont(Tokens::fuente(12));
    col->addWidget(leyenda);
    auto* campoTexto = new QLineEdit(valor, w);
    campoTexto->setObjectName(u"campoEditar"_s);
    col->addWidget(campoTexto);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    auto* cancelar = new QPushButton(u"Cancelar"_s, w);
    cancelar->setObjectName(u"cancelarEditar"_s);
    auto* guardar = new QPushButton(u"Guardar"_s, w);
    guardar->setObjectName(u"guardarEditar"_s);
    QObject::connect(cancelar, &QPushButton::clicked, w, [w] { Dialogos::cerrar(w); });
    QObject::connect(guardar, &QPushButton::clicked, w,
                     [w, campoTexto] { Dialogos::cerrar(w, QVariant(campoTexto->text().trimmed())); });
    botones->addWidget(cancelar);
    botones->addWidget(guardar);
    col->addLayout(botones);
    return w;
}

// Confirmación de la baja: tarjeta blanca con la marca de aviso y dos botones.
QWidget* dialogoEliminar()
{
    auto* w = new QWidget;
    w->setObjectName(u"dialogoEliminar"_s);
    w->setAttribute(Qt::WA_StyledBackground);
    w->setStyleSheet(u"#dialogoEliminar { background: "_s + css(Tokens::blanco) +
                     u"; border-radius: 22px; }"_s);
    w->setFixedWidth(340);
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(24, 24, 24, 0);
    col->setSpacing(8);
    auto* marca = new QLabel(QString(QChar(Iconos::exclamacion.codigo())), w);
    marca->setFont(IconoMaterial::fuente(30));
    marca->setAlignment(Qt::AlignCenter);
    marca->setFixedSize(64, 64);
    marca->setStyleSheet(u"background: "_s + css(Tokens::rojoMarca) + u"; color: "_s + css(Tokens::blanco) +
                         u"; border-radius: 32px; border: 8px solid "_s + css(Tokens::rojoMarcaSuave) +
                         u";"_s);
    col->addWidget(marca, 0, Qt::AlignHCenter);
    auto* titulo = new QLabel(u"Eliminar cuenta"_s, w);
    titulo->setFont(Tokens::fuente(18, 700));
    titulo->setAlignment(Qt::AlignCenter);
    col->addWidget(titulo);
    auto* texto =
        new QLabel(u"¿Seguro que quieres eliminar tu cuenta?\nEsta acción no se puede deshacer."_s, w);
    texto->setAlignment(Qt::AlignCenter);
    texto->setStyleSheet(u"color: "_s + css(Tokens::textoCuerpo) + u";"_s);
    col->addWidget(texto);
    auto* linea = new QWidget(w);
    linea->setFixedHeight(1);
    linea->setAttribute(Qt::WA_StyledBackground);
    linea->setStyleSheet(u"background: "_s + css(Tokens::bordeTarjeta) + u";"_s);
    col->addSpacing(8);
    col->addWidget(linea);
    auto* fila = new QHBoxLayout;
    auto* cancelar = new QPushButton(u"Cancelar"_s, w);
    cancelar->setObjectName(u"cancelarEliminar"_s);
    auto* eliminar = new QPushButton(u"Eliminar"_s, w);
    eliminar->setObjectName(u"confirmarEliminar"_s);
    cancelar->setStyleSheet(u"QPushButton { border: none; padding: 14px; color: "_s +
                            css(Tokens::textoFuerte) + u"; }"_s);
    eliminar->setStyleSheet(u"QPushButton { border: none; padding: 14px; font-weight: bold; color: "_s +
                            css(Tokens::rojoMarca) + u"; }"_s);
    QObject::connect(cancelar, &QPushButton::clicked, w, [w] { Dialogos::cerrar(w, QVariant(false)); });
    QObject::connect(eliminar, &QPushButton::clicked, w, [w] { Dialogos::cerrar(w, QVariant(true)); });
    fila->addWidget(cancelar, 1);
    fila->addWidget(eliminar, 1);
    col->addLayout(fila);
    return w;
}

std::optional<AjustesScreen::ArchivoElegido> elegirConDialogo(QWidget* contexto)
{
    const QString ruta =
        DialogoArchivos::abrir(contexto, u"Elegir imagen"_s, u"Imágenes (*.png *.jpg *.jpeg *.webp)"_s,
                               DialogoArchivos::Clase::Imagen);
    if (ruta.isEmpty())
        return std::nullopt;
    QFile f(ruta);
    AjustesScreen::ArchivoElegido archivo{QFileInfo(ruta).fileName(), {}};
    if (f.open(QIODevice::ReadOnly))
        archivo.bytes = f.read(AjustesController::bytesMaximosAvatar + 1);
    return archivo;
}

} // namespace AjustesScreenInterno

AjustesScreen::SelectorImagen& AjustesScreen::selectorImagen()
{
    static SelectorImagen selector = &AjustesScreenInterno::elegirConDialogo;
    return selector;
}

AjustesScreen::AjustesScreen(bool personificando, std::function<void()> onSalirPersonificacion,
                             QWidget* padre)
    : PantallaPestana(u"Ajustes"_s, padre), _personificando(personificando),
      _onSalirPersonificacion(std::move(onSalirPersonificacion)),
      _controlador(new AjustesController(nullptr, this))
{
    using namespace AjustesScreenInterno;
    // El cuerpo de la pestaña es todo del contenido.
    while (QLayoutItem* item = cuerpo()->takeAt(0))
        delete item;
    _contenido = new QWidget(this);
    _pila = new QStackedLayout(_contenido);
    cuerpo()->addWidget(_contenido, 1);

    _tarjeta = new TarjetaUsuario([this] { _cambiarImagenUsuario(); },
                                  [this] { _editarCampo(u"nombre"_s, _controlador->nombre()); }, _contenido);
    _panel = new PanelLogo(_contenido);
    _huecoNotificaciones = new TarjetaAjustesNotificaciones(_contenido);
    _botones = new BotonesContenedor(
        _personificando, [this] { _toggleEliminar(); }, [this] { _gestionarBotonSesion(); },
        [this] { _eliminarCuenta(); }, _contenido);

    _ancha = new QWidget(_contenido);
    _ancha->setObjectName(u"disposicionEscritorio"_s);
    auto* fila = new QHBoxLayout(_ancha);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(16);
    _cargandoAncha = cargando(_ancha);
    auto* izquierda = new QVBoxLayout;
    izquierda->addWidget(_cargandoAncha, 1);
    fila->addLayout(izquierda, 3);
    auto* derecha = new QVBoxLayout;
    derecha->setSpacing(12);
    fila->addLayout(derecha, 2);

    _estrecha = new QScrollArea(_contenido);
    _estrecha->setObjectName(u"disposicionMovil"_s);
    auto* desplazable = static_cast<QScrollArea*>(_estrecha);
    desplazable->setFrameShape(QFrame::NoFrame);
    desplazable->setWidgetResizable(true);
    desplazable->setStyleSheet(
        u"QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"_s);
    _columnaEstrecha = new QWidget;
    auto* columna = new QVBoxLayout(_columnaEstrecha);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(12);
    desplazable->setWidget(_columnaEstrecha);
    _cargandoEstrecha = cargando(_contenido);

    _pila->addWidget(_ancha);
    _pila->addWidget(_estrecha);
    _pila->addWidget(_cargandoEstrecha);

    _version = new QLabel(barra());
    _version->setObjectName(u"versionAjustes"_s);
    _version->setFont(Tokens::fuente(12, 500));

    connect(_controlador, &AjustesController::cambiado, this, &AjustesScreen::refrescar);
    disponer();
    _controlador->cargar();
}

AjustesScreen::~AjustesScreen() = default;

// Coloca las piezas en la disposición del ancho actual.
void AjustesScreen::disponer()
{
    const bool escritorio = esEscritorio(width());
    if (_dispuesto && escritorio == _escritorio) {
        refrescar();
        return;
    }
    _dispuesto = true;
    _escritorio = escritorio;
    auto* fila = static_cast<QHBoxLayout*>(_ancha->layout());
    auto* izquierda = static_cast<QVBoxLayout*>(fila->itemAt(0)->layout());
    auto* derecha = static_cast<QVBoxLayout*>(fila->itemAt(1)->layout());
    auto* columna = static_cast<QVBoxLayout*>(_columnaEstrecha->layout());
    // Se borra cada elemento de la columna (el de un widget no borra el widget, que pasa a la otra
    // disposición); borrar solo los huecos dejaba los de los widgets perdidos en cada cruce de 600 px.
    while (QLayoutItem* item = columna->takeAt(0))
        delete item;
    if (escritorio) {
        izquierda->addWidget(_tarjeta, 1);
        derecha->addWidget(_panel, 1);
        derecha->addWidget(_huecoNotificaciones);
        derecha->addWidget(_botones);
    } else {
        columna->addWidget(_tarjeta);
        columna->addWidget(_panel);
        columna->addWidget(_huecoNotificaciones);
        columna->addWidget(_botones);
        columna->addSpacing(80);
        columna->addStretch(1);
    }
    _panel->setCompacto(!escritorio);
    barra()->setCompacto(!escritorio);
    refrescar();
}

void AjustesScreen::refrescar()
{
    const bool cargandoPerfil = _controlador->cargando();
    _tarjeta->poner(*_controlador, !_escritorio);
    if (_escritorio) {
        _pila->setCurrentWidget(_ancha);
        _tarjeta->setVisible(!cargandoPerfil);
        _cargandoAncha->setVisible(cargandoPerfil);
    } else {
        _pila->setCurrentWidget(cargandoPerfil ? _cargandoEstrecha : _estrecha);
        _tarjeta->setVisible(true);
    }
    const QString version = _controlador->version();
    _version->setText(version);
    _version->setVisible(!version.isEmpty());
    if (_escritorio)
        _version->setStyleSheet(u"color: "_s + Tokens::css(Tokens::conAlfa(Tokens::blanco, 0.7).rgba()) +
                                u"; background: transparent;"_s);
    else
        _version->setStyleSheet(u"color: "_s + Tokens::css(Tokens::blanco) + u"; background: "_s +
                                Tokens::css(Tokens::conAlfa(Tokens::blanco, 0.18).rgba()) +
                                u"; border-radius: 9px; padding: 2px 8px; font-size: 11px;"_s);
    _version->adjustSize();
    QWidget* campana = barra()->sitioCampana();
    const int derecha = campana && campana->isVisible() ? campana->x() - 8 : barra()->width() - 16;
    _version->move(derecha - _version->width(), (barra()->height() - _version->height()) / 2);
    update();
}

void AjustesScreen::resizeEvent(QResizeEvent* evento)
{
    PantallaPestana::resizeEvent(evento);
    disponer();
}

void AjustesScreen::paintEvent(QPaintEvent* evento)
{
    if (!_escritorio) {
        PantallaPestana::paintEvent(evento);
        return;
    }
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(Tokens::blanco));
}

void AjustesScreen::_mostrarError(const QString& mensaje)
{
    using namespace AjustesScreenInterno;
    SnackBarUtils::mostrar(this, mensaje, iconoError, QColor::fromRgba(TokensMensaje::error));
}

void AjustesScreen::_mostrarSnackOk(const QString& mensaje)
{
    using namespace AjustesScreenInterno;
    SnackBarUtils::mostrar(this, mensaje, iconoOk, QColor::fromRgba(TokensMensaje::exitoClaro));
}

// Reanuda tras el diálogo y tras la escritura solo si la pestaña sigue viva.
QCoro::Task<> AjustesScreen::_editarCampo(QString campo, QString valorActual)
{
    using namespace AjustesScreenInterno;
    QPointer<AjustesScreen> vivo(this);
    OpcionesModal opciones;
    const auto valor =
        co_await Dialogos::mostrarComo<QString>(this, dialogoEditar(campo, valorActual), opciones);
    if (!vivo || !valor || valor->isEmpty())
        co_return;
    const auto aviso = co_await _controlador->editarCampo(campo, *valor);
    if (!vivo || !aviso)
        co_return;
    aviso->exito ? _mostrarSnackOk(aviso->texto) : _mostrarError(aviso->texto);
}

// Reanuda tras la subida solo si la pestaña sigue viva.
QCoro::Task<> AjustesScreen::_cambiarImagenUsuario()
{
    if (_controlador->subiendoImagen())
        co_return;
    const auto archivo = selectorImagen() ? selectorImagen()(this) : std::nullopt;
    if (!archivo)
        co_return;
    QPointer<AjustesScreen> vivo(this);
    const auto aviso = co_await _controlador->cambiarImagen(archivo->bytes, archivo->nombre);
    if (!vivo || !aviso)
        co_return;
    aviso->exito ? _mostrarSnackOk(aviso->texto) : _mostrarError(aviso->texto);
}

void AjustesScreen::_toggleEliminar()
{
    _mostrarEliminar = !_mostrarEliminar;
    _botones->mostrarEliminar(_mostrarEliminar);
}

void AjustesScreen::_gestionarBotonSesion()
{
    if (_personificando) {
        if (_onSalirPersonificacion)
            _onSalirPersonificacion();
        return;
    }
    _cerrarSesion();
}

void AjustesScreen::volverAlInicio()
{
    Navegador* navegador = Navegador::raizDe(this);
    if (!navegador)
        return;
    navegador->reemplazarTodas(new LoginScreen,
                               Transicion::fundidoEscala(700ms, 0.95, Curva::entradaSalida()));
}

// Reanuda tras el cierre solo si la pestaña sigue viva.
QCoro::Task<> AjustesScreen::_cerrarSesion()
{
    QPointer<AjustesScreen> vivo(this);
    const auto r = co_await _controlador->cerrarSesion();
    if (!vivo)
        co_return;
    if (!r.ok()) {
        _mostrarError(r.error());
        co_return;
    }
    volverAlInicio();
}

// Reanuda tras la confirmación y tras la baja solo si la pestaña sigue viva.
QCoro::Task<> AjustesScreen::_eliminarCuenta()
{
    using namespace AjustesScreenInterno;
    QPointer<AjustesScreen> vivo(this);
    OpcionesModal opciones;
    opciones.colorBarrera = Tokens::conAlfa(Tokens::negro, 0.45);
    opciones.cerrarAlPulsarFuera = true;
    opciones.etiquetaBarrera = u"Eliminar cuenta"_s;
    opciones.transicion = Transicion::fundidoEscala(220ms, 0.92, Curva::salidaAtras());
    const auto confirmado = co_await Dialogos::mostrarComo<bool>(this, dialogoEliminar(), opciones);
    if (!vivo || !confirmado || !*confirmado)
        co_return;
    const auto r = co_await _controlador->eliminarCuenta();
    if (!vivo)
        co_return;
    if (!r.ok()) {
        _mostrarError(r.error());
        co_return;
    }
    Navegador* navegador = Navegador::raizDe(this);
    volverAlInicio();
    if (navegador && navegador->rutaSuperior())
        SnackBarUtils::mostrar(navegador, u"Cuenta eliminada correctamente"_s, iconoOk,
                               QColor::fromRgba(TokensMensaje::exitoClaro));
}

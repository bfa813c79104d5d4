#include "ControlesTab.h"

#include "Main/Navegacion/Pestanas/GestorEnlaces/Controles/ComponentesControles.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Controles/ControlesController.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Controles/DialogosEscritura.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Controles/Grafica/GraficaParametro.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Controles/Iconos/IconoParametroAnimado.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Controles/Iconos/TipoIcono.h"

#include "Main/Navegacion/Pestanas/GestorEnlaces/Alarmas/FlujoChips.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Detalle/AvisoDravium.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Detalle/EstilosDetalle.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Detalle/PuntosCarga.h"
#include "Main/Shell/CapturaApp.h"
#include "Main/Shell/CristalLiquido.h"
#include "Main/Shell/EfectoShell.h"
#include "Main/Shell/IconoMaterial.h"
#include "Main/Shell/SnackBarUtils.h"
#include "Main/Shell/Tokens.h"
#include "Plataforma/Cajas/AlmacenCajas.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Curva.h"
#include "Plataforma/Toolkit/Temporizador.h"

#include <QCoroTimer>

#include <nlohmann/json.hpp>

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

Q_LOGGING_CATEGORY(registroControlesTab, "ControlesTab")

namespace ControlesTabInterno {

constexpr std::chrono::milliseconds duracionChip{240};
constexpr std::chrono::milliseconds duracionAperturaPanel{340};
constexpr std::chrono::milliseconds duracionCierrePanel{240};
constexpr std::chrono::milliseconds duracionCuerpo{220};
constexpr std::chrono::milliseconds duracionAviso{260};
constexpr std::chrono::milliseconds fundidoAviso{220};
constexpr std::chrono::milliseconds fundidoFiltro{180};

// La flecha y el estado sin conexión de la cabecera de una tarjeta se cruzan en 220 ms.
const Relevo::Estilo estiloEstadoEquipo{.duracion = 220ms, .alineacion = Qt::AlignRight | Qt::AlignVCenter};
// "Cambiar" aparece y se va fundiéndose y escalando en 200 ms.
const Relevo::Estilo estiloCambiar{.duracion = 200ms, .escalaDesde = 0, .alineacion = Qt::AlignCenter};
// Los textos de la cabecera del panel suben desde el 30 % de su alto fundiéndose (220 ms, salida cúbica).
const Relevo::Estilo estiloCabeceraEdicion{.duracion = 220ms,
                                           .curva = Curva::salidaCubica(),
                                           .subida = 0.3,
                                           .alineacion = Qt::AlignRight | Qt::AlignVCenter};
// La nota bajo el campo se cruza en 200 ms.
const Relevo::Estilo estiloNotaRango{.duracion = 200ms};

constexpr double tolerancia = 0.001;
constexpr IconoMaterial iconoCandado{0xe897};
constexpr IconoMaterial iconoNubeTachada{0xe2c1};
constexpr IconoMaterial iconoCategoria{0xe574};
constexpr IconoMaterial iconoPlaca{0xe30d};
constexpr IconoMaterial iconoCamara{0xe3b0};
constexpr IconoMaterial iconoRegla{0xe41c};
constexpr IconoMaterial iconoError{0xe000};
constexpr IconoMaterial iconoSubir{0xe5d8};
constexpr IconoMaterial iconoBajar{0xe5db};

bool mismo(std::optional<double> a, std::optional<double> b)
{
    return a && b && std::abs(*a - *b) < tolerancia;
}

QString idDe(const QString& controlUuid, qint64 parametroId)
{
    return controlUuid + u"_"_s + QString::number(parametroId);
}

QLabel* texto(const QString& t, const QFont& f, QRgb color, QWidget* padre)
{
    auto* l = new QLabel(t, padre);
    l->setFont(f);
    l->setStyleSheet(u"color: "_s + Tokens::css(color) + u"; background: transparent;"_s);
    return l;
}

QLabel* glifo(IconoMaterial icono, double px, QRgb color, QWidget* padre)
{
    auto* l = texto(QString(QChar(icono.codigo())), IconoMaterial::fuente(px), color, padre);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

QPushButton* botonContorno(const QString& etiqueta, IconoMaterial icono, QWidget* padre)
{
    auto* b = new QPushButton(icono.codigo() ? QString(QChar(icono.codigo())) + u"  "_s + etiqueta : etiqueta,
                              padre);
    QFont f = Tokens::fuente(13, 600);
    f.setFamilies({f.family(), IconoMaterial::fuente(16).family()});
    b->setFont(f);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(u"QPushButton { color: "_s + Tokens::css(Tokens::rojoMarca) +
                     u"; background: transparent; border: 1.2px solid "_s + Tokens::css(Tokens::rojoMarca) +
                     u"; border-radius: 10px; padding: 7px 14px; }"_s +
                     u"QPushButton:hover { background: "_s +
                     Tokens::css(Tokens::conAlfa(Tokens::rojoMarca, 0.06).rgba()) + u"; }"_s);
    return b;
}

QPushButton* botonRelleno(const QString& etiqueta, IconoMaterial icono, QWidget* padre)
{
    auto* b = new QPushButton(icono.codigo() ? QString(QChar(icono.codigo())) + u"  "_s + etiqueta : etiqueta,
                              padre);
    QFont f = Tokens::fuente(13, 700);
    f.setFamilies({f.family(), IconoMaterial::fuente(16).family()});
    b->setFont(f);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(u"QPushButton { color: "_s + Tokens::css(Tokens::blanco) + u"; background: "_s +
                     Tokens::css(Tokens::rojoMarca) +
                     u"; border: none; border-radius: 10px; padding: 9px 16px; }"_s +
                     u"QPushButton:disabled { background: "_s +
                     Tokens::css(Tokens::conAlfa(Tokens::rojoMarca, 0.35).rgba()) + u"; }"_s);
    return b;
}

// Tarjeta blanca de borde redondeado con una sombra suave.
class TarjetaBlanca : public QWidget
{
public:
    TarjetaBlanca(double radio, QWidget* padre) : QWidget(padre), _radio(radio) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF caja = QRectF(rect()).adjusted(1.5, 0.5, -1.5, -2.5);
        p.setPen(Qt::NoPen);
        p.setBrush(Tokens::conAlfa(Tokens::negro, 0.04));
        p.drawRoundedRect(caja.translated(0, 2), _radio, _radio);
        p.setBrush(QColor::fromRgba(Tokens::blanco));
        p.setPen(QPen(QColor::fromRgba(Tokens::Detalle::bordeTarjeta), 1));
        p.drawRoundedRect(caja, _radio, _radio);
    }

private:
    double _radio;
};

// Caja de fondo liso (área gris de los apartados, franjas de aviso); con `radioAbajo`, las esquinas de
// abajo redondeadas como las de la tarjeta que la lleva.
class Fondo : public QWidget
{
public:
    Fondo(QRgb color, QWidget* padre, QRgb barra = 0, double radioAbajo = 0)
        : QWidget(padre), _color(color), _barra(barra), _radioAbajo(radioAbajo)
    {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        if (_radioAbajo > 0) {
            p.setRenderHint(QPainter::Antialiasing);
            const QRectF r(rect());
            QPainterPath forma;
            forma.moveTo(r.topLeft());
            forma.lineTo(r.topRight());
            forma.lineTo(r.right(), r.bottom() - _radioAbajo);
            forma.quadTo(r.bottomRight(), QPointF(r.right() - _radioAbajo, r.bottom()));
            forma.lineTo(r.left() + _radioAbajo, r.bottom());
            forma.quadTo(r.bottomLeft(), QPointF(r.left(), r.bottom() - _radioAbajo));
            forma.closeSubpath();
            p.fillPath(forma, QColor::fromRgba(_color));
        } else {
            p.fillRect(rect(), QColor::fromRgba(_color));
        }
        if (_barra)
            p.fillRect(QRect(0, 0, 4, height()), QColor::fromRgba(_barra));
    }

private:
    QRgb _color;
    QRgb _barra;
    double _radioAbajo;
};

// Cabecera de una tarjeta de equipo: barra roja de 4 a la izquierda, nombre y estado; un toque avisa.
class CabeceraEquipo : public QWidget
{
public:
    CabeceraEquipo(bool desplegada, std::function<void()> alTocar, QWidget* padre)
        : QWidget(padre), _desplegada(desplegada), _alTocar(std::move(alTocar))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(QRect(0, 0, 4, height()), QColor::fromRgba(Tokens::rojoMarca));
        if (_desplegada)
            p.fillRect(QRect(0, height() - 1, width(), 1), QColor::fromRgba(Tokens::Controles::linea));
    }
    void mouseReleaseEvent(QMouseEvent* evento) override
    {
        if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()) && _alTocar)
            _alTocar();
    }

private:
    bool _desplegada;
    std::function<void()> _alTocar;
};

// Giro pequeño de una escritura en curso.
class Girador : public QWidget
{
public:
    Girador(int tamano, QRgb color, QWidget* padre)
        : QWidget(padre), _color(color), _anim(new Animacion(900ms, this))
    {
        setFixedSize(tamano, tamano);
        connect(_anim, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
        _anim->repetir(false);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor::fromRgba(_color), 2, Qt::SolidLine, Qt::RoundCap));
        const QRectF r = QRectF(rect()).adjusted(2, 2, -2, -2);
        p.drawArc(r, static_cast<int>(-_anim->valor() * 360 * 16), 270 * 16);
    }

private:
    QRgb _color;
    Animacion* _anim;
};

// Cabecera de un apartado: título en mayúsculas sobre blanco roto, barra roja que crece de 4 a 6 bajo
// el puntero, el texto rojo y 4 px a la derecha (180 ms).
class CabeceraApartado : public QWidget
{
public:
    CabeceraApartado(const QString& titulo, QWidget* padre)
        : QWidget(padre), _titulo(titulo.toUpper()), _encima(new Animacion(180ms, this))
    {
        setFixedHeight(34);
        _encima->setCurva(Curva::salida());
        connect(_encima, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
        setObjectName(u"cabeceraApartado"_s);
        setAccessibleName(_titulo);
    }
    const QString& titulo() const { return _titulo; }
    double encima() const { return _encima->valor(); }

protected:
    void enterEvent(QEnterEvent*) override { moverA(_encima, 1, 180ms); }
    void leaveEvent(QEvent*) override { moverA(_encima, 0, 180ms); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const double e = _encima->valorCurvado();
        p.fillRect(rect(), Tokens::mezclar(Tokens::Controles::fondoCabecera,
                                           Tokens::Controles::fondoCabeceraEncima, e));
        p.fillRect(QRectF(0, 0, 4 + 2 * e, height()), QColor::fromRgba(Tokens::rojoMarca));
        p.fillRect(QRect(0, height() - 1, width(), 1), QColor::fromRgba(Tokens::Controles::linea));
        p.setFont(Tokens::fuente(11, 700, 0.9));
        p.setPen(Tokens::mezclar(Tokens::Controles::gris, Tokens::rojoMarca, e));
        p.drawText(QRectF(16 + 4 * e, 0, width() - 20, height()), Qt::AlignLeft | Qt::AlignVCenter, _titulo);
    }

private:
    QString _titulo;
    Animacion* _encima;
};

// Segmento de un filtro: texto pequeño; el activo, en negrita roja dentro de una pastilla teñida. El
// énfasis (0 gris, 1 activo) lo da la pestaña, que funde el cambio de activo en 180 ms.
class SegmentoFiltro : public QPushButton
{
public:
    SegmentoFiltro(const QString& etiqueta, bool activo, const QString& nombre,
                   std::function<double()> enfasis, Animacion* anim)
        : QPushButton(etiqueta), _enfasis(std::move(enfasis))
    {
        setObjectName(nombre);
        setProperty("activo", activo);
        setCursor(Qt::PointingHandCursor);
        setFont(Tokens::fuente(12.5, activo ? 700 : 500));
        setAccessibleName(etiqueta);
        if (anim)
            connect(anim, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    }
    double enfasis() const { return std::clamp(_enfasis ? _enfasis() : 0.0, 0.0, 1.0); }
    QSize sizeHint() const override
    {
        // Con la letra en negrita, para que el cambio no mueva a los vecinos.
        const QFontMetrics m(Tokens::fuente(12.5, 700));
        return {m.horizontalAdvance(text()) + 24, m.height() + 12};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double e = enfasis();
        if (e > 0) {
            p.setPen(QPen(Tokens::conAlfa(Tokens::rojoMarca, 0.25 * e), 1));
            p.setBrush(Tokens::conAlfa(Tokens::rojoMarca, 0.10 * e));
            p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 9, 9);
        }
        p.setFont(Tokens::fuente(12.5, e >= 0.5 ? 700 : 500));
        p.setPen(Tokens::mezclar(Tokens::Controles::gris, Tokens::rojoMarca, e));
        p.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    std::function<double()> _enfasis;
};

QWidget* etiquetaFiltro(const QString& texto_, IconoMaterial icono, QWidget* padre)
{
    auto* w = new QWidget(padre);
    auto* fila = new QHBoxLayout(w);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(5);
    fila->addWidget(glifo(icono, 14, Tokens::rojoMarca, w));
    fila->addWidget(texto(texto_, Tokens::fuente(10.5, 700, 0.8), Tokens::Controles::gris, w));
    fila->addStretch(1);
    return w;
}

} // namespace ControlesTabInterno

// ─── Panel de edición ───────────────────────────────────────────────────────────────────────────

// Panel que se abre bajo una fila de consigna: cabecera, editor numérico u opciones y pie. Se actualiza
// en el sitio con cada cambio del campo (sin reconstruir la pestaña).
class PanelEdicionControl : public QWidget
{
public:
    PanelEdicionControl(ControlesTab* tab, ControlDravium control, ParametroControl parametro, bool animar,
                        QWidget* padre);

    void actualizar();
    bool deOpciones() const { return _opciones.size() >= 2; }
    std::optional<double> valorEnEditor() const;
    bool aplicable() const;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    QWidget* construirNumerico();
    QWidget* construirOpciones();
    QWidget* construirPie();
    // Lo que dice la cabecera a la derecha y la nota bajo el campo, con la clave de su relevo.
    std::pair<QWidget*, QString> textosCabecera(std::optional<double> v, bool puede);
    QLabel* nuevoChip(const QString& diferencia, bool sube);

    ControlesTab* _tab;
    ControlDravium _control;
    ParametroControl _p;
    QList<OpcionControl> _opciones;
    QWidget* _cabecera = nullptr;
    Relevo* _relevoCabecera = nullptr;
    // Está dentro de la cabecera que tiene `_relevoCabecera`, que la borra al relevarla.
    QPointer<Relevo> _relevoChip;
    QPointer<QLabel> _textoCabecera;
    QPointer<QLabel> _chip;
    QPointer<QLabel> _nuevo;
    QWidget* _caja = nullptr;
    QLineEdit* _campo = nullptr;
    Relevo* _relevoNota = nullptr;
    QPointer<QLabel> _nota;
    QPushButton* _aplicar = nullptr;
    QList<std::pair<QPushButton*, double>> _pasos;
    SelectorSegmentado* _segmentos = nullptr;
    DesplegableOpciones* _desplegable = nullptr;
};

PanelEdicionControl::PanelEdicionControl(ControlesTab* tab, ControlDravium control,
                                         ParametroControl parametro, bool animar, QWidget* padre)
    : QWidget(padre), _tab(tab), _control(std::move(control)), _p(std::move(parametro)),
      _opciones(ControlesTab::opcionesDe(_p))
{
    using namespace ControlesTabInterno;
    setObjectName(u"editor_"_s + idDe(_control.uuid, _p.id));
    setFocusPolicy(Qt::StrongFocus);
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(14, 14, 14, 12);
    columna->setSpacing(10);

    _cabecera = new QWidget(this);
    _cabecera->setObjectName(u"cabeceraEdicion"_s);
    auto* filaCabecera = new QHBoxLayout(_cabecera);
    filaCabecera->setContentsMargins(0, 0, 0, 0);
    filaCabecera->setSpacing(6);
    filaCabecera->addWidget(
        texto(u"NUEVO VALOR"_s, Tokens::fuente(10.5, 700, 0.8), Tokens::Controles::gris, _cabecera));
    filaCabecera->addStretch(1);
    _relevoCabecera = new Relevo(estiloCabeceraEdicion, nullptr, _cabecera);
    _relevoCabecera->setObjectName(u"relevoCabeceraEdicion"_s);
    filaCabecera->addWidget(_relevoCabecera);

    QWidget* editor = deOpciones() ? construirOpciones() : construirNumerico();
    QWidget* pie = construirPie();
    const QList<QWidget*> partes{_cabecera, editor, pie};
    for (int i = 0; i < partes.size(); ++i) {
        if (animar && movimientoActivo()) {
            columna->addWidget(new Escalonado(i, partes[i], this));
        } else {
            partes[i]->setParent(this);
            columna->addWidget(partes[i]);
        }
        if (i == 1)
            columna->addSpacing(4);
    }
    if (animar && movimientoActivo()) {
        // Crece desde arriba (340 ms, salida cúbica) mientras sus partes entran escalonadas.
        auto* apertura = new Animacion(duracionAperturaPanel, this);
        apertura->setCurva(Curva::salidaCubica());
        connect(apertura, &Animacion::cambiado, this, [this, apertura] {
            const double v = std::clamp(apertura->valorCurvado(), 0.0, 1.0);
            setMaximumHeight(v >= 1 ? QWIDGETSIZE_MAX
                                    : static_cast<int>(std::lround(v * sizeHint().height())));
        });
        setMaximumHeight(0);
        apertura->adelante(0);
    }
    actualizar();
}

QWidget* PanelEdicionControl::construirNumerico()
{
    using namespace ControlesTabInterno;
    const bool movil = _tab->esMovil();
    auto* envoltura = new QWidget(this);
    auto* columna = new QVBoxLayout(envoltura);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(6);
    _caja = new QWidget(envoltura);
    _caja->setObjectName(u"cajaCampo"_s);
    _caja->setAttribute(Qt::WA_StyledBackground);
    _caja->setMaximumWidth(420);
    auto* fila = new QHBoxLayout(_caja);
    fila->setContentsMargins(1, 1, 1, 1);
    fila->setSpacing(0);
    auto paso = [&](double s) {
        auto* b =
            new QPushButton((s > 0 ? u"+"_s : u"\u2212"_s) + ControlesTab::formatear(std::abs(s)), _caja);
        b->setObjectName(u"paso_"_s + (s > 0 ? u"+"_s : u"-"_s) + ControlesTab::formatear(std::abs(s)));
        b->setFixedSize(movil ? 44 : 50, 46);
        b->setFont(Tokens::fuente(13.5, 700));
        b->setCursor(Qt::PointingHandCursor);
        b->setFocusPolicy(Qt::NoFocus);
        QPointer<ControlesTab> tab(_tab);
        const ParametroControl p = _p;
        QObject::connect(b, &QPushButton::clicked, this, [tab, p, s] {
            if (tab)
                tab->sumar(p, s);
        });
        _pasos.append({b, s});
        return b;
    };
    auto divisor = [&] {
        auto* d = new Fondo(Tokens::Grafica::bordePanel, _caja);
        d->setFixedWidth(1);
        return d;
    };
    fila->addWidget(paso(-1));
    fila->addWidget(divisor());
    fila->addWidget(paso(-0.5));
    fila->addWidget(divisor());
    _campo = new QLineEdit(_tab->_campo, _caja);
    _campo->setObjectName(u"campoValor"_s);
    _campo->setAlignment(Qt::AlignCenter);
    _campo->setFont(Tokens::fuente(20, 800));
    _campo->setFrame(false);
    _campo->setMinimumWidth(80);
    _campo->setFixedHeight(46);
    _campo->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    _campo->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9,.\\-]*"_s), _campo));
    _campo->setStyleSheet(u"QLineEdit { background: transparent; border: none; color: "_s +
                          Tokens::css(Tokens::Controles::textoOscuro) + u"; }"_s);
    auto* campoFila = new QHBoxLayout;
    campoFila->setSpacing(2);
    campoFila->addWidget(_campo, 1);
    if (!_p.unidad.isEmpty())
        campoFila->addWidget(texto(_p.unidad, Tokens::fuente(13, 600), Tokens::Controles::gris, _caja));
    campoFila->addSpacing(6);
    fila->addLayout(campoFila, 1);
    fila->addWidget(divisor());
    fila->addWidget(paso(0.5));
    fila->addWidget(divisor());
    fila->addWidget(paso(1));
    columna->addWidget(_caja);
    _relevoNota = new Relevo(estiloNotaRango, nullptr, envoltura);
    _relevoNota->setObjectName(u"relevoNotaRango"_s);
    columna->addWidget(_relevoNota);

    QPointer<ControlesTab> tab(_tab);
    QObject::connect(_campo, &QLineEdit::textEdited, this, [this, tab](const QString& t) {
        if (!tab)
            return;
        tab->_campo = t;
        actualizar();
    });
    const ControlDravium control = _control;
    const ParametroControl p = _p;
    QObject::connect(_campo, &QLineEdit::returnPressed, this, [tab, control, p] {
        if (tab)
            tab->confirmarConsigna(control, p);
    });
    _campo->installEventFilter(_tab);
    _tab->_campoEdicion = _campo;
    // Late cuando cambia `_pulso` (botones de paso).
    QObject::connect(_tab->_latido, &Animacion::cambiado, _campo, [campo = _campo](double t) {
        QFont f = Tokens::fuente(20, 800);
        f.setPixelSize(
            std::max(1, static_cast<int>(std::lround(20 * (1 + 0.04 * std::sin(std::numbers::pi * t))))));
        campo->setFont(f);
    });
    QTimer::singleShot(0, _campo, [campo = _campo, tab] {
        if (tab && campo->isVisible()) {
            campo->setFocus(Qt::OtherFocusReason);
            campo->end(false);
        }
    });
    return envoltura;
}

QWidget* PanelEdicionControl::construirOpciones()
{
    using namespace ControlesTabInterno;
    const int elegida = DesplegableOpciones::indiceDe(_opciones, _tab->_opcionElegida);
    const int actual = DesplegableOpciones::indiceDe(_opciones, _p.valor);
    QPointer<ControlesTab> tab(_tab);
    if (ControlesTab::usaDesplegable(_p, _opciones)) {
        _desplegable = new DesplegableOpciones(
            _opciones, _tab->_opcionElegida, _p.valor,
            [this, tab](double v) {
                if (!tab)
                    return;
                tab->_opcionElegida = v;
                actualizar();
            },
            this);
        _desplegable->setMaximumWidth(420);
        return _desplegable;
    }
    QStringList etiquetas;
    for (const auto& o : _opciones)
        etiquetas << o.etiqueta;
    _segmentos = new SelectorSegmentado(
        etiquetas, elegida, actual,
        [this, tab](int i) {
            if (!tab || i < 0 || i >= _opciones.size())
                return;
            tab->_opcionElegida = _opciones[i].valor;
            _segmentos->setElegida(i);
            actualizar();
        },
        this);
    QTimer::singleShot(0, this, [this] {
        if (isVisible())
            setFocus(Qt::OtherFocusReason);
    });
    return _segmentos;
}

QWidget* PanelEdicionControl::construirPie()
{
    using namespace ControlesTabInterno;
    const bool movil = _tab->esMovil();
    auto* pie = new QWidget(this);
    auto* fila = new QHBoxLayout(pie);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(8);
    auto* cancelar = new QPushButton(u"Cancelar"_s, pie);
    cancelar->setObjectName(u"cancelarEdicion"_s);
    cancelar->setFont(Tokens::fuente(13, 600));
    cancelar->setCursor(Qt::PointingHandCursor);
    cancelar->setFocusPolicy(Qt::NoFocus);
    cancelar->setStyleSheet(u"QPushButton { color: "_s + Tokens::css(Tokens::Controles::gris) +
                            u"; background: transparent; border: none; padding: 9px 14px; }"_s);
    _aplicar = botonRelleno(u"Aplicar"_s, Iconos::check, pie);
    _aplicar->setObjectName(u"aplicarEdicion"_s);
    _aplicar->setFocusPolicy(Qt::NoFocus);
    QPointer<ControlesTab> tab(_tab);
    QObject::connect(cancelar, &QPushButton::clicked, this, [tab] {
        if (tab)
            tab->cancelarEdicion();
    });
    const ControlDravium control = _control;
    const ParametroControl p = _p;
    QObject::connect(_aplicar, &QPushButton::clicked, this, [tab, control, p] {
        if (tab)
            tab->confirmarConsigna(control, p);
    });
    if (movil) {
        fila->addWidget(cancelar, 1);
        fila->addWidget(_aplicar, 1);
    } else {
        auto* pista = texto(u"Intro para aplicar · Esc para cancelar"_s, Tokens::fuente(11.5),
                            Tokens::textoApagado, pie);
        pista->setObjectName(u"pistaEdicion"_s);
        fila->addWidget(pista);
        fila->addStretch(1);
        fila->addWidget(cancelar);
        fila->addWidget(_aplicar);
    }
    return pie;
}

std::optional<double> PanelEdicionControl::valorEnEditor() const
{
    using namespace ControlesTabInterno;
    return deOpciones() ? _tab->_opcionElegida : ControlesTab::valorEnCampo(_tab->_campo);
}

bool PanelEdicionControl::aplicable() const
{
    using namespace ControlesTabInterno;
    const auto v = valorEnEditor();
    return v && _p.dentroDeRango(*v) && !mismo(*v, _p.valor);
}

void PanelEdicionControl::actualizar()
{
    using namespace ControlesTabInterno;
    const auto v = valorEnEditor();
    const bool puede = aplicable();
    // Cabecera: uno de tres textos, que se relevan al cambiar; el chip de la diferencia, a su vez, cuando
    // cambia la diferencia.
    const bool conDiferencia = puede && v && _p.valor && !_p.etiquetaDe(_p.valor) && !_p.etiquetaDe(v);
    const QPointer<QLabel> textoVisto = _textoCabecera;
    const QPointer<QLabel> nuevoVisto = _nuevo;
    auto [cabecera, clave] = textosCabecera(v, puede);
    if (clave != _relevoCabecera->estado() || !_relevoCabecera->vista()) {
        _relevoChip = conDiferencia ? cabecera->findChild<Relevo*>() : nullptr;
        _relevoCabecera->poner(cabecera, clave);
    } else {
        // Lo mismo que ya se ve: se queda lo de antes.
        delete cabecera;
        _textoCabecera = textoVisto;
        _nuevo = nuevoVisto;
    }
    if (conDiferencia && _relevoChip) {
        const bool sube = *v > *_p.valor;
        const QString diferencia = (sube ? u"+"_s : u"\u2212"_s) +
                                   ControlesTab::formatear(std::abs(*v - *_p.valor)) +
                                   (_p.unidad.isEmpty() ? QString() : u" "_s + _p.unidad);
        if (diferencia != _relevoChip->estado() || !_relevoChip->vista()) {
            _chip = nuevoChip(diferencia, sube);
            _relevoChip->poner(_chip, diferencia);
        }
    } else {
        _chip = nullptr;
    }
    _aplicar->setEnabled(puede);
    if (_campo) {
        const bool fuera = v && !_p.dentroDeRango(*v);
        const bool foco = _campo->hasFocus() || _tab->_campoEnfocado;
        const QRgb borde = fuera  ? Tokens::Controles::ambarBorde
                           : foco ? Tokens::rojoMarca
                                  : Tokens::Grafica::bordePanel;
        _caja->setProperty("fueraDeRango", fuera);
        _caja->setStyleSheet(u"#cajaCampo { background: "_s + Tokens::css(Tokens::blanco) + u"; border: "_s +
                             ((fuera || foco) ? u"1.5px"_s : u"1px"_s) + u" solid "_s + Tokens::css(borde) +
                             u"; border-radius: 12px; }"_s);
        // La nota se cruza con la otra cuando el valor entra o sale del rango.
        const QString estadoNota = fuera ? u"fuera"_s : u"dentro"_s;
        if (estadoNota != _relevoNota->estado() || !_relevoNota->vista()) {
            QString t;
            if (fuera) {
                t = u"Fuera de rango. "_s + _p.rangoTexto();
            } else {
                t = _p.tieneRango() ? u"Entre "_s + ControlesTab::formatear(*_p.minimo) + u" y "_s +
                                          ControlesTab::formatear(*_p.maximo) +
                                          (_p.unidad.isEmpty() ? QString() : u" "_s + _p.unidad)
                                    : u"Sin rango declarado"_s;
            }
            _nota = texto(QString(QChar((fuera ? iconoError : iconoRegla).codigo())) + u" "_s + t,
                          Tokens::fuente(12, 500),
                          fuera ? Tokens::Controles::ambarTexto : Tokens::Controles::gris, nullptr);
            _nota->setObjectName(u"notaRango"_s);
            QFont fn = Tokens::fuente(12, 500);
            fn.setFamilies({fn.family(), IconoMaterial::fuente(14).family()});
            _nota->setFont(fn);
            _nota->setAccessibleName(t);
            _relevoNota->poner(_nota, estadoNota);
        }
        const auto referencia = v ? v : _p.valor;
        for (auto& [boton, s] : _pasos) {
            bool deshabilitado = false;
            if (_p.tieneRango() && referencia)
                deshabilitado = s > 0 ? *referencia >= *_p.maximo : *referencia <= *_p.minimo;
            boton->setEnabled(!deshabilitado);
            boton->setStyleSheet(
                u"QPushButton { background: transparent; border: none; color: "_s +
                Tokens::css(deshabilitado ? Tokens::Controles::grisClaro : Tokens::rojoMarca) + u"; }"_s);
        }
    }
    setAccessibleDescription((_textoCabecera ? _textoCabecera->text() : QString()) +
                             (_chip ? _chip->accessibleName() : QString()) +
                             (_nuevo ? _nuevo->text() : QString()));
}

std::pair<QWidget*, QString> PanelEdicionControl::textosCabecera(std::optional<double> v, bool puede)
{
    using namespace ControlesTabInterno;
    auto* grupo = new QWidget;
    grupo->setObjectName(u"textosActual"_s);
    auto* fila = new QHBoxLayout(grupo);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(6);
    // El gris de la izquierda se corta con puntos suspensivos si no cabe; el chip y el valor nuevo, no.
    auto* principal = new TextoRecortado(grupo);
    principal->setFont(Tokens::fuente(12.5, 500));
    principal->setStyleSheet(u"color: "_s + Tokens::css(Tokens::Controles::gris) +
                             u"; background: transparent;"_s);
    principal->setObjectName(u"textoCabeceraEdicion"_s);
    fila->addWidget(principal);
    _textoCabecera = principal;
    _nuevo = nullptr;
    if (!puede || !v) {
        principal->setText(u"Actual: "_s + ControlesTab::textoDe(_p, _p.valor));
        return {grupo, u"actual|"_s + principal->text()};
    }
    if (_p.valor && !_p.etiquetaDe(_p.valor) && !_p.etiquetaDe(v)) {
        grupo->setObjectName(u"textosDesde"_s);
        principal->setText(u"desde "_s + ControlesTab::textoDe(_p, _p.valor) + u"  "_s);
        auto* chip = new Relevo(estiloCabeceraEdicion, nullptr, grupo);
        chip->setObjectName(u"relevoChipDiferencia"_s);
        fila->addWidget(chip);
        return {grupo, u"desde|"_s + principal->text()};
    }
    grupo->setObjectName(u"textosNuevo"_s);
    principal->setText(ControlesTab::textoDe(_p, _p.valor) + u"  →  "_s);
    auto* nuevo =
        texto(ControlesTab::textoDe(_p, v), Tokens::fuente(12.5, 700), Tokens::Controles::textoOscuro, grupo);
    nuevo->setObjectName(u"valorNuevoEdicion"_s);
    fila->addWidget(nuevo);
    _nuevo = nuevo;
    return {grupo, u"nuevo|"_s + principal->text() + nuevo->text()};
}

QLabel* PanelEdicionControl::nuevoChip(const QString& diferencia, bool sube)
{
    using namespace ControlesTabInterno;
    auto* chip = texto(QString(QChar((sube ? iconoSubir : iconoBajar).codigo())) + u" "_s + diferencia,
                       Tokens::fuente(12, 700), Tokens::Controles::textoOscuro, nullptr);
    chip->setObjectName(u"chipDiferencia"_s);
    QFont fc = Tokens::fuente(12, 700);
    fc.setFamilies({fc.family(), IconoMaterial::fuente(13).family()});
    chip->setFont(fc);
    chip->setStyleSheet(u"color: "_s + Tokens::css(Tokens::Controles::textoOscuro) + u"; background: "_s +
                        Tokens::css(Tokens::blanco) + u"; border: 1px solid "_s +
                        Tokens::css(Tokens::Grafica::bordePanel) +
                        u"; border-radius: 9px; padding: 1px 7px;"_s);
    chip->setAccessibleName(diferencia);
    chip->setProperty("sube", sube);
    return chip;
}

void PanelEdicionControl::paintEvent(QPaintEvent*)
{
    using namespace ControlesTabInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF caja = QRectF(rect()).adjusted(0.5, 7.5, -0.5, -0.5);
    QPainterPath forma;
    forma.addRoundedRect(caja, 12, 12);
    // Pico de 14 × 7 hacia la derecha de la fila, a 22 del borde derecho.
    const double x = caja.right() - 22 - 14;
    QPainterPath pico;
    pico.moveTo(x, caja.top() + 0.5);
    pico.lineTo(x + 7, caja.top() - 7);
    pico.lineTo(x + 14, caja.top() + 0.5);
    pico.closeSubpath();
    const QPainterPath todo = forma.united(pico);
    p.setPen(QPen(QColor::fromRgba(Tokens::Grafica::bordePanel), 1));
    p.setBrush(QColor::fromRgba(Tokens::Grafica::rellenoPanel));
    p.drawPath(todo);
}

void PanelEdicionControl::keyPressEvent(QKeyEvent* evento)
{
    using namespace ControlesTabInterno;
    if (evento->key() == Qt::Key_Escape) {
        _tab->cancelarEdicion();
        return;
    }
    if (deOpciones() && (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter)) {
        if (aplicable())
            _tab->confirmarConsigna(_control, _p);
        return;
    }
    QWidget::keyPressEvent(evento);
}

// ─── Pestaña ────────────────────────────────────────────────────────────────────────────────────

QString ControlesTab::etiqueta(FiltroTipo filtro)
{
    using namespace ControlesTabInterno;
    switch (filtro) {
    case FiltroTipo::todos:
        return u"Todos"_s;
    case FiltroTipo::consignas:
        return u"Consignas"_s;
    case FiltroTipo::comandos:
        return u"Comandos"_s;
    case FiltroTipo::lecturas:
        return u"Lecturas"_s;
    }
    return {};
}

ControlesTab::ControlesTab(ControlesController* controller, bool puedeModificar,
                           PoliticaGraficas politicaGraficas, QWidget* padre, AlmacenCajas* almacen)
    : QWidget(padre), _controller(controller), _puedeModificar(puedeModificar),
      _politica(std::move(politicaGraficas)), _almacen(almacen ? almacen : &AlmacenCajas::instancia()),
      _latido(new Animacion(260ms, this))
{
    using namespace ControlesTabInterno;
    setObjectName(u"controlesTab"_s);
    _raiz = new QVBoxLayout(this);
    _raiz->setContentsMargins(0, 0, 0, 0);
    _desplazable = new QScrollArea(this);
    _desplazable->setObjectName(u"listaControles"_s);
    _desplazable->setWidgetResizable(true);
    _desplazable->setFrameShape(QFrame::NoFrame);
    _desplazable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _desplazable->setStyleSheet(u"QScrollArea { background: transparent; }"_s);
    _desplazable->viewport()->setAutoFillBackground(false);
    _raiz->addWidget(_desplazable);
    _latido->setValor(1);
    cargarDesplegado();
    reconstruir();
}

ControlesTab::~ControlesTab()
{
    using namespace ControlesTabInterno;
    for (Temporizador* t : std::as_const(_temporizadoresAviso))
        delete t;
    _temporizadoresAviso.clear();
}

void ControlesTab::cargarDesplegado()
{
    using namespace ControlesTabInterno;
    auto abierta = _almacen->abrir(QString::fromLatin1(nombreCaja));
    if (!abierta) {
        qCDebug(registroControlesTab).noquote()
            << u"[ControlesTab] Error cargando desplegado: "_s + abierta.error().mensaje;
        return;
    }
    _caja = abierta.valor();
    _desplegados.clear();
    const auto claves = _caja->claves();
    const auto valores = _caja->valores();
    for (std::size_t i = 0; i < claves.size() && i < valores.size(); ++i)
        if (valores[i].is_boolean() && valores[i].get<bool>())
            _desplegados.insert(claves[i].texto());
}

bool ControlesTab::esMovil() const
{
    using namespace ControlesTabInterno;
    const QWidget* ventana = window();
    return (ventana ? ventana->width() : width()) < anchoCompacto;
}

QString ControlesTab::claveDesplegado(const QString& controlUuid) const
{
    using namespace ControlesTabInterno;
    const auto instalacion = _controller ? _controller->instalacionId() : std::nullopt;
    return (instalacion ? QString::number(*instalacion) : u"null"_s) + u"_"_s + controlUuid;
}

void ControlesTab::resizeEvent(QResizeEvent* evento)
{
    using namespace ControlesTabInterno;
    QWidget::resizeEvent(evento);
    if (_movilConstruido && *_movilConstruido != esMovil())
        reconstruir();
}

void ControlesTab::showEvent(QShowEvent* evento)
{
    using namespace ControlesTabInterno;
    QWidget::showEvent(evento);
    if (QWidget* ventana = window(); ventana && ventana != this)
        ventana->installEventFilter(this);
    if (_movilConstruido && *_movilConstruido != esMovil())
        reconstruir();
}

bool ControlesTab::eventFilter(QObject* objeto, QEvent* evento)
{
    using namespace ControlesTabInterno;
    if (objeto == window() && evento->type() == QEvent::Resize && _movilConstruido &&
        *_movilConstruido != esMovil())
        QTimer::singleShot(0, this, [this] { reconstruir(); });
    if (objeto == _campoEdicion.data()) {
        if (evento->type() == QEvent::FocusIn || evento->type() == QEvent::FocusOut) {
            _campoEnfocado = evento->type() == QEvent::FocusIn;
            if (auto* panel = _campoEdicion->parentWidget(); panel) {
                for (QWidget* w = panel; w; w = w->parentWidget())
                    if (auto* p = dynamic_cast<PanelEdicionControl*>(w)) {
                        p->actualizar();
                        break;
                    }
            }
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

// ─── Lo que se muestra ──────────────────────────────────────────────────────────────────────────

QList<ParametroControl> ControlesTab::lecturasDe(const QString& controlUuid) const
{
    using namespace ControlesTabInterno;
    QList<ParametroControl> r;
    for (auto c :
         {CategoriaParametro::entradaAnalogica, CategoriaParametro::estado, CategoriaParametro::salidaDigital,
          CategoriaParametro::configuracion, CategoriaParametro::alarma, CategoriaParametro::otra})
        r += _controller->deCategoria(controlUuid, c);
    return r;
}

QList<ParametroControl> ControlesTab::visiblesDe(const QString& controlUuid) const
{
    using namespace ControlesTabInterno;
    switch (_filtroTipo) {
    case FiltroTipo::todos:
        return _controller->consignasDe(controlUuid) + _controller->comandosDe(controlUuid) +
               lecturasDe(controlUuid);
    case FiltroTipo::consignas:
        return _controller->consignasDe(controlUuid);
    case FiltroTipo::comandos:
        return _controller->comandosDe(controlUuid);
    case FiltroTipo::lecturas:
        return lecturasDe(controlUuid);
    }
    return {};
}

QList<ControlDravium> ControlesTab::equipos() const
{
    using namespace ControlesTabInterno;
    QList<ControlDravium> r;
    for (const auto& c : _controller->controles())
        if ((!_filtroEquipo || *_filtroEquipo == c.uuid) && !visiblesDe(c.uuid).isEmpty())
            r.append(c);
    return r;
}

bool ControlesTab::hayLecturas() const
{
    using namespace ControlesTabInterno;
    for (auto c :
         {CategoriaParametro::entradaAnalogica, CategoriaParametro::estado, CategoriaParametro::salidaDigital,
          CategoriaParametro::configuracion, CategoriaParametro::alarma, CategoriaParametro::otra})
        if (_controller->hayDeCategoria(c))
            return true;
    return false;
}

bool ControlesTab::tipoDisponible(FiltroTipo tipo) const
{
    using namespace ControlesTabInterno;
    switch (tipo) {
    case FiltroTipo::todos:
        return true;
    case FiltroTipo::consignas:
        return _controller->hayConsignas();
    case FiltroTipo::comandos:
        return _controller->hayComandos();
    case FiltroTipo::lecturas:
        return hayLecturas();
    }
    return false;
}

bool ControlesTab::mostrarFiltroTipo() const
{
    using namespace ControlesTabInterno;
    return int(_controller->hayConsignas()) + int(_controller->hayComandos()) + int(hayLecturas()) >= 2;
}

bool ControlesTab::puedeAjustar(const ControlDravium& control, const ParametroControl& parametro) const
{
    using namespace ControlesTabInterno;
    return _puedeModificar &&
           (parametro.categoria == CategoriaParametro::configuracion ? control.permisoConfiguracion()
                                                                     : control.permisoAjustes());
}

bool ControlesTab::puedeEscribirComandos(const ControlDravium& control) const
{
    using namespace ControlesTabInterno;
    return _puedeModificar && control.permisoComandos();
}

// ─── Textos ─────────────────────────────────────────────────────────────────────────────────────

QString ControlesTab::formatear(double valor)
{
    using namespace ControlesTabInterno;
    const double r = std::round(valor * 100.0) / 100.0; // std::round lleva las mitades lejos del cero
    if (r == std::floor(r) && std::abs(r) < 1e15)
        return QString::number(static_cast<qint64>(r));
    return QString::number(r, 'g', QLocale::FloatingPointShortest);
}

QString ControlesTab::textoDe(const ParametroControl& parametro, std::optional<double> valor)
{
    using namespace ControlesTabInterno;
    if (!valor)
        return u"—"_s;
    if (const auto etiqueta = parametro.etiquetaDe(valor))
        return *etiqueta;
    return formatear(*valor) + (parametro.unidad.isEmpty() ? QString() : u" "_s + parametro.unidad);
}

std::pair<QString, QString> ControlesTab::tituloYSubtitulo(const ParametroControl& parametro,
                                                           const QString& extra)
{
    using namespace ControlesTabInterno;
    if (parametro.descripcion.isEmpty())
        return {parametro.nombre, extra};
    return {parametro.descripcion, extra.isEmpty() ? parametro.nombre : parametro.nombre + u" · "_s + extra};
}

std::optional<double> ControlesTab::valorEnCampo(const QString& texto_)
{
    using namespace ControlesTabInterno;
    static const QRegularExpression numero(u"^-?(\\d+(\\.\\d*)?|\\.\\d+)$"_s);
    const QString t = texto_.trimmed().replace(u',', u'.');
    if (t.isEmpty() || !numero.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QList<OpcionControl> ControlesTab::opcionesDe(const ParametroControl& parametro)
{
    using namespace ControlesTabInterno;
    QList<OpcionControl> r;
    for (const auto& m : parametro.etiquetas()) {
        if (m.valores.isEmpty())
            continue;
        const double v = m.valores.first();
        if (parametro.tieneRango() && (v < *parametro.minimo || v > *parametro.maximo))
            continue;
        if (DesplegableOpciones::indiceDe(r, v) >= 0)
            continue;
        r.append({v, m.etiqueta});
    }
    return r;
}

bool ControlesTab::usaDesplegable(const ParametroControl& parametro, const QList<OpcionControl>& opciones)
{
    using namespace ControlesTabInterno;
    if (parametro.categoria == CategoriaParametro::configuracion || opciones.size() > 4)
        return true;
    qsizetype total = 0;
    for (const auto& o : opciones)
        total += o.etiqueta.size();
    return total > 36;
}

QList<int> ControlesTab::repartirColumnas(const QList<int>& pesos)
{
    using namespace ControlesTabInterno;
    QList<int> r;
    int izquierda = 0, derecha = 0;
    for (int peso : pesos) {
        if (derecha < izquierda) {
            r.append(1);
            derecha += peso;
        } else {
            r.append(0);
            izquierda += peso;
        }
    }
    return r;
}

// ─── Construcción ───────────────────────────────────────────────────────────────────────────────

void ControlesTab::setFiltroTipo(FiltroTipo filtro)
{
    using namespace ControlesTabInterno;
    _filtroTipo = filtro;
    _editando.reset();
    reconstruir();
}

void ControlesTab::setFiltroEquipo(std::optional<QString> controlUuid)
{
    using namespace ControlesTabInterno;
    _filtroEquipo = std::move(controlUuid);
    _editando.reset();
    reconstruir();
}

void ControlesTab::reconstruir()
{
    using namespace ControlesTabInterno;
    const int desplazamiento = _desplazable->verticalScrollBar()->value();
    // Las gráficas siguen vivas entre construcciones: se sacan antes de tirar el contenido viejo.
    for (auto& g : _graficas)
        if (g)
            g->setParent(nullptr);
    _campoEdicion = nullptr;
    QWidget* nuevo = construirContenido();
    QWidget* viejo = _desplazable->takeWidget();
    _desplazable->setWidget(nuevo);
    _contenido = nuevo;
    if (viejo)
        viejo->deleteLater();
    for (auto it = _graficas.begin(); it != _graficas.end();) {
        if (*it && !it.value()->parent()) {
            delete it.value().data();
            it = _graficas.erase(it);
        } else if (!*it) {
            it = _graficas.erase(it);
        } else {
            ++it;
        }
    }
    _desplazable->verticalScrollBar()->setValue(desplazamiento);
    _movilConstruido = esMovil();
    _panelNuevo = false;
    emit reconstruida();
}

QWidget* ControlesTab::construirContenido()
{
    using namespace ControlesTabInterno;
    auto* contenido = new QWidget;
    contenido->setObjectName(u"contenidoControles"_s);
    contenido->setAutoFillBackground(false);
    auto* columna = new QVBoxLayout(contenido);
    const bool movil = esMovil();
    if (!_controller) {
        columna->addWidget(tarjetaMensaje(u"Nada que mostrar con estos filtros."_s, contenido));
        return contenido;
    }
    if (!_controller->cargado()) {
        auto* centro = new QHBoxLayout;
        auto* giro = new Girador(32, Tokens::rojoMarca, contenido);
        giro->setObjectName(u"cargandoControles"_s);
        centro->addStretch(1);
        centro->addWidget(giro);
        centro->addStretch(1);
        columna->addStretch(1);
        columna->addLayout(centro);
        columna->addStretch(1);
        return contenido;
    }
    if (const auto& error = _controller->error()) {
        QPointer<ControlesController> c(_controller);
        auto* aviso = new AvisoDravium(
            *error,
            [c] {
                if (c)
                    c->refrescar();
            },
            contenido);
        aviso->setObjectName(u"avisoDravium"_s);
        columna->addStretch(1);
        columna->addWidget(aviso, 0, Qt::AlignHCenter);
        columna->addStretch(1);
        return contenido;
    }
    if (_controller->sinConfigurar()) {
        auto* panel = new QWidget(contenido);
        panel->setObjectName(u"sinConfigurar"_s);
        panel->setMaximumWidth(460);
        auto* c = new QVBoxLayout(panel);
        c->setSpacing(10);
        auto* insignia = glifo(DialogosEscritura::iconoAjustes, 30, Tokens::rojoMarca, panel);
        insignia->setFixedSize(64, 64);
        insignia->setStyleSheet(u"color: "_s + Tokens::css(Tokens::rojoMarca) + u"; background: "_s +
                                Tokens::css(Tokens::rojoMarcaSuave) + u"; border-radius: 32px;"_s);
        c->addWidget(insignia, 0, Qt::AlignHCenter);
        auto* titulo = texto(u"Sin controles configurados"_s, Tokens::fuente(17, 700),
                             Tokens::Controles::textoOscuro, panel);
        titulo->setAlignment(Qt::AlignCenter);
        c->addWidget(titulo);
        auto* explicacion = texto(u"Todavía no se ha marcado qué parámetros de esta instalación se muestran "
                                  "(consignas, comandos, lecturas...). Un administrador puede hacerlo en "
                                  "Planificación → editar la instalación → Controles visibles."_s,
                                  Tokens::fuente(13.5), Tokens::Controles::gris, panel);
        explicacion->setObjectName(u"textoSinConfigurar"_s);
        explicacion->setWordWrap(true);
        explicacion->setAlignment(Qt::AlignCenter);
        c->addWidget(explicacion);
        // Centrado sin alineación: con ella la disposición le daría su ancho sugerido y el alto de ese ancho,
        // y el texto, partido en más líneas, se cortaría.
        auto* centro = new QHBoxLayout;
        centro->setContentsMargins(24, 0, 24, 0);
        centro->addStretch(1);
        centro->addWidget(panel, 100);
        centro->addStretch(1);
        columna->addStretch(1);
        columna->addLayout(centro);
        columna->addStretch(1);
        return contenido;
    }

    const int margen = movil ? 16 : 24;
    columna->setContentsMargins(margen, margen, margen, margen);
    columna->setSpacing(0);
    // Título y captura.
    auto* filaTitulo = new QHBoxLayout;
    auto* titulo =
        texto(u"Control de equipos"_s, Tokens::fuente(19, 700), Tokens::Controles::textoOscuro, contenido);
    titulo->setObjectName(u"tituloControles"_s);
    filaTitulo->addWidget(titulo, 1);
    auto* captura = botonContorno(u"Captura de la app"_s, iconoCamara, contenido);
    captura->setObjectName(u"botonCaptura"_s);
    captura->setEnabled(!_capturando);
    if (_capturando) {
        auto* efecto = new QGraphicsOpacityEffect(captura);
        efecto->setOpacity(0);
        captura->setGraphicsEffect(efecto);
    }
    connect(captura, &QPushButton::clicked, this, [this] { capturarApp(); });
    filaTitulo->addWidget(captura);
    columna->addLayout(filaTitulo);
    if (mostrarFiltroTipo() || _controller->controles().size() > 1) {
        columna->addSpacing(16);
        columna->addWidget(construirFiltros(contenido));
    }
    if (!_puedeModificar) {
        columna->addSpacing(16);
        auto* banda = new QWidget(contenido);
        banda->setObjectName(u"soloLectura"_s);
        banda->setAttribute(Qt::WA_StyledBackground);
        banda->setStyleSheet(u"#soloLectura { background: "_s + Tokens::css(Tokens::Controles::ambarFondo) +
                             u"; border-radius: 10px; }"_s);
        auto* fila = new QHBoxLayout(banda);
        fila->setContentsMargins(14, 10, 14, 10);
        fila->setSpacing(8);
        fila->addWidget(glifo(iconoCandado, 16, Tokens::Controles::ambarTexto, banda));
        auto* t =
            texto(u"Solo lectura: no tienes permiso para modificar los controles de esta instalación."_s,
                  Tokens::fuente(13, 500), Tokens::Controles::ambarTexto, banda);
        t->setWordWrap(true);
        fila->addWidget(t, 1);
        columna->addWidget(banda);
    }
    const auto lista = equipos();
    if (lista.isEmpty()) {
        columna->addSpacing(16);
        columna->addWidget(tarjetaMensaje(u"Nada que mostrar con estos filtros."_s, contenido));
    }
    for (const auto& control : lista) {
        columna->addSpacing(16);
        columna->addWidget(construirTarjetaEquipo(control, contenido));
    }
    columna->addStretch(1);
    return contenido;
}

QWidget* ControlesTab::construirFiltros(QWidget* padre)
{
    using namespace ControlesTabInterno;
    const bool movil = esMovil();
    auto* filtros = new QWidget(padre);
    filtros->setObjectName(u"filtrosControles"_s);
    QList<QWidget*> grupos;
    auto grupo = [&](const QString& nombre, const QString& etiqueta_, IconoMaterial icono,
                     const QList<QPushButton*>& segmentos) {
        auto* g = new QWidget(filtros);
        g->setObjectName(nombre);
        auto* c = new QBoxLayout(movil ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, g);
        c->setContentsMargins(0, 0, 0, 0);
        c->setSpacing(movil ? 6 : 10);
        c->addWidget(etiquetaFiltro(etiqueta_, icono, g), 0, movil ? Qt::Alignment() : Qt::AlignVCenter);
        auto* interior = new QWidget;
        auto* fila = new QHBoxLayout(interior);
        fila->setContentsMargins(0, 0, 0, 0);
        fila->setSpacing(2);
        for (auto* s : segmentos) {
            s->setParent(interior);
            fila->addWidget(s, movil ? 1 : 0);
        }
        // Sin desenfoque del fondo: detrás de las tiras solo está el fondo liso de la pestaña, y copiar lo de
        // detrás mientras se pinta la lista obliga a repintarla dentro de su propio pintado.
        auto* tira = new CristalLiquido(interior, 12, QMargins(4, 4, 4, 4), 0, g);
        c->addWidget(tira, movil ? 1 : 0);
        grupos.append(g);
    };
    // El segmento activo de cada grupo: si cambia, el nuevo entra y el de antes sale.
    const auto seguirActivo = [this](const QString& grupo_, const QString& activo) {
        FundidoFiltro& f = _fundidoFiltro[grupo_];
        if (!f.anim) {
            f.anim = new Animacion(fundidoFiltro, this);
            f.anim->setValor(1);
        } else if (f.activo != activo) {
            f.anterior = f.activo;
            arrancarDesdeCero(f.anim);
        }
        f.activo = activo;
        return f.anim;
    };
    const auto segmento = [this](const QString& grupo_, const QString& etiqueta_, bool activo,
                                 const QString& nombre, Animacion* anim) {
        return new SegmentoFiltro(
            etiqueta_, activo, nombre, [this, grupo_, nombre] { return enfasisFiltro(grupo_, nombre); },
            anim);
    };
    if (mostrarFiltroTipo()) {
        Animacion* anim = seguirActivo(u"tipo"_s, u"filtroTipo_"_s + etiqueta(_filtroTipo));
        QList<QPushButton*> segmentos;
        for (auto tipo :
             {FiltroTipo::todos, FiltroTipo::consignas, FiltroTipo::comandos, FiltroTipo::lecturas}) {
            if (!tipoDisponible(tipo))
                continue;
            auto* s = segmento(u"tipo"_s, etiqueta(tipo), tipo == _filtroTipo,
                               u"filtroTipo_"_s + etiqueta(tipo), anim);
            connect(s, &QPushButton::clicked, this, [this, tipo] { setFiltroTipo(tipo); });
            segmentos.append(s);
        }
        grupo(u"grupoTipo"_s, u"TIPO"_s, iconoCategoria, segmentos);
    }
    if (_controller->controles().size() > 1) {
        Animacion* anim =
            seguirActivo(u"equipo"_s, u"filtroEquipo_"_s + (_filtroEquipo ? *_filtroEquipo : u"todos"_s));
        QList<QPushButton*> segmentos;
        auto* todos = segmento(u"equipo"_s, u"Todos"_s, !_filtroEquipo, u"filtroEquipo_todos"_s, anim);
        connect(todos, &QPushButton::clicked, this, [this] { setFiltroEquipo(std::nullopt); });
        segmentos.append(todos);
        for (const auto& c : _controller->controles()) {
            auto* s =
                segmento(u"equipo"_s, c.nombre, _filtroEquipo == c.uuid, u"filtroEquipo_"_s + c.uuid, anim);
            connect(s, &QPushButton::clicked, this, [this, uuid = c.uuid] { setFiltroEquipo(uuid); });
            segmentos.append(s);
        }
        grupo(u"grupoEquipo"_s, u"EQUIPO"_s, iconoPlaca, segmentos);
    }
    // Ancho: los grupos en una línea (20 entre ellos) si caben; si no, uno bajo otro (12). Estrecho:
    // apilados a 14, cada tira a todo el ancho.
    int anchoLinea = 0;
    for (auto* g : grupos)
        anchoLinea += g->sizeHint().width();
    anchoLinea += 20 * std::max<int>(0, static_cast<int>(grupos.size()) - 1);
    const int disponible = std::max(0, (window() ? window()->width() : width()) - 2 * (movil ? 16 : 24));
    const bool enLinea = !movil && anchoLinea <= disponible;
    auto* disposicion = new QBoxLayout(enLinea ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, filtros);
    disposicion->setContentsMargins(0, 0, 0, 0);
    disposicion->setSpacing(enLinea ? 20 : (movil ? 14 : 12));
    for (auto* g : grupos)
        disposicion->addWidget(g, 0, movil ? Qt::Alignment() : Qt::AlignLeft);
    if (enLinea)
        disposicion->addStretch(1);
    filtros->setProperty("enLinea", enLinea);
    return filtros;
}

QWidget* ControlesTab::construirTarjetaEquipo(const ControlDravium& control, QWidget* padre)
{
    using namespace ControlesTabInterno;
    const bool desplegada = control.enLinea && _desplegados.contains(claveDesplegado(control.uuid));
    const bool aviso = !control.enLinea && _avisosSinConexion.contains(control.uuid);
    auto* envoltura = new Sacudida(padre);
    envoltura->setObjectName(u"sacudida_"_s + control.uuid);
    Animacion*& anim = _animSacudida[control.uuid];
    if (!anim) {
        anim = new Animacion(460ms, this);
        anim->setValor(1);
    }
    envoltura->seguir(anim);

    auto* tarjeta = new TarjetaBlanca(14, envoltura);
    tarjeta->setObjectName(u"tarjeta_"_s + control.uuid);
    tarjeta->setProperty("desplegada", desplegada);
    auto* columna = new QVBoxLayout(tarjeta);
    columna->setContentsMargins(2, 1, 2, 3);
    columna->setSpacing(0);

    auto* cabecera = new CabeceraEquipo(
        desplegada, [this, uuid = control.uuid] { alternarDesplegado(uuid); }, tarjeta);
    cabecera->setObjectName(u"cabecera_"_s + control.uuid);
    auto* fila = new QHBoxLayout(cabecera);
    fila->setContentsMargins(18, 14, 16, 14);
    fila->setSpacing(8);
    auto* nombre = texto(control.nombre, Tokens::fuente(15, 700), Tokens::Controles::textoOscuro, cabecera);
    nombre->setObjectName(u"nombreEquipo"_s);
    fila->addWidget(nombre, 1);
    QWidget* estado = nullptr;
    if (!control.enLinea) {
        estado = new QWidget;
        estado->setObjectName(u"estadoSinConexion"_s);
        auto* f = new QHBoxLayout(estado);
        f->setContentsMargins(0, 0, 0, 0);
        f->setSpacing(8);
        f->addWidget(etiquetaEstado(u"Sin conexión"_s, QColor::fromRgba(Tokens::Controles::gris), estado));
        f->addWidget(glifo(iconoNubeTachada, 18, Tokens::Controles::gris, estado));
    } else {
        // Media vuelta al desplegarse y al plegarse (la animación es de la pestaña).
        GiroFlecha*& giro = _giroFlecha[control.uuid];
        if (!giro)
            giro = new GiroFlecha(desplegada, this);
        giro->irA(desplegada);
        auto* flecha = new FlechaGiratoria(giro);
        flecha->setFixedSize(24, 24);
        flecha->setObjectName(u"flechaEquipo"_s);
        estado = flecha;
    }
    fila->addWidget(relevo(u"estado_"_s + control.uuid, estiloEstadoEquipo, estado,
                           control.enLinea ? u"enLinea"_s : u"sinConexion"_s, cabecera));
    columna->addWidget(cabecera);
    // Lo que había en la construcción anterior, para animar lo que aparece o desaparece.
    QWidget* tarjetaVieja =
        _contenido ? _contenido->findChild<QWidget*>(u"tarjeta_"_s + control.uuid) : nullptr;
    // El aviso se funde en 220 ms dentro de su cambio de alto de 260.
    const TransicionAlto transicionAviso{duracionAviso,
                                         Curva::salida(),
                                         duracionAviso,
                                         Curva::salida(),
                                         static_cast<double>(fundidoAviso.count()) /
                                             static_cast<double>(duracionAviso.count()),
                                         true};
    if (QWidget* a = transicionAlto(
            u"aviso_"_s + control.uuid,
            tarjetaVieja ? tarjetaVieja->findChild<QWidget*>(u"avisoSinConexion"_s) : nullptr, tarjetaVieja,
            aviso ? construirAvisoSinConexion(tarjeta) : nullptr, transicionAviso, tarjeta))
        columna->addWidget(a);

    QWidget* cuerpoViejo =
        tarjetaVieja ? tarjetaVieja->findChild<QWidget*>(u"cuerpo_"_s + control.uuid) : nullptr;
    const TransicionAlto transicionCuerpo{duracionCuerpo, Curva::salida(), duracionCuerpo, Curva::salida()};
    if (!desplegada)
        if (QWidget* saliente = transicionAlto(u"cuerpo_"_s + control.uuid, cuerpoViejo, tarjetaVieja,
                                               nullptr, transicionCuerpo, tarjeta))
            columna->addWidget(saliente);

    if (desplegada) {
        auto* cuerpo = new QWidget(tarjeta);
        cuerpo->setObjectName(u"cuerpo_"_s + control.uuid);
        transicionAlto(u"cuerpo_"_s + control.uuid, cuerpoViejo, tarjetaVieja, cuerpo, transicionCuerpo,
                       tarjeta);
        auto* c = new QVBoxLayout(cuerpo);
        c->setContentsMargins(0, 0, 0, 0);
        c->setSpacing(0);
        const bool conLecturas = _filtroTipo == FiltroTipo::todos || _filtroTipo == FiltroTipo::lecturas;
        const bool conConsignas = _filtroTipo == FiltroTipo::todos || _filtroTipo == FiltroTipo::consignas;
        const bool conComandos = _filtroTipo == FiltroTipo::todos || _filtroTipo == FiltroTipo::comandos;
        QList<ParametroControl> graficadas;
        QList<std::pair<CategoriaParametro, QList<ParametroControl>>> categorias;
        if (conLecturas) {
            for (auto cat : {CategoriaParametro::entradaAnalogica, CategoriaParametro::estado,
                             CategoriaParametro::salidaDigital, CategoriaParametro::configuracion,
                             CategoriaParametro::alarma, CategoriaParametro::otra}) {
                auto lista = _controller->deCategoria(control.uuid, cat);
                if (cat == CategoriaParametro::entradaAnalogica) {
                    QList<ParametroControl> resto;
                    for (const auto& p : lista)
                        (_controller->esGrafica(control.uuid, p.id) ? graficadas : resto).append(p);
                    lista = resto;
                }
                if (!lista.isEmpty())
                    categorias.append({cat, lista});
            }
        }
        const auto instalacion = _controller->instalacionId().value_or(0);
        for (const auto& p : graficadas) {
            const QString clave = u"grafica_"_s + idDe(control.uuid, p.id);
            QPointer<GraficaParametro>& g = _graficas[clave];
            if (!g) {
                g = new GraficaParametro(instalacion, control.uuid, p, _politica, _controller, _almacen);
                g->setObjectName(clave);
            } else {
                g->setParametro(p);
                g->setPolitica(_politica);
            }
            g->setParent(cuerpo);
            g->setVisible(true);
            auto* margen = new QVBoxLayout;
            margen->setContentsMargins(16, 12, 16, 4);
            margen->addWidget(g);
            c->addLayout(margen);
        }
        QList<Apartado> apartados;
        const auto consignas =
            conConsignas ? _controller->consignasDe(control.uuid) : QList<ParametroControl>();
        const auto comandos = conComandos ? _controller->comandosDe(control.uuid) : QList<ParametroControl>();
        if (!consignas.isEmpty()) {
            QList<QWidget*> filas;
            for (const auto& p : consignas)
                filas.append(construirFilaConsigna(control, p, nullptr));
            apartados.append({u"Consignas"_s, static_cast<int>(consignas.size()),
                              construirApartado(u"Consignas"_s, filas, nullptr)});
        }
        if (!comandos.isEmpty()) {
            apartados.append(
                {u"Comandos"_s, static_cast<int>((comandos.size() + 1) / 2),
                 construirApartado(u"Comandos"_s, {construirComandos(control, comandos, nullptr)}, nullptr)});
        }
        for (const auto& [cat, lista] : categorias) {
            QList<QWidget*> filas;
            for (const auto& p : lista)
                filas.append(cat == CategoriaParametro::configuracion
                                 ? construirFilaConsigna(control, p, nullptr)
                                 : construirFilaLectura(control, p, nullptr));
            apartados.append({cat.etiqueta(), static_cast<int>(lista.size()),
                              construirApartado(cat.etiqueta(), filas, nullptr)});
        }
        if (!apartados.isEmpty())
            c->addWidget(construirApartados(apartados, cuerpo));
        columna->addWidget(cuerpo);
    }
    auto* disposicion = new QVBoxLayout(envoltura);
    disposicion->setContentsMargins(0, 0, 0, 0);
    disposicion->addWidget(tarjeta);
    return envoltura;
}

QWidget* ControlesTab::construirApartados(const QList<Apartado>& apartados, QWidget* padre)
{
    using namespace ControlesTabInterno;
    auto* area = new Fondo(Tokens::Controles::fondoApartados, padre, 0, 12);
    area->setObjectName(u"apartados"_s);
    const bool dos = !esMovil() && apartados.size() > 1;
    area->setProperty("columnas", dos ? 2 : 1);
    auto* exterior = new QHBoxLayout(area);
    exterior->setContentsMargins(14, 14, 14, 14);
    exterior->setSpacing(12);
    if (!dos) {
        auto* c = new QVBoxLayout;
        c->setSpacing(12);
        for (const auto& a : apartados) {
            a.vista->setParent(area);
            a.vista->setProperty("columna", 0);
            c->addWidget(a.vista);
        }
        exterior->addLayout(c, 1);
        return area;
    }
    QList<int> pesos;
    for (const auto& a : apartados)
        pesos.append(a.peso);
    const auto reparto = repartirColumnas(pesos);
    QVBoxLayout* columnas[2] = {new QVBoxLayout, new QVBoxLayout};
    for (int i = 0; i < apartados.size(); ++i) {
        apartados[i].vista->setParent(area);
        apartados[i].vista->setProperty("columna", reparto[i]);
        columnas[reparto[i]]->addWidget(apartados[i].vista);
    }
    for (auto* c : columnas) {
        c->setSpacing(12);
        c->addStretch(1);
        exterior->addLayout(c, 1);
    }
    return area;
}

QWidget* ControlesTab::construirApartado(const QString& titulo, const QList<QWidget*>& filas, QWidget* padre)
{
    using namespace ControlesTabInterno;
    auto* tarjeta = new TarjetaBlanca(12, padre);
    tarjeta->setObjectName(u"apartado_"_s + titulo);
    auto* c = new QVBoxLayout(tarjeta);
    c->setContentsMargins(2, 1, 2, 4);
    c->setSpacing(0);
    c->addWidget(new CabeceraApartado(titulo, tarjeta));
    for (int i = 0; i < filas.size(); ++i) {
        if (i > 0) {
            auto* linea = new Fondo(Tokens::Controles::linea, tarjeta);
            linea->setFixedHeight(1);
            c->addWidget(linea);
        }
        filas[i]->setParent(tarjeta);
        c->addWidget(filas[i]);
    }
    return tarjeta;
}

QWidget* ControlesTab::construirFilaControl(const ParametroControl& parametro, const QString& titulo,
                                            const QString& subtitulo, QWidget* derecha, QWidget* padre,
                                            QWidget* debajo, QWidget* pie)
{
    using namespace ControlesTabInterno;
    auto* fila = new QWidget(padre);
    auto* columna = new QVBoxLayout(fila);
    columna->setContentsMargins(14, 10, 14, 10);
    columna->setSpacing(0);
    auto* arriba = new QHBoxLayout;
    arriba->setSpacing(10);
    auto* burbuja = new QWidget(fila);
    burbuja->setFixedSize(30, 30);
    burbuja->setObjectName(u"burbujaIcono"_s);
    burbuja->setAttribute(Qt::WA_StyledBackground);
    burbuja->setStyleSheet(u"#burbujaIcono { background: "_s +
                           Tokens::css(Tokens::Controles::fondoPendiente) + u"; border-radius: 15px; }"_s);
    auto* icono = new IconoParametroAnimado(
        tipoIconoParametro(parametro), 18, QColor::fromRgba(Tokens::Controles::gris),
        parametro.valor.has_value() && *parametro.valor != 0, std::nullopt, burbuja);
    icono->setGeometry(6, 6, 18, 18);
    arriba->addWidget(burbuja, 0, Qt::AlignTop);
    auto* textos = new QVBoxLayout;
    textos->setSpacing(1);
    auto* t = texto(titulo, Tokens::fuente(13.5, 700), Tokens::Controles::textoOscuro, fila);
    t->setObjectName(u"tituloFila"_s);
    t->setWordWrap(true);
    textos->addWidget(t);
    if (!subtitulo.isEmpty()) {
        auto* s = texto(subtitulo, Tokens::fuente(11.5), Tokens::Controles::gris, fila);
        s->setObjectName(u"subtituloFila"_s);
        s->setWordWrap(true);
        textos->addWidget(s);
    }
    if (pie) {
        pie->setParent(fila);
        textos->addWidget(pie);
    }
    arriba->addLayout(textos, 1);
    arriba->addSpacing(6);
    if (derecha) {
        derecha->setParent(fila);
        arriba->addWidget(derecha, 0, Qt::AlignVCenter);
    }
    columna->addLayout(arriba);
    if (debajo) {
        debajo->setParent(fila);
        columna->addSpacing(12);
        columna->addWidget(debajo);
    }
    return fila;
}

QWidget* ControlesTab::construirValorOCargando(const ControlDravium& control,
                                               const ParametroControl& parametro, QWidget* padre)
{
    using namespace ControlesTabInterno;
    if (!parametro.valor) {
        auto* puntos = new PuntosCarga(padre);
        puntos->setObjectName(u"cargandoValor_"_s + idDe(control.uuid, parametro.id));
        return puntos;
    }
    const QString t = textoDe(parametro, parametro.valor);
    const ClaveParametro clave{control.uuid, parametro.id};
    Animacion* anim = animacionValor(clave, t);
    auto* v = new ValorAnimado(t, _textosAnteriores.value(clave), anim, padre);
    v->setObjectName(u"valor_"_s + idDe(control.uuid, parametro.id));
    return v;
}

Animacion* ControlesTab::animacionValor(const ClaveParametro& clave, const QString& t)
{
    using namespace ControlesTabInterno;
    Animacion*& anim = _animValor[clave];
    if (!anim) {
        anim = new Animacion(ValorAnimado::duracion, this);
        anim->setValor(1);
    }
    const auto previo = _textosMostrados.constFind(clave);
    if (previo != _textosMostrados.cend() && *previo != t) {
        _textosAnteriores[clave] = *previo;
        arrancarDesdeCero(anim);
    }
    _textosMostrados[clave] = t;
    return anim;
}

QWidget* ControlesTab::construirFilaLectura(const ControlDravium& control, const ParametroControl& parametro,
                                            QWidget* padre)
{
    using namespace ControlesTabInterno;
    const auto [titulo, subtitulo] = tituloYSubtitulo(parametro, u"Solo lectura"_s);
    auto* fila = construirFilaControl(parametro, titulo, subtitulo,
                                      construirValorOCargando(control, parametro, nullptr), padre);
    fila->setObjectName(u"fila_"_s + idDe(control.uuid, parametro.id));
    return fila;
}

QWidget* ControlesTab::construirFilaConsigna(const ControlDravium& control, const ParametroControl& parametro,
                                             QWidget* padre)
{
    using namespace ControlesTabInterno;
    const ClaveParametro clave{control.uuid, parametro.id};
    const auto [titulo, subtitulo] = tituloYSubtitulo(parametro, parametro.rangoTexto());
    auto* derecha = new QWidget;
    auto* fila = new QHBoxLayout(derecha);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(10);
    const bool escribiendo = _controller->escribiendo(control.uuid, parametro.id);
    const bool editando = _editando == clave;
    if (escribiendo) {
        auto* g = new Girador(18, Tokens::rojoMarca, derecha);
        g->setObjectName(u"escribiendo_"_s + idDe(control.uuid, parametro.id));
        fila->addWidget(g);
    } else {
        fila->addWidget(construirValorOCargando(control, parametro, derecha));
        if (puedeAjustar(control, parametro)) {
            QPushButton* cambiar = nullptr;
            if (!editando) {
                cambiar = botonContorno(u"Cambiar"_s, {}, nullptr);
                cambiar->setObjectName(u"cambiar_"_s + idDe(control.uuid, parametro.id));
                connect(cambiar, &QPushButton::clicked, this,
                        [this, control, parametro] { editar(control, parametro); });
            }
            fila->addWidget(relevo(u"cambiar_"_s + idDe(control.uuid, parametro.id), estiloCambiar, cambiar,
                                   cambiar ? u"visible"_s : u"oculto"_s, derecha));
        }
    }
    // Al cerrarse el panel encoge y se funde (240 ms, entrada cúbica); abrirse lo anima el propio panel.
    QWidget* filaVieja =
        _contenido ? _contenido->findChild<QWidget*>(u"fila_"_s + idDe(control.uuid, parametro.id)) : nullptr;
    QWidget* debajo = transicionAlto(
        u"panel_"_s + idDe(control.uuid, parametro.id),
        filaVieja ? filaVieja->findChild<QWidget*>(u"editor_"_s + idDe(control.uuid, parametro.id)) : nullptr,
        filaVieja,
        editando && !escribiendo ? new PanelEdicionControl(this, control, parametro, _panelNuevo, nullptr)
                                 : nullptr,
        {duracionAperturaPanel, Curva::salidaCubica(), duracionCierrePanel, Curva::entradaCubica(), 1.0},
        nullptr);
    QWidget* pie = construirConfirmacion(control, parametro, QString(), nullptr);
    auto* r = construirFilaControl(parametro, titulo, subtitulo, derecha, padre, debajo, pie);
    r->setObjectName(u"fila_"_s + idDe(control.uuid, parametro.id));
    if (debajo)
        r->setFocusProxy(debajo);
    return r;
}

QWidget* ControlesTab::construirComandos(const ControlDravium& control,
                                         const QList<ParametroControl>& comandos, QWidget* padre)
{
    using namespace ControlesTabInterno;
    auto* area = new QWidget(padre);
    area->setObjectName(u"comandos_"_s + control.uuid);
    auto* columna = new QVBoxLayout(area);
    columna->setContentsMargins(14, 12, 14, 12);
    columna->setSpacing(8);
    // Los botones, en una línea que se parte al llegar al ancho (8 entre ellos y entre líneas).
    auto* fila = new FlujoChips(8, 8);
    columna->addLayout(fila);
    for (const auto& p : comandos) {
        const bool puede = puedeEscribirComandos(control);
        const bool enCurso = _controller->escribiendo(control.uuid, p.id);
        auto* boton = new QPushButton(area);
        boton->setObjectName(u"comando_"_s + idDe(control.uuid, p.id));
        boton->setEnabled(puede && !enCurso);
        boton->setCursor(Qt::PointingHandCursor);
        boton->setStyleSheet(u"QPushButton { background: "_s + Tokens::css(Tokens::rojoMarca) +
                             u"; border: none; border-radius: 10px; padding: 9px 14px; }"_s +
                             u"QPushButton:disabled { background: "_s +
                             Tokens::css(Tokens::conAlfa(Tokens::rojoMarca, 0.35).rgba()) + u"; }"_s);
        auto* interior = new QHBoxLayout(boton);
        interior->setContentsMargins(12, 8, 12, 8);
        interior->setSpacing(6);
        const QString titulo = tituloYSubtitulo(p, QString()).first;
        boton->setAccessibleName(titulo);
        if (enCurso) {
            auto* g = new Girador(16, Tokens::blanco, boton);
            g->setObjectName(u"escribiendo_"_s + idDe(control.uuid, p.id));
            interior->addWidget(g, 0, Qt::AlignCenter);
        } else {
            auto* icono = new IconoParametroAnimado(
                tipoIconoParametro(p), 16,
                QColor::fromRgba(puede ? Tokens::blanco : Tokens::Controles::grisDeshabilitado), std::nullopt,
                std::nullopt, boton);
            icono->setFixedSize(16, 16);
            icono->setObjectName(u"iconoComando"_s);
            icono->setAttribute(Qt::WA_TransparentForMouseEvents);
            interior->addWidget(icono);
            auto* t = texto(titulo, Tokens::fuente(13, 700), Tokens::blanco, boton);
            t->setAttribute(Qt::WA_TransparentForMouseEvents);
            interior->addWidget(t);
        }
        boton->setMinimumHeight(38);
        boton->setMinimumWidth(interior->sizeHint().width());
        connect(boton, &QPushButton::clicked, this, [this, control, p] { confirmarComando(control, p); });
        fila->addWidget(boton);
    }
    for (const auto& p : comandos)
        if (QWidget* chip = construirConfirmacion(control, p, tituloYSubtitulo(p, QString()).first, area))
            columna->addWidget(chip);
    return area;
}

QWidget* ControlesTab::construirConfirmacion(const ControlDravium& control, const ParametroControl& parametro,
                                             const QString& prefijo, QWidget* padre)
{
    using namespace ControlesTabInterno;
    const auto registro = _controller->confirmacionDe(control.uuid, parametro.id);
    const ClaveParametro clave{control.uuid, parametro.id};
    if (!registro) {
        // Sin chip: el siguiente que aparezca entra animado.
        if (auto it = _animChip.find(clave); it != _animChip.end())
            it->first = -1;
        return nullptr;
    }
    QString t;
    QRgb color = Tokens::Controles::gris;
    QRgb fondo = Tokens::Controles::fondoPendiente;
    bool cerrar = false;
    IconoMaterial icono{};
    switch (registro->fase) {
    case FaseConfirmacion::pendiente:
        t = u"Enviado · esperando a que el equipo lo confirme"_s;
        break;
    case FaseConfirmacion::confirmada:
        t = u"Confirmado por el equipo"_s;
        color = Tokens::Controles::verde;
        fondo = Tokens::conAlfa(Tokens::Controles::verde, 0.10).rgba();
        icono = Iconos::check;
        break;
    case FaseConfirmacion::noAplicada:
        t = registro->valorEquipo ? u"No se aplicó "_s + textoDe(parametro, registro->valorAplicado) +
                                        u": el equipo sigue en "_s + textoDe(parametro, registro->valorEquipo)
                                  : u"El equipo no ha confirmado el cambio"_s;
        color = Tokens::Controles::ambarTexto;
        fondo = Tokens::Controles::ambarFondo;
        icono = DialogosEscritura::iconoAviso;
        cerrar = true;
        break;
    case FaseConfirmacion::sinConfirmar:
        t = u"El equipo no ha confirmado la orden"_s;
        color = Tokens::Controles::ambarTexto;
        fondo = Tokens::Controles::ambarFondo;
        icono = DialogosEscritura::iconoInfo;
        cerrar = true;
        break;
    }
    if (!prefijo.isEmpty())
        t = prefijo + u" · "_s + t;
    auto* envoltura = new QWidget(padre);
    envoltura->setObjectName(u"confirmacion_"_s + idDe(control.uuid, parametro.id));
    auto* exterior = new QHBoxLayout(envoltura);
    exterior->setContentsMargins(0, 6, 0, 0);
    auto* chip = new QWidget(envoltura);
    chip->setObjectName(u"chip_"_s + idDe(control.uuid, parametro.id));
    chip->setProperty("fase", static_cast<int>(registro->fase));
    chip->setAttribute(Qt::WA_StyledBackground);
    chip->setStyleSheet(u"#"_s + chip->objectName() + u" { background: "_s + Tokens::css(fondo) +
                        u"; border-radius: 9px; }"_s);
    auto* fila = new QHBoxLayout(chip);
    fila->setContentsMargins(8, 4, cerrar ? 4 : 10, 4);
    fila->setSpacing(6);
    if (registro->fase == FaseConfirmacion::pendiente)
        fila->addWidget(new Girador(12, Tokens::Controles::gris, chip));
    else
        fila->addWidget(glifo(icono, 14, color, chip));
    auto* l = texto(t, Tokens::fuente(11.5, 600), color, chip);
    l->setObjectName(u"textoChip"_s);
    fila->addWidget(l, 1);
    if (cerrar) {
        auto* x = new QPushButton(QString(QChar(Iconos::cerrar.codigo())), chip);
        x->setObjectName(u"cerrarChip"_s);
        x->setFont(IconoMaterial::fuente(14));
        x->setFixedSize(20, 20);
        x->setCursor(Qt::PointingHandCursor);
        x->setStyleSheet(u"QPushButton { color: "_s + Tokens::css(color) +
                         u"; background: transparent; border: none; }"_s);
        QPointer<ControlesController> c(_controller);
        connect(x, &QPushButton::clicked, this, [c, uuid = control.uuid, id = parametro.id] {
            if (c)
                c->descartarConfirmacion(uuid, id);
        });
        fila->addWidget(x);
    }
    exterior->addWidget(chip);
    exterior->addStretch(1);

    // Una fase nueva entra fundiéndose y bajando desde un cuarto de su alto (240 ms, salida cúbica).
    auto& [fase, anim] = _animChip[clave];
    if (!anim) {
        anim = new Animacion(duracionChip, this);
        anim->setCurva(Curva::salidaCubica());
        fase = -1;
    }
    if (fase != static_cast<int>(registro->fase)) {
        // El hueco crece con el primer chip; entre fases su alto apenas cambia.
        if (fase == -1)
            _chipsNacientes.insert(clave);
        else
            _chipsNacientes.remove(clave);
        fase = static_cast<int>(registro->fase);
        arrancarDesdeCero(anim);
    }
    if (_chipsNacientes.contains(clave))
        crecerDesdeArriba(envoltura, anim);
    if (anim->valor() < 1) {
        auto* efecto = new EfectoShell(chip);
        chip->setGraphicsEffect(efecto);
        const auto colocar = [chip, efecto, a = QPointer<Animacion>(anim)] {
            if (!a)
                return;
            const double v = std::clamp(a->valorCurvado(), 0.0, 1.0);
            if (v >= 1) {
                chip->setGraphicsEffect(nullptr);
                return;
            }
            efecto->setOpacidad(v);
            efecto->setDesplazamiento(QPointF(0, -(1 - v) * chip->height() / 4.0));
        };
        colocar();
        connect(anim, &Animacion::cambiado, efecto, colocar);
    }
    return envoltura;
}

QWidget* ControlesTab::transicionAlto(const QString& clave, QWidget* viejo, bool habia, QWidget* nuevo,
                                      const TransicionAlto& t, QWidget* padre)
{
    CambioAlto& cambio = _cambiosAlto[clave];
    const auto arrancar = [&](bool creciendo) {
        if (!cambio.anim)
            cambio.anim = new Animacion(t.entrada, this);
        cambio.creciendo = creciendo;
        cambio.anim->setDuracion(creciendo ? t.entrada : t.salida);
        cambio.anim->setCurva(creciendo ? t.curvaEntrada : t.curvaSalida);
        arrancarDesdeCero(cambio.anim);
    };
    if (nuevo) {
        cambio.imagen = QPixmap();
        cambio.presente = true;
        // Solo lo que aparece en una tarjeta que ya estaba; el panel de edición crece por su cuenta.
        if (habia && !viejo && !clave.startsWith(u"panel_"_s))
            arrancar(true);
        if (cambio.anim && cambio.creciendo)
            crecerDesdeArriba(nuevo, cambio.anim, t.fundido, t.fundidoLineal);
        return nuevo;
    }
    // Solo una vez, al irse: lo de antes puede seguir vivo durante varias construcciones.
    if (std::exchange(cambio.presente, false) && habia && viejo && viejo->height() > 0) {
        cambio.imagen = viejo->grab();
        arrancar(false);
    }
    if (!cambio.anim || cambio.creciendo || !cambio.anim->animando() || cambio.imagen.isNull())
        return nullptr;
    auto* saliente = new SalidaMenguante(cambio.imagen, cambio.anim, t.fundido, padre, t.fundidoLineal);
    saliente->setObjectName(u"saliente_"_s + clave);
    return saliente;
}

double ControlesTab::enfasisFiltro(const QString& grupo, const QString& segmento) const
{
    using namespace ControlesTabInterno;
    const auto it = _fundidoFiltro.constFind(grupo);
    if (it == _fundidoFiltro.cend())
        return 0;
    const double v = it->anim ? std::clamp(it->anim->valor(), 0.0, 1.0) : 1.0;
    if (segmento == it->activo)
        return v;
    return segmento == it->anterior ? 1 - v : 0;
}

Relevo* ControlesTab::relevo(const QString& clave, const Relevo::Estilo& estilo, QWidget* vista,
                             const QString& estado, QWidget* padre)
{
    using namespace ControlesTabInterno;
    Animacion*& anim = _animRelevo[clave];
    if (!anim) {
        anim = new Animacion(estilo.duracion, this);
        anim->setValor(1);
    }
    const QString nombre = u"relevo_"_s + clave;
    auto* previo = _contenido ? _contenido->findChild<Relevo*>(nombre) : nullptr;
    auto* r = new Relevo(estilo, anim, padre);
    r->setObjectName(nombre);
    r->poner(vista, estado, previo);
    return r;
}

QWidget* ControlesTab::construirAvisoSinConexion(QWidget* padre)
{
    using namespace ControlesTabInterno;
    auto* aviso = new Fondo(Tokens::Controles::fondoPendiente, padre, Tokens::Controles::gris);
    aviso->setObjectName(u"avisoSinConexion"_s);
    auto* fila = new QHBoxLayout(aviso);
    fila->setContentsMargins(16, 10, 14, 10);
    fila->setSpacing(8);
    fila->addWidget(glifo(iconoNubeTachada, 16, Tokens::Controles::gris, aviso), 0, Qt::AlignTop);
    auto* t =
        texto(u"Este equipo no tiene conexión ahora mismo: no se pueden ver sus valores actuales ni mandarle "
              "órdenes. Se abrirá solo en cuanto vuelva a conectarse."_s,
              Tokens::fuente(12.5), Tokens::Controles::gris, aviso);
    t->setObjectName(u"textoAvisoSinConexion"_s);
    t->setWordWrap(true);
    fila->addWidget(t, 1);
    return aviso;
}

// ─── Acciones ───────────────────────────────────────────────────────────────────────────────────

void ControlesTab::alternarDesplegado(const QString& controlUuid)
{
    using namespace ControlesTabInterno;
    const ControlDravium* control = _controller ? _controller->control(controlUuid) : nullptr;
    if (!control)
        return;
    if (!control->enLinea) {
        avisarSinConexion(controlUuid);
        return;
    }
    const QString clave = claveDesplegado(controlUuid);
    const bool ahora = !_desplegados.contains(clave);
    if (ahora)
        _desplegados.insert(clave);
    else
        _desplegados.remove(clave);
    reconstruir();
    if (_caja)
        if (auto r = _caja->poner(ClaveCaja(clave), nlohmann::ordered_json(ahora)); !r)
            qCDebug(registroControlesTab).noquote()
                << u"[ControlesTab] Error guardando desplegado: "_s + r.error().mensaje;
}

void ControlesTab::avisarSinConexion(const QString& controlUuid)
{
    using namespace ControlesTabInterno;
    _sacudidas[controlUuid] += 1;
    _avisosSinConexion.insert(controlUuid);
    if (Animacion* anim = _animSacudida.value(controlUuid))
        arrancarDesdeCero(anim);
    if (Temporizador* viejo = _temporizadoresAviso.take(controlUuid))
        delete viejo;
    auto* t = new Temporizador(this);
    t->setUnaVez(true);
    t->setIntervalo(4000ms);
    _temporizadoresAviso.insert(controlUuid, t);
    connect(t, &Temporizador::disparado, this, [this, controlUuid, t] {
        if (_temporizadoresAviso.value(controlUuid) == t)
            _temporizadoresAviso.remove(controlUuid);
        t->deleteLater();
        _avisosSinConexion.remove(controlUuid);
        reconstruir();
    });
    t->iniciar();
    reconstruir();
    if (Animacion* anim = _animSacudida.value(controlUuid); anim && anim->valor() >= 1)
        arrancarDesdeCero(anim);
}

void ControlesTab::editar(const ControlDravium& control, const ParametroControl& parametro)
{
    using namespace ControlesTabInterno;
    _editando = ClaveParametro{control.uuid, parametro.id};
    _campo = parametro.valor ? formatear(*parametro.valor) : QString();
    _opcionElegida = parametro.valor;
    _panelNuevo = true;
    reconstruir();
    // Con la disposición ya hecha se sabe dónde queda el panel.
    QMetaObject::invokeMethod(this, &ControlesTab::llevarPanelALaVista, Qt::QueuedConnection);
}

// El panel abierto y su fila han de verse enteros: si su final queda por debajo de la vista, la lista
// baja lo justo (16 de margen), nunca tanto que la fila se salga por arriba, y lo hace al paso del
// crecimiento del panel (340 ms, salida cúbica); sin movimiento, de una vez.
void ControlesTab::llevarPanelALaVista()
{
    using namespace ControlesTabInterno;
    if (!_editando || !_contenido)
        return;
    const QString id = idDe(_editando->controlUuid, _editando->parametroId);
    auto* fila = _contenido->findChild<QWidget*>(u"fila_"_s + id);
    auto* panel = fila ? fila->findChild<QWidget*>(u"editor_"_s + id) : nullptr;
    if (!panel)
        return;
    constexpr int margen = 16;
    const int arriba = fila->mapTo(_contenido, QPoint(0, 0)).y();
    // La fila con el panel ya abierto del todo.
    const int abajo = arriba + fila->height() - panel->height() + panel->sizeHint().height();
    QScrollBar* barra = _desplazable->verticalScrollBar();
    const int alto = _desplazable->viewport()->height();
    const int actual = barra->value();
    if (abajo + margen <= actual + alto)
        return;
    _desplazamientoDesde = actual;
    _desplazamientoHasta = std::max(actual, std::min(abajo + margen - alto, arriba - margen));
    if (!movimientoActivo()) {
        _contenido->layout()->activate();
        barra->setValue(_desplazamientoHasta);
        return;
    }
    if (!_desplazamientoPanel) {
        _desplazamientoPanel = new Animacion(duracionAperturaPanel, this);
        _desplazamientoPanel->setCurva(Curva::salidaCubica());
        // El máximo de la barra crece con el panel: cada fotograma pide la posición de ese momento.
        connect(_desplazamientoPanel, &Animacion::cambiado, this, [this] {
            const double t = _desplazamientoPanel->valorCurvado();
            _desplazable->verticalScrollBar()->setValue(static_cast<int>(
                std::lround(_desplazamientoDesde + (_desplazamientoHasta - _desplazamientoDesde) * t)));
        });
    }
    _desplazamientoPanel->adelante(0);
}

void ControlesTab::cancelarEdicion()
{
    using namespace ControlesTabInterno;
    _editando.reset();
    reconstruir();
}

void ControlesTab::sumar(const ParametroControl& parametro, double paso)
{
    using namespace ControlesTabInterno;
    const ParametroControl* actual =
        _editando && _controller ? _controller->parametro(_editando->controlUuid, parametro.id) : nullptr;
    const ParametroControl& p = actual ? *actual : parametro;
    double base = valorEnCampo(_campo).value_or(p.valor.value_or(p.minimo.value_or(0)));
    double nuevo = base + paso;
    if (p.tieneRango())
        nuevo = std::clamp(nuevo, *p.minimo, *p.maximo);
    _campo = formatear(nuevo);
    ++_pulso;
    arrancarDesdeCero(_latido);
    if (_campoEdicion) {
        _campoEdicion->setText(_campo);
        for (QWidget* w = _campoEdicion->parentWidget(); w; w = w->parentWidget())
            if (auto* panel = dynamic_cast<PanelEdicionControl*>(w)) {
                panel->actualizar();
                break;
            }
    }
}

void ControlesTab::mostrarError(const QString& t)
{
    using namespace ControlesTabInterno;
    SnackBarUtils::mostrar(this, t, QString(QChar(iconoError.codigo())), QColor::fromRgba(Tokens::rojoMarca));
}

QCoro::Task<> ControlesTab::confirmarConsigna(ControlDravium control, ParametroControl parametro)
{
    using namespace ControlesTabInterno;
    // El parámetro tal como está ahora en el controlador (el de la fila puede ser de una pasada anterior).
    if (const ParametroControl* vivo =
            _controller ? _controller->parametro(control.uuid, parametro.id) : nullptr)
        parametro = *vivo;
    const bool deOpciones = opcionesDe(parametro).size() >= 2;
    const auto valor = deOpciones ? _opcionElegida : valorEnCampo(_campo);
    if (!valor) {
        mostrarError(deOpciones ? u"Elige una opción"_s : u"Escribe un número válido"_s);
        co_return;
    }
    if (!parametro.dentroDeRango(*valor)) {
        mostrarError(u"Fuera de rango. "_s + parametro.rangoTexto());
        co_return;
    }
    if (mismo(*valor, parametro.valor))
        co_return;
    const bool configuracion = parametro.categoria == CategoriaParametro::configuracion;
    QPointer<ControlesTab> vivo(this);
    const auto respuesta = co_await confirmarEscritura(
        this, u"Aplicar"_s, control.nombre, tituloYSubtitulo(parametro, QString()).first,
        configuracion ? u"¿Cambiar el parámetro?"_s : u"¿Aplicar la consigna?"_s,
        textoDe(parametro, parametro.valor), textoDe(parametro, valor));
    if (!vivo || !respuesta || !*respuesta)
        co_return;
    _editando.reset();
    reconstruir();
    QPointer<ControlesController> c(_controller);
    if (!c)
        co_return;
    auto tarea = c->aplicarConsigna(parametro, control, *valor);
    // Mientras se escribe, la fila muestra su giro.
    reconstruir();
    const auto resultado = co_await std::move(tarea);
    if (!vivo)
        co_return;
    informar(resultado, configuracion ? u"Parámetro cambiado"_s : u"Consigna aplicada"_s);
}

QCoro::Task<> ControlesTab::confirmarComando(ControlDravium control, ParametroControl parametro)
{
    using namespace ControlesTabInterno;
    QPointer<ControlesTab> vivo(this);
    const auto respuesta = co_await confirmarEscritura(
        this, u"Enviar"_s, control.nombre, tituloYSubtitulo(parametro, QString()).first,
        u"¿Enviar el comando?"_s, std::nullopt, std::nullopt, true);
    if (!vivo || !respuesta || !*respuesta)
        co_return;
    QPointer<ControlesController> c(_controller);
    if (!c)
        co_return;
    auto tarea = c->ejecutarComando(parametro, control);
    reconstruir();
    const auto resultado = co_await std::move(tarea);
    if (!vivo)
        co_return;
    informar(resultado, u"Comando enviado"_s);
}

void ControlesTab::informar(const ResultadoDravium<bool>& resultado, const QString& textoExito)
{
    using namespace ControlesTabInterno;
    if (resultado.ok()) {
        SnackBarUtils::mostrar(this, textoExito, QString(QChar(Iconos::checkCirculo.codigo())),
                               QColor::fromRgba(Tokens::Controles::verde), 3000ms);
        return;
    }
    const auto& motivo = resultado.error().motivo;
    SnackBarUtils::mostrar(this, motivo.titulo() + u". "_s + motivo.explicacion(),
                           QString(QChar(iconoError.codigo())), QColor::fromRgba(Tokens::rojoMarca), 5000ms);
}

QCoro::Task<> ControlesTab::capturarApp()
{
    using namespace ControlesTabInterno;
    if (_capturando)
        co_return;
    _capturando = true;
    reconstruir();
    QPointer<ControlesTab> vivo(this);
    // Un fotograma pintado sin el botón.
    QTimer espera;
    espera.setSingleShot(true);
    espera.start(16);
    co_await espera;
    if (!vivo)
        co_return;
    const auto resultado = co_await capturarAppEnArchivo();
    if (!vivo)
        co_return;
    _capturando = false;
    reconstruir();
    if (!resultado) {
        SnackBarUtils::mostrar(this, u"No se pudo hacer la captura: "_s + resultado.error(),
                               QString(QChar(iconoError.codigo())), QColor::fromRgba(Tokens::rojoMarca));
    } else if (resultado.valor()) {
        SnackBarUtils::mostrar(this, u"Captura guardada: "_s + *resultado.valor(),
                               QString(QChar(Iconos::checkCirculo.codigo())));
    }
}

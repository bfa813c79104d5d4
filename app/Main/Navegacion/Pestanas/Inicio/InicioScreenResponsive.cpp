#include "InicioScreenResponsive.h"

#include "CarruselLogosInicio.h"
#include "InicioController.h"
#include "MapaInstalaciones.h"

#include "Kit/Efectos/EtiquetaGuardada.h"
#include "Kit/Efectos/PinturaGuardada.h"
#include "Kit/Efectos/SombraHorneada.h"
#include "Kit/Marco/BrandAppBar.h"
#include "Kit/Pintores/PulsatingLogo.h"
#include "Kit/Tokens.h"
#include "Main/Arranque/Entorno.h"
#include "Main/InicioSesion/EfectoTransformado.h"
#include "TokensInicio.h"

#include "Plataforma/Activos.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Movimiento.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace InicioScreenResponsiveInterno {

constexpr double anchoEscritorio = 600;
constexpr double anchoPaginas = 780;
constexpr double hueco = 16;
constexpr double huecoPaginas = 24;
constexpr double anchoDivisor = 20;
constexpr double logoMovilVertical = 220;
constexpr double logoMovilApaisado = 180;
constexpr double huecoApaisado = 30;

// La rueda de espera blanca centrada en `c`.
void pintarEspera(QPainter& p, QPointF c, double opacidad, double escala, double giro)
{
    if (opacidad <= 0)
        return;
    p.save();
    p.setOpacity(opacidad);
    p.translate(c);
    p.scale(escala, escala);
    p.rotate(-360 * giro);
    p.setPen(QPen(QColor::fromRgba(Tokens::blanco), 3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(-14, -14, 28, 28), 90 * 16, 270 * 16);
    p.restore();
}

// Sombra de las cajas de bienvenida y de logos: negro al 30 %, desenfoque 15, extensión 2, 6 px abajo.
constexpr double desenfoqueCaja = 15;
constexpr double extensionCaja = 2;
constexpr double bajadaCaja = 6;

// Lo que la sombra de una caja sobresale de ella por cada lado (y `bajadaCaja` más por abajo).
double margenSombraCaja()
{
    return SombraHorneada::margen(desenfoqueCaja) + extensionCaja;
}

// Caja roja redondeada; con `esperando`, una rueda blanca en el centro. Su sombra es `SombraCaja`.
class CajaRoja : public QWidget
{
public:
    CajaRoja(double radio, QWidget* padre) : QWidget(padre), _radio(radio) {}
    double radio() const { return _radio; }
    // La rueda blanca del centro, con su opacidad y su escala (0: ninguna).
    void setEspera(double opacidad, double escala, double giro)
    {
        _espera = opacidad;
        _escalaEspera = escala;
        _giro = giro;
        update();
    }

protected:
    void paintEvent(QPaintEvent* evento) override
    {
        QPainter p(this);
        // La caja, pintada una vez por tamaño: el logo y los carruseles de encima la repintan a trozos.
        _fondo.pintar(p, *this, evento->rect(), [this](QPainter& q) {
            q.setRenderHint(QPainter::Antialiasing);
            q.setPen(Qt::NoPen);
            q.setBrush(QColor::fromRgba(Tokens::rojoMarca));
            q.drawRoundedRect(QRectF(rect()), _radio, _radio);
        });
        if (_espera > 0) {
            p.setRenderHint(QPainter::Antialiasing);
            pintarEspera(p, QPointF(width() / 2.0, height() / 2.0), _espera, _escalaEspera, _giro);
        }
    }

private:
    PinturaGuardada _fondo;
    double _radio;
    double _espera = 0;
    double _escalaEspera = 1;
    double _giro = 0;
};

// La sombra desenfocada de una caja: rodea la caja con el margen de la sombra, bajo el contenido de la
// página y fuera de él (así no la recorta y cae sobre el relleno de la página), y deja pasar el puntero. El
// desenfoque se hornea una vez por tamaño y se reutiliza.
class SombraCaja : public QWidget
{
public:
    SombraCaja(CajaRoja* caja, QWidget* contenido, QWidget* pagina)
        : QWidget(pagina), _caja(caja), _contenido(contenido)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
    }
    void seguir()
    {
        const int m = int(margenSombraCaja());
        const QRect caja(_caja->mapTo(parentWidget(), QPoint()), _caja->size());
        setGeometry(caja.adjusted(-m, -m, m, m + int(bajadaCaja)));
        setVisible(_caja->isVisibleTo(parentWidget()) && caja.width() > 0);
        stackUnder(_contenido);
    }

protected:
    void paintEvent(QPaintEvent* evento) override
    {
        QPainter p(this);
        _sombra.pintar(p, *this, evento->rect(), [this](QPainter& q) {
            const double m = std::floor(margenSombraCaja());
            const QRectF forma = QRectF(QPointF(m, m), QSizeF(_caja->size()))
                                     .adjusted(-extensionCaja, -extensionCaja, extensionCaja, extensionCaja)
                                     .translated(0, bajadaCaja);
            SombraHorneada::pintar(q, forma, _caja->radio() + extensionCaja, desenfoqueCaja,
                                   QColor::fromRgba(TokensInicio::sombraCaja));
        });
    }

private:
    PinturaGuardada _sombra;
    CajaRoja* _caja;
    QWidget* _contenido;
};

// El asa del divisor: blanca, 3 px al 50 % o 5 px al 85 % con el puntero encima.
// Fondo de la disposición estrecha: la imagen de inicio al 15 % desde 320 px bajo el borde de arriba
// hasta 70 px más allá del de abajo (recortada) y, a lo largo de arriba, la sombra de la barra: 10 px de
// negro al 22 % a nada, desvanecida de izquierda a derecha.
class FondoMovil : public QWidget
{
public:
    explicit FondoMovil(QWidget* padre) : QWidget(padre) {}
    void setEspera(double opacidad, double escala, double giro)
    {
        _espera = opacidad;
        _escalaEspera = escala;
        _giro = giro;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setClipRect(rect());
        const QRectF destino(0, 320, width(), std::max(0, height() - 320 + 70));
        if (destino.height() > 0) {
            const QSize lado = destino.size().toSize();
            if (_hecho.size() != lado) {
                if (_original.isNull())
                    _original = QImage(Activos::ruta(u"lib/assets/fondoinicio.webp"_s));
                _hecho = QPixmap();
                if (!_original.isNull()) {
                    const QImage cubre =
                        _original.scaled(lado, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
                    _hecho = QPixmap(lado);
                    _hecho.fill(Qt::transparent);
                    QPainter q(&_hecho);
                    q.setOpacity(0.15);
                    q.drawImage(
                        QPoint((lado.width() - cubre.width()) / 2, (lado.height() - cubre.height()) / 2),
                        cubre);
                }
            }
            if (!_hecho.isNull())
                p.drawPixmap(destino.topLeft(), _hecho);
        }
        QImage sombra(std::max(1, width()), 10, QImage::Format_ARGB32_Premultiplied);
        sombra.fill(Qt::transparent);
        {
            QPainter q(&sombra);
            QLinearGradient vertical(0, 0, 0, 10);
            vertical.setColorAt(0, Tokens::conAlfa(Tokens::negro, 0.22));
            vertical.setColorAt(1, Tokens::conAlfa(Tokens::negro, 0));
            q.fillRect(sombra.rect(), vertical);
            q.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            QLinearGradient mascara(0, 0, sombra.width(), 0);
            mascara.setColorAt(0, QColor::fromRgba(Tokens::negro));
            mascara.setColorAt(1, Tokens::conAlfa(Tokens::negro, 0));
            q.fillRect(sombra.rect(), mascara);
        }
        p.drawImage(0, 0, sombra);
        pintarEspera(p, QPointF(width() / 2.0, height() / 2.0), _espera, _escalaEspera, _giro);
    }

private:
    QImage _original;
    QPixmap _hecho;
    double _espera = 0;
    double _escalaEspera = 1;
    double _giro = 0;
};

// El divisor: una franja con el cursor de redimensionar columnas y un asa blanca de 36 px, de 3 px al
// 50 % o de 5 px al 85 % con el puntero encima o arrastrando (cambia en 150 ms). Fuera de la fila ancha
// se vuelve transparente en 300 ms y deja pasar el puntero.
class Divisor : public QWidget
{
public:
    explicit Divisor(QWidget* padre)
        : QWidget(padre), _realce(new Animacion(150ms, this)), _presencia(new Animacion(300ms, this))
    {
        setCursor(Qt::SplitHCursor);
        setAttribute(Qt::WA_Hover);
        _presencia->setValor(1);
        connect(_realce, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
        connect(_presencia, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    }
    void setArrastrando(bool arrastrando)
    {
        _arrastrando = arrastrando;
        realzar();
    }
    void setActivo(bool activo)
    {
        if (activo == _activo)
            return;
        _activo = activo;
        setAttribute(Qt::WA_TransparentForMouseEvents, !activo);
        if (!isVisible() || Movimiento::instancia().animacionesDesactivadas())
            _presencia->setValor(activo ? 1 : 0);
        else if (activo)
            _presencia->adelante();
        else
            _presencia->atras();
    }
    double opacidad() const { return _presencia->valor(); }
    double anchoAsa() const { return 3 + 2 * _realce->valor(); }
    double alfaAsa() const { return 0.5 + 0.35 * _realce->valor(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(opacidad());
        const double ancho = anchoAsa();
        p.setPen(Qt::NoPen);
        p.setBrush(Tokens::conAlfa(Tokens::blanco, alfaAsa()));
        p.drawRoundedRect(QRectF(width() / 2.0 - ancho / 2, height() / 2.0 - 18, ancho, 36), 3, 3);
    }
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::HoverEnter || e->type() == QEvent::HoverLeave) {
            _encima = e->type() == QEvent::HoverEnter;
            realzar();
        }
        return QWidget::event(e);
    }

private:
    void realzar()
    {
        const bool realce = _encima || _arrastrando;
        if (Movimiento::instancia().animacionesDesactivadas())
            _realce->setValor(realce ? 1 : 0);
        else if (realce)
            _realce->adelante();
        else
            _realce->atras();
    }

    Animacion* _realce;
    Animacion* _presencia;
    bool _encima = false;
    bool _arrastrando = false;
    bool _activo = true;
};

// "¡Hola, <nombre>! " en negrita y el subtítulo, en dos líneas como mucho: lo que no cabe se corta con
// puntos suspensivos. El texto rico solo entiende tamaños enteros en px.
QString textoBienvenida(const QString& nombre, double tamanoSaludo, double tamanoSubtitulo, double ancho,
                        const QFont& base)
{
    const QString saludo = u"¡Hola, "_s + nombre + u"! "_s;
    const QString subtitulo = u"Bienvenid@ a la plataforma de Velmora Technology"_s;
    const QString blanco = Tokens::css(Tokens::blanco);
    const auto html = [&](const QString& a, const QString& b) -> QString {
        return u"<span style='color:"_s + blanco + u"; font-weight:700; font-size:"_s +
               QString::number(qRound(tamanoSaludo)) + u"px'>"_s + a.toHtmlEscaped() +
               u"</span><span style='color:"_s + blanco + u"; font-weight:500; font-size:"_s +
               QString::number(qRound(tamanoSubtitulo)) + u"px'>"_s + b.toHtmlEscaped() + u"</span>"_s;
    };
    const auto lineas = [&](const QString& texto) {
        QTextDocument documento;
        documento.setDocumentMargin(0);
        documento.setDefaultFont(base);
        documento.setHtml(texto);
        documento.setTextWidth(ancho);
        (void)documento.size(); // la maquetación es perezosa
        int n = 0;
        for (QTextBlock b = documento.begin(); b.isValid(); b = b.next())
            n += b.layout() ? b.layout()->lineCount() : 0;
        return n;
    };
    const auto cortado = [&](qsizetype k) -> QString {
        const QString puntos = u"…"_s;
        if (k <= saludo.size())
            return html(saludo.left(k).trimmed() + puntos, QString());
        return html(saludo, subtitulo.left(k - saludo.size()).trimmed() + puntos);
    };
    if (ancho <= 0 || lineas(html(saludo, subtitulo)) <= 2)
        return html(saludo, subtitulo);
    // El prefijo más largo que cabe con los puntos.
    qsizetype bajo = 0;
    qsizetype alto = saludo.size() + subtitulo.size();
    while (bajo < alto) {
        const qsizetype medio = (bajo + alto + 1) / 2;
        if (lineas(cortado(medio)) <= 2)
            bajo = medio;
        else
            alto = medio - 1;
    }
    return cortado(bajo);
}

// `texto` en `fuente` a lo ancho de `ancho`, en dos líneas como mucho: la segunda se corta con puntos
// suspensivos si no cabe todo. Las líneas van separadas por "\n".
QString enDosLineas(const QString& texto, const QFont& fuente, double ancho)
{
    if (ancho <= 0)
        return texto;
    QTextLayout maqueta(texto, fuente);
    QTextOption opcion;
    opcion.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    maqueta.setTextOption(opcion);
    maqueta.beginLayout();
    QList<QTextLine> lineas;
    for (QTextLine l = maqueta.createLine(); l.isValid() && lineas.size() < 3; l = maqueta.createLine()) {
        l.setLineWidth(ancho);
        lineas.append(l);
    }
    maqueta.endLayout();
    if (lineas.size() <= 2)
        return texto;
    const QString primera = texto.mid(lineas[0].textStart(), lineas[0].textLength()).trimmed();
    const QString resto = texto.mid(lineas[1].textStart()).trimmed();
    return primera + u'\n' + QFontMetricsF(fuente).elidedText(resto, Qt::ElideRight, ancho);
}

} // namespace InicioScreenResponsiveInterno

InicioScreenResponsive::InicioScreenResponsive(std::optional<QStringList> instalacionesVisiblesIds,
                                               std::function<void(qint64)> alAbrirInstalacion, QWidget* padre)
    : PantallaPestana(u"Inicio"_s, padre), _instalacionesVisiblesIds(std::move(instalacionesVisiblesIds)),
      _alAbrirInstalacion(std::move(alAbrirInstalacion)),
      _controlador(new InicioController(_instalacionesVisiblesIds, this)), _contenido(new QWidget(this)),
      _autocompletar(new Animacion(420ms, this)), _transicionCarga(new Animacion(350ms, this)),
      _giroEspera(new Animacion(1000ms, this))
{
    using namespace InicioScreenResponsiveInterno;
    cuerpo()->insertWidget(0, _contenido, 1);
    // El contenido ocupa todo el cuerpo: sin el hueco elástico del final.
    cuerpo()->setStretch(cuerpo()->count() - 1, 0);
    _mapa = new MapaInstalaciones(_controlador, _alAbrirInstalacion, _contenido);
    _bienvenida = new CajaRoja(16, _contenido);
    _bienvenida->setObjectName(u"cajaBienvenida"_s);
    _contenidoBienvenida = new QWidget(_bienvenida);
    _contenidoBienvenida->setObjectName(u"contenidoBienvenida"_s);
    _efectoBienvenida = new EfectoTransformado(_contenidoBienvenida);
    _contenidoBienvenida->setGraphicsEffect(_efectoBienvenida);
    _logo = new PulsatingLogo(_tamanoLogo, u"lib/assets/logo8.png"_s, QColor::fromRgba(Tokens::blanco),
                              _contenidoBienvenida);
    // El saludo y los datos de la empresa guardan su pintura: los anillos del logo y las tiras de logos que
    // pasan por debajo repintan trozos de ellos a cada fotograma, sin volver a componer el texto rico.
    _saludo = new EtiquetaGuardada(_contenidoBienvenida);
    _saludo->setObjectName(u"saludo"_s);
    _saludo->setWordWrap(true);
    _saludo->setTextFormat(Qt::RichText);
    _saludo->setFont(Tokens::fuente(15));
    // La ranura de la tira vertical recorta por la izquierda la tira, que conserva su ancho.
    _ranuraVertical = new QWidget(_contenidoBienvenida);
    _ranuraVertical->setObjectName(u"ranuraTiraVertical"_s);
    _vertical = new CarruselLogosInicio(CarruselLogosInicio::Forma::Vertical, _ranuraVertical);
    _carrusel = new CajaRoja(12, _contenido);
    _carrusel->setObjectName(u"cajaCarrusel"_s);
    _banda = new CarruselLogosInicio(CarruselLogosInicio::Forma::Banda, _carrusel);
    _clientes = new CarruselLogosInicio(CarruselLogosInicio::Forma::Clientes, _carrusel);
    _datosEmpresa = new EtiquetaGuardada(_carrusel);
    _datosEmpresa->setObjectName(u"datosEmpresa"_s);
    _datosEmpresa->setWordWrap(true);
    _datosEmpresa->setTextFormat(Qt::RichText);
    _divisor = new Divisor(_contenido);
    _divisor->setObjectName(u"divisorBienvenida"_s);
    _sombraBienvenida = new SombraCaja(static_cast<CajaRoja*>(_bienvenida), _contenido, this);
    _sombraBienvenida->setObjectName(u"sombraBienvenida"_s);
    _sombraCarrusel = new SombraCaja(static_cast<CajaRoja*>(_carrusel), _contenido, this);
    _sombraCarrusel->setObjectName(u"sombraCarrusel"_s);
    _divisor->installEventFilter(this);
    // En páginas, arrastrar cualquiera de las dos cajas las pasa.
    _bienvenida->installEventFilter(this);
    _carrusel->installEventFilter(this);
    _movil = new FondoMovil(this);
    _movil->setObjectName(u"inicioMovil"_s);
    _movil->hide();
    // Vertical: el logo de 220 px sobre los textos centrados; apaisada: el de 180 px a la izquierda.
    _contenidoMovil = new QWidget(_movil);
    _contenidoMovil->setObjectName(u"contenidoMovil"_s);
    _efectoMovil = new EfectoTransformado(_contenidoMovil);
    _contenidoMovil->setGraphicsEffect(_efectoMovil);
    _logoMovilVertical = new PulsatingLogo(logoMovilVertical, u"lib/assets/logo8.png"_s,
                                           QColor::fromRgba(Tokens::blanco), _contenidoMovil);
    _logoMovilVertical->setObjectName(u"logoMovilVertical"_s);
    _logoMovilApaisado = new PulsatingLogo(logoMovilApaisado, u"lib/assets/logo8.png"_s,
                                           QColor::fromRgba(Tokens::blanco), _contenidoMovil);
    _logoMovilApaisado->setObjectName(u"logoMovilApaisado"_s);
    QPalette blanca;
    blanca.setColor(QPalette::WindowText, QColor::fromRgba(Tokens::blanco));
    _subtituloMovil = new QLabel(u"Bienvenid@ a la plataforma de Velmora Technology"_s, _contenidoMovil);
    _subtituloMovil->setTextFormat(Qt::PlainText);
    _subtituloMovil->setObjectName(u"subtituloMovil"_s);
    _subtituloMovil->setFont(Tokens::fuente(22, 500));
    _subtituloMovil->setWordWrap(true);
    _subtituloMovil->setPalette(blanca);
    _saludoMovil = new QLabel(_contenidoMovil);
    _saludoMovil->setTextFormat(Qt::PlainText);
    _saludoMovil->setObjectName(u"saludoMovil"_s);
    _saludoMovil->setFont(Tokens::fuente(26, 700));
    _saludoMovil->setWordWrap(true);
    _saludoMovil->setPalette(blanca);
    connect(_transicionCarga, &Animacion::cambiado, this, &InicioScreenResponsive::aplicarTransicionCarga);
    // La rueda gira una vuelta por segundo mientras se ve.
    connect(_giroEspera, &Animacion::cambiado, this, &InicioScreenResponsive::aplicarTransicionCarga);
    if (!Movimiento::instancia().animacionesDesactivadas())
        _giroEspera->repetir(false);
    _autocompletar->setCurva(Curva::salidaCubica());
    connect(_autocompletar, &Animacion::cambiado, this,
            [this](double) { _controlador->setFraccionBienvenida(_autocompletar->valor()); });
    connect(_autocompletar, &Animacion::terminada, this,
            [this] { _controlador->guardarFraccionBienvenida(_fraccionDestino); });
    connect(_controlador, &InicioController::cambiado, this, &InicioScreenResponsive::alCambiar);
    _controlador->iniciar();
    alCambiar();
}

InicioScreenResponsive::~InicioScreenResponsive() = default;

double InicioScreenResponsive::altoFila(double h)
{
    return 110 + 40 * std::clamp((h - 380) / 520, 0.0, 1.0);
}

double InicioScreenResponsive::visibilidadCarrusel(double u)
{
    return std::clamp((u - 0.25) / 0.05, 0.0, 1.0);
}

double InicioScreenResponsive::amortiguar(double paso, double fraccion)
{
    if (paso > 0 && fraccion >= 0.65) {
        const double k = std::clamp((fraccion - 0.65) / (0.8 - 0.65), 0.0, 1.0);
        return paso * (1 - 0.8 * k);
    }
    return paso;
}

void InicioScreenResponsive::alCambiar()
{
    // Al acabar la carga, la rueda se va y el contenido entra en 350 ms.
    const bool cargando = _controlador->cargando();
    if (_eraCargando && !cargando) {
        if (isVisible() && !Movimiento::instancia().animacionesDesactivadas()) {
            _transicionCarga->setValor(0);
            _transicionCarga->adelante();
        } else {
            _transicionCarga->setValor(1);
        }
    }
    _eraCargando = cargando;
    aplicarTransicionCarga();
    _saludoMovil->setText(u"¡Hola, "_s + _controlador->nombre() + u"!"_s);
    disponer();
}

// "Velmora Technology" y, si el entorno los da, el correo de soporte y la dirección postal (esta en dos
// líneas como mucho, cortada con puntos suspensivos), a lo ancho de `ancho`.
QString InicioScreenResponsive::textoDatosEmpresa(int ancho) const
{
    const QString blanco = Tokens::css(Tokens::blanco);
    QString datos =
        u"<div style='color:"_s + blanco + u"; font-size:15px; font-weight:700'>Velmora Technology</div>"_s;
    const QString correo = Entorno::correoSoporte().valorO(QString());
    const QString direccion = Entorno::direccionPostal().valorO(QString());
    if (!correo.isEmpty())
        datos += u"<div style='color:"_s + blanco + u"; font-size:12px; margin-top:3px'>Correo soporte: "_s +
                 correo.toHtmlEscaped() + u"</div>"_s;
    if (!direccion.isEmpty()) {
        QFont fuente = _datosEmpresa->font();
        fuente.setPixelSize(12);
        const QString lineas =
            InicioScreenResponsiveInterno::enDosLineas(u"Dirección: "_s + direccion, fuente, ancho);
        datos += u"<div style='color:"_s + blanco + u"; font-size:12px; margin-top:3px'>"_s +
                 lineas.toHtmlEscaped().replace(u'\n', u"<br>"_s) + u"</div>"_s;
    }
    return datos;
}

// Disposición de escritorio (contenido W × H, todo colocado a mano):
//   ┌──────────────── mapa (0..W, 0..M) ─────────────────┐
//   └─────────────────────────────────────────────────────┘   M = max(H − R − 12, 140)
//   ┌── bienvenida (W−16)·s ──┐ ║ ┌── logos (W−16)·(1−s) ──┐  fila de alto R
void InicioScreenResponsive::disponer()
{
    using namespace InicioScreenResponsiveInterno;
    _escritorio = width() >= anchoEscritorio;
    barra()->setVisible(true);
    // Estrecha: la barra compacta, sin elevación y con velo sobre el rojo de la página.
    barra()->setCompacto(!_escritorio);
    barra()->setElevacion(_escritorio ? 3 : 0);
    barra()->setVelo(!_escritorio);
    _contenido->setVisible(_escritorio);
    _movil->setVisible(!_escritorio);
    if (!_escritorio) {
        _movil->setGeometry(0, barra()->height(), width(), height() - barra()->height());
        static_cast<SombraCaja*>(_sombraBienvenida)->seguir();
        static_cast<SombraCaja*>(_sombraCarrusel)->seguir();
        disponerMovil();
        update();
        return;
    }
    const double W = _contenido->width();
    const double H = _contenido->height();
    const double R = altoFila(H);
    const double M = std::max(H - R - 12, 140.0);
    _mapa->setGeometry(0, 0, int(W), int(M));
    const bool angosto = W < anchoPaginas;
    if (angosto && !_eraAngosto)
        _fraccionAncha = _controlador->fraccionBienvenida();
    if (!angosto && _eraAngosto && _fraccionAncha) {
        _eraAngosto = angosto;
        _controlador->setFraccionBienvenida(*_fraccionAncha);
        return;
    }
    _eraAngosto = angosto;
    _angosto = angosto;
    const double s = _controlador->fraccionBienvenida();
    const double y = M + 12;
    QRectF bienvenida;
    QRectF carrusel;
    if (angosto) {
        const double x = (1 - s) * (W + huecoPaginas);
        bienvenida = QRectF(-x, y, W, R);
        carrusel = QRectF(W + huecoPaginas - x, y, W, R);
    } else if (s <= 0.001) {
        bienvenida = QRectF(0, y, 0, R);
        carrusel = QRectF(0, y, W, R);
    } else if (s >= 0.999) {
        bienvenida = QRectF(0, y, W, R);
        carrusel = QRectF(W, y, 0, R);
    } else {
        bienvenida = QRectF(0, y, (W - hueco) * s, R);
        carrusel = QRectF(bienvenida.right() + hueco, y, (W - hueco) * (1 - s), R);
    }
    _bienvenida->setGeometry(bienvenida.toRect());
    _carrusel->setGeometry(carrusel.toRect());
    _bienvenida->setVisible(bienvenida.width() > 0);
    _carrusel->setVisible(carrusel.width() > 0);
    static_cast<SombraCaja*>(_sombraBienvenida)->seguir();
    static_cast<SombraCaja*>(_sombraCarrusel)->seguir();
    const double v = visibilidadCarrusel(W > 0 ? carrusel.width() / W : 0);
    // Bienvenida: logo f = clamp(0.62 h, 36, 120), 14 px, texto y, a la derecha, la tira vertical
    // mientras la caja de logos es estrecha.
    const double h = bienvenida.height();
    const double f = std::clamp(0.62 * h, 36.0, 120.0);
    const double g = std::clamp(0.06 * bienvenida.width(), 16.0, 100.0);
    const double tira = (96 + g) * (1 - v);
    // El disco del logo mide f; sus anillos ocupan 1.6 f alrededor del mismo centro.
    if (std::abs(f - _tamanoLogo) > 4) {
        delete _logo;
        _tamanoLogo = f;
        _logo = new PulsatingLogo(f, u"lib/assets/logo8.png"_s, QColor::fromRgba(Tokens::blanco),
                                  _contenidoBienvenida);
        _logo->lower();
        _logo->show();
    }
    _contenidoBienvenida->setGeometry(0, 0, int(bienvenida.width()), int(bienvenida.height()));
    const QSize lado = _logo->sizeHint();
    _logo->setGeometry(int(16 + f / 2 - lado.width() / 2.0), int(h / 2 - lado.height() / 2.0), lado.width(),
                       lado.height());
    const int anchoTexto = std::max(0, int(bienvenida.width() - 16 - f - 14 - 16 - tira));
    _saludo->setGeometry(int(16 + f + 14), 0, anchoTexto, int(h));
    // Saludo de clamp(0.3 f, 19, 34) px y subtítulo de clamp(0.2 f, 15, 26) px.
    _saludo->setText(textoBienvenida(_controlador->nombre(), std::clamp(0.3 * f, 19.0, 34.0),
                                     std::clamp(0.2 * f, 15.0, 26.0), anchoTexto, _saludo->font()));
    // Ranura de (96 + g)(1 − v) al final de la fila (antes de los 16 px de margen), con la tira de 96 px y g
    // px a su derecha alineada a su extremo derecho.
    _ranuraVertical->setVisible(1 - v >= 0.001);
    _ranuraVertical->setGeometry(int(std::round(bienvenida.width() - 16 - tira)), 0, int(std::round(tira)),
                                 int(h));
    _vertical->setGeometry(int(std::round(tira - g - 96)), 0, 96, int(h));
    // Logos: la variante "nuevo" muestra la tira de clientes; la clásica, los datos sobre la banda.
    const bool nuevo = _controlador->varianteCarrusel() == u"nuevo"_s;
    _clientes->setVisible(nuevo);
    _clientes->setGeometry(0, 0, int(carrusel.width()), int(carrusel.height()));
    const double p = std::clamp(0.15 * R, 10.0, 24.0);
    _banda->setVisible(!nuevo && v > 0);
    _banda->setOpacidad(0.15 * v);
    _vertical->setOpacidad(1 - v);
    _banda->setGeometry(0, 0, int(carrusel.width()), int(carrusel.height()));
    _datosEmpresa->setVisible(!nuevo && v > 0);
    const int anchoDatos = std::max(0, int(carrusel.width() - 2.4 * p));
    _datosEmpresa->setGeometry(int(1.2 * p), int(p), anchoDatos, std::max(0, int(carrusel.height() - 2 * p)));
    _datosEmpresa->setText(textoDatosEmpresa(anchoDatos));
    const double centro = std::clamp(bienvenida.right(), anchoDivisor, W - anchoDivisor);
    _divisor->setGeometry(int(centro - anchoDivisor / 2), int(y), int(anchoDivisor), int(R));
    static_cast<Divisor*>(_divisor)->setActivo(!angosto);
    _divisor->raise();
    update();
}

// Disposición estrecha, por el espacio del cuerpo (ancho × alto):
//   vertical (ancho ≤ alto)      apaisada (ancho > alto)
//        ( logo 220 )            ┌─ 4 ─┐ 30 ┌──── 6 ────┐
//            20                  │logo │    │ subtítulo │
//        subtítulo               │ 180 │    │    10     │
//            8                   │     │    │  saludo   │
//         saludo                 └─────┘    └───────────┘
void InicioScreenResponsive::disponerMovil()
{
    using namespace InicioScreenResponsiveInterno;
    const double W = _movil->width();
    const double H = _movil->height();
    _apaisado = W > H;
    _contenidoMovil->setGeometry(_movil->rect());
    _logoMovilVertical->setVisible(!_apaisado);
    _logoMovilApaisado->setVisible(_apaisado);
    const auto centrarLogo = [](PulsatingLogo* logo, QPointF centro) {
        const QSize lado = logo->sizeHint();
        logo->setGeometry(int(std::round(centro.x() - lado.width() / 2.0)),
                          int(std::round(centro.y() - lado.height() / 2.0)), lado.width(), lado.height());
    };
    if (!_apaisado) {
        const int ancho = int(W);
        _subtituloMovil->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        _saludoMovil->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        const int altoSub = _subtituloMovil->heightForWidth(ancho);
        const int altoSaludo = _saludoMovil->heightForWidth(ancho);
        const double total = logoMovilVertical + 20 + altoSub + 8 + altoSaludo;
        const double y = std::round((H - total) / 2);
        centrarLogo(_logoMovilVertical, QPointF(W / 2, y + logoMovilVertical / 2));
        _subtituloMovil->setGeometry(0, int(y + logoMovilVertical + 20), ancho, altoSub);
        _saludoMovil->setGeometry(0, _subtituloMovil->geometry().bottom() + 1 + 8, ancho, altoSaludo);
        return;
    }
    const double parte = (W - huecoApaisado) / 10;
    centrarLogo(_logoMovilApaisado, QPointF(4 * parte / 2, H / 2));
    const int x = int(std::round(4 * parte + huecoApaisado));
    const int ancho = std::max(0, int(W) - x);
    _subtituloMovil->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    _saludoMovil->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const int altoSub = _subtituloMovil->heightForWidth(ancho);
    const int altoSaludo = _saludoMovil->heightForWidth(ancho);
    const double y = std::round((H - (altoSub + 10 + altoSaludo)) / 2);
    _subtituloMovil->setGeometry(x, int(y), ancho, altoSub);
    _saludoMovil->setGeometry(x, int(y) + altoSub + 10, ancho, altoSaludo);
}

// Entrante: aparece y crece de 0,92 a 1 con salida cúbica; saliente (la rueda): se funde y encoge a 0,92
// con entrada suave.
void InicioScreenResponsive::aplicarTransicionCarga()
{
    const bool cargando = _controlador->cargando();
    const double t = cargando ? 0.0 : _transicionCarga->valor();
    const double entra = Curva::salidaCubica()(t);
    const double sale = Curva::entrada()(1 - t);
    _opacidadContenido = entra;
    _escalaContenido = 0.92 + 0.08 * entra;
    _opacidadEspera = sale;
    for (auto* efecto : {_efectoBienvenida, _efectoMovil}) {
        efecto->setEnabled(t < 1);
        efecto->fijar(entra, {}, _escalaContenido);
    }
    _contenidoBienvenida->setVisible(!cargando);
    _contenidoMovil->setVisible(!cargando);
    if (sale <= 0 && _giroEspera->animando())
        _giroEspera->detener();
    const double giro = _giroEspera->valor();
    static_cast<InicioScreenResponsiveInterno::CajaRoja*>(_bienvenida)
        ->setEspera(sale, 0.92 + 0.08 * sale, giro);
    static_cast<InicioScreenResponsiveInterno::FondoMovil*>(_movil)->setEspera(sale, 0.92 + 0.08 * sale,
                                                                               giro);
}

double InicioScreenResponsive::giroEspera() const
{
    return _giroEspera->animando() ? _giroEspera->valor() : 0.0;
}

double InicioScreenResponsive::opacidadDivisor() const
{
    return static_cast<const InicioScreenResponsiveInterno::Divisor*>(_divisor)->opacidad();
}

double InicioScreenResponsive::anchoAsaDivisor() const
{
    return static_cast<const InicioScreenResponsiveInterno::Divisor*>(_divisor)->anchoAsa();
}

QString InicioScreenResponsive::textoSaludo() const
{
    return _saludo->text();
}

void InicioScreenResponsive::animarFraccionA(double destino)
{
    _fraccionDestino = destino;
    _autocompletar->setValor(_controlador->fraccionBienvenida());
    _autocompletar->animarHasta(destino, 420ms);
}

void InicioScreenResponsive::alArrastrar(double dx)
{
    if (_autocompletar->animando())
        return;
    const double W = _contenido->width();
    if (W <= 0)
        return;
    const double s = _controlador->fraccionBienvenida();
    double d = dx / W;
    if (!_angosto)
        d = amortiguar(d, s);
    const double nueva = InicioController::limitarFraccionBienvenida(s + d, _angosto);
    _controlador->setFraccionBienvenida(nueva);
    if (!_angosto && !_autocompletar->animando() && s < 0.8 && nueva >= 0.8)
        animarFraccionA(1);
}

void InicioScreenResponsive::alSoltar()
{
    const double s = _controlador->fraccionBienvenida();
    if (_angosto)
        animarFraccionA(s >= 0.5 ? 1 : 0);
    else if (!_autocompletar->animando())
        _controlador->guardarFraccionBienvenida(s);
}

bool InicioScreenResponsive::eventFilter(QObject* objeto, QEvent* evento)
{
    const bool pagina = (objeto == _bienvenida || objeto == _carrusel) && _angosto;
    if (objeto == _divisor || pagina) {
        if (evento->type() == QEvent::MouseButtonPress) {
            if (objeto == _divisor)
                static_cast<InicioScreenResponsiveInterno::Divisor*>(_divisor)->setArrastrando(true);
            _autocompletar->detener();
            _arrastreDesde = static_cast<QMouseEvent*>(evento)->globalPosition();
            return true;
        }
        if (evento->type() == QEvent::MouseMove && _arrastreDesde) {
            const QPointF ahora = static_cast<QMouseEvent*>(evento)->globalPosition();
            alArrastrar(ahora.x() - _arrastreDesde->x());
            _arrastreDesde = ahora;
            return true;
        }
        if (evento->type() == QEvent::MouseButtonRelease && _arrastreDesde) {
            if (objeto == _divisor)
                static_cast<InicioScreenResponsiveInterno::Divisor*>(_divisor)->setArrastrando(false);
            _arrastreDesde.reset();
            alSoltar();
            return true;
        }
    }
    return PantallaPestana::eventFilter(objeto, evento);
}

void InicioScreenResponsive::resizeEvent(QResizeEvent* evento)
{
    PantallaPestana::resizeEvent(evento);
    disponer();
}

void InicioScreenResponsive::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(_escritorio ? Tokens::blanco : Tokens::rojoMarca));
}

#include "Modelo3DDiagrama.h"

#include "MediosEstaticos.h"

#include "Diagrama/Documento/VinculoSvg.h"
#include "Diagrama/Iconos/SvgAnimado.h"
#include "Diagrama/Visor3D/TokensVisorDiagrama.h"
#include "Kit/Tokens.h"

#include "Plataforma/Fuentes/Fuentes.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Movimiento.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace Modelo3DDiagramaInterno {

// Colores de los botones de vista.
constexpr QRgb acento = Tokens::rojoMarca;
constexpr QRgb fondoBoton = TokensVisorDiagrama::fondoBoton3D;
constexpr QRgb textoBoton = TokensVisorDiagrama::textoBoton3D;
constexpr QRgb blanco = Tokens::blanco;
constexpr QRgb sombraBoton = TokensVisorDiagrama::sombraBoton3D;
// Iconos de Material: andar y cámara de vídeo.
constexpr char16_t iconoAndar[] = u"\ue536";
constexpr char16_t iconoCamara[] = u"\ue04b";

QString hex2(int v)
{
    return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0'));
}

QColor mezcla(QRgb a, QRgb b, double t)
{
    const auto c = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return QColor(c(qRed(a), qRed(b)), c(qGreen(a), qGreen(b)), c(qBlue(a), qBlue(b)),
                  c(qAlpha(a), qAlpha(b)));
}

// Fija el valor al momento si no se anima («Reducir movimiento»); si no, lo lleva hacia él.
void animarHacia(Animacion* a, bool adelante)
{
    if (Movimiento::instancia().animacionesDesactivadas())
        a->setValor(adelante ? 1 : 0);
    else if (adelante)
        a->adelante();
    else
        a->atras();
}

// Píldora con un icono y un texto; al pulsarla, su acción. El cambio de seleccionada funde su relleno
// y colores en 180 ms; bajo el puntero crece a 1.05 en 140 ms. El widget deja un margen alrededor de la
// píldora para la sombra y el crecimiento, y se coloca por la píldora.
class BotonVista3D final : public QWidget
{
public:
    static constexpr double crecimiento = 1.05;

    BotonVista3D(QString icono, QString texto, double b, bool seleccionado, QWidget* padre)
        : QWidget(padre), _icono(std::move(icono)), _texto(std::move(texto)),
          _seleccion(new Animacion(std::chrono::milliseconds(180), this)),
          _crecer(new Animacion(std::chrono::milliseconds(140), this))
    {
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_TranslucentBackground);
        _seleccionado = seleccionado;
        _seleccion->setValor(seleccionado ? 1 : 0);
        connect(_seleccion, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
        connect(_crecer, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
        fijarLado(b);
    }
    // El lado b en píxeles del lienzo (el de diseño por la escala de la vista).
    void fijarLado(double b)
    {
        _b = b;
        const QFontMetricsF m(fuenteTexto());
        const double ancho = 1.6 * b + 1.05 * b + 0.35 * b + m.horizontalAdvance(_texto);
        const double alto = 0.8 * b + std::max(1.05 * b, m.height());
        _pildora = QSize(static_cast<int>(std::ceil(ancho)), static_cast<int>(std::ceil(alto)));
        // Margen para la sombra y el crecimiento: la mitad del espacio entre botones, así ninguno tapa
        // al vecino (en una píldora muy ancha lo que crece de más se recorta).
        _margen = static_cast<int>(std::floor(0.2 * b));
        resize(_pildora + QSize(2 * _margen, 2 * _margen));
        update();
    }
    QSize tamanoPildora() const { return _pildora; }
    void moverPildora(QPoint esquina) { move(esquina - QPoint(_margen, _margen)); }
    QRect geometriaPildora() const { return QRect(pos() + QPoint(_margen, _margen), _pildora); }

    std::function<void()> accion;
    void fijarSeleccionado(bool s)
    {
        if (s == _seleccionado)
            return;
        _seleccionado = s;
        animarHacia(_seleccion, s);
    }
    bool seleccionado() const { return _seleccionado; }
    // 0 sin seleccionar, 1 seleccionada; entre medias mientras funde.
    double seleccion() const { return _seleccion->valor(); }
    double escala() const { return 1 + (crecimiento - 1) * _crecer->valor(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double b = _b;
        const double t = _seleccion->valor();
        const QRectF pildora(QPointF(_margen, _margen), QSizeF(_pildora));
        const double e = escala();
        p.translate(pildora.center());
        p.scale(e, e);
        p.translate(-pildora.center());
        const double radio = std::min(2 * b, pildora.height() / 2);
        p.setPen(Qt::NoPen);
        // Sombra difuminada: capas crecientes cada vez más tenues.
        const QRectF sombra = pildora.translated(0, 0.15 * b);
        constexpr int capas = 6;
        const double difuminado = 0.6 * b;
        for (int i = capas; i >= 1; --i) {
            const double d = difuminado * (i - 0.5) / capas - difuminado / 2;
            QColor c = QColor::fromRgba(sombraBoton);
            c.setAlphaF(c.alphaF() * 1.6F / capas);
            p.setBrush(c);
            p.drawRoundedRect(sombra.adjusted(-d, -d, d, d), radio + d, radio + d);
        }
        p.setBrush(mezcla(fondoBoton, acento, t));
        p.drawRoundedRect(pildora, radio, radio);
        p.setFont(Fuentes::fuente(QString::fromUtf16(Fuentes::familiaIconos), 1.05 * b));
        p.setPen(mezcla(acento, blanco, t));
        const QRectF icono(pildora.left() + 0.8 * b, pildora.top(), 1.05 * b, pildora.height());
        p.drawText(icono, Qt::AlignCenter, _icono);
        p.setFont(fuenteTexto());
        p.setPen(mezcla(textoBoton, blanco, t));
        p.drawText(QRectF(icono.right() + 0.35 * b, pildora.top(), pildora.right() - icono.right(),
                          pildora.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, _texto);
    }
    void enterEvent(QEnterEvent* evento) override
    {
        QWidget::enterEvent(evento);
        animarHacia(_crecer, true);
    }
    void leaveEvent(QEvent* evento) override
    {
        QWidget::leaveEvent(evento);
        animarHacia(_crecer, false);
    }
    void mouseReleaseEvent(QMouseEvent* evento) override
    {
        if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()) && accion)
            accion();
    }

private:
    QFont fuenteTexto() const
    {
        return Fuentes::fuente(QString::fromUtf16(Fuentes::familiaRoboto), 0.8 * _b, QFont::DemiBold);
    }

    QString _icono;
    QString _texto;
    double _b = 14;
    QSize _pildora;
    int _margen = 0;
    bool _seleccionado = false;
    Animacion* _seleccion;
    Animacion* _crecer;
};

} // namespace Modelo3DDiagramaInterno

// La capa de un modelo 3D sobre el lienzo: el visor y, encima, sus botones.
class Capa3D final : public QWidget
{
public:
    Capa3D(OpcionesVisor3D opciones, Visor3DController* controlador, QWidget* lienzo)
        : QWidget(lienzo), _visor(new Visor3D(std::move(opciones), controlador, this)),
          _pulsado(new Animacion(std::chrono::milliseconds(140), this))
    {
        _pulsado->setCurva(Curva::salidaCubica());
        _pulsado->setValor(1);
        connect(_pulsado, &Animacion::cambiado, this, [this] { _visor->fijarOpacidad(opacidadVisor()); });
    }
    Visor3D* visor() const { return _visor; }
    Modelo3DDiagramaInterno::BotonVista3D* recorrido = nullptr;
    QList<Modelo3DDiagramaInterno::BotonVista3D*> vistas;
    QStringList ids;
    // Lado de los botones en unidades de diseño y escala de la vista con la que se colocaron.
    double b = 14;
    double escala = 0;

    void fijarEscala(double e)
    {
        if (std::abs(e - escala) < 1e-6)
            return;
        escala = e;
        if (recorrido)
            recorrido->fijarLado(b * e);
        for (auto* boton : vistas)
            boton->fijarLado(b * e);
        colocar();
    }

    void colocar()
    {
        _visor->setGeometry(rect());
        const double lado = b * std::max(escala, 1e-6);
        const int margen = static_cast<int>(std::lround(lado));
        if (recorrido)
            recorrido->moverPildora(QPoint(width() - margen - recorrido->tamanoPildora().width(), margen));
        // Fila que se parte, centrada, a b de los bordes izquierdo, derecho e inferior.
        const int espacio = static_cast<int>(std::lround(0.4 * lado));
        const int disponible = std::max(1, width() - 2 * margen);
        using Boton = Modelo3DDiagramaInterno::BotonVista3D;
        QList<QList<Boton*>> filas(1);
        int anchoFila = 0;
        for (auto* boton : vistas) {
            const int w = boton->tamanoPildora().width();
            if (!filas.back().isEmpty() && anchoFila + espacio + w > disponible) {
                filas.append(QList<Boton*>());
                anchoFila = 0;
            }
            anchoFila += filas.back().isEmpty() ? w : espacio + w;
            filas.back().append(boton);
        }
        int y = height() - margen;
        for (auto f = filas.rbegin(); f != filas.rend(); ++f) {
            if (f->isEmpty())
                continue;
            int ancho = 0;
            int alto = 0;
            for (Boton* w : *f) {
                ancho += w->tamanoPildora().width() + (w == f->front() ? 0 : espacio);
                alto = std::max(alto, w->tamanoPildora().height());
            }
            y -= alto;
            int x = (width() - ancho) / 2;
            for (Boton* w : *f) {
                w->moverPildora(QPoint(x, y + (alto - w->tamanoPildora().height()) / 2));
                x += w->tamanoPildora().width() + espacio;
            }
            y -= espacio;
        }
    }

    // Opacidad del visor pulsado: hacia 0.6 (y de vuelta a 1) en 140 ms con salida cúbica, cada cambio
    // desde donde iba.
    void fijarPulsado(bool pulsado)
    {
        const double destino = pulsado ? opacidadPulsado : 1.0;
        if (Movimiento::instancia().animacionesDesactivadas()) {
            _desde = destino;
            _hasta = destino;
            _pulsado->setValor(1);
            _visor->fijarOpacidad(destino);
            return;
        }
        _desde = opacidadVisor();
        _hasta = destino;
        _pulsado->setValor(0);
        _pulsado->adelante();
    }
    double opacidadVisor() const { return _desde + (_hasta - _desde) * _pulsado->valorCurvado(); }

protected:
    void resizeEvent(QResizeEvent* evento) override
    {
        QWidget::resizeEvent(evento);
        colocar();
    }

private:
    static constexpr double opacidadPulsado = 0.6;

    Visor3D* _visor;
    Animacion* _pulsado;
    double _desde = 1;
    double _hasta = 1;
};

double Modelo3DDiagrama::tamanoBoton(QSizeF tamano)
{
    return std::clamp(std::min(tamano.width(), tamano.height()) / 24, 14.0, 28.0);
}

Modelo3DDiagrama::Modelo3DDiagrama(QRectF rect, Entradas entradas, const ContextoDiagrama& contexto)
    : NodoDiagrama(rect), _e(std::move(entradas)),
      _marcador(_e.elemento->url().trimmed().isEmpty() || MediosEstaticos::de(contexto)),
      _controlador(std::make_unique<Visor3DController>()),
      _vistaMostrada(_e.elemento->vistaInicial().value_or(QString()))
{
    clave = _e.elemento->id();
}

Modelo3DDiagrama::~Modelo3DDiagrama()
{
    *_vivo = false;
    delete _capa.data();
}

bool Modelo3DDiagrama::conRecorrido() const
{
    return _e.contextoInteractivo && _e.elemento->recorrible();
}

bool Modelo3DDiagrama::conVistas() const
{
    return _e.contextoInteractivo && _e.elemento->mostrarVistas() && !_e.elemento->vistas().isEmpty();
}

QWidget* Modelo3DDiagrama::capa() const
{
    return _capa.data();
}

void Modelo3DDiagrama::mostrarVista(const QString& id)
{
    for (const VistaCamara& v : _e.elemento->vistas()) {
        if (v.id() != id)
            continue;
        _vistaMostrada = id;
        _controlador->irA(v);
        if (_capa)
            for (qsizetype i = 0; i < _capa->vistas.size(); ++i)
                _capa->vistas[i]->fijarSeleccionado(_capa->ids.value(i) == id);
        return;
    }
}

void Modelo3DDiagrama::tocado()
{
    if (!_e.alTocar)
        return;
    _pulsado = true;
    if (_capa) {
        _capa->fijarPulsado(true);
        Reloj::actual().programar(std::chrono::milliseconds(140), _capa, [capa = _capa, vivo = _vivo, this] {
            if (!*vivo || !capa)
                return;
            _pulsado = false;
            capa->fijarPulsado(false);
        });
    }
    // La acción puede reconstruir la pantalla y llevarse esta vista: se copia antes.
    const std::function<void()> accion = _e.alTocar;
    accion();
}

double Modelo3DDiagrama::opacidadVisor() const
{
    return _capa ? _capa->opacidadVisor() : 1.0;
}

void Modelo3DDiagrama::recorrer()
{
    // Se pide la cámara (nada si no hay página o no contesta) y se para el giro antes de abrir.
    [](Modelo3DDiagrama* yo, std::shared_ptr<bool> vivo) -> QCoro::Task<> {
        Visor3DController* controlador = yo->_controlador.get();
        const std::optional<VistaCamara> camara = co_await controlador->capturar();
        if (!*vivo)
            co_return;
        yo->_controlador->girarSolo(false);
        if (yo->_e.elemento->recorridoCompleto() && yo->_e.abrirRecorrido) {
            AperturaRecorrido apertura;
            apertura.elemento = yo->_e.elemento;
            apertura.camara = camara;
            if (yo->_capa && yo->_capa->isVisible())
                apertura.rectangulo = QRectF(QRect(yo->_capa->mapToGlobal(QPoint()), yo->_capa->size()));
            // Al cerrar el recorrido vuelve a girar, si giraba y la vista sigue.
            apertura.alCerrar = [yo, vivo] {
                if (*vivo && yo->_e.elemento->autoRotar())
                    yo->_controlador->girarSolo(true);
            };
            const auto abrir = yo->_e.abrirRecorrido;
            abrir(apertura);
            co_return;
        }
        // Sin página de recorrido dentro del elemento: vuelve a girar si giraba.
        if (yo->_e.elemento->autoRotar())
            yo->_controlador->girarSolo(true);
    }(this, _vivo);
}

void Modelo3DDiagrama::pintar(QPainter& p, const ContextoPintura& c)
{
    using namespace Modelo3DDiagramaInterno;
    // Al exportar (sin lienzo, o en vectorial) se dibuja la última imagen de la vista, si la hay.
    if (!_marcador && (!c.anfitrion || c.vectorial()) && _capa && !_capa->visor()->fallido() &&
        !_capa->visor()->instantanea().isNull()) {
        p.save();
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(QPointF(), _rect.size()), _capa->visor()->instantanea());
        p.restore();
        return;
    }
    pintarModelo3DMarcador(p, _rect.size());
    if (_marcador || !c.anfitrion || c.vectorial())
        return;
    if (!_capa) {
        const Elemento3D& e = *_e.elemento;
        OpcionesVisor3D o;
        o.url = e.url();
        o.autoRotar = e.autoRotar();
        o.interactivo = _e.interactivo;
        o.puntos = puntosVisor3D(e, _e.textos, _e.iconos);
        o.colorPuntos = e.colorPuntos();
        o.tamanoPuntos = e.tamanoPuntos();
        o.tamanoIconos = e.tamanoIconos();
        o.coloresPiezas = _e.colores;
        o.vistaInicio = e.vistaDeInicio();
        if (_e.interactivo && _e.alTocar)
            o.alTocar = [this] { tocado(); };
        _capa = new Capa3D(std::move(o), _controlador.get(), c.anfitrion);
        // Un modelo que no se maneja deja pasar el puntero al lienzo (su toque, si lo tiene).
        _capa->visor()->setAttribute(Qt::WA_TransparentForMouseEvents, !_e.interactivo);
        // La página se maqueta en las unidades del elemento y se dibuja a la escala a la que se ve.
        _capa->visor()->fijarCaja(_rect.size());
        _capa->b = tamanoBoton(_rect.size());
        if (conRecorrido()) {
            _capa->recorrido = new BotonVista3D(QString::fromUtf16(iconoAndar), QStringLiteral("Recorrer"),
                                                _capa->b, false, _capa);
            _capa->recorrido->accion = [this] { recorrer(); };
        }
        if (conVistas()) {
            for (const VistaCamara& v : e.vistas()) {
                auto* boton = new BotonVista3D(QString::fromUtf16(iconoCamara), v.nombre(), _capa->b,
                                               v.id() == _vistaMostrada, _capa);
                boton->accion = [this, id = v.id()] { mostrarVista(id); };
                _capa->vistas.append(boton);
                _capa->ids.append(v.id());
            }
        }
        _capa->show();
    }
    // Del árbol al lienzo: la transformación del pintor va a píxeles de su dispositivo y, de ahí, a los
    // del lienzo (otros si se pinta en una imagen intermedia).
    const double dpr = c.anfitrion->devicePixelRatioF();
    const QTransform aLienzo = p.transform() * c.haciaLienzo;
    const QRectF enDispositivo = aLienzo.mapRect(QRectF(QPointF(), _rect.size()));
    const QRect geometria = QRectF(enDispositivo.topLeft() / dpr, enDispositivo.size() / dpr).toAlignedRect();
    if (_capa->geometry() != geometria)
        _capa->setGeometry(geometria);
    _capa->fijarEscala(std::sqrt(std::abs(aLienzo.determinant())) / dpr);
}

QHash<QString, QString> coloresPiezas(const Elemento3D& elemento, const ConsultaValor& valor)
{
    using Modelo3DDiagramaInterno::hex2;
    QHash<QString, QString> colores;
    if (elemento.piezas().isEmpty() || !valor)
        return colores;
    for (const VinculoSvg& pieza : elemento.piezas()) {
        if (!pieza.fuente())
            continue;
        const std::optional<double> v = valor(*pieza.fuente());
        if (!v)
            continue;
        const std::optional<QRgb> color = pieza.colorPara(*v);
        if (!color)
            continue;
        QString texto = u'#' + hex2(qRed(*color)) + hex2(qGreen(*color)) + hex2(qBlue(*color));
        if (qAlpha(*color) != 255)
            texto += hex2(qAlpha(*color));
        colores.insert(pieza.idSvg(), texto);
    }
    return colores;
}

QHash<QString, QString> textosPuntos3D(const Elemento3D& elemento, const ContextoDiagrama& contexto)
{
    QHash<QString, QString> textos;
    for (const PuntoModelo3D& p : elemento.puntos()) {
        if (!p.fuente())
            continue;
        const std::optional<QString> t =
            contexto.texto ? contexto.texto(*p.fuente(), p.decimales()) : std::nullopt;
        textos.insert(p.id(), t.value_or(QStringLiteral("—")));
    }
    return textos;
}

namespace Modelo3DDiagramaIconos {

// Los iconos animados de los puntos con el valor vivo de cada uno.
QHash<QString, IconoPunto3D> iconosDePuntos(const Elemento3D& elemento, const ContextoDiagrama& contexto)
{
    QHash<QString, IconoPunto3D> iconos;
    const auto svgs = iconosPuntos3D(elemento, contexto.valor);
    for (auto i = svgs.cbegin(); i != svgs.cend(); ++i)
        iconos.insert(i.key(), IconoPunto3D{i->first, i->second});
    return iconos;
}

} // namespace Modelo3DDiagramaIconos

DatosModelo3D datosModelo3D(const Elemento3D& elemento, const ContextoDiagrama& contexto)
{
    return {coloresPiezas(elemento, contexto.valor),
            puntosVisor3D(elemento, textosPuntos3D(elemento, contexto),
                          Modelo3DDiagramaIconos::iconosDePuntos(elemento, contexto))};
}

std::unique_ptr<NodoDiagrama> vista3D(const PunteroElemento& elemento, const ContextoDiagrama& contexto)
{
    if (!elemento || elemento->clase() != TipoElemento::modelo3d)
        return nullptr;
    auto e = std::static_pointer_cast<const Elemento3D>(elemento);
    Modelo3DDiagrama::Entradas entradas;
    entradas.interactivo = contexto.interactivo && e->interactivo();
    entradas.textos = textosPuntos3D(*e, contexto);
    entradas.iconos = Modelo3DDiagramaIconos::iconosDePuntos(*e, contexto);
    entradas.colores = coloresPiezas(*e, contexto.valor);
    entradas.contextoInteractivo = contexto.interactivo;
    entradas.abrirRecorrido = contexto.abrirRecorrido;
    if (e->accion() && contexto.alPulsarBoton)
        entradas.alTocar = [pulsar = contexto.alPulsarBoton, a = *e->accion(), c = e->contrasena()] {
            pulsar(a, c);
        };
    const QRectF rect(QPointF(), e->marco().rect().size());
    entradas.elemento = std::move(e);
    return std::make_unique<Modelo3DDiagrama>(rect, std::move(entradas), contexto);
}

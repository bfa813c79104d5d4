/*
 * Shows a content widget and turns files dragged over it into batches of local paths for the
 * owner's callback. Drag events drive entrar() and salir(), which run one animation forwards or
 * backwards; its value gives the veil's opacity and scale, while a second, repeating one gives the
 * pulse. The veil reads these values from the area as it paints. _arrastrando stays true until the
 * exit animation ends, and _pendientes queues drops so that one batch is handled at a time.
 */
#include "DropUploadArea.h"

#include "TokensCarpeta.h"

#include "Kit/Pintores/IconoMaterial.h"
#include "Plataforma/Fuentes/Fuentes.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Desenfoque.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QUrl>

using namespace Qt::StringLiterals;

// El velo que cubre el área mientras se arrastra encima: no recibe el ratón ni lo que se suelta (eso va al
// área de debajo).
class VeloSoltar final : public QWidget
{
public:
    explicit VeloSoltar(DropUploadArea* area) : QWidget(area), _area(area)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName(u"veloSoltar"_s);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        namespace T = TokensCarpeta;
        const double opacidad = _area->opacidad();
        if (opacidad <= 0.0)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setOpacity(opacidad);
        const QRectF caja = rect();
        const double escala = _area->escala();
        // Moving the origin to the centre, scaling and moving back makes the veil grow from its
        // middle: at 0.95, an area 1000 wide leaves 25 free on each side.
        p.translate(caja.center());
        p.scale(escala, escala);
        p.translate(-caja.center());
        if (!_area->_desenfocado.isNull())
            p.drawImage(caja, _area->_desenfocado);
        QLinearGradient degradado(caja.topLeft(), caja.bottomLeft());
        degradado.setColorAt(0, QColor::fromRgba(T::veloSoltarArriba));
        degradado.setColorAt(1, QColor::fromRgba(T::veloSoltarAbajo));
        p.fillRect(caja, degradado);
        p.setPen(QPen(QColor::fromRgba(T::bordeSoltar), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(caja.adjusted(1, 1, -1, -1));
        // El centro, con su latido.
        const double pulso = _area->pulso();
        // This adds to the previous transform, so the centre is scaled by escala() times pulso().
        // With the origin in the middle, the icon spans -52 to 12 and the text 20 to 52, a block
        // of 104 balanced around zero.
        p.translate(caja.center());
        p.scale(pulso, pulso);
        const QColor blanco = QColor::fromRgba(T::textoSoltar);
        constexpr IconoMaterial nube{0xe2c3};
        nube.pintar(p, QRectF(-32, -52, 64, 64), 64, blanco);
        p.setFont(Fuentes::fuente(QString::fromUtf16(Fuentes::familiaRoboto), 20, QFont::Bold));
        p.setPen(blanco);
        p.drawText(QRectF(-caja.width() / 2, 20, caja.width(), 32), Qt::AlignHCenter | Qt::AlignTop,
                   u"Suelta los archivos para subirlos"_s);
    }

private:
    DropUploadArea* _area;
};

DropUploadArea::DropUploadArea(QWidget* contenido, AlSoltar onFilesDropped, bool enabled, QWidget* padre)
    : QWidget(padre), _contenido(contenido), _alSoltar(std::move(onFilesDropped)), _habilitada(enabled),
      _animacion(new Animacion(duracion, this)), _latido(new Animacion(duracionPulso, this)),
      _velo(new VeloSoltar(this))
{
    setObjectName(u"dropUploadArea"_s);
    // The veil was created first, so the content is stacked above it until entrar() raises the
    // veil.
    _contenido->setParent(this);
    _velo->hide();
    setAcceptDrops(_habilitada);
    connect(_animacion, &Animacion::cambiado, _velo, qOverload<>(&QWidget::update));
    connect(_latido, &Animacion::cambiado, _velo, qOverload<>(&QWidget::update));
    connect(_animacion, &Animacion::terminada, this, [this] {
        // Al acabar de salir (y no al acabar de entrar) se quita el velo.
        if (_animacion->valor() > 0.0)
            return;
        _arrastrando = false;
        _latido->detener();
        _velo->hide();
        _desenfocado = QImage();
    });
}

DropUploadArea::~DropUploadArea() = default;

void DropUploadArea::setHabilitada(bool habilitada)
{
    if (habilitada == _habilitada)
        return;
    _habilitada = habilitada;
    setAcceptDrops(habilitada);
    if (!habilitada && _arrastrando) {
        _animacion->detener();
        _animacion->setValor(0);
        _latido->detener();
        _arrastrando = false;
        _velo->hide();
    }
}

double DropUploadArea::opacidad() const
{
    return Curva::salida()(_animacion->valor());
}

double DropUploadArea::escala() const
{
    return 0.95 + 0.05 * Curva::salidaAtras()(_animacion->valor());
}

// Values of 0, 0.5 and 1 give 0.95, 1.0 and 1.05; entrar() starts the pulse at 0.5 so that the
// centre appears at its natural size.
double DropUploadArea::pulso() const
{
    return 0.95 + 0.10 * _latido->valor();
}

void DropUploadArea::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    _contenido->setGeometry(rect());
    _velo->setGeometry(rect());
}

// If the drag comes back while the veil is still leaving, _arrastrando is still true, so the
// capture is kept and the animation is just sent forwards again.
void DropUploadArea::entrar()
{
    if (!_arrastrando) {
        // Una captura por arrastre, reducida a la mitad y desenfocada una vez.
        const QImage captura = _contenido->grab().toImage();
        const QImage mitad =
            captura.scaled(captura.size() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Sigma is given in logical pixels, so it is multiplied by the pixel ratio and halved
        // along with the image: 6 * 2 / 2 = 6 at ratio 2, and 3 at ratio 1.
        _desenfocado = Desenfoque::aplicar(mitad, sigma * captura.devicePixelRatio() / 2.0);
        _arrastrando = true;
        _velo->show();
        _velo->raise();
        _latido->setValor(0.5);
        _latido->repetir(true);
    }
    _animacion->adelante();
}

void DropUploadArea::salir()
{
    if (_arrastrando)
        _animacion->atras();
}

void DropUploadArea::dragEnterEvent(QDragEnterEvent* evento)
{
    if (!_habilitada || !evento->mimeData()->hasUrls()) {
        evento->ignore();
        return;
    }
    evento->acceptProposedAction();
    entrar();
}

void DropUploadArea::dragMoveEvent(QDragMoveEvent* evento)
{
    if (_habilitada && evento->mimeData()->hasUrls())
        evento->acceptProposedAction();
    else
        evento->ignore();
}

void DropUploadArea::dragLeaveEvent(QDragLeaveEvent* evento)
{
    evento->accept();
    salir();
}

void DropUploadArea::dropEvent(QDropEvent* evento)
{
    if (!_habilitada) {
        evento->ignore();
        return;
    }
    // Qt sends no leave event after a drop, so the veil has to be dismissed here.
    salir();
    QStringList rutas;
    for (const QUrl& url : evento->mimeData()->urls())
        if (url.isLocalFile())
            rutas.append(url.toLocalFile());
    evento->acceptProposedAction();
    if (rutas.isEmpty())
        return;
    _pendientes.append(rutas);
    // A running atender() finds the new batch in its own loop; starting a second one would call
    // the owner in parallel.
    if (!_atendiendo)
        atender();
}

// The area may be destroyed while the owner works, so yo is tested after each wait before a member
// is touched. The batch leaves the queue before the wait, so enEspera() counts just those behind
// it.
QCoro::Task<> DropUploadArea::atender()
{
    QPointer<DropUploadArea> yo(this);
    _atendiendo = true;
    while (yo && !_pendientes.isEmpty()) {
        const QStringList tanda = _pendientes.takeFirst();
        co_await _alSoltar(tanda);
    }
    if (yo)
        _atendiendo = false;
}

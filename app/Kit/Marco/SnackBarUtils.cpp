#include "SnackBarUtils.h"

#include "AvisosPlataforma.h"

#include "Plataforma/Fuentes/Fuentes.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Overlay.h"
#include "Plataforma/Toolkit/Temporizador.h"
#include "Plataforma/Visores/AvisosVisor.h"
#include "TokensMensaje.h"

#include <QBoxLayout>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QLoggingCategory>
#include <QPainter>
#include <QPointer>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcSnackBarUtils, "SnackBarUtils")

const char* const SnackBarUtils::nombreTarjeta = "tarjetaMensaje";

namespace SnackBarUtilsInterno {

// Tarjeta de un mensaje, colocada por ella misma en el overlay:
//
//   ┌─ 16 ─┬──────────────────────────────────────────┬─ 16 ─┐
//   │      │ ◉  mensaje en blanco, semi-negrita, que   │      │  relleno 16 / 14
//   │      │    baja de línea lo que haga falta        │      │
//   │      └──────────────────────────────────────────┘      │
//   └─────────────────────── 20 ─────────────────────────────┘  borde inferior del overlay
class Tarjeta : public QWidget
{
public:
    Tarjeta(Overlay* overlay, const QString& mensaje, const QString& icono, QColor fondo)
        : _overlay(overlay), _fondo(std::move(fondo)), _animacion(new Animacion(TokensMensaje::entrada, this))
    {
        namespace M = TokensMensaje;
        setObjectName(QString::fromLatin1(SnackBarUtils::nombreTarjeta));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* fila = new QHBoxLayout(this);
        fila->setContentsMargins(M::rellenoHorizontal, M::rellenoVertical, M::rellenoHorizontal,
                                 M::rellenoVertical);
        fila->setSpacing(M::separacionIcono);
        _icono = new QLabel(icono, this);
        _icono->setFont(Fuentes::fuente(QString::fromUtf16(Fuentes::familiaIconos), 24));
        _icono->setFixedSize(24, 24);
        _icono->setAlignment(Qt::AlignCenter);
        blanco(_icono);
        // Sin icono, solo el texto.
        _icono->setVisible(!icono.isEmpty());
        fila->addWidget(_icono, 0, Qt::AlignVCenter);
        _texto = new QLabel(mensaje, this);
        _texto->setWordWrap(true);
        _texto->setTextFormat(Qt::PlainText);
        _texto->setFont(Fuentes::fuente(QString::fromUtf16(Fuentes::familiaRoboto), 14, QFont::DemiBold));
        _texto->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        blanco(_texto);
        fila->addWidget(_texto, 1);

        auto* sombra = new QGraphicsDropShadowEffect(this);
        sombra->setColor(QColor::fromRgba(M::sombra));
        sombra->setOffset(0, M::desplazamientoSombra);
        sombra->setBlurRadius(M::desenfoqueSombra);
        setGraphicsEffect(sombra);

        _animacion->setDuracionInversa(M::salida);
        _animacion->setCurva(Curva::salida());
        _animacion->setCurvaInversa(Curva::salida());
        connect(_animacion, &Animacion::cambiado, this, [this] { colocar(); });
        connect(overlay, &Overlay::tamanoCambiado, this, [this] { colocar(); });
    }

    void entrar(std::chrono::milliseconds duracion)
    {
        colocar();
        _animacion->adelante();
        // El temporizador muere con la tarjeta: si el navegador desaparece antes, no hace nada.
        Temporizador::unaVez(duracion, this, [this] { salir(); });
    }

    qreal avance() const { return _animacion->valorCurvado(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(_fondo);
        p.drawRoundedRect(QRectF(rect()), TokensMensaje::radio, TokensMensaje::radio);
    }

private:
    static void blanco(QLabel* etiqueta)
    {
        QPalette paleta = etiqueta->palette();
        paleta.setColor(QPalette::WindowText, QColor::fromRgba(Tokens::blanco));
        etiqueta->setPalette(paleta);
    }

    // Sale desde donde haya llegado la entrada y por el mismo camino; al acabar se quita.
    void salir()
    {
        connect(_animacion, &Animacion::terminada, this, [this] { quitar(); });
        _animacion->atras();
        if (!_animacion->animando())
            quitar();
    }

    void quitar()
    {
        if (_quitada || !_overlay)
            return;
        _quitada = true;
        _overlay->quitar(this);
    }

    // Ancho entre los márgenes; alto el de su contenido; baja desde una altura propia por debajo.
    void colocar()
    {
        namespace M = TokensMensaje;
        const QSize zona = _overlay->tamano();
        const int ancho = std::max(0, zona.width() - 2 * M::margenLateral);
        const int alto =
            layout()->hasHeightForWidth() ? layout()->heightForWidth(ancho) : sizeHint().height();
        const int abajo = zona.height() - M::margenInferior;
        const int desplazamiento = qRound((1.0 - avance()) * alto);
        setGeometry(M::margenLateral, abajo - alto + desplazamiento, ancho, alto);
    }

    QPointer<Overlay> _overlay;
    QColor _fondo;
    Animacion* _animacion;
    QLabel* _icono;
    QLabel* _texto;
    bool _quitada = false;
};

} // namespace SnackBarUtilsInterno

void SnackBarUtils::mostrar(QWidget* contexto, const QString& mensaje, const QString& icono, QColor fondo,
                            std::chrono::milliseconds duracion)
{
    Overlay* overlay = Overlay::de(contexto);
    if (!overlay) {
        qCWarning(lcSnackBarUtils).noquote() << u"Sin navegador para mostrar: "_s % mensaje;
        return;
    }
    auto* tarjeta = new SnackBarUtilsInterno::Tarjeta(overlay, mensaje, icono, std::move(fondo));
    overlay->insertar(tarjeta, Overlay::Ajuste::Libre);
    tarjeta->entrar(duracion);
}

void registrarAvisosPlataforma()
{
    AvisosVisor::registrar([](QWidget* contexto, const QString& mensaje, const QString& icono, QColor fondo) {
        SnackBarUtils::mostrar(contexto, mensaje, icono, fondo);
    });
}

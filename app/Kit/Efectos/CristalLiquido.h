#pragma once

#include "Kit/Efectos/EstiloCristal.h"

#include "app_export.h"

#include <QImage>
#include <QMargins>
#include <QPointer>
#include <QWidget>

class QPainter;

// Panel de cristal: rectángulo redondeado con lo que tiene detrás desenfocado y el aspecto de su estilo
// (`EstiloCristal`). El de siempre (`EstiloCristal::liquido`): degradado vertical de blanco al 55 % a
// blanco al 28 %, borde blanco al 70 % de ancho max(1, 0,1·r), banda de brillo (blanco al 70 % a
// transparente, alto 0,66·r, a 0,5·r de los lados y 0,12·r del borde de arriba) bajo el hijo con su
// relleno, y sombra exterior negra al 12 % desplazada (0, 0,4·r) y desenfocada 1,4·r.
//
//        ╭──────────────╮   ← borde
//        │  ▔▔▔▔▔▔▔▔▔▔  │   ← banda de brillo
//        │   [ hijo ]   │
//        ╰──────────────╯
//           ░░░░░░░░░░      ← sombra
//
// Lo de detrás se captura fuera de la pintura (después de cada repintado del panel, que llega cuando
// cambia lo de debajo) y se desenfoca de nuevo solo si ha cambiado: pintar compone lo ya capturado, así
// que un fundido del cuerpo que lo contiene no se cuela en el cristal. Es lo que pinta el padre bajo el
// panel o, con `setDetras`, un widget dado que queda debajo.
//
// Con un hijo, el panel lo coloca con su relleno y mide lo que mide el hijo más el relleno; sin hijo y con
// una disposición propia (que pone quien lo construye), ella coloca y mide el contenido.
class APP_EXPORT CristalLiquido : public QWidget
{
    Q_OBJECT
public:
    CristalLiquido(QWidget* hijo, double radio, QMargins relleno, double sigma, QWidget* padre = nullptr);
    CristalLiquido(QWidget* hijo, QMargins relleno, const EstiloCristal& estilo, QWidget* padre = nullptr);

    QWidget* hijo() const { return _hijo; }
    const EstiloCristal& estilo() const { return _estilo; }
    double radio() const { return _estilo.radio; }
    double sigma() const { return _estilo.sigma; }
    void setTamanoMinimo(QSize tamano);
    void setTamanoMaximo(QSize tamano);
    // La forma redondeada en coordenadas del panel (el panel menos el margen de la forma del estilo).
    QRectF caja() const;

    // Pinta el panel en `caja`. `fondo` es lo que hay detrás de la caja (del mismo tamaño en píxeles
    // lógicos) o una imagen nula si no se conoce; la sombra sale fuera de la caja.
    static void pintar(QPainter& pintor, const QRectF& caja, double radio, double sigma,
                       const QImage& fondo = QImage());
    // Igual, con lo de detrás ya desenfocado (para quien lo guarda mientras no cambie); nula: sin él.
    static void pintarDesenfocado(QPainter& pintor, const QRectF& caja, double radio,
                                  const QImage& fondoDesenfocado);
    // Margen que la sombra necesita alrededor de la caja.
    static double margenSombra(double radio);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Lo de detrás desenfocado que se pinta (nula sin desenfoque o sin capturar aún).
    const QImage& fondo() const { return _desenfocado; }
    // Con un estilo tramado, lo que se pinta dentro de la forma (lo de detrás desenfocado con el velo);
    // nula sin nada detrás o sin pintar aún.
    const QImage& compuesto() const { return _compuesto; }
    // Desde aquí, lo de detrás es `detras`, un widget que queda debajo del panel (no un antecesor suyo), y
    // no lo que pinta el padre; nulo (o destruido): nada detrás, el velo sin fondo.
    void setDetras(QWidget* detras);
    // Captura lo de detrás y, si ha cambiado, lo desenfoca de nuevo y repinta. Nunca desde una pintura:
    // el panel la pide al pintarse y llega después.
    void capturarFondo();

protected:
    bool event(QEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void _pedirCaptura();
    void _capturarPadre();
    void _capturarDetras();
    void _olvidarFondo();

    QPointer<QWidget> _hijo;
    QMargins _relleno;
    EstiloCristal _estilo;
    QSize _minimo;
    QSize _maximo{QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    // Con `setDetras`, lo de detrás es ese widget y no el padre.
    bool _detrasDado = false;
    QPointer<QWidget> _detras;
    // Lo último capturado detrás y, con un widget dado, dónde caía el panel en él: si no cambia, el
    // desenfoque se reutiliza.
    QImage _detrasCapturado;
    QRect _cajaDetras;
    QImage _desenfocado;
    // Dónde va `_desenfocado`, en coordenadas del panel.
    QRectF _zonaFondo;
    QImage _compuesto;
    bool _capturaPedida = false;
};

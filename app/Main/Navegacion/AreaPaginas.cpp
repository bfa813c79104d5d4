/*
 * Holds the current page and, during a change, the one leaving, and slides both vertically.
 * mostrar() swaps the two roles and starts the animation, and colocar() derives both positions
 * from its value. At value 1 the area is at rest with the current page filling it. Both pages are
 * held by QPointer, so deleting one also clears its pointer.
 */
#include "AreaPaginas.h"

#include "Kit/Tokens.h"

#include "Plataforma/Toolkit/Animacion.h"

#include <QLinearGradient>
#include <QPainter>

namespace AreaPaginasInterno {

class SombraIzquierda : public QWidget
{
public:
    explicit SombraIzquierda(QWidget* padre) : QWidget(padre)
    {
        // The strip lies over the page's left edge, so clicks there must pass through to the page.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedWidth(14);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QLinearGradient degradado(0, 0, width(), 0);
        degradado.setColorAt(0, QColor::fromRgba(Tokens::sombraLateral));
        degradado.setColorAt(1, QColor::fromRgba(Tokens::transparente));
        p.fillRect(rect(), degradado);
    }
};

} // namespace AreaPaginasInterno

AreaPaginas::AreaPaginas(QWidget* padre)
    : QWidget(padre), _cambio(new Animacion(std::chrono::milliseconds(300), this)),
      _sombra(new AreaPaginasInterno::SombraIzquierda(this))
{
    _cambio->setCurva(Curva::entradaSalida());
    _cambio->setValor(1);
    connect(_cambio, &Animacion::cambiado, this, &AreaPaginas::colocar);
    connect(_cambio, &Animacion::terminada, this, [this] {
        // Deferred deletion, since this runs inside the animation's own signal.
        if (_saliente)
            _saliente->deleteLater();
        _saliente = nullptr;
    });
}

bool AreaPaginas::enTransicion() const
{
    return _cambio->animando();
}

void AreaPaginas::mostrar(QWidget* pagina, bool haciaAdelante, bool animar)
{
    if (pagina == _actual)
        return;
    // If a change arrives during another, the page still leaving is destroyed at once and the one
    // still entering becomes the leaving one, so there are never more than two.
    if (_saliente)
        delete _saliente;
    _saliente = _actual;
    _actual = pagina;
    _haciaAdelante = haciaAdelante;
    if (_actual) {
        _actual->setParent(this);
        _actual->show();
    }
    if (animar && _saliente) {
        _cambio->adelante(0.0);
    } else {
        // Without animation, or with no previous page, there is nothing to slide and the change
        // ends here.
        if (_saliente)
            delete _saliente;
        _saliente = nullptr;
        _cambio->setValor(1);
    }
    colocar();
}

void AreaPaginas::vaciar()
{
    delete _saliente;
    delete _actual;
    _cambio->setValor(1);
}

QWidget* AreaPaginas::soltar()
{
    delete _saliente;
    QWidget* pagina = _actual.data();
    _actual = nullptr;
    if (pagina) {
        pagina->hide(); // sigue siendo hija de esta hasta que la adopte la otra disposición
    }
    _cambio->setValor(1);
    return pagina;
}

void AreaPaginas::colocar()
{
    const double v = _cambio->valorCurvado();
    const int alto = height();
    const int signo = _haciaAdelante ? 1 : -1;
    // The pages stay edge to edge: with height 600 and value 0.25, going forward puts the new one
    // at 450 and the old one at -150; going back gives -450 and 150.
    if (_actual)
        _actual->setGeometry(0, qRound((1 - v) * alto * signo), width(), alto);
    if (_saliente)
        _saliente->setGeometry(0, qRound(-v * alto * signo), width(), alto);
    _sombra->setGeometry(0, 0, 14, alto);
    // A page just added is stacked above its siblings, so the shadow has to be raised again.
    _sombra->raise();
}

void AreaPaginas::resizeEvent(QResizeEvent*)
{
    colocar();
}

void AreaPaginas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(Tokens::fondoPagina));
}

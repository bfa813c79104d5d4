#include "PaginadorMovil.h"

#include "Plataforma/Toolkit/Animacion.h"

#include <QApplication>
#include <QMouseEvent>

#include <cmath>

PaginadorMovil::PaginadorMovil(Crear crear, QWidget* padre)
    : QWidget(padre), _crear(std::move(crear)), _anim(new Animacion(std::chrono::milliseconds(320), this))
{
    _anim->setCurva(Curva::salidaCubica());
    _anim->setValor(1);
    connect(_anim, &Animacion::cambiado, this,
            [this] { setDesplazamiento(_desde + (_hasta - _desde) * _anim->valorCurvado()); });
}

void PaginadorMovil::setNumeroPaginas(int numero)
{
    _numero = numero;
    if (_desplazamiento > qMax(0, numero - 1))
        setDesplazamiento(qMax(0, numero - 1));
    else
        colocar();
}

int PaginadorMovil::paginaVisible() const
{
    return qBound(0, int(std::lround(_desplazamiento)), qMax(0, _numero - 1));
}

void PaginadorMovil::irA(int indice, bool animar)
{
    indice = qBound(0, indice, qMax(0, _numero - 1));
    if (!animar) {
        _anim->setValor(1);
        _ultimaAvisada = indice;
        setDesplazamiento(indice);
        return;
    }
    _desde = _desplazamiento;
    _hasta = indice;
    _anim->adelante(0.0);
}

void PaginadorMovil::reconstruir()
{
    for (auto& [i, p] : _paginas) {
        if (p)
            p->deleteLater();
    }
    _paginas.clear();
    colocar();
}

QWidget* PaginadorMovil::pagina(int indice) const
{
    const auto it = _paginas.find(indice);
    return it == _paginas.end() ? nullptr : it->second.data();
}

QWidget* PaginadorMovil::soltar(int indice)
{
    const auto it = _paginas.find(indice);
    if (it == _paginas.end())
        return nullptr;
    QWidget* p = it->second.data();
    _paginas.erase(it);
    if (p) {
        p->removeEventFilter(this);
        for (QWidget* hijo : p->findChildren<QWidget*>())
            hijo->removeEventFilter(this);
        p->hide(); // sigue siendo hija de este hasta que la adopte la otra disposición
    }
    return p;
}

void PaginadorMovil::adoptar(int indice, QWidget* pagina, int numero)
{
    if (!pagina || indice < 0 || indice >= numero)
        return;
    for (auto& [i, p] : _paginas)
        if (p && p != pagina)
            p->deleteLater();
    _paginas.clear();
    _numero = numero;
    _anim->setValor(1);
    _desplazamiento = indice;
    _ultimaAvisada = indice;
    pagina->setParent(this);
    vigilar(pagina);
    _paginas[indice] = pagina;
    pagina->show();
    colocar();
}

void PaginadorMovil::setDesplazamiento(double desplazamiento)
{
    _desplazamiento = desplazamiento;
    colocar();
    const int visible = paginaVisible();
    if (visible != _ultimaAvisada) {
        _ultimaAvisada = visible;
        emit paginaCambiada(visible);
    }
}

void PaginadorMovil::colocar()
{
    // Viven las páginas que se ven (una o dos).
    const int izquierda = int(std::floor(_desplazamiento));
    const int derecha = int(std::ceil(_desplazamiento));
    for (auto it = _paginas.begin(); it != _paginas.end();) {
        if (it->first != izquierda && it->first != derecha) {
            if (it->second)
                it->second->deleteLater();
            it = _paginas.erase(it);
        } else {
            ++it;
        }
    }
    for (int i : {izquierda, derecha}) {
        if (i < 0 || i >= _numero || !_crear)
            continue;
        auto& p = _paginas[i];
        if (!p) {
            p = _crear(i);
            if (p) {
                p->setParent(this);
                vigilar(p);
                p->show();
            }
        }
        if (p)
            p->setGeometry(qRound((i - _desplazamiento) * width()), 0, width(), height());
    }
}

void PaginadorMovil::vigilar(QWidget* widget)
{
    widget->installEventFilter(this);
    for (QWidget* hijo : widget->findChildren<QWidget*>())
        hijo->installEventFilter(this);
}

void PaginadorMovil::deslizar(double dx)
{
    if (!_deslizable || width() <= 0)
        return;
    _desplazamientoInicio = _desplazamiento;
    double d = _desplazamientoInicio - dx / width();
    // Rebote en los extremos: más allá se mueve a un tercio.
    if (d < 0)
        d = d / 3;
    if (d > _numero - 1)
        d = (_numero - 1) + (d - (_numero - 1)) / 3;
    _anim->setValor(1);
    setDesplazamiento(d);
    asentar();
}

void PaginadorMovil::asentar()
{
    _desde = _desplazamiento;
    _hasta = qBound(0, int(std::lround(_desplazamiento)), qMax(0, _numero - 1));
    _anim->adelante(0.0);
}

bool PaginadorMovil::eventFilter(QObject* objeto, QEvent* evento)
{
    const auto tipo = evento->type();
    if (tipo != QEvent::MouseButtonPress && tipo != QEvent::MouseMove && tipo != QEvent::MouseButtonRelease)
        return false;
    auto* raton = static_cast<QMouseEvent*>(evento);
    const QPointF global = raton->globalPosition();
    if (tipo == QEvent::MouseButtonPress) {
        if (raton->button() == Qt::LeftButton) {
            _pulsacion = global;
            _pulsado = qobject_cast<QWidget*>(objeto);
            _arrastrando = false;
        }
        return false;
    }
    if (tipo == QEvent::MouseMove) {
        if (!_pulsacion || !(raton->buttons() & Qt::LeftButton) || !_deslizable)
            return false;
        const QPointF d = global - *_pulsacion;
        if (!_arrastrando) {
            if (std::abs(d.x()) < 8 || std::abs(d.x()) < std::abs(d.y()))
                return false;
            _arrastrando = true;
            _desplazamientoInicio = _desplazamiento;
            _anim->setValor(1);
            if (_pulsado) {
                QMouseEvent suelta(QEvent::MouseButtonRelease, QPointF(-10000, -10000),
                                   QPointF(-10000, -10000), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
                _pulsado->removeEventFilter(this);
                QApplication::sendEvent(_pulsado, &suelta);
                _pulsado->installEventFilter(this);
            }
        }
        double nuevo = _desplazamientoInicio - d.x() / qMax(1, width());
        if (nuevo < 0)
            nuevo = nuevo / 3;
        if (nuevo > _numero - 1)
            nuevo = (_numero - 1) + (nuevo - (_numero - 1)) / 3;
        setDesplazamiento(nuevo);
        return true;
    }
    // Suelta.
    _pulsacion.reset();
    if (_arrastrando) {
        _arrastrando = false;
        asentar();
        return true;
    }
    return false;
}

void PaginadorMovil::resizeEvent(QResizeEvent*)
{
    colocar();
}

#include "ListaRegistrosMapeado.h"

#include "GraficaMapeadoController.h"
#include "TokensMapeado.h"
#include "VentanaMapeadoController.h"

#include "Bus/ElementosModbus.h"

#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStringBuilder>

#include <algorithm>

using namespace Qt::StringLiterals;
namespace T = TokensMapeado;

namespace ListaRegistrosMapeadoInterno {

// La escritura de una fila en la ventana; los datos van como parámetros, que viven lo que la corrutina.
QCoro::Task<bool> escribir(QPointer<VentanaMapeadoController> estado, int tipo, int direccion,
                           FilaRegistro::ValorEscritura v)
{
    if (!estado)
        co_return false;
    const VentanaMapeadoController::ValorEscritura valor =
        std::holds_alternative<bool>(v) ? VentanaMapeadoController::ValorEscritura(std::get<bool>(v))
                                        : VentanaMapeadoController::ValorEscritura(std::get<qint64>(v));
    co_return co_await estado->escribirValor(tipo, direccion, valor);
}

} // namespace ListaRegistrosMapeadoInterno

ListaRegistrosMapeado::ListaRegistrosMapeado(VentanaMapeadoController* estado,
                                             std::function<GraficaMapeadoController*()> grafica,
                                             QWidget* padre)
    : QAbstractScrollArea(padre), _estado(estado), _grafica(std::move(grafica)),
      _vacio(new QLabel(viewport()))
{
    setObjectName(u"listaRegistros"_s);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(u"QAbstractScrollArea { background: transparent; }"_s);
    verticalScrollBar()->setSingleStep(T::altoFila / 2);
    _vacio->setObjectName(u"listaVacia"_s);
    _vacio->setAlignment(Qt::AlignCenter);
    _vacio->setStyleSheet(u"color: "_s % Tokens::css(T::textoTenue) % u"; font-size: 13px;"_s);
}

const std::vector<FilaResultado>& ListaRegistrosMapeado::lineas() const
{
    static const std::vector<FilaResultado> ninguna;
    return _lineasEstado && _estado ? *_lineasEstado : ninguna;
}

QString ListaRegistrosMapeado::textoVacio() const
{
    return _estado && _estado->escaneando() ? u"Esperando datos…"_s : u"Sin datos todavía"_s;
}

EntradasFilaRegistro ListaRegistrosMapeado::entradasDe(const FilaResultado& l, int i) const
{
    EntradasFilaRegistro e;
    e.tipo = l.tipo;
    e.direccion = l.direccion;
    e.valor = l.valor;
    e.esRegistro = l.tipo == 3 || l.tipo == 4;
    e.opacidadFondo = i % 2 == 1 ? T::opacidadImpar : T::opacidadPar;
    e.estadoComparacion = l.comparacion;
    e.puntoLibreria = l.punto;
    if (!_estado)
        return e;
    const auto& interpretaciones = _estado->interpretaciones();
    if (e.esRegistro) {
        if (l.punto) {
            Interpretacion i = Modbus::interpretacionDe(*l.punto);
            i.esFloat = false;
            e.interpretacion = i;
        } else if (const auto it = interpretaciones.find({l.tipo, l.direccion});
                   it != interpretaciones.end()) {
            e.interpretacion = it->second;
        }
        const auto& valores = _estado->valores();
        if (const auto s = valores.find({l.tipo, l.direccion + 1}); s != valores.end()) {
            if (const int* n = std::get_if<int>(&s->second))
                e.valorSiguiente = *n;
        }
    }
    e.escribible = (l.tipo == 1 || l.tipo == 3) && _estado->noEscribibles().count({l.tipo, l.direccion}) == 0;
    if (GraficaMapeadoController* g = _grafica ? _grafica() : nullptr) {
        const int mascara = e.interpretacion && e.interpretacion->mascara ? *e.interpretacion->mascara : 0;
        const ClaveSerieGrafica clave{l.tipo, l.direccion, mascara};
        const auto& series = g->series();
        e.enGrafica = std::find(series.begin(), series.end(), clave) != series.end();
        e.colorGrafica = g->colorDe(clave);
    }
    return e;
}

QString ListaRegistrosMapeado::claveDe(std::size_t i) const
{
    const FilaResultado& l = lineas()[i];
    switch (l.tipoFila) {
    case TipoFila::cabecera:
        return u"c-"_s + QString::number(l.tipo);
    case TipoFila::noSoportado:
        return u"n-"_s + QString::number(l.tipo);
    case TipoFila::dato:
        break;
    }
    const EntradasFilaRegistro e = entradasDe(l, int(i));
    QString clave = FilaRegistro::identidad(l.tipo, l.direccion, e.interpretacion);
    if (l.punto)
        clave += u"-"_s + l.punto->nombre;
    return clave;
}

void ListaRegistrosMapeado::recalcularAlturas()
{
    _inicios.assign(lineas().size() + 1, 0);
    // Solo las filas hechas pueden medir otra cosa que su alto de línea.
    for (std::size_t i = 0; i < lineas().size(); ++i) {
        int alto = 0;
        switch (lineas()[i].tipoFila) {
        case TipoFila::cabecera:
            alto = T::altoCabecera;
            break;
        case TipoFila::noSoportado:
            alto = T::altoNoSoportado;
            break;
        case TipoFila::dato:
            alto = T::altoFila;
            break;
        }
        _inicios[i + 1] = _inicios[i] + alto;
    }
    for (const auto& [clave, w] : _hechas) {
        auto* fila = qobject_cast<FilaRegistro*>(w);
        if (!fila || fila->altoDeseado() == T::altoFila)
            continue;
        const int extra = fila->altoDeseado() - T::altoFila;
        const auto pos = w->property("linea").toInt();
        for (std::size_t j = std::size_t(pos) + 1; j < _inicios.size(); ++j)
            _inicios[j] += extra;
    }
    verticalScrollBar()->setRange(0, std::max(0, _inicios.back() - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
}

void ListaRegistrosMapeado::refrescar()
{
    if (!_estado)
        return;
    const std::size_t antes = lineas().size();
    const quint64 version = _estado->versionLineas();
    _lineasEstado = &_estado->lineas();
    if (version != _version || antes != lineas().size()) {
        _version = version;
        recalcularAlturas();
    }
    colocar();
}

void ListaRegistrosMapeado::colocar()
{
    _vacio->setVisible(lineas().empty());
    _vacio->setText(textoVacio());
    _vacio->setGeometry(viewport()->rect());
    const int arriba = verticalScrollBar()->value();
    const int abajo = arriba + viewport()->height();
    std::size_t primera = 0;
    if (!lineas().empty())
        primera = std::size_t(std::max<std::ptrdiff_t>(
            0, std::upper_bound(_inicios.begin(), _inicios.end() - 1, arriba) - _inicios.begin() - 1));
    std::map<QString, QWidget*> siguen;
    const int ancho = viewport()->width();
    for (std::size_t i = primera; i < lineas().size() && _inicios[i] < abajo; ++i) {
        const FilaResultado& l = lineas()[i];
        const QString clave = claveDe(i);
        QWidget* w = nullptr;
        if (auto it = _hechas.find(clave); it != _hechas.end()) {
            w = it->second;
            _hechas.erase(it);
        }
        if (l.tipoFila == TipoFila::dato) {
            auto* fila = qobject_cast<FilaRegistro*>(w);
            if (!fila) {
                if (w) {
                    w->hide();
                    w->deleteLater();
                }
                fila = new FilaRegistro(viewport());
                QPointer<VentanaMapeadoController> estado = _estado;
                const int tipo = l.tipo;
                const int direccion = l.direccion;
                fila->alCambiarInterpretacion = [estado, tipo, direccion](const Interpretacion& i) {
                    if (estado)
                        estado->guardarInterpretacion(tipo, direccion, i);
                };
                fila->alEscribir = [estado, tipo, direccion](FilaRegistro::ValorEscritura v) {
                    return ListaRegistrosMapeadoInterno::escribir(estado, tipo, direccion, v);
                };
                QPointer<FilaRegistro> viva(fila);
                fila->alArrastrarAGrafica = [this, viva](QPoint punto) {
                    if (!viva || !onAgregarSerie)
                        return;
                    const auto& e = viva->entradas();
                    const int mascara =
                        e.interpretacion && e.interpretacion->mascara ? *e.interpretacion->mascara : 0;
                    onAgregarSerie(e.tipo, e.direccion, mascara,
                                   e.puntoLibreria ? std::optional(e.puntoLibreria->nombre) : std::nullopt,
                                   punto);
                };
                fila->alCambiarAlto = [this] {
                    recalcularAlturas();
                    colocar();
                };
                fila->show();
            }
            fila->setProperty("linea", int(i));
            fila->fijar(entradasDe(l, int(i)));
            w = fila;
        } else if (!w) {
            auto* texto = new QLabel(viewport());
            if (l.tipoFila == TipoFila::cabecera) {
                texto->setObjectName(u"cabeceraTipo"_s);
                texto->setText(Modbus::_nombreTipo(l.tipo));
                texto->setStyleSheet(u"color: "_s % Tokens::css(T::rojo) %
                                     u"; font-size: 13px; font-weight: 700;"_s);
            } else {
                texto->setObjectName(u"tipoNoSoportado"_s);
                texto->setText(u"No soportado por este dispositivo"_s);
                texto->setStyleSheet(u"color: "_s % Tokens::css(T::textoTenue) %
                                     u"; font-size: 12px; font-style: italic;"_s);
            }
            texto->setContentsMargins(10, 0, 10, 0);
            texto->show();
            w = texto;
        }
        w->setProperty("linea", int(i));
        w->setGeometry(0, _inicios[i] - arriba, ancho, _inicios[i + 1] - _inicios[i]);
        siguen[clave] = w;
    }
    // Las que ya no se ven se esconden en el acto (se borran luego: la pulsación en curso puede ser suya).
    for (auto& [clave, w] : _hechas) {
        w->hide();
        w->deleteLater();
    }
    _hechas = std::move(siguen);
    viewport()->update();
}

std::vector<FilaRegistro*> ListaRegistrosMapeado::filasHechas() const
{
    std::vector<FilaRegistro*> filas;
    for (const auto& [clave, w] : _hechas) {
        if (auto* f = qobject_cast<FilaRegistro*>(w))
            filas.push_back(f);
    }
    std::sort(filas.begin(), filas.end(), [](FilaRegistro* a, FilaRegistro* b) {
        return a->property("linea").toInt() < b->property("linea").toInt();
    });
    return filas;
}

FilaRegistro* ListaRegistrosMapeado::filaDe(int tipo, int direccion) const
{
    for (FilaRegistro* f : filasHechas()) {
        if (f->entradas().tipo == tipo && f->entradas().direccion == direccion)
            return f;
    }
    return nullptr;
}

void ListaRegistrosMapeado::mostrarDireccion(int tipo, int direccion)
{
    for (std::size_t i = 0; i < lineas().size(); ++i) {
        if (lineas()[i].tipoFila == TipoFila::dato && lineas()[i].tipo == tipo &&
            lineas()[i].direccion == direccion) {
            verticalScrollBar()->setValue(_inicios[i]);
            colocar();
            return;
        }
    }
}

void ListaRegistrosMapeado::resizeEvent(QResizeEvent* evento)
{
    QAbstractScrollArea::resizeEvent(evento);
    recalcularAlturas();
    colocar();
}

void ListaRegistrosMapeado::scrollContentsBy(int, int)
{
    colocar();
}

void ListaRegistrosMapeado::paintEvent(QPaintEvent*) {}

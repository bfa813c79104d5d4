#include "MenuFlotante.h"

#include "Kit/Tokens.h"
#include "MarcoFlotante.h"

#include "Plataforma/Toolkit/Dialogos.h"
#include "Plataforma/Toolkit/Navegador.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace MenuFlotante {

QCoro::Task<std::optional<QVariant>> mostrar(QWidget* contexto, Constructor constructor,
                                             bool cerrarAlPulsarFuera, bool estrecho,
                                             std::optional<QSizeF> tamano)
{
    Navegador* raiz = Navegador::raizDe(contexto);
    if (!raiz || !constructor)
        co_return std::nullopt;
    auto* marco = new MarcoFlotante(constructor(contexto), estrecho, tamano);
    OpcionesModal opciones;
    opciones.colorBarrera = QColor::fromRgba(Tokens::barrera);
    opciones.sigmaDesenfoque = 6;
    opciones.etiquetaBarrera = u"Cerrar"_s;
    // El marco cubre el navegador entero y decide él qué es "fuera" de la ventana.
    opciones.cerrarAlPulsarFuera = false;
    opciones.cerrarConEscape = cerrarAlPulsarFuera;
    if (cerrarAlPulsarFuera) {
        QPointer<MarcoFlotante> vivo(marco);
        marco->setAlPulsarFuera([vivo] {
            if (vivo)
                Dialogos::cerrar(vivo);
        });
    }
    Transicion transicion =
        Transicion::fundidoEscala(std::chrono::milliseconds(360), 0.95, Curva::salidaCubica());
    transicion.curvaInversa = Curva::entradaCubica();
    transicion.desplazamientoInicial = QPointF(0, 0.02);
    opciones.transicion = transicion;
    Ruta* ruta = raiz->empujarModal(marco, std::move(opciones));
    co_return co_await ruta->resultado();
}

bool cerrar(const QWidget* widget, std::optional<QVariant> valor)
{
    return Dialogos::cerrar(widget, std::move(valor));
}

} // namespace MenuFlotante

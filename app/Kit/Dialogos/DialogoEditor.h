#pragma once

// Kit de diálogos del editor: toda pregunta, selector o formulario corto del editor de diagramas (y de
// las pestañas vecinas que dibujan con él) se abre con `mostrarDialogoEditor` y se dibuja con
// `MarcoDialogoEditor`, sus botones y `decoracionCampoEditor`.
//
// El contrato, para quien llama:
// - Quien llama elige el contenido, los textos, el icono, el ancho máximo y los botones; todo lo demás
//   (la barrera, la transición, la tarjeta, sus márgenes, el desplazamiento de un cuerpo alto, los
//   colores) lo pone el kit y no tiene opciones.
// - Un diálogo descartado (un clic fuera de la tarjeta o Escape) responde sin valor, y quien llama lo
//   trata siempre como cancelado. Los botones cierran con el valor que espera quien llama a través del
//   contexto que recibe el constructor.
//
//   const auto si = co_await mostrarDialogoEditor<bool>(this, [](ContextoDialogoEditor d) {
//       return new MarcoDialogoEditor({.icono = Iconos::borrar, .titulo = u"¿Borrar la pantalla?"_s,
//                                      .contenido = new QLabel(u"No se puede deshacer."_s),
//                                      .acciones = {new BotonDialogoSecundario(u"Cancelar"_s,
//                                                                              [d] { d.cerrar(false); }),
//                                                   new BotonDialogoPrincipal(u"Borrar"_s,
//                                                                             [d] { d.cerrar(true); })},
//                                      .anchoMaximo = 380, .peligro = true});
//   });
//   if (!si.value_or(false)) co_return;   // sin valor: cancelado
//
// El constructor puede devolver también un widget con estado propio (un campo, una selección, una carga
// pendiente) que muestre un `MarcoDialogoEditor`; ese estado es suyo y muere con el diálogo.

#include "app_export.h"

#include "BotonDialogoEditor.h"
#include "CampoEditor.h"
#include "MarcoDialogoEditor.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <optional>

// El contexto de un diálogo abierto, que recibe su constructor: con él se cierra. Es un valor pequeño
// que se copia en las acciones de los botones; cerrar un diálogo que ya se cerró no hace nada.
class APP_EXPORT ContextoDialogoEditor
{
public:
    ContextoDialogoEditor() = default;
    explicit ContextoDialogoEditor(QWidget* dialogo) : _dialogo(dialogo) {}

    // El widget del diálogo (la tarjeta ya colocada en la ventana): padre de lo que construya el contenido.
    QWidget* widget() const { return _dialogo; }
    // Cierra el diálogo con `valor` (lo que recibe quien lo abrió). Devuelve si estaba abierto.
    template <typename T> bool cerrar(T valor) const
    {
        return cerrarCon(QVariant::fromValue(std::move(valor)));
    }
    // Cierra sin valor: lo mismo que descartarlo.
    bool cerrar() const { return cerrarCon(std::nullopt); }
    bool cerrarCon(std::optional<QVariant> valor) const;
    // Un clic en la barrera o Escape preguntan antes a `retener`: verdadero deja el diálogo abierto (quien
    // lo retiene lo cierra después con `cerrar` si quiere). Se da desde el constructor del contenido.
    void retenerCierre(std::function<bool()> retener) const;

private:
    QPointer<QWidget> _dialogo;
};

// Un contenido con estado que mide él su tarjeta (para animar el tamaño al cambiarla): el anfitrión le
// pregunta a él en lugar de a la tarjeta que lleva.
class APP_EXPORT MedidaDialogoEditor
{
public:
    virtual ~MedidaDialogoEditor() = default;
    // El tamaño del diálogo en una ventana de ese tamaño.
    virtual QSize tamanoDialogo(QSize ventana) const = 0;
};

// Construye el contenido del diálogo: un `MarcoDialogoEditor` o un widget que lo muestre.
using ConstructorDialogoEditor = std::function<QWidget*(ContextoDialogoEditor)>;

// Abre un diálogo modal en el navegador raíz de `contexto` (barrera negra al 38 % que cierra al pulsarla,
// "Cerrar" para la accesibilidad; entra en 220 ms fundiéndose y creciendo de 0,94 a 1 con curva de salida
// cúbica y sale al revés con curva de entrada cúbica, en el reloj del proyecto) y espera a que se cierre:
// con el valor con que lo cierra su contenido, o sin valor si se descarta (o no hay navegador). Reanuda
// en el bucle de eventos. `etiquetaBarrera` nombra la barrera para la accesibilidad cuando un selector
// dice qué cierra ("Cerrar selector de color").
APP_EXPORT QCoro::Task<std::optional<QVariant>>
mostrarDialogoEditorVariante(QWidget* contexto, ConstructorDialogoEditor constructor,
                             std::optional<QString> etiquetaBarrera = std::nullopt);

// Lo mismo, con el valor del tipo que espera quien llama (sin valor también si el contenido cerró con
// otro tipo).
template <typename T>
QCoro::Task<std::optional<T>> mostrarDialogoEditor(QWidget* contexto, ConstructorDialogoEditor constructor,
                                                   std::optional<QString> etiquetaBarrera = std::nullopt)
{
    const auto valor =
        co_await mostrarDialogoEditorVariante(contexto, std::move(constructor), std::move(etiquetaBarrera));
    if (!valor || !valor->template canConvert<T>())
        co_return std::nullopt;
    co_return valor->template value<T>();
}

// El error de un archivo elegido que pasa de un límite: el límite, en megabytes.
struct ArchivoDemasiadoGrande
{
    int limiteMb = 0;
    bool operator==(const ArchivoDemasiadoGrande&) const = default;
};

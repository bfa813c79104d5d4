#pragma once

#include "Diagrama/Documento/AccionBoton.h"
#include "Diagrama/Documento/ContrasenaBoton.h"
#include "Diagrama/Documento/ReferenciaParametro.h"
#include "Diagrama/Documento/TextoConValores.h"
#include "Diagrama/Documento/VistaCamara.h"

#include <QList>
#include <QRectF>

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class AmbitoEscena;
class EnvolturaElemento;
class EscenaDiagrama;
class NodoDiagrama;
class ElementoDiagrama;
class ElementoContenedor;
class ElementoParametro;
class Elemento3D;

// Un recorrido 3D que el elemento pide abrir al visor: el elemento, la cámara que tenía (nada si no la
// dio), su rectángulo en pantalla (global; nada si aún no se colocó) y qué hacer al cerrarse.
struct AperturaRecorrido
{
    std::shared_ptr<const Elemento3D> elemento;
    std::optional<VistaCamara> camara;
    std::optional<QRectF> rectangulo;
    std::function<void()> alCerrar;
};

// Lo que quien muestra un diagrama da al renderizador: consultas de valores y textos, constructores
// de las vistas vivas y acciones. Cada función puede faltar, y su falta apaga esa parte viva; así
// dibujan el editor, los selectores y las miniaturas el contenido quieto de muestra.
struct ContextoDiagrama
{
    // Vista viva de un elemento (parámetro, gráfica, alarmas...), o nula para la de muestra.
    using Constructor = std::function<std::unique_ptr<NodoDiagrama>(const ElementoDiagrama& elemento)>;

    Constructor construirParametro;
    // Ejecuta la acción de un botón, pidiendo antes la contraseña si la hay.
    std::function<void(const AccionBoton& accion, const std::optional<ContrasenaBoton>& contrasena)>
        alPulsarBoton;
    // Si una acción protegida sigue cerrada en este visor.
    std::function<bool(const ContrasenaBoton& contrasena)> bloqueado;
    // Acción al tocar un parámetro (el diálogo de valor), o nada cuando no se puede escribir.
    std::function<std::function<void()>(const ElementoParametro& elemento)> alPulsarParametro;
    // Lo que una página HTML puede escribir en la referencia: "comando", "valor" o nada.
    std::function<std::optional<QString>(const ReferenciaParametro& referencia)> tipoEscritura;
    // Escribe un valor por una página HTML; llama a `hecho` con si salió bien.
    std::function<void(const ReferenciaParametro& referencia, double valor, std::function<void(bool)> hecho)>
        escribirDesdePagina;
    std::function<std::optional<double>(const ReferenciaParametro& referencia)> valor;
    FuncionTextoValor texto;
    Constructor construirGrafica;
    Constructor construirAlarmas;
    Constructor construirDiagnostico;
    Constructor construirConexion;
    Constructor construirAjustes;
    Constructor construirTiempo;
    // La página HTML viva de un elemento `html` (el visor de un enlace); sin ella, su marcador.
    Constructor construirHtml;
    // Datos vivos de una instalación (vista del enlace); falso en vistas previas, editor y miniaturas.
    bool datosVivos = false;
    // Los elementos responden al puntero; verdadero en el visor.
    bool interactivo = false;
    std::function<void(const AperturaRecorrido& apertura)> abrirRecorrido;
    // Lienzo del editor o miniatura; falso en el visor.
    bool edicion = false;
    // Marcador de medios quietos (`MediosEstaticos`): nada se mueve por debajo.
    bool mediosEstaticos = false;
    // Contenedores vivos (hojas, pestañas, anillos): uno por escena; sin ella, quietos en su primera hoja.
    std::function<std::unique_ptr<AmbitoEscena>(EscenaDiagrama& escena)> ambitoContenedores;
    // Sin contenedores vivos: la hoja que se muestra de cada contenedor con hojas (la del editor), en
    // lugar de la primera visible; y si la vista pone sus propias tiras de pestañas encima.
    std::function<int(const ElementoContenedor& contenedor, const QList<int>& visibles)> hojaMostrada;
    bool tirasAparte = false;
    // Sin contenedores vivos: lo que envuelve al elemento de un hueco de ese contenedor con hojas (la
    // animación de hoja del editor), o nulo. Con ella, los elementos de las hojas que no se muestran
    // también están en la escena, fuera de ella por su envoltura; la misma envoltura para el mismo
    // elemento mientras siga en su sitio, porque un nodo solo se reutiliza con la suya.
    std::function<std::shared_ptr<EnvolturaElemento>(const ElementoDiagrama& elemento,
                                                     const ElementoContenedor& contenedor)>
        envolturaHueco;
    // Lo pone la escena: un medio que llegó o cambió de aspecto fuera de una pintura pide otra.
    std::function<void()> repintar;

    // El de las miniaturas y vistas previas de plantillas: sin funciones, quieto, de edición y con medios
    // quietos.
    static ContextoDiagrama estatico()
    {
        ContextoDiagrama c;
        c.edicion = true;
        c.mediosEstaticos = true;
        return c;
    }
};

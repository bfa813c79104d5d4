#pragma once

#include "app_export.h"

#include "ResumenConexion.h"

#include "Diagrama/Documento/ElementoConexion.h"
#include "Diagrama/Escena/ValoresElemento.h"

#include <QColor>

#include <memory>
#include <optional>

// El tramo en que trabaja una comprobación visible: el del cloud o el de los equipos.
enum class FaseConexion
{
    cloud,
    equipo
};

// Lo que recibe una vista del elemento de conexión, hecho de nuevo en cada cambio del estado: el elemento,
// el resumen, la valoración, el último resultado, la fase visible y las medidas y colores derivados del
// estilo de texto del elemento. Valor inmutable; sus miembros son funciones puras de sus campos.
struct APP_EXPORT DatosVistaConexion
{
    // El botón «Comprobar», cuando se ofrece.
    struct Boton
    {
        // Hay una comprobación en curso: gira y no se puede pulsar.
        bool ocupado = false;
        // Sin el texto (la píldora).
        bool compacto = false;
        bool operator==(const Boton&) const = default;
    };

    std::shared_ptr<const ElementoConexion> elemento;
    ResumenConexion resumen;
    std::optional<ValoracionConexion> valoracion;
    std::optional<ResultadoConexion> resultado;
    std::optional<FaseConexion> fase;
    // A la espera del primer resultado.
    bool esperando = false;
    EstiloTextoPintado estilo;
    // El color del texto al 55 %.
    QColor apagado;
    QColor colorCalidad;
    // t: todas las medidas son múltiplos suyos.
    double tamanoTexto = 22;
    std::optional<Boton> boton;
    // El instante de los tiempos relativos; nada: ahoraConexion().
    std::optional<QDateTime> ahora;

    // Lo que sabe el estado del elemento.
    struct Entradas
    {
        std::shared_ptr<const ElementoConexion> elemento;
        std::optional<ResultadoConexion> resultado;
        std::optional<ValoracionConexion> valoracion;
        std::optional<FaseConexion> fase;
        bool sinCloud = false;
        bool fallo = false;
        bool muestra = false;
        bool comprobando = false;
        // Quien lo pinta atiende el botón (el visor).
        bool interactivo = false;
        std::optional<QDateTime> ahora;
    };
    static DatosVistaConexion de(Entradas entradas);

    // "Toda la instalación", o el nombre del equipo ("Equipo" si no lo tiene).
    QString destino() const;
    IconoMaterial iconoDestino() const;
    // Los equipos sin conexión que se listan: ninguno si el elemento mira un equipo.
    QList<EquipoConexion> caidos() const;
    // El tramo de la instalación: nada mientras se leen los equipos; desconocido mientras se mide el cloud
    // o se espera el primer resultado.
    std::optional<EstadoTramo> tramoEquipo() const;
    // El tramo del cloud: nada mientras se mide; sin resultado, nada esperando y desconocido si no.
    std::optional<EstadoTramo> tramoCloud() const;
    // La peor calidad de los factores valorados de ese lado.
    std::optional<CalidadConexion> calidadDe(LadoConexion lado) const;
    // Color de un tramo: apagado sin estado; si va bien, lento o a medias, el de la peor calidad de su lado
    // (si la hay); si no, el de su estado.
    QColor colorTramo(std::optional<EstadoTramo> estado, LadoConexion lado) const;
    // ok verde, lento y parcial ámbar, fallo rojo, desconocido `reserva`.
    static QColor colorDe(EstadoTramo estado, const QColor& reserva);
    // Las etiquetas de los tramos de la cadena: "…" mientras se miden, "✕" si fallan, y si no los tiempos
    // (o "3/5" con el de los equipos a medias); vacías si no hay nada que decir.
    QString etiquetaCloud() const;
    QString etiquetaEquipo() const;
};

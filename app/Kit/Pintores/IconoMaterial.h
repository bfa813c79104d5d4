#pragma once

#include "app_export.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QtGlobal>

#include <cstdint>

class QPainter;

// Un glifo de las fuentes de iconos Material, en su variante: la redondeada ("Material Icons Round") o la
// de contorno ("Material Icons Outlined"). Las dos caras dan el mismo punto de código a un icono; lo que
// se guarda de un icono (carpetas, formularios) es `codigoGuardado`, que las distingue: el punto de
// código en la redondeada y el mismo más `desplazamientoContorno` en la de contorno.
// `pintar` con `relleno` falso traza el contorno del glifo (la forma en reposo de los iconos del shell).
class APP_EXPORT IconoMaterial
{
public:
    enum class Variante : std::uint8_t
    {
        redondeada,
        contorno
    };
    static constexpr int desplazamientoContorno = 0x10000;

    constexpr IconoMaterial() = default;
    constexpr explicit IconoMaterial(char16_t codigo, Variante variante = Variante::redondeada)
        : _codigo(codigo), _variante(variante)
    {}

    // El punto de código del glifo en su fuente.
    constexpr char16_t codigo() const { return _codigo; }
    constexpr Variante variante() const { return _variante; }
    constexpr int codigoGuardado() const
    {
        return _codigo + (_variante == Variante::contorno ? desplazamientoContorno : 0);
    }
    // El icono de un código guardado: el glifo y la variante (nada fuera de los dos planos de las fuentes).
    static constexpr IconoMaterial desdeCodigoGuardado(qint64 codigo)
    {
        if (codigo > 0 && codigo <= 0xFFFF)
            return IconoMaterial(static_cast<char16_t>(codigo));
        if (codigo > desplazamientoContorno && codigo <= desplazamientoContorno + 0xFFFF)
            return IconoMaterial(static_cast<char16_t>(codigo - desplazamientoContorno), Variante::contorno);
        return {};
    }
    constexpr bool valido() const { return _codigo != 0; }
    constexpr bool operator==(const IconoMaterial&) const = default;

    // Pinta el glifo de `tamanoPx` centrado en `rect`; `relleno` falso pinta solo su contorno.
    void pintar(QPainter& pintor, const QRectF& rect, double tamanoPx, const QColor& color,
                bool relleno = true) const;

    // Fuente de iconos de la variante al tamaño en píxeles dado.
    static QFont fuente(double tamanoPx, Variante variante = Variante::redondeada);
    // La del icono.
    QFont fuenteIcono(double tamanoPx) const { return fuente(tamanoPx, _variante); }

private:
    char16_t _codigo = 0;
    Variante _variante = Variante::redondeada;
};

// Los iconos que usa el shell.
namespace Iconos {
inline constexpr IconoMaterial inicio{0xe88a};
inline constexpr IconoMaterial servicioTecnico{0xef48};
inline constexpr IconoMaterial panel{0xe871};
inline constexpr IconoMaterial carpeta{0xe2c7};
inline constexpr IconoMaterial edificio{0xea40};
inline constexpr IconoMaterial sensores{0xe51e};
inline constexpr IconoMaterial monitorCorazon{0xeaa2};
inline constexpr IconoMaterial ciencia{0xea4b};
inline constexpr IconoMaterial codigoQr{0xe00a};
inline constexpr IconoMaterial personas{0xe7fb};
inline constexpr IconoMaterial ajustes{0xe8b8};
inline constexpr IconoMaterial herramientas{0xf10b};
inline constexpr IconoMaterial expandir{0xe5cf};
inline constexpr IconoMaterial cambiarCuenta{0xe9ed};
inline constexpr IconoMaterial salir{0xe9ba};
inline constexpr IconoMaterial cerrar{0xe5cd};
inline constexpr IconoMaterial masHorizontal{0xe5d3};
inline constexpr IconoMaterial flechaAtras{0xe5c4};
inline constexpr IconoMaterial flechaAdelante{0xe5c8};
inline constexpr IconoMaterial chevronAtras{0xe2ea};
inline constexpr IconoMaterial check{0xe5ca};
inline constexpr IconoMaterial exclamacion{0xe645};
inline constexpr IconoMaterial errorContorno{0xe001};
inline constexpr IconoMaterial chevronDerecha{0xe5cc};
inline constexpr IconoMaterial checkCirculo{0xe86c};
inline constexpr IconoMaterial chincheta{0xf10d};
inline constexpr IconoMaterial mover{0xe89f};
inline constexpr IconoMaterial subirACarpeta{0xe9a3};
inline constexpr IconoMaterial anadir{0xe145};
inline constexpr IconoMaterial compartir{0xe80d};
inline constexpr IconoMaterial editar{0xe3c9};
inline constexpr IconoMaterial campana{0xe7f4};
inline constexpr IconoMaterial fabrica{0xebbc};
inline constexpr IconoMaterial centrarVista{0xe3b4};
inline constexpr IconoMaterial campanaSilenciada{0xe7f6};
inline constexpr IconoMaterial campanaSonando{0xe7f7};
inline constexpr IconoMaterial campanaPausada{0xe7f8};
inline constexpr IconoMaterial campanaMas{0xe003};
inline constexpr IconoMaterial masVertical{0xe5d4};
inline constexpr IconoMaterial grupo{0xe7ef};
inline constexpr IconoMaterial ojoTachado{0xe8f5};
inline constexpr IconoMaterial flechaAbajoTeclado{0xe313};
inline constexpr IconoMaterial borrar{0xe872};
inline constexpr IconoMaterial wifiApagado{0xe648};
inline constexpr IconoMaterial rayo{0xea0b};
inline constexpr IconoMaterial avisoAmbar{0xf083};
inline constexpr IconoMaterial vistoTodo{0xe877};
} // namespace Iconos

#pragma once

#include "ArchivoBoton.h"

enum class TipoAccionBoton
{
    irAPantalla,
    volver,
    abrirArchivo
};
enum class ModoVisorArchivo
{
    diagrama,
    ventana
};

// Destino portable: la pantalla inicial del documento donde se coloque el elemento.
inline QString destinoInicio()
{
    return QStringLiteral("__inicio__");
}

// Lo que hace una pulsación: ir a una pantalla, volver o abrir un archivo.
class AccionBoton
{
public:
    explicit AccionBoton(TipoAccionBoton tipo = TipoAccionBoton::irAPantalla,
                         std::optional<QString> pantallaId = std::nullopt,
                         std::optional<ArchivoBoton> archivo = std::nullopt,
                         ModoVisorArchivo modoVisor = ModoVisorArchivo::diagrama)
        : _tipo(tipo), _pantallaId(std::move(pantallaId)), _archivo(std::move(archivo)), _modoVisor(modoVisor)
    {}

    TipoAccionBoton tipo() const { return _tipo; }
    const std::optional<QString>& pantallaId() const { return _pantallaId; }
    const std::optional<ArchivoBoton>& archivo() const { return _archivo; }
    ModoVisorArchivo modoVisor() const { return _modoVisor; }

    bool operator==(const AccionBoton&) const = default;

    static AccionBoton desdeJson(const nlohmann::ordered_json& json);
    // Protegida: el destino va en "destinoProtegido" en lugar de "pantallaId".
    nlohmann::ordered_json aJson(bool protegida = false) const;

private:
    friend struct LectorDiagrama;

    TipoAccionBoton _tipo;
    std::optional<QString> _pantallaId;
    std::optional<ArchivoBoton> _archivo;
    ModoVisorArchivo _modoVisor;
};

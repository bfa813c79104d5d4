#pragma once

#include "AnimacionContinua.h"
#include "AnimacionElemento.h"
#include "EstadoElemento.h"
#include "EstiloCaja.h"
#include "Marco.h"
#include "TipoElemento.h"

#include <nlohmann/json_fwd.hpp>

#include <QList>
#include <QString>

#include <memory>
#include <optional>

class ElementoDiagrama;
using PunteroElemento = std::shared_ptr<const ElementoDiagrama>;

// Base de los tipos de elemento de una pantalla. Valor inmutable: cada operación devuelve una copia.
class ElementoDiagrama
{
public:
    // Parte común de todos los tipos.
    struct Comun
    {
        QString id;
        Marco marco;
        EstiloCaja caja;
        bool bloqueado = false;
        QList<EstadoElemento> estados;
        QString nombreCapa;
        std::optional<QString> grupo;
        std::optional<QString> contenedor;
        std::optional<int> hueco;
        std::optional<AnimacionElemento> animEntrada;
        std::optional<AnimacionElemento> animSalida;
        std::optional<AnimacionContinua> animContinua;
    };

    // Argumentos comunes de `copyWith` de todos los tipos.
    struct CambiosComunes
    {
        std::optional<QString> id{};
        std::optional<Marco> marco{};
        std::optional<EstiloCaja> caja{};
        std::optional<bool> bloqueado{};
        std::optional<QList<EstadoElemento>> estados{};
        std::optional<QString> nombreCapa{};
        std::optional<QString> grupo{};
        bool quitarGrupo = false;
        std::optional<QString> contenedor{};
        std::optional<int> hueco{};
        bool quitarContenedor = false;
        std::optional<AnimacionElemento> animEntrada{};
        bool quitarAnimEntrada = false;
        std::optional<AnimacionElemento> animSalida{};
        bool quitarAnimSalida = false;
        std::optional<AnimacionContinua> animContinua{};
        bool quitarAnimContinua = false;
    };

    virtual ~ElementoDiagrama();

    // Nombre del tipo ("texto", "imagen"...).
    virtual QString tipo() const = 0;
    virtual TipoElemento clase() const = 0;

    const Comun& comun() const { return _comun; }
    const QString& id() const { return _comun.id; }
    const Marco& marco() const { return _comun.marco; }
    const EstiloCaja& caja() const { return _comun.caja; }
    bool bloqueado() const { return _comun.bloqueado; }
    const QList<EstadoElemento>& estados() const { return _comun.estados; }
    const QString& nombreCapa() const { return _comun.nombreCapa; }
    const std::optional<QString>& grupo() const { return _comun.grupo; }
    const std::optional<QString>& contenedor() const { return _comun.contenedor; }
    const std::optional<int>& hueco() const { return _comun.hueco; }
    const std::optional<AnimacionElemento>& animEntrada() const { return _comun.animEntrada; }
    const std::optional<AnimacionElemento>& animSalida() const { return _comun.animSalida; }
    const std::optional<AnimacionContinua>& animContinua() const { return _comun.animContinua; }
    // Está en un hueco de contenedor solo con contenedor y hueco.
    bool enContenedor() const { return _comun.contenedor && _comun.hueco; }

    PunteroElemento conMarco(const Marco& marco) const;
    PunteroElemento conCaja(const EstiloCaja& caja) const;
    PunteroElemento conEstados(const QList<EstadoElemento>& estados) const;
    PunteroElemento conBloqueo(bool bloqueado) const;
    PunteroElemento conIdNuevo() const;
    virtual PunteroElemento enHueco(std::optional<QString> contenedor, std::optional<int> hueco) const;
    PunteroElemento conAnimaciones(bool cambiarEntrada, bool cambiarSalida,
                                   std::optional<AnimacionElemento> entrada = std::nullopt,
                                   std::optional<AnimacionElemento> salida = std::nullopt) const;
    PunteroElemento conGrupo(std::optional<QString> grupo) const;
    PunteroElemento conNombreCapa(const QString& nombreCapa) const;
    PunteroElemento conAnimContinua(std::optional<AnimacionContinua> animacion) const;

    // Claves propias del tipo, sin las comunes.
    nlohmann::ordered_json datosToJson() const;
    // Objeto completo: claves comunes y luego las del tipo.
    nlohmann::ordered_json aJson() const;
    // Nunca falla: un tipo que no se conoce da un ElementoDesconocido.
    static PunteroElemento desdeJson(const nlohmann::ordered_json& json);

protected:
    ElementoDiagrama() = default;
    ElementoDiagrama(const ElementoDiagrama&) = default;
    ElementoDiagrama& operator=(const ElementoDiagrama&) = default;

    // Copia con los cambios comunes; cada tipo la hace con su `copyWith`.
    virtual PunteroElemento conComunes(const CambiosComunes& cambios) const = 0;
    static Comun aplicar(const Comun& comun, const CambiosComunes& cambios);

    friend struct LectorDiagrama;
    Comun _comun;
};

#pragma once

#include "VistaValorViva.h"

#include <functional>

// Vista viva de un valor calculado: su texto ya formateado, los puntos mientras se carga o "—". Sin
// ayuda, sin atenuación, sin insignia y sin escritura.
class CalculadoVivo final : public VistaValorViva
{
public:
    struct Datos
    {
        std::optional<QString> texto;
        bool cargando = false;
        std::optional<double> valor;
    };
    // Se consulta en cada aviso de los valores.
    using Fuente = std::function<Datos()>;

    CalculadoVivo(std::shared_ptr<const ElementoParametro> elemento, Fuente fuente);

    static Estado estadoDe(const Datos& datos);

protected:
    Estado calcular() const override;

private:
    Fuente _fuente;
};

#pragma once

#include "VistaValorViva.h"

#include <QPointer>

class ControlesController;

// Vista viva de un parámetro de un equipo, leída del controlador de controles del diagrama: puntos
// mientras carga, "—" con "Parámetro no disponible" cuando no existe tras cargar, el valor (o el
// contenido del comando), atenuada sin conexión y con la insignia de la confirmación.
class ParametroVivo final : public VistaValorViva
{
public:
    // `controlador` puede irse antes que la vista: entonces se queda con lo último que mostró.
    ParametroVivo(std::shared_ptr<const ElementoParametro> elemento, ControlesController* controlador);

    // Lo que mostraría ahora mismo con ese controlador.
    static Estado estadoDe(const ElementoParametro& elemento, const ControlesController& controlador);

    // Toque en la insignia: la cierra si su fase lo admite; verdadero si la cerró.
    bool cerrarInsignia();

protected:
    Estado calcular() const override;

private:
    QPointer<ControlesController> _controlador;
};

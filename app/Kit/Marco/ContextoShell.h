#pragma once

#include "app_export.h"

#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class GraficaMapeadoController;
class ModbusScannerController;

// Lo que la pantalla principal ofrece a las pestañas que crea: quién ha entrado, abrir una
// instalación, el enlace pendiente, anclar una gráfica, personificar y dejar de hacerlo. Las acciones
// que devuelve no hacen nada si la pantalla ya no está; una vacía es que el usuario no la tiene.
class APP_EXPORT ContextoShell
{
public:
    using AbrirInstalacion = std::function<void(qint64 id)>;
    using Anclar = std::function<void(int idGrafica, GraficaMapeadoController* grafica)>;
    using Personificar = std::function<void(const nlohmann::ordered_json& fila)>;
    // La gráfica sacada del pie que espera volver al escáner, con su id.
    using Readopcion = std::pair<GraficaMapeadoController*, int>;

    virtual ~ContextoShell() = default;

    // Usuario con sesión y si es administrador.
    virtual std::optional<QString> usuarioId() const = 0;
    virtual bool esAdmin() const = 0;
    // Instalaciones que puede ver en el mapa; ninguna lista = sin restricción.
    virtual std::optional<QStringList> instalacionesVisibles() const = 0;

    // Abrir una instalación por uno de sus enlaces (`instalaciones_enlaces.id`) o por su id (su
    // enlace de menor orden); vacías sin la pestaña de enlaces.
    virtual AbrirInstalacion accionAbrirEnlace() = 0;
    virtual AbrirInstalacion accionAbrirInstalacion() = 0;

    // El enlace que la pestaña de enlaces debe abrir, y el aviso de que ya lo abrió.
    virtual std::optional<qint64> enlacePendiente() const = 0;
    virtual std::function<void()> accionEnlaceAbierto() = 0;

    // El escáner Modbus que sobrevive a la pestaña, las gráficas ancladas al pie del menú, anclar
    // una, la que espera volver al escáner y el aviso de que ya volvió.
    virtual ModbusScannerController* controladorModbus() const = 0;
    virtual const std::vector<std::pair<int, GraficaMapeadoController*>>& graficasAncladas() const = 0;
    virtual Anclar accionAnclarGrafica() = 0;
    virtual std::optional<Readopcion> readopcionPendiente() const = 0;
    virtual std::function<void(int idGrafica)> accionReadopcionConsumida() = 0;

    // Personificar a una fila de `usuarios` (vacía mientras ya se personifica) y volver a la sesión
    // propia.
    virtual bool personificando() const = 0;
    virtual Personificar accionPersonificar() = 0;
    virtual std::function<void()> accionDejarDePersonificar() = 0;
};

#pragma once

#include "app_export.h"

#include "ServicioTiempo.h"

#include "Diagrama/Documento/ElementoTiempo.h"
#include "Diagrama/Documento/TextoConValores.h"
#include "Diagrama/Tiempo/AvisosTiempo.h"
#include "Diagrama/Tiempo/PrevisionTiempo.h"

#include <QObject>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class Temporizador;

// El estado de un elemento del tiempo: la previsión que muestra, si la primera lectura falló y cuándo leer
// (al crearse, cada 600 s en el reloj del proyecto y al cambiar el lugar). En muestra (editor, vistas
// previas, miniaturas) muestra la previsión fija y no lee nada. Avisa con `cambiado` cuando hay que volver a
// pintar. La respuesta de una lectura de un lugar que ya no es el del elemento se descarta (la caché del
// servicio sí la guarda).
class APP_EXPORT TiempoDiagramaController final : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::seconds periodoLectura{600};

    struct Entradas
    {
        std::shared_ptr<const ElementoTiempo> elemento;
        bool muestra = false;
        // La ficha de detalle puede abrirse al pulsar (el visor).
        bool interactivo = false;
        std::function<std::optional<double>(const ReferenciaParametro& referencia)> valorDe;
        FuncionTextoValor textoDe;
    };

    explicit TiempoDiagramaController(Entradas entradas, QObject* padre = nullptr);
    ~TiempoDiagramaController() override;

    // Otro registro del elemento: otra latitud o longitud (comparadas exactamente) quitan la previsión y leen
    // en el acto; lo demás solo repinta.
    void nuevasEntradas(Entradas entradas);
    const Entradas& entradas() const { return _entradas; }

    const std::optional<PrevisionTiempo>& prevision() const { return _prevision; }
    bool error() const { return _error; }
    // Los avisos de la previsión con `mostrarAvisos`; vacíos sin ella o sin la opción.
    QList<AvisoTiempo> avisos() const;
    // La lectura interior (con `interior`): en muestra, −18,2 °C; en vivo, la del visor con un decimal.
    std::optional<double> valorInterior() const;
    std::optional<QString> textoInterior() const;
    // La ficha de detalle puede abrirse: interactivo y con `detalleAlPulsar`.
    bool fichaPermitida() const;
    // Lecturas pedidas al servicio (las atiende la caché o una petición).
    int lecturas() const { return _lecturas; }

signals:
    void cambiado();

private:
    void _cargar();
    QCoro::Task<> _cargarTarea(double lat, double lng, int generacion);

    Entradas _entradas;
    std::optional<PrevisionTiempo> _prevision;
    bool _error = false;
    int _generacion = 0;
    int _lecturas = 0;
    Temporizador* _temporizador = nullptr;
    // Hecho al primer uso; la caché es del proceso.
    std::optional<ServicioTiempo> _servicio;
};

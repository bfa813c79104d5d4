#pragma once

#include "app_export.h"

#include "PasoAsistente.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class Animacion;
class PastillaAsistente;
class QLabel;
class QVBoxLayout;

// Riel de pasos de los asistentes anchos: la lista de pasos con su estado y una caja de progreso.
class APP_EXPORT RailAsistente : public QWidget
{
    Q_OBJECT
public:
    using Condicion = std::function<bool(int)>;

    RailAsistente(std::vector<PasoAsistente> pasos, int indiceActual, Condicion esCompleto,
                  Condicion tieneError, std::function<void(int)> onIrA, int completados, int totalContables,
                  int avisos, QWidget* padre = nullptr);

    void actualizar(int indiceActual, Condicion esCompleto, Condicion tieneError, int completados,
                    int totalContables, int avisos);

    // Línea de la caja de progreso ("3 de 7 completos") y texto de su pastilla de avisos.
    static QString textoCompletos(int completados, int totalContables);
    static std::optional<QString> textoAvisos(int avisos);

    int indiceActual() const { return _indiceActual; }
    const std::vector<PasoAsistente>& pasos() const { return _pasos; }
    // Pulsa la fila del paso de la posición dada.
    void pulsarPaso(int posicion);
    // Fracción de la barra de progreso tal como se pinta.
    double fraccionMostrada() const;
    std::optional<QString> avisosMostrados() const;
    QString completosMostrados() const;

    // Estado de una fila: lo que decide el círculo.
    enum class EstadoPaso
    {
        Pendiente,
        Completo,
        Actual,
        ConError
    };
    EstadoPaso estadoPaso(int posicion) const;

private:
    void construirFilas();

    std::vector<PasoAsistente> _pasos;
    int _indiceActual;
    Condicion _esCompleto;
    Condicion _tieneError;
    std::function<void(int)> _onIrA;
    int _completados;
    int _totalContables;
    int _avisos;
    std::vector<QWidget*> _filas;
    QVBoxLayout* _lista = nullptr;
    QLabel* _completosTexto = nullptr;
    PastillaAsistente* _pastilla = nullptr;
    QWidget* _barra = nullptr;
    double _fraccionAnterior = 0;
    Animacion* _animBarra;
};

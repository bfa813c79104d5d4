#pragma once

#include "app_export.h"

#include "Kit/Pintores/IconoMaterial.h"

#include <QWidget>

#include <functional>
#include <optional>

class Animacion;

// Barra inferior de los asistentes: "Atrás" a la izquierda (invisible en el primer paso, sin perder
// su sitio), y a la derecha el botón del paso siguiente y el principal.
class APP_EXPORT BarraInferiorAsistente : public QWidget
{
    Q_OBJECT
public:
    BarraInferiorAsistente(bool esPrimero, std::function<void()> onAtras,
                           std::optional<QString> textoSiguiente, std::function<void()> onSiguiente,
                           bool siguienteSecundario, std::optional<QString> textoPrincipal,
                           IconoMaterial iconoPrincipal, std::function<void()> onPrincipal, bool guardando,
                           QWidget* padre = nullptr);

    void actualizar(bool esPrimero, std::optional<QString> textoSiguiente, bool siguienteSecundario,
                    std::optional<QString> textoPrincipal, bool guardando);

    // Acceso para quien maneja la barra por teclado o en pruebas: lo que hace un clic en cada botón.
    void pulsarAtras();
    void pulsarSiguiente();
    void pulsarPrincipal();
    QWidget* botonAtras() const { return _atras; }
    QWidget* botonSiguiente() const { return _siguiente; }
    QWidget* botonPrincipal() const { return _principal; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    void colocar();

    bool _esPrimero;
    std::function<void()> _onAtras;
    std::function<void()> _onSiguiente;
    std::function<void()> _onPrincipal;
    bool _guardando;
    QWidget* _atras;
    QWidget* _siguiente;
    QWidget* _principal;
    QWidget* _hueco;
};

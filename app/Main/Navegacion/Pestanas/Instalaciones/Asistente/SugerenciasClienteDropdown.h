#pragma once

#include "app_export.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class Animacion;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

// Lista de clientes que cae bajo el campo del cliente del paso de datos: tarjeta blanca de esquinas 12,
// exactamente del ancho dado y como mucho 220 de alto (con desplazamiento), una fila por nombre con el icono
// de persona; entra en 340 ms (opacidad en la primera mitad, escala de 0,85 a 1 desde arriba con rebase).
class APP_EXPORT SugerenciasClienteDropdown : public QWidget
{
    Q_OBJECT
public:
    SugerenciasClienteDropdown(int ancho, std::function<void(const QString&)> alElegir,
                               QWidget* padre = nullptr);
    ~SugerenciasClienteDropdown() override;

    static constexpr int altoMaximo = 220;
    static constexpr int altoFila = 40;

    void setNombres(QStringList nombres);
    const QStringList& nombres() const { return _nombres; }
    void setAncho(int ancho);
    // La fila de un nombre (para pulsarla).
    QWidget* fila(const QString& nombre) const;
    double entrada() const;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    void reconstruir();

    std::function<void(const QString&)> _alElegir;
    QStringList _nombres;
    QScrollArea* _area;
    QWidget* _filas;
    QVBoxLayout* _columna;
    Animacion* _entrada;
};

// Las sugerencias de un campo de cliente: se abren al pulsar el campo si algún nombre casa con su texto, se
// actualizan al escribir mientras están abiertas, y se cierran al elegir un nombre, al no casar ninguno, al
// pulsar fuera (la pulsación sigue a lo que haya debajo) o al ocultarse o destruirse el campo. La lista vive
// en la capa de arriba de la ventana y sigue al campo.
class APP_EXPORT SugerenciasCliente : public QObject
{
    Q_OBJECT
public:
    SugerenciasCliente(QLineEdit* campo, std::function<QStringList()> nombres, QObject* padre = nullptr);
    ~SugerenciasCliente() override;

    // Los nombres que casan con `texto`: recortado y en minúsculas, contenido en la forma en minúsculas de
    // cada nombre (tildes tal cual); vacío, todos. En su orden y sin límite.
    static QStringList filtrarClientes(const QStringList& nombres, const QString& texto);

    void actualizarSugerenciasCliente();
    void cerrarSugerenciasCliente();
    SugerenciasClienteDropdown* lista() const { return _lista; }
    bool abierta() const { return _lista != nullptr; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void mostrarSugerenciasCliente(const QStringList& nombres);
    void colocar();
    void elegir(const QString& nombre);

    QPointer<QLineEdit> _campo;
    std::function<QStringList()> _nombres;
    QPointer<SugerenciasClienteDropdown> _lista;
};

#pragma once

#include "app_export.h"

#include "CuentaGuardada.h"

#include <QList>
#include <QWidget>

#include <functional>

class CuentaGuardadaTile;
class QScrollArea;
class QVBoxLayout;

// Tarjeta blanca con la lista de cuentas guardadas: un encabezado y una fila por cuenta, en el
// orden dado. Tan ancha como el campo al que pertenece y como mucho `altoMaximo` de alto; con más
// filas, la lista se desplaza. Elegir y quitar los decide quien la abre.
class APP_EXPORT CuentasGuardadasDropdown : public QWidget
{
    Q_OBJECT
public:
    using AlSeleccionar = std::function<void(QString email, QString password)>;
    using AlQuitar = std::function<void(QString email)>;

    static constexpr int altoMaximo = 268;
    static constexpr int radio = 20;
    // Espacio alrededor de la tarjeta para su sombra: la tarjeta empieza en (margen, margenArriba).
    static constexpr int margen = 14;
    static constexpr int margenArriba = 10;
    static constexpr int margenAbajo = 18;

    CuentasGuardadasDropdown(double ancho, QList<CuentaGuardada> cuentas, int indiceResaltado,
                             AlSeleccionar seleccionar, AlQuitar quitar, QWidget* padre = nullptr);

    // Nuevas entradas: las filas se conservan por correo (y con ellas su animación).
    void actualizar(QList<CuentaGuardada> cuentas, int indiceResaltado);

    // La tarjeta, en coordenadas del widget.
    QRect tarjeta() const;
    QList<CuentaGuardadaTile*> filas() const { return _filas; }
    QScrollArea* lista() const { return _lista; }
    int indiceResaltado() const { return _indiceResaltado; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    void reconstruir();
    void recolocar();

    double _ancho;
    QList<CuentaGuardada> _cuentas;
    int _indiceResaltado;
    AlSeleccionar _seleccionar;
    AlQuitar _quitar;
    QScrollArea* _lista;
    QWidget* _contenido;
    QVBoxLayout* _disposicion;
    QList<CuentaGuardadaTile*> _filas;
};

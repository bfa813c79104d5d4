#pragma once

#include "app_export.h"

#include "Dravium/ParametroControl.h"

#include <QList>
#include <QString>
#include <QWidget>

class Animacion;

// El cuerpo de la tarjeta de un equipo: sus apartados (consignas, comandos y cada categoría de lectura)
// en una o dos columnas sobre un área gris, cada uno una tarjeta blanca con su cabecera y sus filas.
namespace ApartadosControles {

struct Apartado
{
    QString titulo;
    // Lo que pesa al repartir las columnas (sus filas).
    int peso = 0;
    QWidget* vista = nullptr;
};

// Reparte apartados de estos pesos en dos columnas: el índice de columna (0 o 1) de cada uno.
APP_EXPORT QList<int> repartirColumnas(const QList<int>& pesos);

// El área de los apartados: dos columnas si `dosPosibles` y hay más de uno; si no, uno bajo otro.
QWidget* construirApartados(const QList<Apartado>& apartados, bool dosPosibles, QWidget* padre);
// Un apartado: su cabecera y sus filas separadas por líneas.
QWidget* construirApartado(const QString& titulo, const QList<QWidget*>& filas, QWidget* padre);
// Una fila: el icono del parámetro en su burbuja, título y subtítulo (y `pie` debajo), `derecha` a la
// derecha y `debajo` bajo todo (el panel de edición).
QWidget* construirFila(const ParametroControl& parametro, const QString& titulo, const QString& subtitulo,
                       QWidget* derecha, QWidget* padre, QWidget* debajo = nullptr, QWidget* pie = nullptr);

} // namespace ApartadosControles

// Cabecera de un apartado: título en mayúsculas sobre blanco roto, barra roja que crece de 4 a 6 bajo
// el puntero, el texto rojo y 4 px a la derecha (180 ms).
class CabeceraApartado : public QWidget
{
public:
    CabeceraApartado(const QString& titulo, QWidget* padre);
    const QString& titulo() const { return _titulo; }
    double encima() const;

protected:
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;

private:
    QString _titulo;
    Animacion* _encima;
};

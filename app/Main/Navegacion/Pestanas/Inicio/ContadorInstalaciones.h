#pragma once

#include "app_export.h"

#include <QLabel>
#include <QString>

class Animacion;

// El contador de instalaciones del mapa: una píldora blanca con la fábrica en rojo de marca y "1
// instalación" o "<n> instalaciones". Aparece y se va en 450 ms fundiéndose y escalando con rebote, y un
// número nuevo se funde sobre el anterior en 300 ms (la píldora, mientras, tan ancha como el más largo de
// los dos); todo de golpe con Reducir movimiento.
class APP_EXPORT ContadorInstalaciones : public QLabel
{
    Q_OBJECT
public:
    static constexpr int alto = 28;

    explicit ContadorInstalaciones(QWidget* padre = nullptr);

    void setTotal(int total);
    void mostrar(bool visible);

    // 0 (fuera) a 1 (del todo); la escala rebasa 1 al aparecer.
    double aparicion() const;
    double escala() const;
    // Opacidad del texto que entra y del que sale (0 sin fundido).
    double opacidadEntrante() const;
    double opacidadSaliente() const;
    const QString& textoSaliente() const { return _anterior; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    int anchoPara(const QString& texto) const;
    void ajustarAncho();

    QString _anterior;
    Animacion* _aparicion;
    Animacion* _fundido;
    bool _mostrado = false;
};

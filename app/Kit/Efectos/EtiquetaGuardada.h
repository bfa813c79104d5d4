#pragma once

#include "app_export.h"

#include <QFont>
#include <QLabel>
#include <QPixmap>

#include <memory>

// Una etiqueta de texto (también rico) que guarda su pintura: se traza una vez en una imagen y cada
// repintado copia de ella solo la zona que se pide. Vuelve a trazarse cuando cambia lo que se ve de ella
// (texto, imagen, fuente, tamaño, paleta, escala de pantalla, alineación, ajuste de líneas, márgenes); así
// el fotograma de una animación vecina que repinta un trozo de la etiqueta no vuelve a componer el texto.
// Siempre se pinta a través de la imagen: un trozo repintado da los mismos píxeles que la etiqueta entera.
// La imagen la pinta una etiqueta gemela, fuera de pantalla, con las mismas propiedades (la fuente y la
// paleta ya resueltas de esta): las hojas de estilo de los padres no llegan a ella.
class APP_EXPORT EtiquetaGuardada : public QLabel
{
public:
    explicit EtiquetaGuardada(QWidget* padre = nullptr);
    explicit EtiquetaGuardada(const QString& texto, QWidget* padre = nullptr);
    ~EtiquetaGuardada() override;

    // Cuántas veces se ha trazado el contenido en la imagen.
    int trazados() const { return _trazados; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void changeEvent(QEvent* evento) override;

private:
    struct Clave
    {
        QString texto;
        qint64 imagen = 0;
        QFont fuente;
        QSize tamano;
        qreal escala = 0;
        qint64 paleta = 0;
        int grupoColor = 0;
        int alineacion = 0;
        bool ajuste = false;
        int formato = 0;
        int margen = 0;
        int sangria = 0;
        bool operator==(const Clave&) const = default;
    };
    Clave claveActual() const;
    void trazar(const Clave& clave);

    QPixmap _imagen;
    Clave _clave;
    std::unique_ptr<QLabel> _gemela;
    int _trazados = 0;
};

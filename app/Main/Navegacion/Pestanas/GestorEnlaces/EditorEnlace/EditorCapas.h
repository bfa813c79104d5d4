#pragma once

#include "app_export.h"

#include "ReglasCapas.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

// Las asas de las capas sobre la banda de la imagen de la vista previa ("Modo pro"): cada capa en su caja
// con su imagen y un borde (rojo de marca la elegida); un toque la elige, un arrastre la mueve sin elegirla.
// La elegida lleva además cuatro tiras de 14 px en sus bordes (cursores de redimensionar) y una bola en la
// esquina inferior derecha. El widget cubre la banda con `margen` de más para que las asas se salgan.
class APP_EXPORT EditorCapas : public QWidget
{
    Q_OBJECT
public:
    static constexpr int margen = 20;
    static constexpr int anchoTira = 14;
    static constexpr int diametroBola = 18;

    explicit EditorCapas(QWidget* padre = nullptr);

    // Las capas y la banda (en coordenadas del padre); las imágenes guardadas por URL.
    void ponerCapas(const QList<CapaEnlace>& capas, const QHash<QString, QImage>& imagenes);
    void ponerBanda(const QRect& banda);
    const QList<CapaEnlace>& capas() const { return _capas; }
    std::optional<int> seleccionada() const { return _seleccionada; }
    void seleccionar(std::optional<int> indice);

    // La caja de una capa y de las asas de la elegida, en coordenadas de este widget.
    QRectF cajaCapa(int indice) const;
    QRectF cajaAsa(ReglasCapas::Asa asa) const;

    // Tras cada cambio de una capa (mover, redimensionar) o de la elección.
    std::function<void(const QList<CapaEnlace>&)> alCambiar;
    std::function<void(std::optional<int>)> alSeleccionar;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    struct Toque
    {
        std::optional<ReglasCapas::Asa> asa;
        std::optional<int> capa;
    };
    Toque _tocado(QPointF punto) const;
    void _ponerCursor(const Toque& t);
    QSizeF _banda() const { return QSizeF(width() - 2 * margen, height() - 2 * margen); }
    // Solo las capas y las asas cogen el puntero: lo demás va a lo que hay debajo (el área de la imagen).
    void _ponerMascara();

    QList<CapaEnlace> _capas;
    QHash<QString, QImage> _imagenes;
    std::optional<int> _seleccionada;
    // El arrastre en curso: qué se cogió, dónde iba el puntero y si se movió.
    std::optional<Toque> _arrastre;
    QPointF _ultimo;
    bool _movido = false;
};
